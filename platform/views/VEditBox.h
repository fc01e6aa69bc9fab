// An edit field of several lines (or, as VEditLine, of one): its text, a length limit,
// read-only; a change (EN_CHANGE) and running out of room (EN_ERRSPACE, EN_MAXTEXT) call
// their bindings with the control.
#pragma once

#include "platform/views/VBinding.h"
#include "platform/views/VControl.h"

class VEditBox : public VControl {
    V_DECLARE_CLASS(VEditBox)
public:
    VEditBox() = default;
    VEditBox(int16_t id, VWindow* parent) : VControl(id, parent) {}
    // A multi-line edit at the frame with a vertical scroll bar; CtlBorder gives it a frame.
    VEditBox(const VFrame& frame, VWindow* parent, int16_t style = 0);

    // At most n characters (0: the window layer's largest).
    void setLimit(int16_t n);
    void setReadOnly(bool on);

    void uponChange(VObject* client, VMethod method) { changed.set(client, method); }
    void uponNoSpace(VObject* client, VMethod method) { noSpace.set(client, method); }

    int16_t notify(int16_t code) override;

protected:
    VBinding changed;
    VBinding noSpace;
};
