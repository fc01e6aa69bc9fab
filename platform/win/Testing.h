// Points where tests hook into the window layer; the program leaves them unset.
#pragma once

#include "platform/win/WinDef.h"

namespace win {

// Called when a modal loop (dialog box, message box, modal Views dialog) is about to wait
// for its first message, with the loop's window.
using ModalLoopHook = void (*)(HWND window);
void setModalLoopHook(ModalLoopHook hook);
void modalLoopStarting(HWND window);

// The next count windows of the class (compared without regard to case) are not made, as
// when memory runs out; 0 ends it.
void failWindowsOfClass(const char* className, int count);

} // namespace win
