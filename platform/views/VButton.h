// A button: its click (BN_CLICKED) calls the click binding with the button.
#pragma once

#include "platform/views/VBinding.h"
#include "platform/views/VControl.h"

class VButton : public VControl {
    V_DECLARE_CLASS(VButton)
public:
    VButton() = default;
    VButton(int16_t id, VWindow* parent) : VControl(id, parent) {}
    // A push button at the frame.
    VButton(const VFrame& frame, VWindow* parent, int16_t style = 0);

    void uponClick(VObject* client, VMethod method) { click.set(client, method); }
    const VBinding& clickBinding() const { return click; }
    void enable(bool on = true) { enableBool(on); }

    // A click calls the binding; 1 when it did.
    int16_t notify(int16_t code) override;

protected:
    VBinding click;
};
