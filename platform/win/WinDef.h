// Handle kinds and the small records shared by the window layer and the GDI, with their
// Win16 widths. Every handle kind is a 16-bit index into a table of its own.
#pragma once

#include "platform/base/Win16.h"

using HWND = uint16_t;
using HMENU = uint16_t;
using HACCEL = uint16_t;
using HCURSOR = uint16_t;
using HICON = uint16_t;
using HHOOK = uint16_t;
using HDC = uint16_t;
using HGDIOBJ = uint16_t;
using HPEN = uint16_t;
using HBRUSH = uint16_t;
using HFONT = uint16_t;
using HBITMAP = uint16_t;
using HRGN = uint16_t;
using HMETAFILE = uint16_t;
using HPALETTE = uint16_t;
using HRSRC = uint16_t;
using ATOM = uint16_t;
using COLORREF = DWORD;
using LPSTR = char*;
using LPCSTR = const char*;

struct POINT {
    int16_t x{0};
    int16_t y{0};
};

struct SIZE {
    int16_t cx{0};
    int16_t cy{0};
};

struct RECT {
    int16_t left{0};
    int16_t top{0};
    int16_t right{0};
    int16_t bottom{0};
};

constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
    return COLORREF(r) | (COLORREF(g) << 8) | (COLORREF(b) << 16);
}
constexpr BYTE GetRValue(COLORREF c) {
    return BYTE(c);
}
constexpr BYTE GetGValue(COLORREF c) {
    return BYTE(c >> 8);
}
constexpr BYTE GetBValue(COLORREF c) {
    return BYTE(c >> 16);
}

// A signed coordinate packed in the low or high word of an lParam.
constexpr int16_t GET_X_LPARAM(LPARAM lp) {
    return int16_t(LOWORD(DWORD(lp)));
}
constexpr int16_t GET_Y_LPARAM(LPARAM lp) {
    return int16_t(HIWORD(DWORD(lp)));
}
