/*
 * Converts Windows-1252 text to code page 437 one byte at a time: bytes below 0x80 stay as they
 * are, the others go through the table. Each byte yields exactly one byte, so lengths do not
 * change. Several letters share one replacement, so the text cannot be converted back.
 */
#include "platform/base/Cp437.h"

#include <cstddef>

namespace {

// 1252 bytes 0x80 to 0xFF in 437: its own letter where 437 has it, else the nearest sign.
constexpr uint8_t kHighHalf[128] = {
    'E',  '?',  ',',  0x9F, '"',  '.',  '+',  '+',  '^',  '%',  'S',  '<',  'O',  '?',  'Z',  '?',
    '?',  '\'', '\'', '"',  '"',  0xF9, '-',  '-',  '~',  'T',  's',  '>',  'o',  '?',  'z',  'Y',
    0xFF, 0xAD, 0x9B, 0x9C, '?',  0x9D, '|',  '?',  '"',  'c',  0xA6, 0xAE, 0xAA, '-',  'r',  '-',
    0xF8, 0xF1, 0xFD, '3',  '\'', 0xE6, '?',  0xFA, ',',  '1',  0xA7, 0xAF, 0xAC, 0xAB, '?',  0xA8,
    'A',  'A',  'A',  'A',  0x8E, 0x8F, 0x92, 0x80, 'E',  0x90, 'E',  'E',  'I',  'I',  'I',  'I',
    'D',  0xA5, 'O',  'O',  'O',  'O',  0x99, 'x',  'O',  'U',  'U',  'U',  0x9A, 'Y',  '?',  0xE1,
    0x85, 0xA0, 0x83, 'a',  0x84, 0x86, 0x91, 0x87, 0x8A, 0x82, 0x88, 0x89, 0x8D, 0xA1, 0x8C, 0x8B,
    'd',  0xA4, 0x95, 0xA2, 0x93, 'o',  0x94, 0xF6, 'o',  0x97, 0xA3, 0x96, 0x81, 'y',  '?',  0x98,
};

} // namespace

namespace cp437 {

// For example 0xE9 takes entry 0x69 of the table and becomes 0x82.
uint8_t fromWindows1252(uint8_t byte) {
    return byte < 0x80 ? byte : kHighHalf[byte - 0x80];
}

} // namespace cp437

// The table holds no zero, so the result ends where the source does. A null argument writes
// nothing, yet the answer is still -1.
int16_t AnsiToOem(const char* ansi, char* oem) {
    if (!ansi || !oem)
        return -1;
    size_t i = 0;
    for (; ansi[i]; ++i)
        oem[i] = char(cp437::fromWindows1252(uint8_t(ansi[i])));
    oem[i] = 0;
    return -1;
}

// Zeros pass through without ending the loop, and no terminator is added after count bytes.
void AnsiToOemBuff(const char* ansi, char* oem, UINT count) {
    if (!ansi || !oem)
        return;
    for (UINT i = 0; i < count; ++i)
        oem[i] = char(cp437::fromWindows1252(uint8_t(ansi[i])));
}
