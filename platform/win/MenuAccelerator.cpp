// Accelerator tables from resources, and TranslateAccelerator.
#include "platform/win/Input.h"
#include "platform/win/Menu.h"
#include "platform/win/Message.h"
#include "platform/win/Window.h"
#include "platform/win/WindowImpl.h"

#include "platform/base/ByteOrder.h"
#include "platform/base/Resources.h"

#include <map>
#include <vector>

namespace {

// Parses five-byte accelerator records into a table per handle and matches keyboard messages
// against it. Tables live in one shared map: loadAcceleratorTable adds them, fed by
// LoadAccelerators from a locked resource, and DestroyAcceleratorTable removes them.
// TranslateAccelerator walks a table in stored order, stops at the first matching entry and
// returns 1 when the key is used up, even if no command was sent.
struct Entry {
    BYTE flags;
    WORD key;
    WORD id;
};

std::map<HACCEL, std::vector<Entry>>& tables() {
    static std::map<HACCEL, std::vector<Entry>> t;
    return t;
}

} // namespace

HACCEL loadAcceleratorTable(const void* table, size_t size) {
    const uint8_t* p = static_cast<const uint8_t*>(table);
    if (!p)
        return 0;
    std::vector<Entry> entries;
    // The high bit of the first byte ends the table. With 10 bytes and no such bit in either
    // record, the reads at 0 and 5 succeed, then 10 + 5 exceeds 10 and nothing is stored.
    for (size_t at = 0;; at += 5) {
        if (at + 5 > size)
            return 0; // no last entry inside the table
        Entry e{BYTE(p[at] & 0x7F), le::get16(p + at + 1), le::get16(p + at + 3)};
        entries.push_back(e);
        if (p[at] & 0x80)
            break;
    }
    // Takes the lowest free handle, since 0 means failure; with 1 and 3 in use the new table gets
    // 2.
    HACCEL h = 1;
    while (tables().count(h))
        ++h;
    tables()[h] = std::move(entries);
    return h;
}

HACCEL LoadAccelerators(HINSTANCE instance, LPCSTR name) {
    HRSRC res = FindResource(instance, name, RT_ACCELERATOR);
    if (!res)
        return 0;
    HGLOBAL loaded = LoadResource(instance, res);
    const void* bytes = LockResource(loaded);
    // The entries are copied out, so the resource can be released before the table is used.
    HACCEL table = bytes ? loadAcceleratorTable(bytes, SizeofResource(instance, res)) : 0;
    if (loaded) {
        UnlockResource(loaded);
        FreeResource(loaded);
    }
    return table;
}

BOOL DestroyAcceleratorTable(HACCEL table) {
    return tables().erase(table) ? TRUE : FALSE;
}

int16_t TranslateAccelerator(HWND hwnd, HACCEL table, MSG* msg) {
    auto it = tables().find(table);
    if (!msg || !IsWindow(hwnd) || it == tables().end())
        return 0;
    bool key = msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN;
    bool chr = msg->message == WM_CHAR || msg->message == WM_SYSCHAR;
    if (!key && !chr)
        return 0;
    bool shift = GetKeyState(VK_SHIFT) < 0;
    bool ctrl = GetKeyState(VK_CONTROL) < 0;
    bool alt =
        msg->message == WM_SYSKEYDOWN || msg->message == WM_SYSCHAR || GetKeyState(VK_MENU) < 0;
    for (const Entry& e : it->second) {
        // Virtual-key entries need a key-down and exactly equal Shift, Ctrl and Alt states.
        // Character entries need a character message and compare Alt alone.
        if (e.flags & FVIRTKEY) {
            if (!key || e.key != msg->wParam || bool(e.flags & FSHIFT) != shift ||
                bool(e.flags & FCONTROL) != ctrl || bool(e.flags & FALT) != alt)
                continue;
        } else if (!chr || e.key != msg->wParam || bool(e.flags & FALT) != alt) {
            continue;
        }
        // The command of a menu item goes only while the item is enabled.
        if (HMENU menu = GetMenu(win::detail::topLevelOf(hwnd))) {
            UINT state = GetMenuState(menu, e.id, MF_BYCOMMAND);
            if (state != UINT(-1)) {
                // The handler of WM_INITMENU may enable or disable items, so the state is read
                // again afterwards.
                SendMessage(hwnd, WM_INITMENU, menu, 0);
                state = GetMenuState(menu, e.id, MF_BYCOMMAND);
                if (state != UINT(-1) && (state & (MF_GRAYED | MF_DISABLED)))
                    return 1;
            }
        }
        if (!IsWindowEnabled(win::detail::topLevelOf(hwnd)))
            return 1;
        SendMessage(hwnd, WM_COMMAND, e.id, LPARAM(MAKELONG(0, 1)));
        return 1;
    }
    return 0;
}
