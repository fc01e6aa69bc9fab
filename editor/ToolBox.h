// The tool palette of a map window: picture buttons in a grid of two 24-pixel columns, in
// radio groups, each running a tool command of its map window when clicked and naming its
// command to a hover receiver while the mouse rests on it.
#pragma once

#include "platform/base/VOrdCollect.h"
#include "platform/views/VBinding.h"
#include "platform/views/VView.h"

#include <cstdint>

class BarButton;
class VBrush;

class ToolBox : public VView {
    V_DECLARE_CLASS(ToolBox)
public:
    // The palette's size and the size of one grid cell, in pixels.
    static constexpr int16_t Width = 50;
    static constexpr int16_t Height = 98;
    static constexpr int16_t Cell = 24;

    ToolBox();
    ToolBox(VWindow* parent, int16_t x, int16_t y);
    ~ToolBox() override;

    void place(int16_t x, int16_t y);
    void moveTo(int16_t x, int16_t y);
    void newGroup(int16_t, int16_t radio);
    // names: the up strip first, then the down, disabled and disabled-pressed pictures.
    // index < 0 appends. 0 when the button cannot be made.
    int16_t addButton(const char* const* names, int16_t commandId, int16_t index, int16_t style,
                      int16_t ownRow);
    // A null client binds the click to nothing and shows the button disabled. 0 when there
    // is no button at index.
    int16_t bindButton(int16_t index, VObject* client, VMethod method);
    int16_t pressButton(int16_t on, int16_t index);
    void bindAll(VObject* client, VMethod method);

    int16_t paint() override { return 1; }
    int16_t mouseMv(int16_t, int16_t, int16_t) override { return 0; }

    BarButton* button(int16_t index) const;
    int16_t buttonCount() const { return int16_t(buttons.count()); }
    int16_t posX() const { return x; }
    int16_t posY() const { return y; }

private:
    // The click of an unbound button.
    int16_t ignoreClick() { return 1; }
    VOrdCollect* groupOf(const BarButton* b) const;

    VWindow* parent{nullptr};
    int16_t x{0};
    int16_t y{0};
    int16_t row{0};
    int16_t column{0};
    int16_t radioGroup{0};
    VOrdCollect buttons;
    VOrdCollect groups;
    VBrush* background{nullptr};
    VObject* hoverClient{nullptr};
    VMethod hoverMethod;
};
