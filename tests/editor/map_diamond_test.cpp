/*
 * Tests the diamond that stands for a WfConditional on the map: its corners, its hit areas, the
 * corner a link end snaps to, its bounds and its painting. Each test adds a conditional through
 * the fixture, fetches its MapDiamond and either asks it about points or draws it through the
 * shared port and inspects pixels. Flags such as hidden and collapsed are set on the conditional,
 * while selection is set on the shape.
 */
#include "LinkShapesFixture.h"

#include "platform/base/VPointArray.h"

#include <gtest/gtest.h>

namespace {

using Diamond = LinkShapes;

// A 30 by 30 diamond at (100, 100): outline corners 15 from the centre, body 5, ring 25.
constexpr int16_t X = 100, Y = 100;

// The kind selects the figure: 1 the outline, 3 the body, 10 nearer to the centre, and 4 the ring,
// 10 further out. Since y grows downwards, the bottom corner is Y + reach; kind 1 gives (85, 100),
// (100, 115), (115, 100) and (100, 85).
TEST_F(Diamond, VerticesOfOutlineBodyAndRing) {
    MapDiamond* d = shapeOf<MapDiamond>(addDiamond(X, Y));
    struct Case {
        int16_t kind;
        int16_t reach;
    } cases[] = {{1, 15}, {3, 5}, {4, 25}};
    for (const Case& k : cases) {
        VPointArray v;
        d->vertices(&v, k.kind);
        ASSERT_EQ(v.count(), 4) << k.kind;
        // Left, bottom, right, top.
        EXPECT_EQ(v.at(0), (VPointArray::Point{int16_t(X - k.reach), Y})) << k.kind;
        EXPECT_EQ(v.at(1), (VPointArray::Point{X, int16_t(Y + k.reach)})) << k.kind;
        EXPECT_EQ(v.at(2), (VPointArray::Point{int16_t(X + k.reach), Y})) << k.kind;
        EXPECT_EQ(v.at(3), (VPointArray::Point{X, int16_t(Y - k.reach)})) << k.kind;
    }
}

TEST_F(Diamond, EndPointsAtTheFourCorners) {
    MapDiamond* d = shapeOf<MapDiamond>(addDiamond(X, Y));
    // Types 5 to 8 run top, left, bottom, right, a different order from the vertices. 4 and 9 lie
    // just outside that range and must be refused.
    struct Case {
        int16_t type;
        int16_t result, x, y;
    } cases[] = {{5, 1, 100, 85},  {6, 1, 85, 100}, {7, 1, 100, 115},
                 {8, 1, 115, 100}, {4, 0, 0, 0},    {9, 0, 0, 0}};
    for (const Case& k : cases) {
        WfPosition position(END_TARGET, 0, k.type);
        VLocation in(-1, -1), out(-1, -1);
        EXPECT_EQ(d->endPoints(&position, &in, &out), k.result) << k.type;
        if (!k.result)
            continue;
        EXPECT_EQ(in.x(), k.x) << k.type;
        EXPECT_EQ(in.y(), k.y) << k.type;
        EXPECT_TRUE(in.isEqual(&out)) << k.type; // arriving and leaving links meet
    }
    EXPECT_EQ(d->endPoints(nullptr, nullptr, nullptr), 0);
}

// part is the expected result of hitPart: 3 for the body, 4 for the ring and 0 for neither.
struct HitCase {
    const char* what;
    int16_t x, y;
    int16_t selected;
    int16_t kind1, kind3, kind4, part;
};

// LinkShapes is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second ::testing::Test base.
class DiamondHit : public LinkShapes, public ::testing::WithParamInterface<HitCase> {};

TEST_P(DiamondHit, BodyRingAndHandles) {
    const HitCase& k = GetParam();
    MapDiamond* d = shapeOf<MapDiamond>(addDiamond(X, Y));
    d->select(k.selected);
    VLocation p(k.x, k.y);
    EXPECT_EQ(d->hitTest(&p, 1), k.kind1) << k.what;
    EXPECT_EQ(d->hitTest(&p, 3), k.kind3) << k.what;
    EXPECT_EQ(d->hitTest(&p, 4), k.kind4) << k.what;
    EXPECT_EQ(d->hitPart(&p), k.part) << k.what;
}

// Measured as |dx| + |dy| from the centre, the ring covers distances between 5 and 25, and the
// rest of the rectangle counts as body. (110, 100) is 10 away and in the ring; (86, 86) is 28 away
// but inside the rectangle, so it is body. (91, 91) is 18 away and in the ring, but once selected
// a corner square claims it as body too, and hitPart then prefers 3.
INSTANTIATE_TEST_SUITE_P(
    Points, DiamondHit,
    ::testing::Values(HitCase{"centre", 100, 100, 0, 1, 1, 0, 3},
                      HitCase{"inside the body", 103, 101, 0, 1, 1, 0, 3},
                      HitCase{"between body and ring", 110, 100, 0, 1, 0, 1, 4},
                      HitCase{"below the centre", 100, 112, 0, 1, 0, 1, 4},
                      HitCase{"rectangle corner outside the ring", 86, 86, 0, 1, 1, 0, 3},
                      HitCase{"corner square, unselected", 91, 91, 0, 1, 0, 1, 4},
                      HitCase{"corner square, selected", 91, 91, 1, 1, 1, 1, 3},
                      HitCase{"last pixel of the rectangle", 114, 114, 0, 1, 1, 0, 3},
                      HitCase{"right edge is outside", 115, 100, 0, 0, 0, 1, 4},
                      HitCase{"ring beyond the rectangle", 120, 100, 0, 0, 0, 1, 4},
                      HitCase{"far away", 140, 140, 0, 0, 0, 0, 0}),
    [](const auto& info) {
        // GoogleTest does not accept spaces or punctuation in parameter names, so they become
        // underscores. The cast keeps isalnum defined for negative char values.
        std::string name = info.param.what;
        for (char& c : name)
            if (!isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

// Width 0 and height -20 both count as no size. The rectangle is then empty, so even its centre
// misses, while bounds still keeps a margin of one: left is 100 - 1 = 99.
TEST_F(Diamond, ASizeOfNoneFromAFileIsHarmless) {
    WfConditional* c = addDiamond(X, Y);
    c->setWidth(0);
    c->setHeight(-20);
    MapDiamond* d = shapeOf<MapDiamond>(c);
    VLocation p(X, Y), in, out;
    int16_t type = 0;
    EXPECT_EQ(d->positionTypeAt(&p, &in, &out, &type), 1);
    EXPECT_EQ(type, DIAMOND_LEFT); // every corner on the point: the first ends the search
    EXPECT_EQ(d->hitTest(&p, 1), 0);
    d->draw(&port);
    VRectangle b;
    d->bounds(&b);
    EXPECT_EQ(b.left(), X - 1);
}

// The point is the centre, which would hit for kinds 1 and 3 if the flag were ignored.
TEST_F(Diamond, HiddenIsNeverHit) {
    WfConditional* c = addDiamond(X, Y);
    c->hidden = 1;
    VLocation p(X, Y);
    for (int16_t kind : {1, 3, 4})
        EXPECT_EQ(shapeOf<MapDiamond>(c)->hitTest(&p, kind), 0);
}

// extent reports the bare outline, 100 - 15 = 85 to 100 + 15 = 115, and bounds adds one unit on
// each side.
TEST_F(Diamond, ExtentAndBounds) {
    MapDiamond* d = shapeOf<MapDiamond>(addDiamond(X, Y));
    VLocation min(30000, 30000), max(0, 0);
    d->extent(&min, &max);
    EXPECT_EQ(min.x(), 85);
    EXPECT_EQ(min.y(), 85);
    EXPECT_EQ(max.x(), 115);
    EXPECT_EQ(max.y(), 115);
    VRectangle b;
    d->bounds(&b);
    EXPECT_EQ(b.left(), 84);
    EXPECT_EQ(b.top(), 84);
    EXPECT_EQ(b.right(), 116);
    EXPECT_EQ(b.bottom(), 116);
}

struct TieCase {
    const char* what;
    int16_t x, y;
    int16_t type;
};

class DiamondCorner : public LinkShapes, public ::testing::WithParamInterface<TieCase> {};

TEST_P(DiamondCorner, NearestCornerAndItsTies) {
    const TieCase& k = GetParam();
    MapDiamond* d = shapeOf<MapDiamond>(addDiamond(X, Y));
    VLocation p(k.x, k.y), in, out;
    int16_t type = -1;
    EXPECT_EQ(d->positionTypeAt(&p, &in, &out, &type), 1);
    EXPECT_EQ(type, k.type) << k.what;
    // Turns the type back into a corner through endPoints, so the two methods must agree on the
    // numbering. The second output may be left out.
    WfPosition expected(END_TARGET, 0, type);
    VLocation corner;
    d->endPoints(&expected, &corner, nullptr);
    EXPECT_TRUE(in.isEqual(&corner)) << k.what;
    EXPECT_TRUE(out.isEqual(&corner)) << k.what;
    // The caller owns the returned position, hence the unique_ptr. It carries the end passed in
    // and the same corner that positionTypeAt chose.
    std::unique_ptr<WfPosition> position(d->positionAt(k.x, k.y, END_ORIGIN));
    ASSERT_TRUE(position);
    EXPECT_EQ(position->loopPosition, k.type);
    EXPECT_EQ(position->end, END_ORIGIN);
    EXPECT_EQ(position->repeat, 0);
}

// At equal distance the preference is bottom, left, top, right: the centre is 15 from all four
// corners and gives 7. For the far point, the x distance to the left corner is 85 + 32768 = 32853,
// more than a signed 16-bit value holds, so the distances need a wider type.
INSTANTIATE_TEST_SUITE_P(
    Points, DiamondCorner,
    ::testing::Values(
        TieCase{"on the left corner", 85, 100, 6}, TieCase{"on the top corner", 100, 85, 5},
        TieCase{"on the right corner", 115, 100, 8}, TieCase{"on the bottom corner", 100, 115, 7},
        TieCase{"near the left", 90, 99, 6}, TieCase{"near the top", 101, 90, 5},
        TieCase{"near the right", 111, 98, 8}, TieCase{"left and bottom tie: bottom", 85, 115, 7},
        TieCase{"left and top tie: left", 85, 85, 6}, TieCase{"top and right tie: top", 115, 85, 5},
        TieCase{"right and bottom tie: bottom", 115, 115, 7},
        TieCase{"centre: bottom", 100, 100, 7}, TieCase{"far off", -32768, -32768, 6}),
    [](const auto& info) {
        std::string name = info.param.what;
        for (char& c : name)
            if (!isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

TEST_F(Diamond, DrawnBlackRedUnderTheMissingInformationFilter) {
    WfConditional* c = addDiamond(X, Y);
    WfConditional* other = addDiamond(300, 100);
    addLink(c, DIAMOND_RIGHT, other, DIAMOND_LEFT); // no condition text: information missing
    MapDiamond* d = shapeOf<MapDiamond>(c);
    d->draw(&port);
    EXPECT_EQ(at(85, 100), 0x000000u);
    EXPECT_EQ(at(100, 85), 0x000000u);
    EXPECT_EQ(at(100, 100), 0xFFFFFFu); // not filled
    // Only the filter changes between the drawings, so the red comes from the filter and not from
    // the link having been added.
    view->viewFilter = 3;
    d->draw(&port);
    EXPECT_EQ(at(85, 100), 0xFF0000u); // red in Qt's order
    view->viewFilter = 0;
    image().fill(0xFFFFFFFFu);
    d->draw(&port);
    EXPECT_EQ(at(85, 100), 0x000000u);
}

TEST_F(Diamond, CollapsedIsOutlinedTwiceAsWide) {
    WfConditional* c = addDiamond(X, Y);
    MapDiamond* d = shapeOf<MapDiamond>(c);
    d->draw(&port);
    const int thin = count(0x000000, 80, 80, 120, 120);
    image().fill(0xFFFFFFFFu);
    c->collapsed = 1;
    d->draw(&port);
    const int wide = count(0x000000, 80, 80, 120, 120);
    // The limit is one and a half times the thin count rather than twice, since the pixels of
    // slanted lines need not double exactly.
    EXPECT_GT(wide, thin * 3 / 2);
}

// The outline's top corner also touches row 85, so more than 5 black pixels are required there to
// prove the frame. Row 84 must stay empty.
TEST_F(Diamond, SelectedShowsTheFocusFrame) {
    MapDiamond* d = shapeOf<MapDiamond>(addDiamond(X, Y));
    d->select(1);
    d->draw(&port);
    // The frame runs one pixel inside the 32 by 32 rectangle (84 to 116).
    EXPECT_GT(count(0x000000, 85, 85, 116, 86), 5);
    EXPECT_EQ(count(0x000000, 84, 84, 116, 85), 0);
}

// The exposed square from 95 to 105 holds no part of the outline, yet (85, 100) must be painted:
// overlapping the shape's area is enough to draw all of it.
TEST_F(Diamond, PaintedWhenOnlyItsMiddleIsExposed) {
    MapDiamond* d = shapeOf<MapDiamond>(addDiamond(X, Y));
    VRectangle middle(Corners, 95, 95, 105, 105);
    EXPECT_EQ(d->paintIn(&port, &middle), 1);
    EXPECT_EQ(at(85, 100), 0x000000u);
    VRectangle elsewhere(Corners, 200, 200, 250, 250);
    image().fill(0xFFFFFFFFu);
    EXPECT_EQ(d->paintIn(&port, &elsewhere), 0);
    EXPECT_EQ(count(0x000000, 0, 0, 400, 300), 0);
}

TEST_F(Diamond, HiddenIsNotDrawn) {
    WfConditional* c = addDiamond(X, Y);
    c->hidden = 1;
    shapeOf<MapDiamond>(c)->draw(&port);
    EXPECT_EQ(count(0x000000, 0, 0, 400, 300), 0);
}

// The second diamond overlaps the first, so the outline crosses black pixels as well as white
// ones, and both kinds must be restored by the second pass.
TEST_F(Diamond, OutlineTwiceInRuleTenLeavesTheImage) {
    MapDiamond* d = shapeOf<MapDiamond>(addDiamond(X, Y));
    d->select(1);
    WfConditional* other = addDiamond(110, 110);
    shapeOf<MapDiamond>(other)->draw(&port);
    QImage before = image().copy();
    port.rule(R2_NOTXORPEN);
    d->drawOutline(&port);
    EXPECT_NE(image(), before);
    d->drawOutline(&port);
    port.rule(R2_COPYPEN);
    EXPECT_EQ(image(), before);
}

} // namespace
