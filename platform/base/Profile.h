// Profile (INI) files with the Windows 3.1 rules: sections and keys compare without regard
// to case, a write rewrites its line in place and keeps the rest of the file as it was, a
// NULL value deletes the key (a NULL key the section), and the caller's buffer size cuts
// what is read. A bare file name lives in the settings folder, which stands in for the
// Windows directory; WIN.INI is the file of the GetProfile calls.
#pragma once

#include "platform/base/Win16.h"

#include <string>

// The characters copied, without the terminator. A NULL key lists the section's keys, a
// NULL section the file's sections, each name terminated and the list ended by one more
// terminator (the count is size - 2 when the list was cut). A value in matching single or
// double quotes comes without them.
int16_t GetPrivateProfileString(const char* section, const char* key, const char* defaultValue,
                                char* buffer, int16_t size, const char* fileName);
// The key's leading decimal (or 0x hexadecimal) number, with an optional sign, as 16 bits;
// 0 when the value is no number; the default when the key is missing or its value empty.
UINT GetPrivateProfileInt(const char* section, const char* key, int16_t defaultValue,
                          const char* fileName);
// Creates the file and the section as needed. Refused (0, the file unchanged) when the value
// holds a line break, when the key holds one or '=' or starts with '[' or ';', and when the
// section holds a line break or ']': such texts would add lines of their own.
BOOL WritePrivateProfileString(const char* section, const char* key, const char* value,
                               const char* fileName);

int16_t GetProfileString(const char* section, const char* key, const char* defaultValue,
                         char* buffer, int16_t size);
UINT GetProfileInt(const char* section, const char* key, int16_t defaultValue);
BOOL WriteProfileString(const char* section, const char* key, const char* value);

namespace profile {
// $XDG_CONFIG_HOME/tessaly/, else ~/.config/tessaly/; with a trailing '/'.
std::string settingsFolder();
// The Linux path of a profile file name as the calls above resolve it.
std::string filePath(const char* fileName);
// Called after every successful write (the window layer announces changes of WIN.INI).
using WriteHook = void (*)(const char* fileName, const char* section);
void setWriteHook(WriteHook hook);
} // namespace profile
