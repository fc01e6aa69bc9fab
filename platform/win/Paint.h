// Painting a window: invalid regions, WM_PAINT and its device context, drawing outside
// WM_PAINT, scrolling the contents. A window that paints itself keeps a retained image of
// its client area; BeginPaint and GetDC draw into it and the screen shows it.
#pragma once

#include "platform/win/WinDef.h"

struct PAINTSTRUCT {
    HDC hdc{0};
    BOOL fErase{FALSE};
    RECT rcPaint{};
    BOOL fRestore{FALSE};
    BOOL fIncUpdate{FALSE};
    BYTE rgbReserved[16]{};
};

// The rectangle (client coordinates; null: the whole client area) joins the update region;
// with erase the next BeginPaint sends WM_ERASEBKGND first.
void InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
void ValidateRect(HWND hwnd, const RECT* rect);
// Sends WM_PAINT at once when the update region is not empty.
void UpdateWindow(HWND hwnd);
// FALSE when nothing needs painting; rect receives the update region's bounds.
BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase);

// A DC on the window's image clipped to the update region, which it then empties.
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps);
void EndPaint(HWND hwnd, const PAINTSTRUCT* ps);
// A DC on the window's whole client image; what it draws shows without a WM_PAINT.
HDC GetDC(HWND hwnd);
int16_t ReleaseDC(HWND hwnd, HDC hdc);

// Scrolls the client image by (dx, dy) and invalidates the strip it uncovers. Children move
// along only when no scroll rectangle is given.
void ScrollWindow(HWND hwnd, int16_t dx, int16_t dy, const RECT* scroll, const RECT* clip);
