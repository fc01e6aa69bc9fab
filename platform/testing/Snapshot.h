// A picture of a window as the user sees it (its children, a top-level window's caption and
// frame drawn as the emulated desktop draws them), saved as a PNG file for looking at.
#pragma once

#include "platform/win/WinDef.h"

namespace guitest {

// Paints the window and writes it to path; false when it cannot.
bool saveSnapshot(HWND hwnd, const char* path);

// A pixel of the window as it shows on the screen, at a point of its client area: what the
// window's Qt widgets paint there (a list's owner-drawn rows, a control's own drawing).
// 0xFFFFFFFF outside the window.
COLORREF shownPixel(HWND hwnd, int x, int y);

} // namespace guitest
