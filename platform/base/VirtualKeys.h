// The Windows 3.1 virtual-key codes, for the window layer's keyboard input and for the
// accelerator tables of resource scripts. Letters and digits are their upper-case ASCII
// codes and have no names.
#pragma once

#include <cstdint>

// Names the numbers by which Windows tells keys apart; mouse buttons share the same number space.
// They stand for keys and not for characters, so the same number can mean something else as a
// character code.
constexpr int16_t VK_LBUTTON = 0x01;
constexpr int16_t VK_RBUTTON = 0x02;
constexpr int16_t VK_CANCEL = 0x03;
constexpr int16_t VK_MBUTTON = 0x04;
// Backspace, Tab, Enter, Escape and Space have the same numbers as their ASCII control codes and
// blank.
constexpr int16_t VK_BACK = 0x08;
constexpr int16_t VK_TAB = 0x09;
constexpr int16_t VK_CLEAR = 0x0C;
constexpr int16_t VK_RETURN = 0x0D;
constexpr int16_t VK_SHIFT = 0x10;
constexpr int16_t VK_CONTROL = 0x11;
// The Alt key.
constexpr int16_t VK_MENU = 0x12;
constexpr int16_t VK_PAUSE = 0x13;
// The Caps Lock key.
constexpr int16_t VK_CAPITAL = 0x14;
constexpr int16_t VK_ESCAPE = 0x1B;
constexpr int16_t VK_SPACE = 0x20;
// Page Up, and VK_NEXT is Page Down. The navigation keys run without a gap from here to VK_DOWN.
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
// The Print Screen key, which is not VK_PRINT.
constexpr int16_t VK_SNAPSHOT = 0x2C;
constexpr int16_t VK_INSERT = 0x2D;
// The same number as an ASCII full stop, whose key is VK_OEM_PERIOD; mixing up characters and keys
// turns one into the other.
constexpr int16_t VK_DELETE = 0x2E;
constexpr int16_t VK_HELP = 0x2F;
// The pad digits are consecutive, so digit d is VK_NUMPAD0 + d: 0x60 + 7 = 0x67.
constexpr int16_t VK_NUMPAD0 = 0x60;
constexpr int16_t VK_NUMPAD1 = 0x61;
constexpr int16_t VK_NUMPAD2 = 0x62;
constexpr int16_t VK_NUMPAD3 = 0x63;
constexpr int16_t VK_NUMPAD4 = 0x64;
constexpr int16_t VK_NUMPAD5 = 0x65;
constexpr int16_t VK_NUMPAD6 = 0x66;
constexpr int16_t VK_NUMPAD7 = 0x67;
constexpr int16_t VK_NUMPAD8 = 0x68;
constexpr int16_t VK_NUMPAD9 = 0x69;
constexpr int16_t VK_MULTIPLY = 0x6A;
constexpr int16_t VK_ADD = 0x6B;
constexpr int16_t VK_SEPARATOR = 0x6C;
constexpr int16_t VK_SUBTRACT = 0x6D;
constexpr int16_t VK_DECIMAL = 0x6E;
constexpr int16_t VK_DIVIDE = 0x6F;
// Function key n is VK_F1 + n - 1, so F10 is 0x70 + 9 = 0x79.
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
// The keys of the punctuation marks, by the US layout.
constexpr int16_t VK_OEM_1 = 0xBA;     // ; :
// The plus of the main keyboard; the one on the numeric pad is VK_ADD.
constexpr int16_t VK_OEM_PLUS = 0xBB;  // = +
constexpr int16_t VK_OEM_COMMA = 0xBC; // , <
// Likewise the main keyboard's minus, with VK_SUBTRACT on the pad.
constexpr int16_t VK_OEM_MINUS = 0xBD; // - _
constexpr int16_t VK_OEM_PERIOD = 0xBE;
constexpr int16_t VK_OEM_2 = 0xBF; // / ?
constexpr int16_t VK_OEM_3 = 0xC0; // ` ~
constexpr int16_t VK_OEM_4 = 0xDB; // [ {
constexpr int16_t VK_OEM_5 = 0xDC; // \ |
constexpr int16_t VK_OEM_6 = 0xDD; // ] }
constexpr int16_t VK_OEM_7 = 0xDE; // ' "
