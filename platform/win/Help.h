// WinHelp. There is no help viewer on this system: a help file is looked for beside the
// program and the call fails (0) when it is not there. Every call is recorded.
#pragma once

#include "platform/win/WinDef.h"

#include <string>
#include <vector>

constexpr UINT HELP_CONTEXT = 0x0001;
constexpr UINT HELP_QUIT = 0x0002;
constexpr UINT HELP_INDEX = 0x0003;

// Non-zero when the help file exists; HELP_QUIT always succeeds.
BOOL WinHelp(HWND hwnd, LPCSTR helpFile, UINT command, DWORD data);

namespace win {

struct HelpCall {
    HWND hwnd;
    std::string file;
    UINT command;
    DWORD data;
    BOOL result;
};

// The calls made since the program started or since the last clear.
const std::vector<HelpCall>& helpCalls();
void clearHelpCalls();

} // namespace win
