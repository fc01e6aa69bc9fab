/*
 * Creates or wraps a push button, tracks whether it is its dialog's default, and turns draw
 * requests into calls of paint. Both constructors end in getInfo, which needs the window to exist
 * to read its style. For a draw request, notify translates drawRequest into stateWord first, so
 * paint can read it through drawState.
 */
#include "platform/views/VPushButton.h"

#include "platform/views/VDialog.h"
#include "platform/win/Controls.h"
#include "platform/win/Dialog.h"
#include "platform/win/Message.h"

V_DEFINE_CLASS(VPushButton, VButton)

VPushButton::VPushButton(int16_t id, VWindow* parent) : VButton(id, parent) {
    getInfo();
}

VPushButton::VPushButton(const VFrame& frame, VWindow* parent, int16_t style) : viewsStyle(style) {
    DWORD ws = WS_VISIBLE | WS_TABSTOP;
    // The button types are values of one field, not separate flags, so exactly one is added.
    if (style & vstyle::CtlOwnerDraw)
        ws |= BS_OWNERDRAW;
    else
        ws |= (style & vstyle::CtlDefault) ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    createControl("BUTTON", "", ws, frame, parent);
    getInfo();
}

void VPushButton::getInfo() {
    DWORD type = hwnd() ? DWORD(GetWindowLong(hwnd(), GWL_STYLE)) & 0x0F : 0;
    // An owner-drawn button has BS_OWNERDRAW as its type, so only viewsStyle can mark it as
    // default.
    defaultFlag = (viewsStyle & vstyle::CtlDefault) || type == BS_DEFPUSHBUTTON;
}

void VPushButton::setDefault(bool on) {
    if (on) {
        if (defaultFlag)
            return;
        defaultFlag = true;
        if (dialog() && dialog()->hwnd())
            SendMessage(dialog()->hwnd(), DM_SETDEFID, WPARAM(id()), 0);
    } else {
        defaultFlag = false;
    }
    update();
}

int16_t VPushButton::notify(int16_t code) {
    if (code != 20)
        return VButton::notify(code);
    const DRAWITEMSTRUCT* d = drawRequest;
    if (!d)
        return 0;
    int16_t state = 0;
    if (d->itemAction & ODA_DRAWENTIRE)
        state |= 0x01;
    // This bit is inverted: it is set when the button is not disabled. An enabled button just
    // pressed, with ODA_SELECT and ODS_SELECTED, gives 0x02 + 0x04 + 0x10 = 0x16.
    if (!(d->itemState & ODS_DISABLED))
        state |= 0x02;
    if (d->itemAction & ODA_SELECT)
        state |= 0x04;
    if (d->itemState & ODS_SELECTED)
        state |= 0x10;
    if (d->itemAction & ODA_FOCUS)
        state |= 0x20;
    if (d->itemState & ODS_FOCUS)
        state |= 0x40;
    stateWord = state;
    return paint();
}
