// The annotated text tool: a press on an empty spot of the map creates an empty free text
// there, with its shape, and acts as the pointer does; the release opens the new text's
// dialog, and a cancelled dialog takes the new text away again without an undo record.
#pragma once

#include "editor/MapTool.h"

class MapFreeText;

class TextTool : public MapTool {
    V_DECLARE_CLASS(TextTool)
public:
    TextTool();
    explicit TextTool(MapView* view);
    ~TextTool() override;

    // The shape under the point, else a new text made there; null when none could be made.
    MapShape* pickShape(VLocation* point) override;
    int16_t mouseUp(int16_t x, int16_t y, int16_t keys, int16_t finish) override;

    int16_t madeText() const { return justCreated; }

protected:
    MapShape* existingShape(VLocation* point) override;

private:
    // Takes the new text out of the map for good, leaving the rest of the selection alone.
    void discard(MapFreeText* shape);

    int16_t justCreated{0};
    MapFreeText* createdText{nullptr};
};
