// Message boxes: MessageBox with the Win16 flags and answers, shown through the program's
// message-box service; the window layer's service shows a real modal box.
#pragma once

#include "platform/base/MessageBoxService.h"
#include "platform/win/WinDef.h"

// The button chosen (IDOK ... IDNO); a null caption shows "Error". System-modal boxes are
// modal to every window of the program.
int16_t MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT flags);

namespace win {
// Makes the windowed box the program's message-box service, unless a service was installed
// before (a test's script of answers), which stays.
void installWindowedMessageBoxes();
// The windowed service itself, for a caller that wants it whatever is installed.
MessageBoxService& windowedMessageBoxes();
} // namespace win
