/*
 * Wraps a LISTBOX window. The operations send the messages held in msgs, so a derived class can
 * point the same code at another kind of control with useMessages. User actions come back through
 * notify, which calls a method of the one client with the row selected at that moment. Without a
 * window the calls do nothing or report -1, 0 or false.
 */
#include "platform/views/VListBox.h"

#include "platform/base/VString.h"
#include "platform/win/Message.h"

#include <string>

V_DEFINE_CLASS(VListBox, VControl)

VListBox::VListBox(int16_t id, VWindow* parent) : VControl(id, parent) {}

VListBox::VListBox(const VFrame& frame, VWindow* parent, int16_t style) {
    DWORD ws = WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY;
    if (style & vstyle::CtlBorder)
        ws |= WS_BORDER;
    createControl("LISTBOX", "", ws, frame, parent);
}

void VListBox::uponClick(VObject* c, VMethod select, VMethod doubleClick) {
    client = c;
    selectMethod = select;
    doubleMethod = doubleClick;
}

int16_t VListBox::insertString(const char* text, int16_t position) {
    if (!hwnd())
        return -1;
    // A null text goes in as an empty row. The list box reports errors as negative numbers, which
    // are passed on.
    return int16_t(SendMessage(hwnd(), msgs.insert, WPARAM(position), LPARAM(text ? text : "")));
}

int16_t VListBox::appendString(const char* text) {
    if (!hwnd())
        return -1;
    return int16_t(SendMessage(hwnd(), msgs.add, 0, LPARAM(text ? text : "")));
}

int16_t VListBox::insertList(const char* const* texts) {
    int16_t added = 0;
    // The array must end with a null pointer; a null array adds nothing. A text that fails is not
    // counted and does not stop the rest.
    for (; texts && *texts; ++texts)
        if (appendString(*texts) >= 0)
            ++added;
    return added;
}

void VListBox::clearList() {
    if (hwnd())
        SendMessage(hwnd(), msgs.reset, 0, 0);
}

int16_t VListBox::count() const {
    return hwnd() ? int16_t(SendMessage(hwnd(), msgs.getCount, 0, 0)) : 0;
}

void VListBox::selectItem(int16_t row) {
    if (hwnd())
        SendMessage(hwnd(), msgs.setSel, WPARAM(row), 0);
}

int16_t VListBox::selectedItem() const {
    return hwnd() ? int16_t(SendMessage(hwnd(), msgs.getSel, 0, 0)) : -1;
}

bool VListBox::textAt(int16_t row, VString* out) const {
    if (!out)
        return false;
    out->clear();
    if (!hwnd() || row < 0)
        return false;
    LRESULT n = SendMessage(hwnd(), msgs.getTextLen, WPARAM(row), 0);
    if (n < 0)
        return false;
    // The length leaves out the terminating null: a text of 5 characters needs a buffer of 6.
    std::string text(size_t(n) + 1, '\0');
    LRESULT got = SendMessage(hwnd(), msgs.getText, WPARAM(row), LPARAM(text.data()));
    if (got < 0)
        return false;
    text.resize(std::min(size_t(got), size_t(n)));
    out->puts(text.c_str());
    return true;
}

bool VListBox::selectedString(VString* out) const {
    // With no selection the row is -1, which textAt refuses after emptying out.
    return textAt(selectedItem(), out);
}

int16_t VListBox::notify(int16_t code) {
    // Codes other than 1 and 2 get an empty method and so return 0.
    VMethod method = code == 1 ? selectMethod : code == 2 ? doubleMethod : VMethod();
    if (!method || !client)
        return 0;
    perform(client, method, selectedItem());
    return 1;
}
