// The libraries built into the program, by the file name a program loads them by. Each
// entry registers what the library offers (window classes and the like).
#pragma once

#include "platform/win/Module.h"

namespace win {

// The controls library "MCL.DLL": the spin box and the multi-column list box.
BOOL mclEntry(HINSTANCE module);
void mclExit();

} // namespace win
