/*
 * Takes the program from its start through main to its exit code, and supplies the window
 * procedures used meanwhile. startProgram prepares the message queue, the controls library and the
 * 3D look, hands the procedures to the notifier, runs main and then releases what it acquired. The
 * procedures offer messages to the notifier first; those for windows, the frame and map children
 * fall back on a default procedure. The argument helpers fill an array of limited size and find
 * the map file to open.
 */
#include "frame/StartUp.h"

#include "platform/base/Files.h"
#include "platform/views/VNotifier.h"
#include "platform/win/Ctl3d.h"
#include "platform/win/Mdi.h"
#include "platform/win/Message.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Module.h"
#include "platform/win/Window.h"

#include <unistd.h>

#include <cctype>

namespace quelmaro {

namespace {

constexpr int16_t QUEUE_WANTED = 50;
constexpr int16_t QUEUE_STEP = 4;
constexpr int16_t QUEUE_LEAST = 2;
constexpr HINSTANCE LOAD_ERROR_LIMIT = 32;
constexpr const char* CONTROLS_LIBRARY = "MCL.DLL";

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Called at the top of all four window procedures, so the 3D controls learn of new system colours
// whichever window gets the message.
void colorChange(UINT message) {
    if (message == WM_SYSCOLORCHANGE)
        Ctl3dColorChange();
}

} // namespace

// Splits in place: blanks become terminators and argv points into line, which must be writable and
// outlive argv. "a.qza /x" gives a count of 3 with the program name. Quotes have no special
// meaning.
int16_t splitCommandLine(char* line, char** argv) {
    argv[0] = const_cast<char*>(PROGRAM_NAME);
    int16_t argc = 1;
    if (!line || !*line)
        return argc;
    argv[argc++] = line;
    char* p = line;
    // The loop stops once the last slot is filled, before cutting any further, so that argument
    // keeps the rest of the line, blanks included.
    while (*p && argc < ARGUMENT_ROOM) {
        if (!isBlank(*p)) {
            ++p;
            continue;
        }
        *p++ = 0;
        while (isBlank(*p))
            ++p;
        if (*p)
            argv[argc++] = p;
    }
    return argc;
}

int16_t processArguments(int argc, char** argv, std::string& rest, char** out) {
    out[0] = const_cast<char*>(PROGRAM_NAME);
    int16_t count = 1;
    for (int i = 1; i < argc && count < ARGUMENT_ROOM; ++i) {
        // With a room of 4 and the arguments a, b, c, d, the slots hold the program name, a, b and
        // "c d". A single argument left for the last slot is stored as it is.
        if (count < ARGUMENT_ROOM - 1 || i == argc - 1) {
            out[count++] = argv[i];
            continue;
        }
        // The last argument holds the rest, as the split of a command line leaves it.
        rest = argv[i];
        for (int j = i + 1; j < argc; ++j)
            rest.append(" ").append(argv[j]);
        // Taken after the appending is finished, since growing the string may move its data. The
        // caller must keep rest alive and unchanged as long as it uses out.
        out[count++] = rest.data();
    }
    return count;
}

int16_t WinMain(HINSTANCE instance, HINSTANCE previous, char* commandLine, int16_t) {
    // One slot more than the room, all zeroed, keeps a null pointer after the last argument.
    char* argv[ARGUMENT_ROOM + 1] = {};
    const int16_t argc = splitCommandLine(commandLine, argv);
    return startProgram(instance, previous, argc, argv);
}

int16_t startProgram(HINSTANCE instance, HINSTANCE previous, int argc, char** argv) {
    // Tries 50, 46, 42 and so on down to 2, and stops at the first size accepted. If none is, the
    // start goes on regardless.
    for (int16_t size = QUEUE_WANTED; size >= QUEUE_LEAST; size = int16_t(size - QUEUE_STEP))
        if (SetMessageQueue(size))
            break;
    const HINSTANCE controls = LoadLibrary(CONTROLS_LIBRARY);
    // LoadLibrary reports errors as values below 32. Nothing else needs undoing yet, so the start
    // just ends with 0.
    if (controls < LOAD_ERROR_LIMIT)
        return 0;
    int16_t look3d = 0;
    if (Ctl3dRegister(instance)) {
        // When subclassing fails, the registration is undone at once and look3d stays 0, so the
        // end of the function doesn't undo it a second time.
        look3d = Ctl3dAutoSubclass(instance) ? 1 : 0;
        if (!look3d)
            Ctl3dUnregister(instance);
    }
    VNotifier& n = notifier();
    n.mainwin(instance, previous, PROGRAM_NAME);
    // Messages and questions in boxes on the screen, not on standard error.
    win::installWindowedMessageBoxes();
    // The four procedures must be in place before main, which creates the main window.
    n.setMdiChildProc(MakeProcInstance(&MdiChildProc, instance));
    n.setFrameProc(MakeProcInstance(&FrameProc, instance));
    n.setWindowProc(MakeProcInstance(&WindowProc, instance));
    n.setDialogProc(MakeProcInstance(&DialogProc, instance));
    // This is the main of this namespace; it returns after the message loop has ended, and its
    // result is ignored in favour of the notifier's exit code.
    main(argc, argv);
    if (look3d)
        Ctl3dUnregister(instance);
    FreeLibrary(controls);
    return n.exitCode();
}

// Returns the first argument that isn't an option, as a pointer into argv, or null. A name without
// a leading slash is taken without testing that the file exists.
const char* mapFileArgument(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (!argv[i])
            continue;
        // An absolute path of this system begins with a slash too: one that names an
        // existing file (not a folder) is a map file, not an option.
        if (argv[i][0] != '/' || (dosFile::exists(argv[i]) && !dosFile::isDirectory(argv[i])))
            return argv[i];
    }
    return nullptr;
}

