// The icons' pictures, for the window layer's sources.
#pragma once

#include "platform/win/WinDef.h"

#include <QIcon>

namespace win::detail {

// The picture of an icon; a null icon for 0 or a destroyed one.
QIcon iconPicture(HICON icon);
// Shows the class icon on the window when it is a top-level one or an MDI child.
void showClassIcon(HWND hwnd, HICON icon);
// The picture a window shows for the icon: a blank one for none.
QIcon shownPicture(HICON icon);

} // namespace win::detail
