/*
 * Copies a font's attributes onto another font and compares two fonts by value.
 */
#include "editor/MapFont.h"

V_DEFINE_CLASS(MapFont, VFont)

MapFont::MapFont(const char* face, int16_t pointSize, int16_t bold, int16_t italic,
                 int16_t underline, int16_t strikeOut)
    : VFont(face, pointSize, bold != 0, italic != 0, underline != 0, strikeOut != 0) {}

// The cast also turns away a null target, which gives false.
bool MapFont::copyTo(VObject* target) const {
    auto* t = dynamic_cast<VFont*>(target);
    if (!t)
        return false;
    t->face(face());
    t->pointSize(pointSize());
    t->bold(bold());
    t->italic(italic());
    t->strikeOut(strikeOut());
    t->underline(underline());
    return true;
}

int16_t MapFont::sameFont(const VFont* a, const VFont* b) {
    // Two null fonts are the same, one null and one real font are not.
    if (!a || !b)
        return a == b;
    if (a->pointSize() != b->pointSize() || a->bold() != b->bold() || a->italic() != b->italic() ||
        a->strikeOut() != b->strikeOut() || a->underline() != b->underline())
        return 0;
    // Changes ASCII letters alone, so "Arial" matches "ARIAL" while other bytes must be equal.
    auto upper = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; };
    const char* p = a->face();
    const char* q = b->face();
    // Up to the end of the first face; equal only when both end there.
    for (; *p; ++p, ++q)
        if (upper(*p) != upper(*q))
            return 0;
    // A longer second face still has characters left here; a shorter one has already failed in the
    // loop.
    return *q == 0;
}
