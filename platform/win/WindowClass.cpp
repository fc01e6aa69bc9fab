// Window classes: registration, the built-in classes' entries, class information and words.
#include "platform/win/Window.h"

#include "platform/win/IconImpl.h"
#include "platform/win/WindowTable.h"

#include <algorithm>
#include <cstring>

using namespace win::detail;

// Keeps the window classes in one list, windowTable().classes, where RegisterClass and
// addBuiltinClass add records and UnregisterClass removes them. Windows hold a pointer to their
// class's record, so what SetClassWord changes through one window is seen through the others of
// that class. The list owns the records through unique_ptr, which keeps their addresses fixed
// while it grows.
ATOM RegisterClass(const WNDCLASS* wc) {
    if (!wc || !wc->lpszClassName || !wc->lpfnWndProc)
        return 0;
    // Comes before the lookup, so that a built-in class's name already counts as taken.
    registerBuiltinClasses();
    if (findClass(wc->lpszClassName))
        return 0;
    auto c = std::make_unique<WindowClass>();
    c->name = wc->lpszClassName;
    c->style = wc->style;
    c->proc = wc->lpfnWndProc;
    // A negative count becomes 0, as CreateWindowEx casts it to size_t, where -1 would ask for a
    // huge block.
    c->wndExtra = std::max<int16_t>(0, wc->cbWndExtra);
    c->instance = wc->hInstance;
    c->icon = wc->hIcon;
    c->cursor = wc->hCursor;
    c->background = wc->hbrBackground;
    // A value up to 0xFFFF is a resource number in pointer form; making a string from it would
    // read a bad address.
    if (wc->lpszMenuName && reinterpret_cast<uintptr_t>(wc->lpszMenuName) > 0xFFFF)
        c->menuName = wc->lpszMenuName;
    c->extra.assign(size_t(std::max<int16_t>(0, wc->cbClsExtra)), 0);
    auto& classes = windowTable().classes;
    classes.push_back(std::move(c));
    return ATOM(0xC000 + classes.size());
}

namespace win::detail {
// Does no duplicate check. A kind other than Custom makes UnregisterClass refuse the entry.
void addBuiltinClass(const char* name, UINT style, WNDPROC proc, Kind kind, HBRUSH background) {
    auto c = std::make_unique<WindowClass>();
    c->name = name;
    c->style = style;
    c->proc = proc;
    c->kind = kind;
    c->background = background;
    windowTable().classes.push_back(std::move(c));
}
} // namespace win::detail

BOOL UnregisterClass(LPCSTR className, HINSTANCE) {
    WindowClass* c = findClass(className);
    if (!c || c->kind != Kind::Custom)
        return FALSE;
    // Erasing the record destroys it, so a window still using the class would be left with a
    // dangling pointer.
    for (auto& [h, w] : windowTable().windows)
        if (w->cls == c)
            return FALSE;
    auto& classes = windowTable().classes;
    classes.erase(
        std::remove_if(classes.begin(), classes.end(), [c](const auto& p) { return p.get() == c; }),
        classes.end());
    return TRUE;
}

BOOL GetClassInfo(HINSTANCE, LPCSTR className, WNDCLASS* out) {
    WindowClass* c = findClass(className);
    if (!c || !out)
        return FALSE;
    out->style = c->style;
    out->lpfnWndProc = c->proc;
    out->cbWndExtra = c->wndExtra;
    out->cbClsExtra = int16_t(c->extra.size());
    out->hInstance = c->instance;
    out->hIcon = c->icon;
    out->hCursor = c->cursor;
    out->hbrBackground = c->background;
    out->lpszMenuName = nullptr;
    // Points into the class's own string, so it is good only while the class stays registered.
    out->lpszClassName = c->name.c_str();
    return TRUE;
}

int16_t GetClassName(HWND hwnd, char* buffer, int16_t size) {
    Window* w = find(hwnd);
    if (!w || !buffer || size <= 0)
        return 0;
    // The size includes the terminator: with size 5, "Button" is cut to "Butt" and 4 is returned.
    size_t n = std::min(w->cls->name.size(), size_t(size - 1));
    std::memcpy(buffer, w->cls->name.data(), n);
    buffer[n] = 0;
    return int16_t(n);
}

WORD GetClassWord(HWND hwnd, int16_t index) {
    Window* w = find(hwnd);
    if (!w)
        return 0;
    switch (index) {
    case GCW_HBRBACKGROUND:
        return w->cls->background;
    case GCW_HCURSOR:
        return w->cls->cursor;
    case GCW_HICON:
        return w->cls->icon;
    case GCW_STYLE:
        return w->cls->style;
    default:
        // Other indexes are byte offsets, low byte first: 0x34, 0x12 reads as 0x1234. Both bytes
        // must fit, so with 4 extra bytes the last valid offset is 2.
        if (index >= 0 && size_t(index) + 2 <= w->cls->extra.size())
            return WORD(w->cls->extra[size_t(index)] | (w->cls->extra[size_t(index) + 1] << 8));
        return 0;
    }
}

WORD SetClassWord(HWND hwnd, int16_t index, WORD value) {
    Window* w = find(hwnd);
    if (!w)
        return 0;
    WORD old = GetClassWord(hwnd, index);
    switch (index) {
    case GCW_HBRBACKGROUND:
        w->cls->background = value;
        break;
    case GCW_HCURSOR:
        w->cls->cursor = value;
        break;
    case GCW_HICON:
        w->cls->icon = value;
        // Top-level windows and MDI children of the class show it.
        for (const auto& [h, other] : windowTable().windows)
            if (other && other->cls == w->cls)
                showClassIcon(h, value);
        break;
    case GCW_STYLE:
        w->cls->style = value;
        break;
    default:
        if (index >= 0 && size_t(index) + 2 <= w->cls->extra.size()) {
            w->cls->extra[size_t(index)] = uint8_t(value);
            w->cls->extra[size_t(index) + 1] = uint8_t(value >> 8);
        }
        break;
    }
    return old;
}
