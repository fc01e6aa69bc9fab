// The shape of an annotated free text: a box of text with an optional frame, resizable by
// its corners.
#pragma once

#include "editor/MapShape.h"

class WfFreeText;

class MapFreeText : public MapShape {
    V_DECLARE_CLASS(MapFreeText)
public:
    MapFreeText();
    MapFreeText(MapView* view, WfFreeText* text);
    ~MapFreeText() override;

    void editProperties(int16_t page) override;
    // The annotation dialog; 1 when it ended with OK, or was cancelled with keepUndo 0.
    int16_t runTextDialog(int16_t keepUndo);
};
