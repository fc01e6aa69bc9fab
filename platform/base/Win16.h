// Win16 integer types, handles and the packing macros, with their Windows 3.1 widths.
#pragma once

#include <cstdint>

using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using UINT = uint16_t;
using BOOL = int16_t;
using LONG = int32_t;
using WPARAM = uint16_t;
// Pointer-wide so that a pointer fits, as the message protocols pass records by address.
using LPARAM = intptr_t;
using LRESULT = intptr_t;

// Handles are small integers from per-kind tables, never addresses.
using HANDLE = uint16_t;
using HGLOBAL = uint16_t;
using HINSTANCE = uint16_t;
using HFILE = int16_t;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

constexpr HFILE HFILE_ERROR = -1;

constexpr DWORD MAKELONG(WORD low, WORD high) {
    return DWORD(low) | (DWORD(high) << 16);
}
constexpr WORD LOWORD(DWORD v) {
    return WORD(v & 0xFFFF);
}
constexpr WORD HIWORD(DWORD v) {
    return WORD((v >> 16) & 0xFFFF);
}
constexpr BYTE LOBYTE(WORD v) {
    return BYTE(v & 0xFF);
}
constexpr BYTE HIBYTE(WORD v) {
    return BYTE((v >> 8) & 0xFF);
}
