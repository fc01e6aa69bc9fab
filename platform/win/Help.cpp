/*
 * Answers help requests by testing whether the named file exists, and logs each request with its
 * outcome for the accessors in namespace win to read or empty.
 */
#include "platform/win/Help.h"

#include "platform/base/Files.h"
#include "platform/win/Module.h"

namespace {

std::vector<win::HelpCall>& calls() {
    static std::vector<win::HelpCall> c;
    return c;
}

// A bare file name lives beside the program.
std::string helpPath(const char* file) {
    std::string name = file ? file : "";
    if (name.find_first_of("\\/:") != std::string::npos)
        return name;
    return win::programFolder() + name;
}

} // namespace

BOOL WinHelp(HWND hwnd, LPCSTR helpFile, UINT command, DWORD data) {
    // HELP_QUIT is tested first, so it succeeds even with a null file; for other commands a null
    // or empty name fails before the disk is looked at.
    BOOL result = command == HELP_QUIT ||
                          (helpFile && *helpFile && dosFile::exists(helpPath(helpFile).c_str()))
                      ? TRUE
                      : FALSE;
    calls().push_back({hwnd, helpFile ? helpFile : "", command, data, result});
    return result;
}

namespace win {

const std::vector<HelpCall>& helpCalls() {
    return calls();
}

void clearHelpCalls() {
    calls().clear();
}

} // namespace win
