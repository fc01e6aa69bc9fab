// Icons from the program's ICON resources (.ico files). A window shows the icon of its
// class: setting a class's icon (SetClassWord with GCW_HICON) shows it on the class's
// top-level windows.
#pragma once

#include "platform/win/WinDef.h"

// 0 when the module has no such icon or its file cannot be read. Loading one name twice
// gives the same handle.
HICON LoadIcon(HINSTANCE instance, LPCSTR name);
BOOL DestroyIcon(HICON icon);

namespace win {

// The icon the window shows, its class's; 0 for none.
HICON windowIcon(HWND hwnd);

} // namespace win
