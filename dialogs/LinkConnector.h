// One line of the link dialog's connector pane: from a row of the origin list to a row of
// the target list, in a colour, with the arrowhead at one end. A control object that never
// gets a window; the pane that holds it destroys it.
#pragma once

#include "platform/views/VControl.h"

#include <cstdint>

class LinkConnector : public VControl {
public:
    LinkConnector() = default;
    LinkConnector(int16_t origin, int16_t target, uint32_t colour, int16_t arrowOnOrigin)
        : originRow(origin), targetRow(target), color(colour), arrowAtOrigin(arrowOnOrigin) {}

    // The pane destroys its connectors itself.
    bool free() override { return true; }

    int16_t originRow{0};
    int16_t targetRow{0};
    uint32_t color{0};
    int16_t arrowAtOrigin{0};
};
