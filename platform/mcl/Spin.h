// The message protocol of the controls library's spin box (window class "SpinBox"): an edit
// field with up and down arrows whose style word says what it holds (a number, a date, a time
// or a text its owner checks and steps through two callbacks).
#pragma once

#include "platform/win/Window.h"

#include <cstddef>
#include <cstdint>

constexpr const char* SPINBOX_CLASS = "SpinBox";

// Styles (low bits of the window style).
constexpr DWORD SB_NUMERIC = 0x0001;
constexpr DWORD SB_DATE = 0x0002;
constexpr DWORD SB_TIME = 0x0004;
constexpr DWORD SB_GENERIC = 0x0008;

// Messages.
constexpr UINT SPIN_SETSEL = WM_USER + 1;
constexpr UINT SPIN_GETMODIFY = WM_USER + 8;
constexpr UINT SPIN_SETMODIFY = WM_USER + 9;
constexpr UINT SPIN_VALIDATE = WM_USER + 10;
constexpr UINT SPIN_SETDATEFORM = WM_USER + 31;
constexpr UINT SPIN_SETVALUE = WM_USER + 33;
constexpr UINT SPIN_GETVALUE = WM_USER + 34;
constexpr UINT SPIN_SETCALLBACKS = WM_USER + 35;

// Notifications (the high word of WM_COMMAND's lParam, the spin box in the low word).
constexpr WORD SPINN_SETFOCUS = 0x0100;
constexpr WORD SPINN_KILLFOCUS = 0x0200;
constexpr WORD SPINN_CHANGE = 0x0300;
constexpr WORD SPINN_ERRSPACE = 0x0500;
constexpr WORD SPINN_MAXTEXT = 0x0501;
constexpr WORD SPINN_SPUNUP = 0x0601;
constexpr WORD SPINN_SPUNDOWN = 0x0602;

// The text buffer the callbacks of a generic spin box receive holds this many bytes, the
// terminating zero included; a callback writes no more than that. The field itself takes at
// most SPIN_TEXT_SIZE - 1 characters.
constexpr size_t SPIN_TEXT_SIZE = 128;

// Generic style: whether the text holds a value the owner can step.
using SpinValidateProc = BOOL (*)(char* text);
// Generic style: steps the text in place by direction (+1 up, -1 down) times step. selection
// holds the field's selection (start in the low word, end in the high word; the end may lie
// before the start) and receives the one to show.
using SpinStepProc = BOOL (*)(LONG* selection, char* text, int16_t direction, WORD step);

// SPIN_SETCALLBACKS: lParam points to this record; the control copies both addresses.
struct SpinCallbacks {
    SpinValidateProc validate{nullptr};
    SpinStepProc step{nullptr};
};

// SPIN_SETVALUE and SPIN_GETVALUE of the date style: lParam points to this record.
struct SpinDate {
    uint8_t day{0};
    uint8_t month{0};
    uint16_t year{0};
};
