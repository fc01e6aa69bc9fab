// Window words, extra bytes, properties and the window text.
#include "platform/win/Window.h"

#include "platform/win/Message.h"
#include "platform/win/WindowTable.h"

#include <cstring>

using namespace win::detail;

LONG GetWindowLong(HWND hwnd, int16_t index) {
    return LONG(GetWindowLongPtr(hwnd, index));
}

LONG SetWindowLong(HWND hwnd, int16_t index, LONG value) {
    if (index == GWL_WNDPROC)
        return 0; // a procedure address does not fit: SetWindowLongPtr or SubclassWindow
    return LONG(SetWindowLongPtr(hwnd, index, value));
}

LONG_PTR GetWindowLongPtr(HWND hwnd, int16_t index) {
    Window* w = find(hwnd);
    if (!w)
        return 0;
    switch (index) {
    case GWL_WNDPROC:
        return reinterpret_cast<LONG_PTR>(w->proc);
    case GWL_STYLE:
        return LONG(w->style);
    case GWL_EXSTYLE:
        return LONG(w->exStyle);
    case GWW_ID:
        // One index serves two values: the control id of a window with a parent, the menu handle
        // of one without. The setter changes just the id.
        return w->parent ? w->id : w->menu;
    case GWW_HWNDPARENT:
        return w->parent ? w->parent : w->owner;
    case GWW_HINSTANCE:
        return w->instance;
    default:
        break;
    }
    if (index < 0)
        return 0;
    // For dialogs the indexes from 0 up belong to dialogWord, so the extra bytes are not consulted
    // here.
    if (isDialog(hwnd))
        return dialogWord(hwnd, index, nullptr);
    size_t at = size_t(index);
    // The width depends on the room left. With an 8-byte LONG_PTR and 12 extra bytes, index 4
    // reads 8 bytes and index 8 reads 4. The setter must choose the same way, or a value would not
    // read back. The copy by memcpy allows unaligned indexes.
    if (at + sizeof(LONG_PTR) <= w->extra.size()) {
        LONG_PTR v = 0;
        std::memcpy(&v, &w->extra[at], sizeof v);
        return v;
    }
    if (at + 4 <= w->extra.size()) {
        uint32_t v = uint32_t(w->extra[at]) | uint32_t(w->extra[at + 1]) << 8 |
                     uint32_t(w->extra[at + 2]) << 16 | uint32_t(w->extra[at + 3]) << 24;
        // Going through LONG extends the sign, so four 0xFF bytes read as -1.
        return LONG(v);
    }
    return 0;
}

LONG_PTR SetWindowLongPtr(HWND hwnd, int16_t index, LONG_PTR value) {
    Window* w = find(hwnd);
    if (!w)
        return 0;
    // The old value must be read before the switch overwrites it.
    LONG_PTR old = GetWindowLongPtr(hwnd, index);
    switch (index) {
    case GWL_WNDPROC:
        w->proc = reinterpret_cast<WNDPROC>(value);
        return old;
    case GWL_STYLE: {
        // These bits mirror the widget's visibility, the enabled state and the place in the tree,
        // none of which this function changes. They keep their current values: a new style without
        // WS_VISIBLE does not hide a visible window.
        DWORD keep = WS_VISIBLE | WS_DISABLED | WS_CHILD;
        w->style = (w->style & keep) | (DWORD(value) & ~keep);
        return old;
    }
    case GWL_EXSTYLE:
        w->exStyle = DWORD(value);
        return old;
    case GWW_ID:
        if (w->parent)
            w->id = WORD(value);
        return old;
    default:
        break;
    }
    if (index < 0)
        return 0;
    if (isDialog(hwnd))
        return dialogWord(hwnd, index, &value);
    size_t at = size_t(index);
    if (at + sizeof(LONG_PTR) <= w->extra.size()) {
        std::memcpy(&w->extra[at], &value, sizeof value);
    } else if (at + 4 <= w->extra.size()) {
        // Low byte first, as the getter expects: 0x12345678 is stored as 78 56 34 12. If four
        // bytes do not fit either, nothing is written.
        for (int i = 0; i < 4; ++i)
            w->extra[at + size_t(i)] = uint8_t(uint32_t(value) >> (8 * i));
    }
    return old;
}

WORD GetWindowWord(HWND hwnd, int16_t index) {
    Window* w = find(hwnd);
    if (!w)
        return 0;
    if (index < 0)
        return WORD(GetWindowLongPtr(hwnd, index));
    size_t at = size_t(index);
    if (at + 2 > w->extra.size())
        return 0;
    // The low byte comes first, so 34 12 reads as 0x1234, and the word at the index of a four-byte
    // value is its low half.
    return WORD(w->extra[at] | (w->extra[at + 1] << 8));
}

WORD SetWindowWord(HWND hwnd, int16_t index, WORD value) {
    Window* w = find(hwnd);
    if (!w)
        return 0;
    WORD old = GetWindowWord(hwnd, index);
    if (index < 0) {
        SetWindowLongPtr(hwnd, index, value);
        return old;
    }
    size_t at = size_t(index);
    if (at + 2 <= w->extra.size()) {
        w->extra[at] = uint8_t(value);
        w->extra[at + 1] = uint8_t(value >> 8);
    }
    return old;
}

WNDPROC SubclassWindow(HWND hwnd, WNDPROC proc) {
    Window* w = find(hwnd);
    if (!w || !proc)
        return nullptr;
    // The caller needs the old procedure to pass on messages it does not handle. The change counts
    // from the next message, since send reads proc each time; a null one is refused because send
    // would then drop every message.
    WNDPROC old = w->proc;
    w->proc = proc;
    return old;
}

BOOL SetProp(HWND hwnd, LPCSTR name, HANDLE value) {
    Window* w = find(hwnd);
    if (!w || !name)
        return FALSE;
    // Replacing a match in any case keeps one entry per name, with the spelling it was first set
    // under.
    for (auto& [k, v] : w->props)
        if (sameName(k, name)) {
            v = value;
            return TRUE;
        }
    w->props.emplace_back(name, value);
    return TRUE;
}

HANDLE GetProp(HWND hwnd, LPCSTR name) {
    Window* w = find(hwnd);
    if (!w || !name)
        return 0;
    for (auto& [k, v] : w->props)
        if (sameName(k, name))
            return v;
    // A missing property and one stored as 0 look alike to the caller.
    return 0;
}

HANDLE RemoveProp(HWND hwnd, LPCSTR name) {
    Window* w = find(hwnd);
    if (!w || !name)
        return 0;
    for (auto it = w->props.begin(); it != w->props.end(); ++it)
        if (sameName(it->first, name)) {
            // The value is copied out first because erase invalidates the iterator. The handle
            // itself is not freed, just returned.
            HANDLE v = it->second;
            w->props.erase(it);
            return v;
        }
    return 0;
}

void SetWindowText(HWND hwnd, LPCSTR text) {
    // The text travels as a message so that the window's own or subclassed procedure decides what
    // to do with it. A null text becomes an empty string, so no null pointer is passed on.
    SendMessage(hwnd, WM_SETTEXT, 0, LPARAM(text ? text : ""));
}

int16_t GetWindowText(HWND hwnd, char* buffer, int16_t size) {
    if (!buffer || size <= 0)
        return 0;
    // Ending the string first leaves the caller an empty one if the window is gone or its
    // procedure writes nothing.
    buffer[0] = 0;
    return int16_t(SendMessage(hwnd, WM_GETTEXT, WPARAM(size), LPARAM(buffer)));
}

int16_t GetWindowTextLength(HWND hwnd) {
    return int16_t(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0));
}
