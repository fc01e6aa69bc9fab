// A combo box that tells its dialog of the focus coming and going, of its list about to drop
// down and of typing in its edit field, each with the selected row; the selection reaches
// the library's selection binding with the combo box and the row.
#pragma once

#include "platform/views/VBinding.h"
#include "platform/views/VComboBox.h"

class MapCombo : public VComboBox {
    V_DECLARE_CLASS(MapCombo)
public:
    MapCombo() = default;
    MapCombo(int16_t id, VWindow* parent) : VComboBox(id, parent) {}

    // The edit field takes at most n characters.
    void setLimit(int16_t n);

    int16_t notify(int16_t code) override;

    VMethod focusMethod;
    VObject* focusClient{nullptr};
    VMethod blurMethod;
    VObject* blurClient{nullptr};
    VMethod dropMethod;
    VObject* dropClient{nullptr};
    VMethod editMethod;
    VObject* editClient{nullptr};
};
