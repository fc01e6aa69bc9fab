// Handle kinds and the small records shared by the window layer and the GDI, with their
// Win16 widths. Every handle kind is a 16-bit index into a table of its own.
#pragma once

#include "platform/win/WinGdi.h"

// The drawing handles, COLORREF, RGB and the POINT, SIZE and RECT records come from the GDI.
using HMENU = uint16_t;
using HACCEL = uint16_t;
using HCURSOR = uint16_t;
using HICON = uint16_t;
using HHOOK = uint16_t;
using HPALETTE = uint16_t;
using HRSRC = uint16_t;
using ATOM = uint16_t;
using LPSTR = char*;
using LPCSTR = const char*;

// A signed coordinate packed in the low or high word of an lParam.
constexpr int16_t GET_X_LPARAM(LPARAM lp) {
    return int16_t(LOWORD(DWORD(lp)));
}
constexpr int16_t GET_Y_LPARAM(LPARAM lp) {
    return int16_t(HIWORD(DWORD(lp)));
}
