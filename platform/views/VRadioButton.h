// A radio button: checked or not; in an exclusive group a click checks it alone.
#pragma once

#include "platform/views/VCheckBox.h"

class VExclusiveGroup;

class VRadioButton : public VCheckBox {
    V_DECLARE_CLASS(VRadioButton)
public:
    VRadioButton() = default;
    VRadioButton(int16_t id, VWindow* parent) : VCheckBox(id, parent) {}
    VRadioButton(const VFrame& frame, VWindow* parent, int16_t style = 0);
    ~VRadioButton() override;

    int16_t notify(int16_t code) override;

private:
    friend class VExclusiveGroup;
    VExclusiveGroup* group{nullptr};
};
