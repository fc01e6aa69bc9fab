// The multiple-document interface: the MDICLIENT window over QMdiArea, its children, and the
// default procedures of the frame and the children. WM_MDIACTIVATE comes only when the
// active child changes from one child to another (or the last one goes), never because
// another window such as a modal dialog took the focus.
#pragma once

#include "platform/win/WinDef.h"

struct CLIENTCREATESTRUCT {
    HMENU hWindowMenu{0};
    UINT idFirstChild{0};
};

struct MDICREATESTRUCT {
    LPCSTR szClass{nullptr};
    LPCSTR szTitle{nullptr};
    HINSTANCE hOwner{0};
    int16_t x{0}, y{0}, cx{0}, cy{0};
    DWORD style{0};
    LPARAM lParam{0};
};

constexpr WPARAM MDITILE_VERTICAL = 0;
constexpr WPARAM MDITILE_HORIZONTAL = 1;

LRESULT DefFrameProc(HWND frame, HWND client, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DefMDIChildProc(HWND child, UINT message, WPARAM wParam, LPARAM lParam);
