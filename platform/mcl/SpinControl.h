// The spin box window class "SpinBox": an edit field with an up and a down arrow beside it.
// Arrow clicks (repeating while held) and the Up and Down keys step the value; the generic
// style asks its owner's callbacks to check and step the text. Notifications reach the
// parent as WM_COMMAND (wParam the id, lParam MAKELONG(spin box, code)).
#pragma once

#include "platform/mcl/Spin.h"

namespace mcl {

// Registers the class for the module; FALSE when it cannot (already registered is TRUE).
BOOL registerSpinBoxClass(HINSTANCE module);
void unregisterSpinBoxClass(HINSTANCE module);

// The edit field inside a spin box (tests type into it).
HWND spinEditOf(HWND spinBox);

} // namespace mcl
