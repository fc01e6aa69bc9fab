// The program's entry: the Windows entry procedure with its in-place split of the command
// line, the program's main procedure, and the four window procedures the class library
// gives the program's windows. Everything runs once per process on its one thread.
#pragma once

#include "platform/win/WinDef.h"

#include <cstdint>
#include <string>

namespace quelmaro {

// Argument 0 of every argument vector: the name of the module that holds main.
constexpr const char* PROGRAM_NAME = "quelmaro";
// The argument vector's room: argument 0 and at most 19 from the command line.
constexpr int16_t ARGUMENT_ROOM = 20;

// Splits the command line in place at white space, without quoting, into arguments 1 to
// 19 behind argument 0 (the last one holds the rest of the line); the count.
int16_t splitCommandLine(char* commandLine, char** argv);

// The arguments of the process as WinMain would have them: argument 0, then one argument
// for each of the shell's (a path with blanks stays one), the last of the 19 holding the
// rest joined by blanks (kept in rest); the count.
int16_t processArguments(int argc, char** argv, std::string& rest, char** out);

// The Windows entry: the notifier's exit code, or 0 when the controls library is missing.
int16_t WinMain(HINSTANCE instance, HINSTANCE previous, char* commandLine, int16_t show);
// What WinMain does once it has the arguments: the controls library, the 3-D look, the
// notifier, the window procedures, main. The exit code.
int16_t startProgram(HINSTANCE instance, HINSTANCE previous, int argc, char** argv);

// Builds the model and the main window, runs the message loop and tears them down: 1
// after a normal end of the loop, 0 when the model or the main window cannot be made.
int main(int argc, char** argv);
// The map file the arguments name: the first from argument 1 on that does not begin with
// '/' (an empty one counts), or that names an existing file that is no folder; null when
// there is none.
const char* mapFileArgument(int argc, char** argv);
// The map file's path as the folder the program started in names it: a relative path is
// joined to that folder, so that the map is still found, and saved, where it was once the
// map folder has become the current folder. Other paths (and an empty one) stay as given.
std::string startFolderPath(const char* path);

LRESULT WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT FrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT MdiChildProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// 1 for the messages an MDI child also passes to DefMDIChildProc when it handled them.
int16_t isMdiChildDefaultMessage(UINT message);

} // namespace quelmaro
