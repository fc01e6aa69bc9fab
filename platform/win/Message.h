// Messages and the message loop: sent and posted messages, GetMessage / PeekMessage over the
// Qt event loop, TranslateMessage, DispatchMessage, and the message-filter hook of modal loops.
#pragma once

#include "platform/win/WinDef.h"

struct MSG {
    HWND hwnd{0};
    UINT message{0};
    WPARAM wParam{0};
    LPARAM lParam{0};
    DWORD time{0};
    POINT pt{};
    // Of a key or mouse message made from input: the character the key produced (0: none
    // known), read by TranslateMessage, and the Shift (1), Ctrl (2) and Alt (4) keys held,
    // with bit 0x80 set when known.
    uint16_t keyChar{0};
    BYTE modifiers{0};
};

constexpr HWND HWND_BROADCAST = 0xFFFF;

constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;
constexpr UINT PM_NOYIELD = 0x0002;

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// False when the window does not exist.
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int16_t exitCode);

// The next message for hwnd and its children (0: any window), waiting for one; FALSE when it
// is WM_QUIT. Order: posted messages, quit, input, WM_PAINT, WM_TIMER.
BOOL GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax);
BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT remove);
// Posts WM_CHAR (WM_SYSCHAR) for a key that makes a character.
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
void WaitMessage();
DWORD GetMessagePos();
LONG GetMessageTime();
BOOL InSendMessage();
// Ticks in milliseconds since the program started.
DWORD GetTickCount();

// Message-filter hooks, called by the modal loops of dialog boxes, message boxes and menus.
using HOOKPROC = LRESULT (*)(int16_t code, WPARAM wParam, LPARAM lParam);
constexpr int16_t WH_MSGFILTER = -1;
constexpr int16_t MSGF_DIALOGBOX = 0;
constexpr int16_t MSGF_MESSAGEBOX = 1;
constexpr int16_t MSGF_MENU = 2;
HHOOK SetWindowsHookEx(int16_t kind, HOOKPROC proc, HINSTANCE instance, HANDLE task);
BOOL UnhookWindowsHookEx(HHOOK hook);
LRESULT CallNextHookEx(HHOOK hook, int16_t code, WPARAM wParam, LPARAM lParam);
// TRUE when a hook took the message (the loop then does not dispatch it).
BOOL CallMsgFilter(MSG* msg, int16_t code);

// No queue to size here; always succeeds.
BOOL SetMessageQueue(int16_t size);
