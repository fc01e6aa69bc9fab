// An edit line that tells its dialog when it receives the input focus.
#pragma once

#include "platform/views/VBinding.h"
#include "platform/views/VEditLine.h"

class MapEdit : public VEditLine {
    V_DECLARE_CLASS(MapEdit)
public:
    MapEdit() = default;
    MapEdit(int16_t id, VWindow* parent) : VEditLine(id, parent) {}

    // EN_SETFOCUS calls the focus binding (and never the library's); the rest goes to the
    // library's edit.
    int16_t notify(int16_t code) override;

    VMethod focusMethod;
    VObject* focusClient{nullptr};
};
