/*
 * Drives the shape of a free text directly: presses, moves and releases go to its mouse methods,
 * and drawing goes into an image whose pixels are counted. The model keeps the text's centre and
 * size, the shape's box lies around that centre, and a resize writes both back, so the tests check
 * model and shape side by side. A drag runs as mouseDn, one mouseMv for each step and mouseUp;
 * undo is asked for after the release.
 */
#include "LinkShapesFixture.h"

#include "editor/MapFont.h"

#include <gtest/gtest.h>

namespace {

using FreeText = LinkShapes;

// A new text at (200, 150) has the box 120 by 80: 140, 110 to 260, 190.
constexpr int16_t X = 200, Y = 150;

VRectangle boxOf(MapFreeText* t) {
    VRectangle b;
    t->bounds(&b);
    return b;
}

// Right and bottom are the first coordinates outside the box: a left edge of 140 and a width of
// 120 give a right edge of 260.
void expectBox(MapFreeText* t, int l, int top, int r, int b) {
    VRectangle box = boxOf(t);
    EXPECT_EQ(box.left(), l);
    EXPECT_EQ(box.top(), top);
    EXPECT_EQ(box.right(), r);
    EXPECT_EQ(box.bottom(), b);
}

// Presses at the first point, moves through the path and releases at its last point. With an empty
// path the release falls on the press point and no move is sent, which is how the tests make a
// plain click.
void drag(MapShape* s, MapPort* port, VLocation from, std::initializer_list<VLocation> path,
          int16_t* handle = nullptr) {
    // Takes the handle number when the caller does not ask for it, as mouseDn is given a place to
    // write it in either case.
    int16_t h = 0;
    s->mouseDn(&from, port, handle ? handle : &h);
    VLocation last = from;
    for (VLocation p : path) {
        s->mouseMv(&p, port);
        last = p;
    }
    s->mouseUp(&last, port);
}

// The location is the centre of the box, so half of 120 and half of 80 are taken off (200, 150) to
// reach the corner (140, 110).
TEST_F(FreeText, NewTextTakesTheDefaultBoxAndFont) {
    WfFreeText* t = addText("Note", X, Y);
    MapFreeText* s = shapeOf<MapFreeText>(t);
    EXPECT_EQ(t->width(), 120);
    EXPECT_EQ(t->height(), 80);
    EXPECT_EQ(s->boxWidth(), 120);
    EXPECT_EQ(s->boxHeight(), 80);
    expectBox(s, 140, 110, 260, 190);
    ASSERT_TRUE(s->getFont());
    // The default annotation font, written into the model.
    EXPECT_STREQ(t->fontFace.gets(), s->getFont()->face());
    EXPECT_EQ(t->fontSize, s->getFont()->pointSize());
    EXPECT_NE(t->fontSize, 0);
}

// The text gets its size and font before its shape exists, because the shape's constructor reads
// them. The good width of 60 stays, while the height of -4 is replaced by the default 80 in the
// shape and in the model too.
TEST_F(FreeText, OwnSizeAndFontAreKept) {
    auto* t = new WfFreeText("Note");
    t->location.set(X, Y);
    t->setWidth(60);
    t->setHeight(-4); // a damaged file
    t->setFont("Courier New", 14, 1, 0, 0, 0);
    process->addComponent(t);
    MapFreeText s(view, t);
    EXPECT_EQ(s.boxWidth(), 60);
    EXPECT_EQ(s.boxHeight(), 80);
    EXPECT_EQ(t->height(), 80);
    ASSERT_TRUE(s.getFont());
    EXPECT_STREQ(s.getFont()->face(), "Courier New");
    EXPECT_EQ(s.getFont()->pointSize(), 14);
    EXPECT_TRUE(s.getFont()->bold());
}

// A shape made without a model text has the default box but no font of its own yet; its previous
// font is there from the start.
TEST_F(FreeText, DefaultConstructorBox) {
    MapFreeText s;
    EXPECT_EQ(s.boxWidth(), 120);
    EXPECT_EQ(s.boxHeight(), 80);
    EXPECT_EQ(s.getFont(), nullptr);
    ASSERT_TRUE(s.getPreviousFont());
    EXPECT_STREQ(s.getPreviousFont()->face(), "Arial");
    EXPECT_EQ(s.getPreviousFont()->pointSize(), 8);
}

struct BitsCase {
    int16_t alignment, wordWrap, bits;
};

class FormatBits : public ::testing::TestWithParam<BitsCase> {};

TEST_P(FormatBits, FromAlignmentAndWrap) {
    EXPECT_EQ(MapFreeText::formatBits(GetParam().alignment, GetParam().wordWrap), GetParam().bits);
}

// The result is a sum of independent parts: 0x0800 is in each row, wrapping adds 0x10, alignment 1
// adds 2 and alignment 2 adds 1. Alignments outside 0 to 2, here 9 and -1, count as 0.
INSTANTIATE_TEST_SUITE_P(Texts, FormatBits,
                         ::testing::Values(BitsCase{0, 0, 0x0800}, BitsCase{1, 0, 0x0802},
                                           BitsCase{2, 0, 0x0801}, BitsCase{0, 1, 0x0810},
                                           BitsCase{1, 1, 0x0812}, BitsCase{2, 1, 0x0811},
                                           BitsCase{9, 0, 0x0800}, BitsCase{-1, 1, 0x0810}));

TEST_F(FreeText, HitInsideTheBoxOnly) {
    WfFreeText* t = addText("Note", X, Y);
    MapFreeText* s = shapeOf<MapFreeText>(t);
    struct Case {
        // The left and top edges belong to the box and the right and bottom ones do not: x 140 and
        // 259 hit, 139 and 260 miss.
        int16_t x, y, hit;
    } cases[] = {{140, 110, 1}, {259, 189, 1}, {260, 150, 0}, {200, 190, 0}, {139, 150, 0}};
    for (const Case& k : cases) {
        VLocation p(k.x, k.y);
        for (int16_t kind : {1, 3, 4})
            EXPECT_EQ(s->hitTest(&p, kind), k.hit) << k.x << "," << k.y;
        EXPECT_EQ(s->hitPart(&p), k.hit ? 3 : 0);
    }
    // Hiding the text in the model is enough to stop hits, with no call on the shape in between.
    t->hidden = 1;
    VLocation inside(X, Y);
    EXPECT_EQ(s->hitTest(&inside, 1), 0);
}

TEST_F(FreeText, EmptyTextShowsThePlaceholderInGrey) {
    WfFreeText* t = addText("", X, Y);
    shapeOf<MapFreeText>(t)->draw(&port);
    // Glyph pixels vary with the fonts at hand, so the test asks for more than a handful of grey
    // ones and not for an exact number.
    EXPECT_GT(count(0x6E6E6E, 140, 110, 260, 190), 10);
    EXPECT_EQ(count(0x000000, 0, 0, 400, 300), 0);
}

TEST_F(FreeText, TextIsBlack) {
    WfFreeText* t = addText("Order entry", X, Y);
    shapeOf<MapFreeText>(t)->draw(&port);
    EXPECT_GT(count(0x000000, 140, 110, 260, 190), 10);
    // Clipped to the box, starting at its top left.
    EXPECT_EQ(count(0x000000, 0, 0, 400, 110), 0);
    EXPECT_EQ(count(0x000000, 0, 0, 140, 300), 0);
}

// Scans column by column from the left, so the first black pixel found gives the leftmost x.
// Returns -1 when the area has none.
int leftmostDark(LinkShapes& f, int l, int t, int r, int b) {
    for (int x = l; x < r; ++x)
        for (int y = t; y < b; ++y)
            if (f.at(x, y) == 0)
                return x;
    return -1;
}

TEST_F(FreeText, BorderIsDrawnAndInsetsTheText) {
    WfFreeText* t = addText("Order", X, Y);
    MapFreeText* s = shapeOf<MapFreeText>(t);
    s->draw(&port);
    // The text drawn without a border gives the reference, which keeps the test free of the left
    // bearing of the font's letters.
    const int plain = leftmostDark(*this, 140, 110, 260, 190);
    ASSERT_GE(plain, 140);
    // The first drawing is wiped, or its letters would be found again in place of the shifted
    // ones.
    image().fill(0xFFFFFFFFu);
    t->border = 1;
    s->draw(&port);
    // The frame on the box's edge, the text three further in.
    EXPECT_EQ(at(140, 150), 0u);
    EXPECT_EQ(at(259, 150), 0u);
    // The scanned area begins at 141 and ends before 258, inside the frame at 140 and 259, so the
    // frame is not taken for text.
    EXPECT_EQ(leftmostDark(*this, 141, 112, 258, 188), plain + 3);
}

// The text is empty so that no black letter can add to the count in a corner; 25 black pixels then
// mean a solid 5 by 5 square.
TEST_F(FreeText, SelectedShowsFourHandles) {
    WfFreeText* t = addText("", X, Y);
    MapFreeText* s = shapeOf<MapFreeText>(t);
    s->select(1);
    s->draw(&port);
    // 5 by 5 inside each corner.
    EXPECT_EQ(count(0x000000, 140, 110, 145, 115), 25);
    EXPECT_EQ(count(0x000000, 140, 185, 145, 190), 25);
    EXPECT_EQ(count(0x000000, 255, 110, 260, 115), 25);
    EXPECT_EQ(count(0x000000, 255, 185, 260, 190), 25);
    EXPECT_NE(at(146, 150), 0x000000u);
    image().fill(0xFFFFFFFFu);
    s->select(0);
    s->draw(&port);
    EXPECT_EQ(count(0x000000, 140, 110, 145, 115), 0);
}

// R2_NOTXORPEN inverts what is already there, so the same outline drawn a second time restores the
// pixels. The check after the first call matters: an outline that drew nothing would pass the last
// comparison as well.
TEST_F(FreeText, OutlineTwiceInRuleTenLeavesTheImage) {
    WfFreeText* t = addText("Order", X, Y);
    MapFreeText* s = shapeOf<MapFreeText>(t);
    s->draw(&port);
    s->select(1);
    QImage before = image().copy();
    port.rule(R2_NOTXORPEN);
    s->drawOutline(&port);
    EXPECT_NE(image(), before);
    s->drawOutline(&port);
    port.rule(R2_COPYPEN);
    EXPECT_EQ(image(), before);
}

// The pointer goes from (258, 188) to (278, 198), by 20 and 10. The size grows by that much to 140
// by 90, and the centre moves by half of it, to (210, 155), which keeps the opposite corner in
// place.
TEST_F(FreeText, ResizeByTheBottomRightCorner) {
    WfFreeText* t = addText("Order", X, Y);
    MapFreeText* s = shapeOf<MapFreeText>(t);
    s->select(1);
    int16_t handle = -1;
    drag(s, &port, VLocation(258, 188), {VLocation(270, 194), VLocation(278, 198)}, &handle);
    EXPECT_EQ(handle, 1);
    EXPECT_EQ(t->width(), 140);
    EXPECT_EQ(t->height(), 90);
    EXPECT_EQ(t->location.x(), 210);
    EXPECT_EQ(t->location.y(), 155);
    // The top-left corner stays.
    expectBox(s, 140, 110, 280, 200);
}

// The pointer moves by -238 and -168, more than the whole size; the box stops at 10 by 10 and does
// not turn inside out.
TEST_F(FreeText, ResizeStopsAtTheMinimumSize) {
    WfFreeText* t = addText("Order", X, Y);
    MapFreeText* s = shapeOf<MapFreeText>(t);
    s->select(1);
    // The bottom-right corner dragged far beyond the top-left one.
    drag(s, &port, VLocation(258, 188), {VLocation(20, 20)});
    EXPECT_EQ(t->width(), 10);
    EXPECT_EQ(t->height(), 10);
    EXPECT_EQ(s->boxWidth(), 10);
    EXPECT_EQ(s->boxHeight(), 10);
}

// The move by -71 and -51 would put the corner at (-61, -41). It is held at 0, 0, while the far
// corner stays at (130, 90).
TEST_F(FreeText, ResizeIsHeldAtTheMapsEdge) {
    WfFreeText* t = addText("Order", 70, 50); // box 10, 10 to 130, 90
    MapFreeText* s = shapeOf<MapFreeText>(t);
    s->select(1);
    drag(s, &port, VLocation(11, 11), {VLocation(-60, -40)});
    VRectangle b = boxOf(s);
    EXPECT_EQ(b.left(), 0);
    EXPECT_EQ(b.top(), 0);
    EXPECT_EQ(b.right(), 130);
    EXPECT_EQ(b.bottom(), 90);
}

// A handle resizes when its shape is the one selected. With a second shape selected the same press
// reports handle 0 and the drag by (10, 10) moves the centre, leaving the size alone.
TEST_F(FreeText, PressOnAHandleWithTwoSelectedMoves) {
    WfFreeText* t = addText("Order", X, Y);
    WfFreeText* other = addText("Other", 300, 250);
    MapFreeText* s = shapeOf<MapFreeText>(t);
    s->select(1);
    shapeOf<MapFreeText>(other)->select(1);
    int16_t handle = -1;
    drag(s, &port, VLocation(258, 188), {VLocation(268, 198)}, &handle);
    EXPECT_EQ(handle, 0);
    EXPECT_EQ(s->isResizing(), 0);
    EXPECT_EQ(t->width(), 120);
    EXPECT_EQ(t->location.x(), 210);
    EXPECT_EQ(t->location.y(), 160);
}

// A press on a handle followed by a release at the same point must leave no outline behind, so the
// whole image is compared.
TEST_F(FreeText, PressAndReleaseWithoutMoveChangesNothing) {
    WfFreeText* t = addText("Order", X, Y);
    MapFreeText* s = shapeOf<MapFreeText>(t);
    s->select(1);
    s->draw(&port);
    QImage before = image().copy();
    drag(s, &port, VLocation(258, 188), {});
    EXPECT_EQ(t->width(), 120);
    EXPECT_EQ(t->location.x(), X);
    EXPECT_EQ(image(), before);
}

// One undoResize takes the resize back and a second one brings it forth again, as the call
// exchanges the present state with the remembered one. Size and centre have to change together, or
// the fixed corner would wander.
TEST_F(FreeText, UndoOfAResizeRestoresAndRedoes) {
    WfFreeText* t = addText("Order", X, Y);
    MapFreeText* s = shapeOf<MapFreeText>(t);
    s->select(1);
    drag(s, &port, VLocation(141, 111), {VLocation(121, 101)}); // top-left by (-20, -10)
    EXPECT_EQ(t->width(), 140);
    EXPECT_EQ(t->height(), 90);
    EXPECT_EQ(t->location.x(), 190);
    EXPECT_EQ(t->location.y(), 145);
    s->undoResize();
    EXPECT_EQ(t->width(), 120);
    EXPECT_EQ(t->height(), 80);
    EXPECT_EQ(s->boxWidth(), 120);
    EXPECT_EQ(t->location.x(), X);
    EXPECT_EQ(t->location.y(), Y);
    s->undoResize();
    EXPECT_EQ(t->width(), 140);
    EXPECT_EQ(t->location.x(), 190);
}

// The undo state is taken over when the drag starts moving, not at the press. Were the press to
// replace it, the click would remember 140 by 90 and the undo would no longer reach 120 by 80.
TEST_F(FreeText, ClickAfterAResizeKeepsItsUndo) {
    WfFreeText* t = addText("Order", X, Y);
    MapFreeText* s = shapeOf<MapFreeText>(t);
    s->select(1);
    drag(s, &port, VLocation(258, 188), {VLocation(278, 198)});
    EXPECT_EQ(t->width(), 140);
    // A click on the handle that moves nothing.
    drag(s, &port, VLocation(278, 198), {});
    s->undoResize();
    EXPECT_EQ(t->width(), 120);
    EXPECT_EQ(t->height(), 80);
    EXPECT_EQ(t->location.x(), X);
}

// The same rule holds for the place that undoMove returns to: a click inside the box must not
// replace it.
TEST_F(FreeText, ClickAfterAMoveKeepsItsUndo) {
    WfFreeText* t = addText("Order", X, Y);
    MapFreeText* s = shapeOf<MapFreeText>(t);
    s->select(1);
    drag(s, &port, VLocation(200, 150), {VLocation(230, 170)});
    EXPECT_EQ(t->location.x(), 230);
    drag(s, &port, VLocation(230, 170), {});
    s->undoMove();
    EXPECT_EQ(t->location.x(), X);
    EXPECT_EQ(t->location.y(), Y);
}

// The deltas are corrected in place, each axis by itself. From 120 by 80 the corner can go back by
// at most 110 and 70 before the size of 10 is reached, so (-115, -75) becomes (-110, -70), and
// (-200, 0) changes in x alone.
TEST_F(FreeText, ResizeLimitsAlone) {
    WfFreeText* t = addText("Order", X, Y);
    MapFreeText* s = shapeOf<MapFreeText>(t);
    s->select(1);
    int16_t handle = 0;
    VLocation corner(258, 188);
    s->mouseDn(&corner, &port, &handle);
    VLocation step(259, 189);
    s->mouseMv(&step, &port); // the drag starts: the press's size is taken over
    struct Case {
        int32_t dx, dy, wantX, wantY;
    } cases[] = {{10, 5, 10, 5}, {-115, -75, -110, -70}, {-200, 0, -110, 0}, {0, -70, 0, -70}};
    for (const Case& k : cases) {
        int32_t dx = k.dx, dy = k.dy;
        s->resizeLimits(&dx, &dy);
        EXPECT_EQ(dx, k.wantX) << k.dx;
        EXPECT_EQ(dy, k.wantY) << k.dy;
    }
    // Ends the drag that the limits were asked under.
    s->mouseUp(&step, &port);
}

} // namespace
