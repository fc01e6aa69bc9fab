// A push button, and the library's owner-drawn button: on each draw request it takes the
// draw-state word from the request and calls paint, which draws through the button's DC.
// State bits: 0x01 draw entire, 0x02 enabled, 0x04 selection changed, 0x10 selected (held
// down), 0x20 focus changed, 0x40 focus.
#pragma once

#include "platform/views/VButton.h"

class VPushButton : public VButton {
    V_DECLARE_CLASS(VPushButton)
public:
    VPushButton() = default;
    VPushButton(int16_t id, VWindow* parent);
    // Styles: CtlOwnerDraw (with CtlFlat: no frame of its own), CtlDefault.
    VPushButton(const VFrame& frame, VWindow* parent, int16_t style = 0);

    bool isDefault() const { return defaultFlag; }
    // Reads the default flag from the library style (CtlDefault) or the window's style.
    virtual void getInfo();
    // Makes the button the default of its dialog (DM_SETDEFID) or not, and repaints it.
    virtual void setDefault(bool on);

    int16_t drawState() const { return stateWord; }
    void setDrawState(int16_t state) { stateWord = state; }
    int16_t libraryStyle() const { return viewsStyle; }

    int16_t notify(int16_t code) override;

protected:
    int16_t viewsStyle{0};
    int16_t stateWord{0};
    bool defaultFlag{false};
};
