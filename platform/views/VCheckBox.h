// A check box: checked or not, the user's click toggling it and calling the click binding.
#pragma once

#include "platform/views/VButton.h"

class VCheckBox : public VButton {
    V_DECLARE_CLASS(VCheckBox)
public:
    VCheckBox() = default;
    VCheckBox(int16_t id, VWindow* parent) : VButton(id, parent) {}
    VCheckBox(const VFrame& frame, VWindow* parent, int16_t style = 0);

    void check(bool on);
    bool checked() const;
};
