// A check box that tells its dialog when it gains and loses the input focus, and that
// carries no caption (and so no mnemonic) while it is hidden.
#pragma once

#include "platform/base/VString.h"
#include "platform/views/VBinding.h"
#include "platform/views/VCheckBox.h"

class MapCheckBox : public VCheckBox {
    V_DECLARE_CLASS(MapCheckBox)
public:
    MapCheckBox() = default;
    // Keeps the template's caption from the start, so that showing the box before it was
    // ever hidden keeps it.
    MapCheckBox(int16_t id, VWindow* parent);

    int16_t givenFocus() override;
    int16_t clearFocus() override;
    // Hiding keeps the caption and empties it; showing puts the kept caption back.
    void showBool(bool show, bool update) override;

    VMethod focusMethod;
    VObject* focusClient{nullptr};
    VMethod blurMethod;
    VObject* blurClient{nullptr};
    VString keptCaption;
};
