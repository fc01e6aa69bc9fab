// The OEM character set of the 1-2-3 files: Windows-1252 text converted to code page 437
// through one fixed table, as the Windows keyboard driver's AnsiToOem does. Characters that
// 437 lacks become their nearest plain letter or sign, else '?'.
#pragma once

#include "platform/base/Win16.h"

#include <cstdint>

namespace cp437 {
// The 437 byte for a 1252 byte.
uint8_t fromWindows1252(uint8_t byte);
} // namespace cp437

// Converts the terminated text; source and destination may be the same buffer. -1, as
// Windows answers.
int16_t AnsiToOem(const char* ansi, char* oem);
// Converts count bytes, terminators included.
void AnsiToOemBuff(const char* ansi, char* oem, UINT count);
