#include "platform/win/Clipboard.h"

#include "platform/base/GlobalMemory.h"

#include <cstring>
#include <map>
#include <string>
#include <strings.h>
#include <vector>

namespace {

struct State {
    bool open{false};
    HWND opener{0};
    HWND owner{0};
    std::map<UINT, HANDLE> data;
    std::vector<std::string> registered;
};

State& state() {
    static State s;
    return s;
}

void release(UINT format, HANDLE h) {
    if (!h)
        return;
    if (format == CF_METAFILEPICT) {
        if (auto p = static_cast<const uint8_t*>(GlobalLock(h)); p && GlobalSize(h) >= 8) {
            HMETAFILE mf = HMETAFILE(p[6] | (p[7] << 8));
            GlobalUnlock(h);
            GlobalFree(mf);
        }
    }
    GlobalFree(h);
}

void freeAll() {
    for (auto& [format, h] : state().data)
        release(format, h);
    state().data.clear();
}

} // namespace

BOOL OpenClipboard(HWND owner) {
    State& s = state();
    if (s.open && s.opener != owner)
        return FALSE;
    s.open = true;
    s.opener = owner;
    return TRUE;
}

BOOL CloseClipboard() {
    State& s = state();
    if (!s.open)
        return FALSE;
    s.open = false;
    s.opener = 0;
    return TRUE;
}

BOOL EmptyClipboard() {
    State& s = state();
    if (!s.open)
        return FALSE;
    freeAll();
    s.owner = s.opener;
    return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
    State& s = state();
    if (!s.open || !format)
        return 0;
    auto it = s.data.find(format);
    if (it != s.data.end() && it->second != data)
        release(format, it->second);
    s.data[format] = data;
    return data;
}

HANDLE GetClipboardData(UINT format) {
    State& s = state();
    if (!s.open)
        return 0;
    auto it = s.data.find(format);
    return it == s.data.end() ? 0 : it->second;
}

BOOL IsClipboardFormatAvailable(UINT format) {
    return state().data.count(format) ? TRUE : FALSE;
}

UINT RegisterClipboardFormat(const char* name) {
    if (!name || !*name)
        return 0;
    auto& names = state().registered;
    for (size_t i = 0; i < names.size(); ++i)
        if (strcasecmp(names[i].c_str(), name) == 0)
            return UINT(0xC000 + i);
    if (names.size() >= 0x3FFF)
        return 0;
    names.push_back(name);
    return UINT(0xC000 + names.size() - 1);
}

HWND GetClipboardOwner() {
    return state().owner;
}

HWND GetOpenClipboardWindow() {
    return state().open ? state().opener : 0;
}

namespace clipboard {
void resetForTesting() {
    freeAll();
    state().open = false;
    state().opener = 0;
    state().owner = 0;
}
} // namespace clipboard
