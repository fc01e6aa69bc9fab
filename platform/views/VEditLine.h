// An edit field of one line.
#pragma once

#include "platform/views/VEditBox.h"

class VEditLine : public VEditBox {
    V_DECLARE_CLASS(VEditLine)
public:
    VEditLine() = default;
    VEditLine(int16_t id, VWindow* parent) : VEditBox(id, parent) {}
    // A bordered single-line edit at the frame.
    VEditLine(const VFrame& frame, VWindow* parent, int16_t style = 0);
};
