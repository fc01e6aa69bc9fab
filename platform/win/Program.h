// Programs this program starts: WinExec over a process with an argument vector, never
// through a shell, and GetModuleUsage telling whether a started program still runs. A DOS
// program name ("CBT\TUTORIAL.EXE") finds its Linux program ("cbt/tutorial") in any case.
#pragma once

#include "platform/win/WinDef.h"

#include <string>
#include <vector>

// The command line split at blanks: the first word is the program, the others its
// arguments. A handle of 32 or more, else 2 (no such program) or 11 (it cannot be run).
HINSTANCE WinExec(LPCSTR commandLine, UINT show);
// 1 while the program WinExec started with that handle runs, 0 once it has ended or for a
// handle it never gave.
int16_t GetModuleUsage(HINSTANCE instance);

namespace win {

// The words of a text split at blanks and tabs.
std::vector<std::string> commandWords(const char* text);
// The program and its arguments, each one argument whatever it holds.
HINSTANCE winExec(const char* program, const std::vector<std::string>& arguments, UINT show);
// The Linux path of the program a DOS-style path names: each component matched without
// regard to case, an ".EXE" ending dropped when the file has none; empty when there is no
// such executable file.
std::string findProgram(const char* path);

} // namespace win
