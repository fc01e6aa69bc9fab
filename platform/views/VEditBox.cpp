/*
 * Builds a multi-line EDIT control and turns its notification codes into calls of two bindings,
 * one for changed text and one for lack of room. A code without a bound method makes notify return
 * 0.
 */
#include "platform/views/VEditBox.h"

#include "platform/win/Controls.h"
#include "platform/win/Message.h"

V_DEFINE_CLASS(VEditBox, VControl)

VEditBox::VEditBox(const VFrame& frame, VWindow* parent, int16_t style) {
    DWORD ws = WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN;
    if (style & vstyle::CtlBorder)
        ws |= WS_BORDER;
    createControl("EDIT", "", ws, frame, parent);
}

void VEditBox::setLimit(int16_t n) {
    if (hwnd())
        SendMessage(hwnd(), EM_LIMITTEXT, WPARAM(n), 0);
}

void VEditBox::setReadOnly(bool on) {
    if (hwnd())
        SendMessage(hwnd(), EM_SETREADONLY, on ? 1 : 0, 0);
}

int16_t VEditBox::notify(int16_t code) {
    const VBinding* b = nullptr;
    if (code == int16_t(EN_CHANGE))
        b = &changed;
    else if (code == int16_t(EN_ERRSPACE) || code == int16_t(EN_MAXTEXT))
        b = &noSpace;
    if (!b || b->empty())
        return 0;
    // Performed from a copy, since the called method may rebind or delete this control.
    VBinding call = *b;
    call.perform(this);
    return 1;
}
