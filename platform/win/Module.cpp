#include "platform/win/Module.h"

#include "platform/base/Resources.h"
#include "platform/win/BuiltinModules.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>

namespace {

const win::BuiltinModule builtins[] = {
    {"MCL.DLL", win::mclEntry, win::mclExit},
};
constexpr size_t builtinCount = sizeof builtins / sizeof builtins[0];
// Handles of the built-in libraries: the first one's, then one more each.
constexpr HINSTANCE firstModuleHandle = 0x100;
constexpr HINSTANCE ERROR_FILE_NOT_FOUND_CODE = 2;

struct State {
    int16_t uses[builtinCount]{};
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
    size_t cut = s.find_last_of("\\/:");
    if (cut != std::string::npos)
        s = s.substr(cut + 1);
    if (!s.empty() && s.find('.') == std::string::npos)
        s += ".DLL";
    return upper(s);
}

int indexOf(const char* name) {
    const std::string key = moduleKey(name);
    for (size_t i = 0; i < builtinCount; ++i)
        if (key == builtins[i].fileName)
            return int(i);
    return -1;
}

int indexOfHandle(HINSTANCE module) {
    if (module < firstModuleHandle || module >= firstModuleHandle + builtinCount)
        return -1;
    return int(module - firstModuleHandle);
}

std::string programFile() {
    char buffer[4096];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return "tessaly";
    buffer[n] = 0;
    return buffer;
}

} // namespace

HINSTANCE LoadLibrary(LPCSTR name) {
    int i = indexOf(name);
    if (i < 0 || state().hidden.count(builtins[i].fileName))
        return ERROR_FILE_NOT_FOUND_CODE;
    const HINSTANCE module = HINSTANCE(firstModuleHandle + i);
    if (state().uses[i] == 0 && builtins[i].entry && !builtins[i].entry(module))
        return ERROR_FILE_NOT_FOUND_CODE;
    ++state().uses[i];
    return module;
}

void FreeLibrary(HINSTANCE module) {
    int i = indexOfHandle(module);
    if (i < 0 || state().uses[i] == 0)
        return;
    if (--state().uses[i] == 0 && builtins[i].exit)
        builtins[i].exit();
}

int16_t GetModuleFileName(HINSTANCE instance, char* buffer, int16_t size) {
    if (!buffer || size <= 0)
        return 0;
    std::string path;
    int i = indexOfHandle(instance);
    if (i >= 0)
        path = win::programFolder() + builtins[i].fileName;
    else if (instance < firstModuleHandle)
        path = programFile();
    else
        return 0;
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
    return i < 0 ? int16_t(0) : state().uses[i];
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
