/*
 * Lets a list box's client measure, draw and erase for it. The constructors may replace the
 * template's window with an owner-drawn one, and notify() then turns each measure or draw request
 * into a call of the bound operation. Data passes through the list's own fields: the client writes
 * itemWidth and itemHeight when measuring and can read drawLeft to drawHeight when drawing.
 */
#include "dialogs/MapList.h"

#include "platform/base/VString.h"
#include "platform/views/VNotifier.h"
#include "platform/win/Controls.h"
#include "platform/win/Message.h"

#include <algorithm>
#include <string>

V_DEFINE_CLASS(MapList, VListBox)

namespace {

// WS_CHILD, WS_VISIBLE, WS_BORDER, WS_VSCROLL, WS_GROUP, WS_TABSTOP, LBS_HASSTRINGS,
// LBS_OWNERDRAWFIXED and LBS_NOTIFY.
constexpr DWORD OWNER_DRAWN_LIST = 0x50A30051;

} // namespace

MapList::MapList(int16_t id, VWindow* parent, int16_t ownerDrawStyle) : VListBox(id, parent) {
    if (ownerDrawStyle)
        makeOwnerDrawn();
}

MapList::MapList(const VFrame& frame, VWindow* parent, int16_t style, int16_t ownerDrawStyle)
    : VListBox(frame, parent, style) {
    if (ownerDrawStyle)
        makeOwnerDrawn();
}

void MapList::makeOwnerDrawn() {
    if (!hwnd())
        return;
    // The new window goes where the old one stood, so that the tab order stays.
    HWND before = GetNextWindow(hwnd(), GW_HWNDPREV);
    // The neighbour had to be read above, before the window is replaced. With no neighbour the new
    // window goes to the top.
    HWND made = notifier().recreateWin(this, OWNER_DRAWN_LIST);
    if (made)
        SetWindowPos(made, before ? before : HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void MapList::setDrawMethods(VObject* c, VMethod measure, VMethod draw, VMethod erase) {
    if (c)
        client = c;
    measureMethod = measure;
    drawMethod = draw;
    eraseMethod = erase;
}

// Returns a string object even on failure, so a caller can use the result without a null test but
// must free it in every case.
VString* MapList::textAt(int16_t row) {
    auto* out = new VString;
    // A row that does not exist (such as the 65535 of a draw request in an empty list) has
    // no text to read.
    if (!hwnd() || row < 0 || row >= count())
        return out;
    LRESULT length = SendMessage(hwnd(), LB_GETTEXTLEN, WPARAM(row), 0);
    if (length <= 0)
        return out;
    // One byte more than the length, because LB_GETTEXT also writes a terminating zero.
    std::string text(size_t(length) + 1, '\0');
    LRESULT got = SendMessage(hwnd(), LB_GETTEXT, WPARAM(row), LPARAM(text.data()));
    if (got > 0)
        out->puts(text.c_str(), std::min(size_t(got), size_t(length)));
    return out;
}

int16_t MapList::topIndex() {
    return hwnd() ? int16_t(SendMessage(hwnd(), LB_GETTOPINDEX, 0, 0)) : 0;
}

int16_t MapList::findPrefix(const char* text) {
    if (!hwnd())
        return int16_t(LB_ERR);
    // A start of -1 makes the search begin at the first row.
    return int16_t(SendMessage(hwnd(), LB_FINDSTRING, WPARAM(-1), LPARAM(text ? text : "")));
}

uint32_t MapList::windowTextColor() {
    return GetSysColor(COLOR_WINDOWTEXT);
}

uint32_t MapList::windowColor() {
    return GetSysColor(COLOR_WINDOW);
}

uint32_t MapList::highlightColor() {
    return GetSysColor(COLOR_HIGHLIGHT);
}

uint32_t MapList::highlightTextColor() {
    return GetSysColor(COLOR_HIGHLIGHTTEXT);
}

uint32_t MapList::grayTextColor() {
    return GetSysColor(COLOR_GRAYTEXT);
}

uint32_t MapList::inverseHighlightColor() {
    uint32_t c = highlightColor();
    // Each channel is mirrored on its own: RGB(0, 120, 215) gives RGB(255, 135, 40).
    return RGB(uint8_t(255 - GetRValue(c)), uint8_t(255 - GetGValue(c)),
               uint8_t(255 - GetBValue(c)));
}

int16_t MapList::notify(int16_t code) {
    if (code == 21) {
        MEASUREITEMSTRUCT* m = measureRequest;
        if (!m || !client || !measureMethod)
            return 0;
        // Cleared first, so that an operation that sets no size answers 0 and not the size of an
        // earlier request.
        itemWidth = itemHeight = 0;
        long r = perform(client, measureMethod, this, long(uint16_t(m->itemID)));
        m->itemWidth = UINT(itemWidth);
        m->itemHeight = UINT(itemHeight);
        return int16_t(r);
    }
    if (code == 20) {
        const DRAWITEMSTRUCT* d = drawRequest;
        if (!d || !client || !drawMethod)
            return 0;
        // The action bits say why the row is drawn, the state bits how it should look. A selected
        // row with the focus, drawn whole, gives 1 + 32 + 64 = 97.
        int16_t flags = 0;
        if (d->itemAction & ODA_DRAWENTIRE)
            flags |= MAPLIST_DRAW_ENTIRE;
        if (d->itemAction & ODA_FOCUS)
            flags |= MAPLIST_FOCUS_CHANGED;
        if (d->itemAction & ODA_SELECT)
            flags |= MAPLIST_SELECT_CHANGED;
        if (d->itemState & ODS_DISABLED)
            flags |= MAPLIST_DISABLED;
        if (d->itemState & ODS_FOCUS)
            flags |= MAPLIST_FOCUSED;
        if (d->itemState & ODS_SELECTED)
            flags |= MAPLIST_SELECTED;
        drawLeft = d->rcItem.left;
        drawTop = d->rcItem.top;
        drawWidth = int16_t(d->rcItem.right - d->rcItem.left);
        drawHeight = int16_t(d->rcItem.bottom - d->rcItem.top);
        // The cut to 16 bits turns the item id -1 of an empty list into row 65535, which textAt()
        // takes as a negative row and answers with an empty string.
        return int16_t(perform(client, drawMethod, this, long(uint16_t(d->itemID)), long(flags)));
    }
    return VListBox::notify(code);
}

int16_t MapList::erased() {
    // The library erases first, so the client's operation paints over its result; the client's
    // answer then replaces the library's.
    int16_t done = VControl::erased();
    if (client && eraseMethod)
        return int16_t(perform(client, eraseMethod, this));
    return done;
}
