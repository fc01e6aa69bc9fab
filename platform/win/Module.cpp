/*
 * Plays the part of the Windows library loader for libraries that are built into the program. A
 * name is reduced to an upper-case file name and looked up in one list; the position in that list,
 * added to a base value, is the handle. Each library has a use count: the first load runs its
 * entry function and the last free runs its exit function. The list, the counts and the hidden
 * names share one static state, which only grows at the end, so handles stay valid.
 */
#include "platform/win/Module.h"

#include "platform/base/Resources.h"
#include "platform/win/BuiltinModules.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

const win::BuiltinModule builtins[] = {
    {"MCL.DLL", win::mclEntry, win::mclExit},
};
// Handles of the built-in libraries: the first one's, then one more each.
constexpr HINSTANCE firstModuleHandle = 0x100;
constexpr HINSTANCE ERROR_FILE_NOT_FOUND_CODE = 2;

struct State {
    // The built-in libraries, then those a test added.
    std::vector<win::BuiltinModule> modules{std::begin(builtins), std::end(builtins)};
    // One count for each entry of modules, at the same index. It is sized from modules, which
    // therefore has to be declared before it.
    std::vector<int16_t> uses = std::vector<int16_t>(modules.size(), 0);
    // Owns the names that added modules point to. A deque does not move its elements when it grows
    // at the end, so those pointers stay valid; a vector could move them.
    std::deque<std::string> addedNames;
    std::set<std::string> hidden;
};

State& state() {
    static State s;
    return s;
}

std::string upper(const std::string& s) {
    std::string out = s;
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = char(c - 32);
    return out;
}

// The file-name part of a module name in upper case, ".DLL" added where it has no extension.
std::string moduleKey(const char* name) {
    std::string s = name ? name : "";
    // Either slash or a drive colon ends the folder part, so "C:\LIB\mcl" becomes "MCL.DLL".
    size_t cut = s.find_last_of("\\/:");
    if (cut != std::string::npos)
        s = s.substr(cut + 1);
    if (!s.empty() && s.find('.') == std::string::npos)
        s += ".DLL";
    return upper(s);
}

int indexOf(const char* name) {
    const std::string key = moduleKey(name);
    const auto& modules = state().modules;
    for (size_t i = 0; i < modules.size(); ++i)
        if (key == modules[i].fileName)
            return int(i);
    return -1;
}

int indexOfHandle(HINSTANCE module) {
    if (module < firstModuleHandle || module >= firstModuleHandle + state().modules.size())
        return -1;
    return int(module - firstModuleHandle);
}

std::string programFile() {
    char buffer[4096];
    // readlink does not terminate its result, so one byte is kept free for the zero added below.
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return "tessaly";
    buffer[n] = 0;
    return buffer;
}

} // namespace

HINSTANCE LoadLibrary(LPCSTR name) {
    int i = indexOf(name);
    const auto& modules = state().modules;
    if (i < 0 || state().hidden.count(modules[size_t(i)].fileName))
        return ERROR_FILE_NOT_FOUND_CODE;
    const HINSTANCE module = HINSTANCE(firstModuleHandle + i);
    // The entry function runs only when the count is 0. If it refuses, the count stays 0 and the
    // next load tries again.
    if (state().uses[size_t(i)] == 0 && modules[size_t(i)].entry &&
        !modules[size_t(i)].entry(module))
        return ERROR_FILE_NOT_FOUND_CODE;
    ++state().uses[size_t(i)];
    return module;
}

void FreeLibrary(HINSTANCE module) {
    int i = indexOfHandle(module);
    // A free without a matching load is ignored, which keeps the count from going negative.
    if (i < 0 || state().uses[size_t(i)] == 0)
        return;
    if (--state().uses[size_t(i)] == 0 && state().modules[size_t(i)].exit)
        state().modules[size_t(i)].exit();
}

int16_t GetModuleFileName(HINSTANCE instance, char* buffer, int16_t size) {
    if (!buffer || size <= 0)
        return 0;
    std::string path;
    int i = indexOfHandle(instance);
    // Handles below the first library's stand for the program itself; one past the last library is
    // unknown and gives 0.
    if (i >= 0)
        path = win::programFolder() + state().modules[size_t(i)].fileName;
    else if (instance < firstModuleHandle)
        path = programFile();
    else
        return 0;
    // A path that does not fit is cut to size - 1 characters and still terminated.
    size_t n = std::min(path.size(), size_t(size - 1));
    std::memcpy(buffer, path.data(), n);
    buffer[n] = 0;
    return int16_t(n);
}

HANDLE GetWindowTask(HWND) {
    return 1;
}

namespace win {

int16_t moduleUsage(const char* fileName) {
    int i = indexOf(fileName);
    return i < 0 ? int16_t(0) : state().uses[size_t(i)];
}

void addModuleForTesting(const BuiltinModule& module) {
    if (indexOf(module.fileName) >= 0)
        return;
    State& s = state();
    s.addedNames.push_back(moduleKey(module.fileName));
    // The pointer must come from the stored copy, since the caller's name may not last.
    s.modules.push_back(BuiltinModule{s.addedNames.back().c_str(), module.entry, module.exit});
    s.uses.push_back(0);
}

void hideModuleForTesting(const char* fileName, bool hidden) {
    const std::string key = moduleKey(fileName);
    if (hidden)
        state().hidden.insert(key);
    else
        state().hidden.erase(key);
}

std::string programFolder() {
    std::string path = programFile();
    size_t cut = path.find_last_of('/');
    return cut == std::string::npos ? std::string("./") : path.substr(0, cut + 1);
}

} // namespace win
