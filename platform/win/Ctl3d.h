// The three-dimensional look of dialogs: its calls succeed and change nothing, as the
// window layer draws every dialog in one look.
#pragma once

#include "platform/win/WinDef.h"

BOOL Ctl3dRegister(HINSTANCE instance);
BOOL Ctl3dAutoSubclass(HINSTANCE instance);
BOOL Ctl3dUnregister(HINSTANCE instance);
BOOL Ctl3dColorChange();

namespace win {

// For tests: the registration or the automatic subclassing fails; the calls made so far.
void failCtl3dForTesting(bool registration, bool subclassing);
struct Ctl3dCalls {
    int registrations{0};
    int subclassings{0};
    int unregistrations{0};
    int colorChanges{0};
};
Ctl3dCalls& ctl3dCalls();

} // namespace win
