// The program's font chooser: the common font dialog on the program's own template and help
// hook, run at once on a font of the caller, which it changes when the user confirms.
#pragma once

#include "platform/views/VDialog.h"

#include <cstdint>

class VFont;

class LFontSelect : public VDialog {
    V_DECLARE_CLASS(LFontSelect)
public:
    LFontSelect();
    // font points to the caller's font: the one to start from and to change; when it is
    // null and the user confirms, a new font (the caller's) is made. result receives 0 when
    // the user confirms. The point sizes offered lie from minSize to maxSize when both are
    // set.
    LFontSelect(VFont** font, int16_t* result, VWindow* parent, int16_t minSize, int16_t maxSize);

    int16_t accepted() const { return acceptedFlag; }

    int16_t acceptedFlag{0};
    int16_t resultWord{0};
};
