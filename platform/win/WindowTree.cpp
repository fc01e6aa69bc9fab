// The window tree: parents, owners, siblings in z-order, enumeration and search.
#include "platform/win/Window.h"

#include "platform/win/WindowTable.h"

#include <algorithm>

using namespace win::detail;

HWND GetParent(HWND hwnd) {
    Window* w = find(hwnd);
    if (!w)
        return 0;
    // The style decides, not which field is set: a popup or dialog reports its owner here.
    return (w->style & WS_CHILD) ? w->parent : w->owner;
}

HWND SetParent(HWND child, HWND newParent) {
    Window* w = find(child);
    Window* p = find(newParent);
    // All refusals come before the first change, so a failed call leaves the tree as it was. The
    // isDescendant test prevents a loop, which would keep climbs such as topLevelOf from ending.
    if (!w || !p || !(w->style & WS_CHILD) || isDescendant(newParent, child))
        return 0;
    HWND old = w->parent;
    if (Window* o = find(old)) {
        auto& kids = o->children;
        // Leaving the old list before joining the new one keeps the child in a single list. With
        // the same parent given again it moves to the end, the bottom of the z-order.
        kids.erase(std::remove(kids.begin(), kids.end(), child), kids.end());
    }
    w->parent = newParent;
    p->children.push_back(child);
    // QWidget::setParent hides the widget, so its visibility has to be read first. WS_VISIBLE is
    // tested as well below, because isVisible is also false for a child whose old parent was
    // hidden.
    bool visible = w->frame->isVisible();
    w->frame->setParent(p->client ? p->client : p->frame);
    layoutWindow(*w);
    w->frame->setVisible(visible || (w->style & WS_VISIBLE));
    return old;
}

HWND GetWindow(HWND hwnd, UINT relation) {
    Window* w = find(hwnd);
    if (!w)
        return 0;
    if (relation == GW_CHILD)
        return w->children.empty() ? 0 : w->children.front();
    if (relation == GW_OWNER)
        return w->owner;
    const std::vector<HWND>* siblings = nullptr;
    std::vector<HWND> tops;
    if (w->parent && find(w->parent)) {
        siblings = &get(w->parent).children;
    } else {
        // Creation order is reversed so that the newest window counts as the top: after creating
        // A, B and C the list is C, B, A, and GW_HWNDNEXT from B gives A.
        tops.assign(windowTable().topLevels.rbegin(), windowTable().topLevels.rend());
        siblings = &tops;
    }
    auto it = std::find(siblings->begin(), siblings->end(), hwnd);
    switch (relation) {
    case GW_HWNDFIRST:
        return siblings->empty() ? 0 : siblings->front();
    case GW_HWNDLAST:
        return siblings->empty() ? 0 : siblings->back();
    case GW_HWNDNEXT:
        // The test for end comes first because it + 1 is invalid there; a window missing from the
        // list has no neighbours.
        return (it == siblings->end() || it + 1 == siblings->end()) ? 0 : *(it + 1);
    case GW_HWNDPREV:
        return (it == siblings->end() || it == siblings->begin()) ? 0 : *(it - 1);
    default:
        return 0;
    }
}

HWND GetNextWindow(HWND hwnd, UINT relation) {
    return GetWindow(hwnd, relation);
}

HWND GetTopWindow(HWND hwnd) {
    return GetWindow(hwnd, GW_CHILD);
}

BOOL IsChild(HWND parent, HWND hwnd) {
    Window* w = find(hwnd);
    while (w && (w->style & WS_CHILD) && w->parent) {
        if (w->parent == parent)
            return TRUE;
        w = find(w->parent);
    }
    return FALSE;
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam) {
    Window* w = find(parent);
    if (!w || !proc)
        return FALSE;
    // The callback may create or destroy windows, so the walk uses a copy and skips handles that
    // have died since. Each child is reported before its own children.
    std::vector<HWND> kids = w->children;
    for (HWND c : kids) {
        if (!find(c))
            continue;
        if (!proc(c, lParam))
            return FALSE;
        // FALSE from the recursion can also mean that the callback destroyed c. The walk stops
        // just when c still exists and has children.
        if (!EnumChildWindows(c, proc, lParam) && find(c) && !get(c).children.empty())
            return FALSE;
    }
    return TRUE;
}

HWND GetDesktopWindow() {
    return 0;
}

HWND FindWindow(LPCSTR className, LPCSTR windowName) {
    // The oldest match wins. A null argument matches anything; the class name ignores case, but
    // the title must match exactly.
    for (HWND t : windowTable().topLevels) {
        Window* w = find(t);
        if (!w)
            continue;
        if (className && !sameName(w->cls->name, className))
            continue;
        if (windowName && w->text != windowName)
            continue;
        return t;
    }
    return 0;
}
