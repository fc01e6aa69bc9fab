/*
 * Checks MapFont as a plain value, with no map or window behind it. A table of font pairs goes
 * through sameFont in both argument orders, so a comparison that leaned on one side would show;
 * the two single tests cover copying and the LOGFONT made from a font.
 */
#include "editor/MapFont.h"

#include <gtest/gtest.h>

namespace {

// Two argument lists for the MapFont constructor, in its own order, and the result sameFont must
// give for the pair.
struct SameCase {
    const char* faceA;
    int16_t sizeA, boldA, italicA, underlineA, strikeA;
    const char* faceB;
    int16_t sizeB, boldB, italicB, underlineB, strikeB;
    int16_t same;
};

class SameFont : public ::testing::TestWithParam<SameCase> {};

TEST_P(SameFont, ComparesSizeStyleAndFace) {
    const SameCase& k = GetParam();
    MapFont a(k.faceA, k.sizeA, k.boldA, k.italicA, k.underlineA, k.strikeA);
    MapFont b(k.faceB, k.sizeB, k.boldB, k.italicB, k.underlineB, k.strikeB);
    EXPECT_EQ(MapFont::sameFont(&a, &b), k.same);
    EXPECT_EQ(MapFont::sameFont(&b, &a), k.same);
}

// From the third row on, each pair differs in one property, so a failing row names the field that
// was left out. "Arial" against "Arial Black" shows that a shared beginning is not enough.
INSTANTIATE_TEST_SUITE_P(
    Cases, SameFont,
    ::testing::Values(SameCase{"Arial", 8, 1, 0, 0, 0, "Arial", 8, 1, 0, 0, 0, 1},
                      SameCase{"Arial", 8, 1, 0, 0, 0, "ARIAL", 8, 1, 0, 0, 0, 1},
                      SameCase{"Arial", 8, 1, 0, 0, 0, "Arial Black", 8, 1, 0, 0, 0, 0},
                      SameCase{"Arial", 8, 1, 0, 0, 0, "Arial", 10, 1, 0, 0, 0, 0},
                      SameCase{"Arial", 8, 1, 0, 0, 0, "Arial", 8, 0, 0, 0, 0, 0},
                      SameCase{"Arial", 8, 0, 0, 0, 0, "Arial", 8, 0, 1, 0, 0, 0},
                      SameCase{"Arial", 8, 0, 0, 1, 0, "Arial", 8, 0, 0, 0, 0, 0},
                      SameCase{"Arial", 8, 0, 0, 0, 1, "Arial", 8, 0, 0, 0, 0, 0},
                      // Only ASCII letters fold: 0xC9 and 0xE9 (É, é) stay different.
                      SameCase{"Caf\xC9", 8, 0, 0, 0, 0, "caf\xE9", 8, 0, 0, 0, 0, 0}));

TEST(MapFontValue, CopyGivesTheSameFont) {
    MapFont source("Times New Roman", 12, 1, 1, 1, 0);
    MapFont target;
    EXPECT_TRUE(source.copyTo(&target));
    EXPECT_EQ(MapFont::sameFont(&source, &target), 1);
    EXPECT_STREQ(target.face(), "Times New Roman");
    EXPECT_TRUE(target.underline());
    VFont plain;
    EXPECT_TRUE(source.copyTo(&plain)); // any font can take the copy
    EXPECT_EQ(plain.pointSize(), 12);
}

TEST(MapFontValue, NullFaceIsArialAndWeightFollowsBold) {
    MapFont f(nullptr, 8, 1, 0, 0, 0);
    EXPECT_STREQ(f.face(), "Arial");
    LOGFONT lf;
    f.logfont(&lf);
    EXPECT_EQ(lf.lfWeight, 700);
    // The size goes into lfHeight as given, positive and not converted to pixels.
    EXPECT_EQ(lf.lfHeight, 8);
    EXPECT_EQ(lf.lfCharSet, DEFAULT_CHARSET);
}

} // namespace
