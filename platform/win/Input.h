// Keyboard and mouse input: virtual keys, key state, mouse capture and cursors.
#pragma once

#include "platform/win/WinDef.h"

// Mouse message key flags.
constexpr WPARAM MK_LBUTTON = 0x0001;
constexpr WPARAM MK_RBUTTON = 0x0002;
constexpr WPARAM MK_SHIFT = 0x0004;
constexpr WPARAM MK_CONTROL = 0x0008;
constexpr WPARAM MK_MBUTTON = 0x0010;

// Virtual keys.
constexpr int16_t VK_LBUTTON = 0x01;
constexpr int16_t VK_RBUTTON = 0x02;
constexpr int16_t VK_CANCEL = 0x03;
constexpr int16_t VK_MBUTTON = 0x04;
constexpr int16_t VK_BACK = 0x08;
constexpr int16_t VK_TAB = 0x09;
constexpr int16_t VK_CLEAR = 0x0C;
constexpr int16_t VK_RETURN = 0x0D;
constexpr int16_t VK_SHIFT = 0x10;
constexpr int16_t VK_CONTROL = 0x11;
constexpr int16_t VK_MENU = 0x12;
constexpr int16_t VK_PAUSE = 0x13;
constexpr int16_t VK_CAPITAL = 0x14;
constexpr int16_t VK_ESCAPE = 0x1B;
constexpr int16_t VK_SPACE = 0x20;
constexpr int16_t VK_PRIOR = 0x21;
constexpr int16_t VK_NEXT = 0x22;
constexpr int16_t VK_END = 0x23;
constexpr int16_t VK_HOME = 0x24;
constexpr int16_t VK_LEFT = 0x25;
constexpr int16_t VK_UP = 0x26;
constexpr int16_t VK_RIGHT = 0x27;
constexpr int16_t VK_DOWN = 0x28;
constexpr int16_t VK_SELECT = 0x29;
constexpr int16_t VK_PRINT = 0x2A;
constexpr int16_t VK_EXECUTE = 0x2B;
constexpr int16_t VK_SNAPSHOT = 0x2C;
constexpr int16_t VK_INSERT = 0x2D;
constexpr int16_t VK_DELETE = 0x2E;
constexpr int16_t VK_HELP = 0x2F;
constexpr int16_t VK_NUMPAD0 = 0x60;
constexpr int16_t VK_NUMPAD9 = 0x69;
constexpr int16_t VK_MULTIPLY = 0x6A;
constexpr int16_t VK_ADD = 0x6B;
constexpr int16_t VK_SEPARATOR = 0x6C;
constexpr int16_t VK_SUBTRACT = 0x6D;
constexpr int16_t VK_DECIMAL = 0x6E;
constexpr int16_t VK_DIVIDE = 0x6F;
constexpr int16_t VK_F1 = 0x70;
constexpr int16_t VK_F2 = 0x71;
constexpr int16_t VK_F3 = 0x72;
constexpr int16_t VK_F4 = 0x73;
constexpr int16_t VK_F5 = 0x74;
constexpr int16_t VK_F6 = 0x75;
constexpr int16_t VK_F7 = 0x76;
constexpr int16_t VK_F8 = 0x77;
constexpr int16_t VK_F9 = 0x78;
constexpr int16_t VK_F10 = 0x79;
constexpr int16_t VK_F11 = 0x7A;
constexpr int16_t VK_F12 = 0x7B;
constexpr int16_t VK_NUMLOCK = 0x90;
constexpr int16_t VK_SCROLL = 0x91;
// Keys of the main keyboard block (US layout).
constexpr int16_t VK_OEM_1 = 0xBA;     // ; :
constexpr int16_t VK_OEM_PLUS = 0xBB;  // = +
constexpr int16_t VK_OEM_COMMA = 0xBC; // , <
constexpr int16_t VK_OEM_MINUS = 0xBD; // - _
constexpr int16_t VK_OEM_PERIOD = 0xBE;
constexpr int16_t VK_OEM_2 = 0xBF; // / ?
constexpr int16_t VK_OEM_3 = 0xC0; // ` ~
constexpr int16_t VK_OEM_4 = 0xDB; // [ {
constexpr int16_t VK_OEM_5 = 0xDC; // \ |
constexpr int16_t VK_OEM_6 = 0xDD; // ] }
constexpr int16_t VK_OEM_7 = 0xDE; // ' "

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
