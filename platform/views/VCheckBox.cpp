/*
 * Keeps no checked state of its own: the control toggles itself on a click, and messages set and
 * read it. Without a window, checked is false.
 */
#include "platform/views/VCheckBox.h"

#include "platform/win/Controls.h"
#include "platform/win/Message.h"

V_DEFINE_CLASS(VCheckBox, VButton)

VCheckBox::VCheckBox(const VFrame& frame, VWindow* parent, int16_t) {
    createControl("BUTTON", "", WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, frame, parent);
}

void VCheckBox::check(bool on) {
    if (hwnd())
        SendMessage(hwnd(), BM_SETCHECK, on ? 1 : 0, 0);
}

bool VCheckBox::checked() const {
    return hwnd() && SendMessage(hwnd(), BM_GETCHECK, 0, 0) != 0;
}
