/*
 * Creates an auto radio button and links it to its exclusive group: a click makes it the group's
 * current button before the check box handling runs, and destruction removes it from the group.
 */
#include "platform/views/VRadioButton.h"

#include "platform/views/VExclusiveGroup.h"
#include "platform/win/Controls.h"

V_DEFINE_CLASS(VRadioButton, VCheckBox)

VRadioButton::VRadioButton(const VFrame& frame, VWindow* parent, int16_t) {
    createControl("BUTTON", "", WS_VISIBLE | BS_AUTORADIOBUTTON, frame, parent);
}

VRadioButton::~VRadioButton() {
    if (group)
        group->remove(this);
}

int16_t VRadioButton::notify(int16_t code) {
    if (code == int16_t(BN_CLICKED) && group)
        group->setCurrent(this);
    return VCheckBox::notify(code);
}
