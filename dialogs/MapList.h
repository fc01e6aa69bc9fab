// The owner-drawn list box of the dialogs: the owning dialog answers its row-height request,
// draws its rows and may add to the erasing of its background, through three operations of
// the list's client bound once. It also offers the system colours its drawing uses and
// three small list queries.
#pragma once

#include "platform/views/VBinding.h"
#include "platform/views/VListBox.h"

#include <cstdint>

class VString;

// Draw flags handed to the draw operation.
constexpr int16_t MAPLIST_DRAW_ENTIRE = 1;
constexpr int16_t MAPLIST_FOCUS_CHANGED = 2;
constexpr int16_t MAPLIST_SELECT_CHANGED = 4;
constexpr int16_t MAPLIST_DISABLED = 16;
constexpr int16_t MAPLIST_FOCUSED = 32;
constexpr int16_t MAPLIST_SELECTED = 64;

class MapList : public VListBox {
    V_DECLARE_CLASS(MapList)
public:
    MapList() = default;
    // The list of that id in the parent's template; with ownerDrawStyle its window is made
    // again as an owner-drawn list of fixed row height, in the same place of the tab order.
    MapList(int16_t id, VWindow* parent, int16_t ownerDrawStyle);
    MapList(const VFrame& frame, VWindow* parent, int16_t style, int16_t ownerDrawStyle);

    // The operations are called on client (kept when null) with the list first, then the row
    // (measure, draw) and the draw flags (draw). Any of them may be null.
    void setDrawMethods(VObject* client, VMethod measure, VMethod draw, VMethod erase);

    // A new string with the row's text; empty for a row that does not exist. The caller
    // frees it.
    VString* textAt(int16_t row);
    using VListBox::textAt;
    int16_t topIndex();
    // The first row beginning with text, LB_ERR when none.
    int16_t findPrefix(const char* text);

    static uint32_t windowTextColor();
    static uint32_t windowColor();
    static uint32_t highlightColor();
    static uint32_t highlightTextColor();
    static uint32_t grayTextColor();
    static uint32_t inverseHighlightColor();

    int16_t notify(int16_t code) override;
    int16_t erased() override;

    VMethod measureMethod;
    VMethod drawMethod;
    VMethod eraseMethod;
    // What the measure operation answers.
    int16_t itemWidth{0};
    int16_t itemHeight{0};
    // The row being drawn, in the list's client coordinates.
    int16_t drawLeft{0};
    int16_t drawTop{0};
    int16_t drawWidth{0};
    int16_t drawHeight{0};

private:
    void makeOwnerDrawn();
};
