// Modules of the program: libraries loaded by name from the modules built into the program
// (never from a file, so nothing is ever taken from the current directory), procedure
// instances, the program's own file name and its task.
#pragma once

#include "platform/win/WinDef.h"

#include <string>

// A module handle of 32 or more, or an error code below 32 (2: the module is not found).
// The name's folder is ignored; a name without extension means ".DLL".
HINSTANCE LoadLibrary(LPCSTR name);
// One use less; the module's exit runs after the last.
void FreeLibrary(HINSTANCE module);
// The full path of the module's file: the program's own file for the program's instance,
// a file of that name beside it for a built-in library. The characters copied (at most
// size - 1, terminated); 0 for an unknown module.
int16_t GetModuleFileName(HINSTANCE instance, char* buffer, int16_t size);
// The one task of the program.
HANDLE GetWindowTask(HWND hwnd);

// Procedure instances: the procedure itself.
template <class P> P MakeProcInstance(P proc, HINSTANCE) {
    return proc;
}
template <class P> void FreeProcInstance(P) {}

namespace win {

// A library built into the program: its entry when it is loaded (FALSE refuses the load)
// and its exit after its last use.
struct BuiltinModule {
    const char* fileName;
    BOOL (*entry)(HINSTANCE module);
    void (*exit)();
};

// The uses of a built-in library now; 0 when it is not loaded.
int16_t moduleUsage(const char* fileName);
// For tests: a library of the test's own joins the built-in ones (its name as a program
// loads it); it stays until the program ends.
void addModuleForTesting(const BuiltinModule& module);
// For tests: the library cannot be found while hidden.
void hideModuleForTesting(const char* fileName, bool hidden);
// The folder of the program's file, with its trailing '/'.
std::string programFolder();

} // namespace win
