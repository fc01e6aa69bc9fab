/*
 * Creates a push or owner-drawn button and turns its click into a call of the binding.
 */
#include "platform/views/VButton.h"

#include "platform/win/Controls.h"

V_DEFINE_CLASS(VButton, VControl)

VButton::VButton(const VFrame& frame, VWindow* parent, int16_t style) {
    DWORD ws = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
    if (style & vstyle::CtlOwnerDraw)
        ws = WS_VISIBLE | BS_OWNERDRAW;
    createControl("BUTTON", "", ws, frame, parent);
}

int16_t VButton::notify(int16_t code) {
    if (code != int16_t(BN_CLICKED) || click.empty())
        return 0;
    // The handler may rebind the click or delete this button, so a copy is called.
    VBinding call = click;
    call.perform(this);
    return 1;
}
