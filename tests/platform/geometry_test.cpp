/*
 * Checks the integer geometry of VRectangle and VPointArray. Rectangles are half-open: the left
 * and top edges belong to them, the right and bottom edges do not, and the results for contains
 * and meets follow from this. Construction is tested with a table of forms, the other operations
 * one by one.
 */
#include "platform/base/VPointArray.h"
#include "platform/base/VRectangle.h"

#include <gtest/gtest.h>

namespace {

struct FormCase {
    RectForm form;
    // The meaning depends on the form: two corners for Corners, a corner and a size for CornerDim,
    // a centre and a size for CenterDim.
    int a, b, c, d;
    int left, top, right, bottom;
};

class RectangleForms : public ::testing::TestWithParam<FormCase> {};

TEST_P(RectangleForms, SetGivesTheCorners) {
    const FormCase& k = GetParam();
    VRectangle r(k.form, k.a, k.b, k.c, k.d);
    EXPECT_EQ(r.left(), k.left);
    EXPECT_EQ(r.top(), k.top);
    EXPECT_EQ(r.right(), k.right);
    EXPECT_EQ(r.bottom(), k.bottom);
}

// CornerDim adds the size to the corner: 1 + 30 = 31 and 2 + 40 = 42. CenterDim goes half the size
// to either side, rounded down: 81 / 2 = 40 gives 60 to 140, a width of 80.
INSTANTIATE_TEST_SUITE_P(Forms, RectangleForms,
                         ::testing::Values(FormCase{Corners, 1, 2, 30, 40, 1, 2, 30, 40},
                                           FormCase{CornerDim, 1, 2, 30, 40, 1, 2, 31, 42},
                                           // An odd size comes out one unit smaller.
                                           FormCase{CenterDim, 100, 50, 81, 41, 60, 30, 140, 70},
                                           FormCase{CenterDim, 100, 50, 80, 40, 60, 30, 140, 70}));

TEST(Rectangle, ContainsLeftTopButNotRightBottom) {
    VRectangle r(Corners, 0, 0, 10, 5);
    EXPECT_TRUE(r.contains(0, 0));
    EXPECT_TRUE(r.contains(9, 4));
    EXPECT_FALSE(r.contains(10, 4));
    EXPECT_FALSE(r.contains(9, 5));
    EXPECT_FALSE(r.contains(-1, 0));
}

TEST(Rectangle, MeetsIntersectAndUnite) {
    VRectangle a(Corners, 0, 0, 10, 10), b(Corners, 5, 5, 20, 20), c(Corners, 10, 0, 20, 10);
    EXPECT_TRUE(a.meets(b));
    EXPECT_FALSE(a.meets(c)); // touching edges share no area
    VRectangle i = a.intersect(b);
    VRectangle expected(Corners, 5, 5, 10, 10);
    EXPECT_TRUE(i.isEqual(&expected));
    // The rectangles share only the line x = 10, so the intersection has no width and counts as
    // empty.
    EXPECT_TRUE(a.intersect(c).isEmpty());
    VRectangle u = a.unite(c);
    EXPECT_EQ(u.left(), 0);
    EXPECT_EQ(u.right(), 20);
    // Uniting with a default rectangle leaves the right edge at 10.
    EXPECT_EQ(a.unite(VRectangle()).right(), 10);
}

TEST(Rectangle, InsetShrinksAndGrowsBack) {
    VRectangle r(Corners, 10, 20, 110, 70);
    // Each edge moves inwards by 5, so the width drops by 10 in total; negative amounts move the
    // edges outwards again.
    r.inset(5, 5);
    EXPECT_EQ(r.left(), 15);
    EXPECT_EQ(r.bottom(), 65);
    r.inset(-5, -5);
    EXPECT_EQ(r.left(), 10);
    EXPECT_EQ(r.top(), 20);
    EXPECT_EQ(r.right(), 110);
    EXPECT_EQ(r.bottom(), 70);
}

TEST(Rectangle, NormalizeOrdersTheEdges) {
    VRectangle r(Corners, 10, 20, 0, 5);
    // With the right edge left of the left edge, the rectangle counts as empty until normalize
    // swaps the edges, giving 0, 5, 10, 20.
    EXPECT_TRUE(r.isEmpty());
    r.normalize();
    EXPECT_EQ(r.left(), 0);
    EXPECT_EQ(r.top(), 5);
    EXPECT_EQ(r.width(), 10);
    EXPECT_EQ(r.height(), 15);
}

// An index past the end is no error but yields a point with x = 0, so callers cannot tell it from
// a stored origin without checking count.
TEST(PointArray, OutsideIndexesGiveTheOrigin) {
    VPointArray pts;
    pts.add(3, 4);
    EXPECT_EQ(pts.count(), 1);
    EXPECT_EQ(pts.at(0).x, 3);
    EXPECT_EQ(pts.at(5).x, 0);
    VPointArray copy;
    pts.copyTo(&copy);
    EXPECT_TRUE(copy.isEqual(&pts));
}

} // namespace
