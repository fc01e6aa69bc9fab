// Scroll bars: a window's own (WS_HSCROLL, WS_VSCROLL) and SCROLLBAR controls. Changing the
// range or position sends nothing; the user's actions arrive as WM_HSCROLL / WM_VSCROLL with
// wParam the code and lParam MAKELONG(position, scroll bar control or 0), and the bar moves
// only when the program sets the new position.
#pragma once

#include "platform/base/WinStyles.h"
#include "platform/win/WinDef.h"

constexpr int16_t SB_HORZ = 0;
constexpr int16_t SB_VERT = 1;
constexpr int16_t SB_CTL = 2;
constexpr int16_t SB_BOTH = 3;

constexpr WPARAM SB_LINEUP = 0;
constexpr WPARAM SB_LINELEFT = 0;
constexpr WPARAM SB_LINEDOWN = 1;
constexpr WPARAM SB_LINERIGHT = 1;
constexpr WPARAM SB_PAGEUP = 2;
constexpr WPARAM SB_PAGELEFT = 2;
constexpr WPARAM SB_PAGEDOWN = 3;
constexpr WPARAM SB_PAGERIGHT = 3;
constexpr WPARAM SB_THUMBPOSITION = 4;
constexpr WPARAM SB_THUMBTRACK = 5;
constexpr WPARAM SB_TOP = 6;
constexpr WPARAM SB_BOTTOM = 7;
constexpr WPARAM SB_ENDSCROLL = 8;

constexpr UINT ESB_ENABLE_BOTH = 0;
constexpr UINT ESB_DISABLE_BOTH = 3;

// The previous position; the new one is clamped into the range.
int16_t SetScrollPos(HWND hwnd, int16_t bar, int16_t pos, BOOL redraw);
int16_t GetScrollPos(HWND hwnd, int16_t bar);
// A range with max below min is taken as empty at min. An empty range hides a window's bar.
void SetScrollRange(HWND hwnd, int16_t bar, int16_t min, int16_t max, BOOL redraw);
void GetScrollRange(HWND hwnd, int16_t bar, int16_t* min, int16_t* max);
// Showing or hiding a window's bar gives it its client area (WM_SIZE follows).
void ShowScrollBar(HWND hwnd, int16_t bar, BOOL show);
BOOL EnableScrollBar(HWND hwnd, int16_t bar, UINT arrows);
