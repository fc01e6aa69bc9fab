// Keyboard and mouse input: virtual keys, key state, mouse capture and cursors.
#pragma once

#include "platform/base/VirtualKeys.h"
#include "platform/win/WinDef.h"

// Mouse message key flags.
constexpr WPARAM MK_LBUTTON = 0x0001;
constexpr WPARAM MK_RBUTTON = 0x0002;
constexpr WPARAM MK_SHIFT = 0x0004;
constexpr WPARAM MK_CONTROL = 0x0008;
constexpr WPARAM MK_MBUTTON = 0x0010;

// Bit 15 set while the key is down, bit 0 toggled at each press, as of the last message
// taken from the queue.
int16_t GetKeyState(int16_t vk);
int16_t GetAsyncKeyState(int16_t vk);

// Every mouse message goes to the capturing window, in its client coordinates, until
// ReleaseCapture, with or without a button held.
HWND SetCapture(HWND hwnd);
void ReleaseCapture();
HWND GetCapture();

// Cursors: the stock ones by IDC_ number with a null instance, resource cursors by name.
inline LPCSTR makeCursorId(WORD id) {
    return reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(id));
}
inline const LPCSTR IDC_ARROW = makeCursorId(32512);
inline const LPCSTR IDC_IBEAM = makeCursorId(32513);
inline const LPCSTR IDC_WAIT = makeCursorId(32514);
inline const LPCSTR IDC_CROSS = makeCursorId(32515);
inline const LPCSTR IDC_UPARROW = makeCursorId(32516);
inline const LPCSTR IDC_SIZE = makeCursorId(32640);
inline const LPCSTR IDC_ICON = makeCursorId(32641);
inline const LPCSTR IDC_SIZENWSE = makeCursorId(32642);
inline const LPCSTR IDC_SIZENESW = makeCursorId(32643);
inline const LPCSTR IDC_SIZEWE = makeCursorId(32644);
inline const LPCSTR IDC_SIZENS = makeCursorId(32645);

HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name);
BOOL DestroyCursor(HCURSOR cursor);
// The previous cursor.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
void GetCursorPos(POINT* point);
void SetCursorPos(int16_t x, int16_t y);
int16_t ShowCursor(BOOL show);
// Hot spot of a cursor, for tests and for the cursor's Qt form.
POINT cursorHotSpot(HCURSOR cursor);
