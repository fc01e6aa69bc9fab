// A line of text (a STATIC control): it paints itself, in the text colour and on the
// background brush given to it; a paint override answering nonzero draws it instead.
#pragma once

#include "platform/views/VControl.h"

class VTextBox : public VControl {
    V_DECLARE_CLASS(VTextBox)
public:
    VTextBox() = default;
    VTextBox(int16_t id, VWindow* parent) : VControl(id, parent) {}
    // Left-aligned text at the frame; CtlBorder gives it a frame line.
    VTextBox(const VFrame& frame, VWindow* parent, int16_t style = 0);
};
