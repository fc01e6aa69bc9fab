// A picture of a window as the user sees it (its children, a top-level window's caption and
// frame drawn as the emulated desktop draws them), saved as a PNG file for looking at.
#pragma once

#include "platform/win/WinDef.h"

namespace guitest {

// Paints the window and writes it to path; false when it cannot.
bool saveSnapshot(HWND hwnd, const char* path);

} // namespace guitest
