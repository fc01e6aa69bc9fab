// The application's tool bar: groups of bitmap buttons along one edge of the main window.
#pragma once

#include "platform/views/VBinding.h"
#include "platform/views/VView.h"

#include <cstdint>

class ToolBar : public VView {
    V_DECLARE_CLASS(ToolBar)
public:
    ToolBar();
    ~ToolBar() override;

    void beginGroup(int16_t, int16_t radio);
    // names: the bitmap resource first. slot < 0 appends. 0 when the button cannot be made.
    int16_t addButton(const char* const* names, int16_t commandId, int16_t slot, int16_t style);
    // A null client unbinds the button and shows it disabled.
    int16_t bindButton(int16_t slot, VObject* client, VMethod method);
    int16_t setPressed(int16_t on, int16_t slot);
};
