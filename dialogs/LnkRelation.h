// The connector pane of the link dialog, between its two lists: a line with an arrowhead
// from the chosen origin row to the chosen target row, each end at the middle of its row as
// the lists show it scrolled.
#pragma once

#include "platform/base/VOrdCollect.h"
#include "platform/views/VControl.h"

#include <cstdint>

class LinkConnector;
class MapPort;

class LnkRelation : public VControl {
    V_DECLARE_CLASS(LnkRelation)
public:
    LnkRelation() = default;
    // A child control at the frame, with a frame line of its own; no connectors.
    LnkRelation(const VFrame& frame, VWindow* parent);
    // Destroys the connectors.
    ~LnkRelation() override;

    int16_t addConnector(int16_t originRow, int16_t targetRow, uint32_t color,
                         int16_t arrowAtOrigin);
    int16_t setConnector(int16_t index, int16_t originRow, int16_t targetRow, uint32_t color,
                         int16_t arrowAtOrigin);
    // 0 (the outputs untouched) when there is no connector at index.
    int16_t connectorAt(int16_t index, int16_t* originRow, int16_t* targetRow, uint32_t* color,
                        int16_t* arrowAtOrigin) const;
    int16_t removeConnector(int16_t index);
    int16_t connectorCount() const { return int16_t(connectors.count()); }
    void drawConnector(MapPort* port, int16_t originRow, int16_t targetRow, uint32_t color,
                       int16_t arrowAtOrigin);

    // Repaints the whole pane, erasing it first.
    void update() override;
    using VWindow::update;
    int16_t paint() override;
    int16_t erased() override;

    int16_t originTop{0};
    int16_t targetTop{0};
    VOrdCollect connectors;
};
