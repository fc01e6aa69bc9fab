// The font value of the whole program: a font that copies attribute by attribute and
// compares with another.
#pragma once

#include "platform/views/VFont.h"

class MapFont : public VFont {
    V_DECLARE_CLASS(MapFont)
public:
    MapFont() = default;
    MapFont(const char* face, int16_t pointSize, int16_t bold, int16_t italic, int16_t underline,
            int16_t strikeOut);
    ~MapFont() override = default;

    // Sets the target font's face, size, bold, italic, strike-out and underline; the target
    // may be any font.
    bool copyTo(VObject* target) const override;
    // 1 when size, bold, italic, strike-out and underline agree and the faces are equal but
    // for the case of ASCII letters; else 0.
    static int16_t sameFont(const VFont* a, const VFont* b);
};
