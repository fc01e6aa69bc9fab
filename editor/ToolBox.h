// The tool palette of a map window: two columns of picture buttons in radio groups.
#pragma once

#include "platform/base/VOrdCollect.h"
#include "platform/views/VBinding.h"
#include "platform/views/VView.h"

#include <cstdint>

class ToolBox : public VView {
    V_DECLARE_CLASS(ToolBox)
public:
    ToolBox();
    ToolBox(VWindow* parent, int16_t x, int16_t y);
    ~ToolBox() override;

    void place(int16_t x, int16_t y);
    void moveTo(int16_t x, int16_t y);
    void newGroup(int16_t, int16_t radio);
    // names: the up, down, disabled and disabled-pressed bitmaps.
    int16_t addButton(const char* const* names, int16_t commandId, int16_t index, int16_t style,
                      int16_t ownRow);
    int16_t bindButton(int16_t index, VObject* client, VMethod method);
    int16_t pressButton(int16_t on, int16_t index);
    void bindAll(VObject* client, VMethod method);
};
