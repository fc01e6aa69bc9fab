// Points where tests hook into the window layer; the program leaves them unset.
#pragma once

#include "platform/win/WinDef.h"

namespace win {

// Called when a modal loop (dialog box, message box, modal Views dialog) is about to wait
// for its first message, with the loop's window.
using ModalLoopHook = void (*)(HWND window);
void setModalLoopHook(ModalLoopHook hook);
void modalLoopStarting(HWND window);

} // namespace win
