// The loop preview of the workflow dialog: a small picture of a workflow's loop, each of its
// four quadrants drawn in its own colour, line style and pen width, with or without its
// arrowhead, and hatched to mark the phase being edited.
#pragma once

#include "platform/views/VPushButton.h"

#include <cstdint>

class VBrush;

constexpr int16_t LOOP_QUADRANTS = 4;

class LoopControl : public VPushButton {
    V_DECLARE_CLASS(LoopControl)
public:
    LoopControl() = default;
    LoopControl(int16_t id, VWindow* parent);
    ~LoopControl() override;

    // The background brush, and every quadrant cleared.
    void resetAll();
    // Stores the quadrant's values and repaints; a quadrant outside 0 to 3 changes nothing.
    void setQuadrant(int16_t quadrant, int16_t color, int16_t style, int16_t width, int16_t arrow,
                     int16_t hatched);
    // Dark gray, solid, thinnest, no arrow, not hatched.
    void clearQuadrant(int16_t quadrant);

    int16_t paint() override;
    int16_t erased() override;

    VBrush* backgroundBrush{nullptr};
    int16_t quadrantColor[LOOP_QUADRANTS]{};
    int16_t quadrantStyle[LOOP_QUADRANTS]{};
    int16_t quadrantWidth[LOOP_QUADRANTS]{};
    int16_t quadrantArrow[LOOP_QUADRANTS]{};
    int16_t quadrantHatched[LOOP_QUADRANTS]{};
};