// Completes a relative path with the current folder: "maps/a.qza" started in /home/work gives
// "/home/work/maps/a.qza". Paths that begin with a slash, a backslash or a drive such as "c:" stay
// as they are, null gives an empty string, and a failing getcwd returns the path unchanged.
std::string startFolderPath(const char* path) {
    if (!path || !*path || path[0] == '/' || path[0] == '\\' ||
        (std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':'))
        return path ? path : "";
    char folder[4096];
    if (!::getcwd(folder, sizeof folder))
        return path;
    std::string full = folder;
    // The root folder already ends in a slash, so none is added there.
    if (full.empty() || full.back() != '/')
        full += '/';
    return full + path;
}

LRESULT WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    colorChange(message);
    VNotifier& n = notifier();
    if (n.cvmessage(hwnd, message, wParam, lParam))
        return n.result();
    // A window with an earlier procedure on record gets its unhandled messages passed to that one,
    // so its own behaviour is kept; others get the system default.
    if (WNDPROC previousProc = n.previousProc(hwnd))
        return CallWindowProc(previousProc, hwnd, message, wParam, lParam);
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// Returns the notifier's result whether or not the message was handled, and calls no default
// procedure itself.
LRESULT DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    colorChange(message);
    VNotifier& n = notifier();
    n.cvmessage(hwnd, message, wParam, lParam);
    return n.result();
}

LRESULT FrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    colorChange(message);
    VNotifier& n = notifier();
    if (n.cvmessage(hwnd, message, wParam, lParam))
        return n.result();
    // DefFrameProc needs the MDI client's handle as well, to do the frame's share of the work for
    // the map windows.
    return DefFrameProc(hwnd, n.mdiClient(), message, wParam, lParam);
}

LRESULT MdiChildProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    colorChange(message);
    VNotifier& n = notifier();
    // cvmessage is tried only when mdimessage returns zero, so one message isn't handled by both.
    const bool handled =
        n.mdimessage(hwnd, message, wParam, lParam) || n.cvmessage(hwnd, message, wParam, lParam);
    // The messages listed in isMdiChildDefaultMessage go on to DefMDIChildProc even when handled,
    // because MDI relies on them for activating, sizing and menu keys. Its result then replaces
    // the notifier's.
    if (!handled || isMdiChildDefaultMessage(message))
        return DefMDIChildProc(hwnd, message, wParam, lParam);
    return n.result();
}

int16_t isMdiChildDefaultMessage(UINT message) {
    switch (message) {
    case WM_MOVE:
    case WM_SIZE:
    case WM_SETFOCUS:
    case WM_CHILDACTIVATE:
    case WM_GETMINMAXINFO:
    case WM_SYSCOMMAND:
    case WM_MENUSELECT:
    case WM_MENUCHAR:
        return 1;
    default:
        return 0;
    }
}

} // namespace quelmaro
