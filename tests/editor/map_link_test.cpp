/*
 * Exercises the shape of a link between two diamonds: its curve, hit areas, drawing, following of
 * dragged anchors, handles and undo. The model keeps bend points as offsets from the origin's
 * attachment point, and recomputeCurve turns these and the anchors' places into the curve that
 * drawing and hit tests use. A test that changes the model by hand must therefore recompute before
 * it looks at the curve. Dragging a bend writes new offsets back, and dropping an end on another
 * corner relinks and leaves a snapshot for undoRelink.
 */
#include "LinkShapesFixture.h"

#include "foundation/StorageSeq.h"
#include "platform/base/VPointArray.h"

#include <gtest/gtest.h>

namespace {

// Two diamonds, A at (100, 100) and B at (300, 100), and a link from A's right corner
// (115, 100) to B's left corner (285, 100).
class Link : public LinkShapes {
protected:
    void SetUp() override {
        LinkShapes::SetUp();
        a = addDiamond(100, 100);
        b = addDiamond(300, 100);
        link = addLink(a, DIAMOND_RIGHT, b, DIAMOND_LEFT);
        shape = shapeOf<MapLink>(link);
    }
    // Takes an offset from the origin's attachment point, not a place on the map: (85, -50) with
    // the origin at (115, 100) bends the link at (200, 50).
    void addBend(int16_t dx, int16_t dy) {
        link->bendPoints.add(new VLocation(dx, dy));
        shape->recomputeCurve();
    }
    // Asks the shape for its link at each call instead of using the link field, so the tests stay
    // right if a relink gives the shape another WfLink.
    WfLink* current() { return shape->link(); }
    // Copies the stored offsets, so a result taken before an undo can be compared after it.
    VPointArray bends() {
        VPointArray out;
        for (VObject* o : current()->bendPoints)
            out.add(*static_cast<VLocation*>(o));
        return out;
    }
    // A whole gesture on the link: press, moves, and release at the last point of the path, or at
    // the press point when the path is empty.
    void press(VLocation p, std::initializer_list<VLocation> path) {
        int16_t handle = 0;
        shape->mouseDn(&p, &port, &handle);
        VLocation last = p;
        for (VLocation q : path) {
            shape->mouseMv(&q, &port);
            last = q;
        }
        shape->mouseUp(&last, &port);
    }

    WfConditional* a{nullptr};
    WfConditional* b{nullptr};
    WfLink* link{nullptr};
    MapLink* shape{nullptr};
};

VPointArray points(std::initializer_list<VPointArray::Point> list) {
    VPointArray out;
    for (auto p : list)
        out.add(p.x, p.y);
    return out;
}

// A diamond's corners lie 15 from its centre, which puts the ends at 100 + 15 and 300 - 15.
TEST_F(Link, EndsAtTheAnchorsAttachmentPoints) {
    VLocation o, t;
    ASSERT_EQ(shape->originPoint(&o), 1);
    ASSERT_EQ(shape->targetPoint(&t), 1);
    EXPECT_EQ(o.x(), 115);
    EXPECT_EQ(o.y(), 100);
    EXPECT_EQ(t.x(), 285);
    EXPECT_EQ(t.y(), 100);
    EXPECT_EQ(shape->originShape(), view->shapeOf(a));
    EXPECT_EQ(shape->targetShape(), view->shapeOf(b));
    // A straight link: the curve is the two points with an arrowhead at the target.
    EXPECT_EQ(shape->getCurve().polylinePoints().size(), 2u);
    EXPECT_EQ(shape->getCurve().arrowPoints().back(), (MapCurve::Point{285, 100}));
}

TEST_F(Link, BendPointsAreStoredRelativeToTheOrigin) {
    addBend(85, -50);
    VPointArray collected;
    ASSERT_EQ(shape->collectPoints(&collected), 1);
    VPointArray expected = points({{115, 100}, {200, 50}, {285, 100}});
    EXPECT_TRUE(collected.isEqual(&expected));
    VLocation bend;
    // Curve points are numbered from 1, so point 2 is the first bend.
    ASSERT_EQ(shape->getCurve().getPoint(2, &bend), 1);
    EXPECT_EQ(bend.x(), 200);
    EXPECT_EQ(bend.y(), 50);
    EXPECT_EQ(shape->getCurve().polylinePoints().size(), 22u);

    VPointArray moved = points({{150, 60}, {250, 140}});
    ASSERT_EQ(shape->storeBendPoints(&moved), 1);
    // storeBendPoints takes places on the map and subtracts the origin point (115, 100): (150, 60)
    // is stored as (35, -40) and (250, 140) as (135, 40).
    VPointArray stored = points({{35, -40}, {135, 40}});
    VPointArray got = bends();
    EXPECT_TRUE(got.isEqual(&stored));
}

// As the offsets hang on the origin, moving its diamond by (20, 20) takes the bend from (200, 50)
// to (220, 70), while moving the target's diamond leaves the bend where it was.
TEST_F(Link, MovingTheOriginCarriesTheBendPoints) {
    addBend(85, -50);
    a->location.set(120, 120); // origin point (135, 120)
    shape->recomputeCurve();
    VLocation bend;
    shape->getCurve().getPoint(2, &bend);
    EXPECT_EQ(bend.x(), 220);
    EXPECT_EQ(bend.y(), 70);
    a->location.set(100, 100);
    b->location.set(330, 200);
    shape->recomputeCurve();
    shape->getCurve().getPoint(2, &bend);
    EXPECT_EQ(bend.x(), 200);
    EXPECT_EQ(bend.y(), 50);
}

// A curve has at most four control points, two ends and two bends. The third and fourth offsets
// are passed over, so the far one at 20000 must not show in the curve.
TEST_F(Link, MoreThanTwoBendPointsUseTheFirstTwo) {
    link->bendPoints.add(new VLocation(40, -40));
    link->bendPoints.add(new VLocation(80, 40));
    link->bendPoints.add(new VLocation(120, -40));
    link->bendPoints.add(new VLocation(20000, 20000));
    shape->recomputeCurve();
    VPointArray collected;
    shape->collectPoints(&collected);
    VPointArray expected = points({{115, 100}, {155, 60}, {195, 140}, {285, 100}});
    EXPECT_TRUE(collected.isEqual(&expected));
    EXPECT_EQ(shape->getCurve().controlCount(), 4);
    EXPECT_EQ(shape->getCurve().polylinePoints().size(), 33u);
}

// Adding the origin gives x = 115 + 32767 = 32882, which no int16_t can hold and which is held at
// 32767. For y, 100 - 32768 = -32668 still fits and is kept as it is.
TEST_F(Link, BendPointsBeyondTheCoordinateRangeAreHeldAtItsEdge) {
    link->bendPoints.add(new VLocation(32767, -32768));
    shape->recomputeCurve();
    VPointArray collected;
    shape->collectPoints(&collected);
    EXPECT_EQ(collected.at(1), (VPointArray::Point{32767, -32668}));
    shape->draw(&port); // no wrap-around, no overflow
    VRectangle bounds;
    shape->bounds(&bounds);
    // The margin added around the curve must stop at the same edge, or the right side would wrap
    // to a negative number.
    EXPECT_EQ(bounds.right(), 32767);
}

TEST_F(Link, AnEndWithoutAnAnchorKeepsTheCurve) {
    addBend(85, -50);
    const MapCurve::Points before = shape->getCurve().polylinePoints();
    // The model's link still names its target, but there is no shape left to give the end's place.
    delete view->shapeOf(b);
    VPointArray collected;
    EXPECT_EQ(shape->collectPoints(&collected), 0);
    EXPECT_TRUE(collected.empty());
    // With no points to be had, recomputing keeps the last curve and does not empty it.
    shape->recomputeCurve();
    EXPECT_EQ(shape->getCurve().polylinePoints(), before);
    VPointArray none = points({{10, 10}});
    VLocation o;
    EXPECT_EQ(shape->originPoint(&o), 1);
    EXPECT_EQ(shape->storeBendPoints(&none), 1); // the origin is still there
}

// One point with the results expected of hitTest for kinds 1, 3 and 4 and of hitPart, with the
// link selected or not.
struct LinkHit {
    const char* what;
    int16_t x, y;
    int16_t selected;
    int16_t kind1, kind3, kind4, part;
};

class LinkHits : public Link, public ::testing::WithParamInterface<LinkHit> {};

TEST_P(LinkHits, CurveBandAndHandles) {
    const LinkHit& k = GetParam();
    shape->select(k.selected);
    VLocation p(k.x, k.y);
    EXPECT_EQ(shape->hitTest(&p, 1), k.kind1) << k.what;
    EXPECT_EQ(shape->hitTest(&p, 3), k.kind3) << k.what;
    EXPECT_EQ(shape->hitTest(&p, 4), k.kind4) << k.what;
    EXPECT_EQ(shape->hitPart(&p), k.part) << k.what;
}

// Kinds 1 and 4 answer for the whole band along the curve, 8 beside the line still in and 15 out.
// Kind 3 answers on the end handles, and these count while the link is selected: (280, 100) gives
// 0 for it unselected. hitPart tells the target's end handle (4) apart, but gives 3 for the start
// handle and for the line alike.
INSTANTIATE_TEST_SUITE_P(
    Points, LinkHits,
    ::testing::Values(LinkHit{"on the line", 200, 100, 0, 1, 0, 1, 3},
                      LinkHit{"in the band", 200, 108, 0, 1, 0, 1, 3},
                      LinkHit{"beside the band", 200, 115, 0, 0, 0, 0, 0},
                      LinkHit{"near the end, unselected", 280, 100, 0, 1, 0, 1, 3},
                      LinkHit{"end handle", 285, 100, 1, 1, 1, 1, 4},
                      LinkHit{"corner of the end handle", 290, 105, 1, 1, 1, 1, 4},
                      LinkHit{"start handle", 115, 100, 1, 1, 1, 1, 3},
                      LinkHit{"line, selected", 200, 100, 1, 1, 0, 1, 3}),
    [](const auto& info) {
        // GoogleTest allows letters, digits and underscores in a parameter name, so "on the line"
        // becomes "on_the_line". The cast is needed because isalnum is undefined for negative char
        // values.
        std::string name = info.param.what;
        for (char& c : name)
            if (!isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

// The curve runs from x 115 to 285. The first rectangle holds all of it; the second starts at 150
// and cuts it, and a partial overlap does not count.
TEST_F(Link, WhollyInsideARectangleOnly) {
    VRectangle around(Corners, 100, 90, 300, 110);
    VRectangle part(Corners, 150, 90, 300, 110);
    EXPECT_EQ(shape->inRect(&around), 1);
    EXPECT_EQ(shape->inRect(&part), 0);
    MapLink unplaced(view, new WfLink(process), 0);
    EXPECT_EQ(unplaced.inRect(&around), 0); // no curve is no part of any selection
}

TEST_F(Link, BoundsAreTheCurvesExtentGrownByFive) {
    VRectangle bounds;
    shape->bounds(&bounds);
    EXPECT_EQ(bounds.left(), 110);
    EXPECT_EQ(bounds.top(), 95);
    EXPECT_EQ(bounds.right(), 290);
    EXPECT_EQ(bounds.bottom(), 105);
    shape->select(1);
    shape->bounds(&bounds);
    // Selection widens the margin from 5 to 7 on each side: 115 - 7 = 108 and 285 + 7 = 292.
    EXPECT_EQ(bounds.left(), 108);
    EXPECT_EQ(bounds.right(), 292);
}

TEST_F(Link, DrawnInItsColourAndStyleWithABlackArrowhead) {
    link->colour = 6; // green
    link->lineStyle = 0;
    shape->draw(&port);
    EXPECT_EQ(at(200, 100), 0x007F00u);
    EXPECT_EQ(at(282, 100), 0x000000u); // arrowhead
    // The row below the line is still white, so the line is no thicker downwards than its own row.
    EXPECT_EQ(at(200, 101), 0xFFFFFFu);
}

struct StyleCase {
    int32_t colour;
    int16_t style;
    uint32_t rgb; // Qt's order
    bool solid;
};

class LinkStyle : public Link, public ::testing::WithParamInterface<StyleCase> {};

TEST_P(LinkStyle, IndexesOutsideTheTablesDrawTheFirstEntry) {
    link->colour = GetParam().colour;
    link->lineStyle = GetParam().style;
    shape->draw(&port);
    // One row of 130 pixels along the line, kept clear of both ends and of the arrowhead. A solid
    // line fills all 130; a broken one must leave gaps, yet draw enough to be seen.
    const int drawn = count(GetParam().rgb, 130, 100, 260, 101);
    if (GetParam().solid)
        EXPECT_EQ(drawn, 130);
    else
        EXPECT_LT(drawn, 110);
    EXPECT_GT(drawn, 30);
}

// The first row lies within both tables. In the others a colour or a style is too large or
// negative, up to the limits of its type, and must fall back to entry 0 and not read beyond the
// table.
INSTANTIATE_TEST_SUITE_P(Indexes, LinkStyle,
                         ::testing::Values(StyleCase{8, 2, 0x7F0000, false},
                                           StyleCase{99, 0, 0x0000FF, true},
                                           StyleCase{-3, 77, 0x0000FF, true},
                                           StyleCase{1, -1, 0x000000, true},
                                           StyleCase{2147483647, 32767, 0x0000FF, true}));

// The arrowhead is black whatever the link's colour, so a count of no black pixels shows that
// nothing of the link was drawn. The follow calls are made in their full order to show that a drag
// of the anchor does not bring the hidden link back.
TEST_F(Link, HiddenIsNeitherDrawnNorHitNorFollowing) {
    link->hidden = 1;
    shape->draw(&port);
    EXPECT_EQ(count(0x000000, 0, 0, 400, 300), 0);
    VLocation p(200, 100);
    EXPECT_EQ(shape->hitTest(&p, 1), 0);
    EXPECT_EQ(shape->hitPart(&p), 0);
    shape->beginFollow(&p, 1);
    a->location.set(100, 150);
    shape->follow(&port, 1);
    shape->endFollow(&p, 1);
    EXPECT_EQ(count(0x000000, 0, 0, 400, 300), 0);
}

TEST_F(Link, ViewFilterHidesOneKindOfFlow) {
    WfConditional* c = addDiamond(100, 200);
    WfConditional* d = addDiamond(300, 200);
    WfLink* exception = addLink(c, DIAMOND_RIGHT, d, DIAMOND_LEFT);
    // The text at the origin is what makes this link an exception flow; the other link, without
    // such a text, is a normal one.
    exception->originText.puts("C:Cancel");
    exception->colour = 8;
    exception->lineStyle = 0;
    ASSERT_EQ(exception->isExceptionFlow(), 1);
    ASSERT_EQ(link->isExceptionFlow(), 0);
    MapLink* other = shapeOf<MapLink>(exception);
    struct Case {
        int16_t filter;
        bool normal, exceptional;
    } cases[] = {{0, true, true}, {1, true, false}, {2, false, true}, {3, true, true}};
    for (const Case& k : cases) {
        view->viewFilter = k.filter;
        // Each case starts from a white image, or a line painted under the previous filter would
        // still be counted.
        image().fill(0xFFFFFFFFu);
        VRectangle all(Corners, 0, 0, 400, 300);
        shape->paintIn(&port, &all);
        other->paintIn(&port, &all);
        EXPECT_EQ(count(0x000000, 130, 100, 260, 101) > 0, k.normal) << k.filter;
        EXPECT_EQ(count(0x7F0000, 130, 200, 260, 201) > 0, k.exceptional) << k.filter;
        // A link filtered out of the drawing must not be hit either, so that nobody picks up what
        // is not shown.
        VLocation onNormal(200, 100), onException(200, 200);
        EXPECT_EQ(shape->hitTest(&onNormal, 1), k.normal ? 1 : 0) << k.filter;
        EXPECT_EQ(other->hitTest(&onException, 1), k.exceptional ? 1 : 0) << k.filter;
    }
}

// The anchor leads its links through beginLinkDrag, a dragLinks for each step, and dropLinks. Each
// step has to erase the curve of the step before by drawing it again in the inverting rule; one
// curve missed or drawn once too often would leave a trace in the final comparison.
TEST_F(Link, FollowStepsInRuleTenAreErasedAgain) {
    addBend(85, -50);
    VRectangle all(Corners, 0, 0, 400, 300);
    for (VObject* o : view->allShapes())
        static_cast<MapShape*>(o)->paintIn(&port, &all);
    QImage before = image().copy();
    MapDiamond* anchor = shapeOf<MapDiamond>(a);
    VLocation p(100, 100);
    anchor->beginLinkDrag(&p);
    a->location.set(110, 130);
    anchor->dragLinks(&port);
    EXPECT_NE(image(), before);
    a->location.set(130, 160);
    anchor->dragLinks(&port);
    // The last rubber curve drawn once more goes away too.
    port.rule(R2_NOTXORPEN);
    shape->getCurve().drawRubber(&port, 1);
    port.rule(R2_COPYPEN);
    EXPECT_EQ(image(), before);
    anchor->dropLinks(&p);
    VLocation start;
    shape->getCurve().getPoint(1, &start);
    // After the drop the real curve starts at the new corner, 130 + 15 = 145.
    EXPECT_EQ(start.x(), 145);
    EXPECT_EQ(start.y(), 160);
}

// When both anchors are dragged, the link is told of each step twice, once from either side. The
// same curve drawn twice in an inverting rule would vanish, so the origin's side (1) draws and the
// target's side (0) does nothing.
TEST_F(Link, ALinkBetweenTwoDraggedAnchorsIsDrawnFromItsOriginSide) {
    QImage before = image().copy();
    VLocation p(0, 0);
    shape->beginFollow(&p, 1);
    shape->beginFollow(&p, 0);
    a->location.set(100, 150);
    b->location.set(300, 150);
    shape->follow(&port, 0);
    EXPECT_EQ(image(), before);
    shape->follow(&port, 1);
    EXPECT_NE(image(), before);
    shape->endFollow(&p, 0); // only the origin side ends the follow
    shape->endFollow(&p, 1);
    VLocation start;
    shape->getCurve().getPoint(1, &start);
    EXPECT_EQ(start.y(), 150);
}

TEST_F(Link, DraggingABendPointAndUndoingIt) {
    addBend(85, -50); // at (200, 50)
    shape->select(1);
    int16_t handle = -1;
    VLocation bend(200, 50);
    EXPECT_EQ(shape->mouseDn(&bend, &port, &handle), 1);
    // The caller's handle stays 0 even though a handle was caught; the shape keeps the number of
    // the dragged curve point itself, here 2 for the bend.
    EXPECT_EQ(handle, 0);
    EXPECT_EQ(shape->handleOfDrag(), 2);
    VLocation to(210, 30);
    shape->mouseMv(&to, &port);
    shape->mouseUp(&to, &port);
    // The drop at (210, 30) less the origin (115, 100) is the new offset (95, -70).
    VPointArray moved = points({{95, -70}});
    VPointArray got = bends();
    EXPECT_TRUE(got.isEqual(&moved));
    // Repeated calls go back and forth between the two states, so the same call serves as undo and
    // redo.
    shape->undoResize();
    VPointArray original = points({{85, -50}});
    got = bends();
    EXPECT_TRUE(got.isEqual(&original));
    shape->undoResize();
    got = bends();
    EXPECT_TRUE(got.isEqual(&moved));
    // A click on the handle that moves nothing keeps the undo of the drag.
    press(VLocation(210, 30), {});
    shape->undoResize();
    got = bends();
    EXPECT_TRUE(got.isEqual(&original));
}

// The point is on the line, where a hit test answers, but not on a handle. The return of 0 leaves
// the press to the caller, and the handle is still set, from -1 to 0.
TEST_F(Link, APressOffTheHandlesStartsNoDrag) {
    shape->select(1);
    int16_t handle = -1;
    VLocation p(200, 100);
    EXPECT_EQ(shape->mouseDn(&p, &port, &handle), 0);
    EXPECT_EQ(handle, 0);
}

TEST_F(Link, EndDroppedOnAnotherCornerRelinks) {
    shape->select(1);
    const int16_t id = link->id;
    // The release at (300, 86) is next to B's top corner (300, 85); the end then snaps to the
    // corner itself.
    press(VLocation(285, 100), {VLocation(295, 90), VLocation(300, 86)});
    ASSERT_TRUE(current()->targetPosition);
    EXPECT_EQ(current()->targetPosition->loopPosition, DIAMOND_TOP);
    EXPECT_EQ(current()->targetComponent(), b);
    ASSERT_TRUE(shape->lastSnapshot());
    VLocation end;
    // The target end is point 4 even on a link without bends, so the ends keep the numbers 1 and 4
    // whatever lies between them.
    shape->getCurve().getPoint(4, &end);
    EXPECT_EQ(end.x(), 300);
    EXPECT_EQ(end.y(), 85);
    // Two undos of the relink leave it relinked, with the id it had.
    shape->undoRelink();
    EXPECT_EQ(current()->targetPosition->loopPosition, DIAMOND_LEFT);
    EXPECT_EQ(current()->id, id);
    // The process must find the shape's present link under the old id after each undo, or a lookup
    // by id would give a link the shape no longer stands for.
    EXPECT_EQ(process->componentById(id), current());
    shape->undoRelink();
    EXPECT_EQ(current()->targetPosition->loopPosition, DIAMOND_TOP);
    EXPECT_EQ(current()->id, id);
    EXPECT_EQ(process->componentById(id), current());
}

// There is no anchor at (250, 250), and (100, 110) lies on the diamond at the link's other end,
// which would tie the link to a single component. Both drops put the end back and leave no
// snapshot, so there is nothing to undo.
TEST_F(Link, EndDroppedElsewhereReturns) {
    shape->select(1);
    press(VLocation(285, 100), {VLocation(250, 250)});
    EXPECT_EQ(current()->targetPosition->loopPosition, DIAMOND_LEFT);
    EXPECT_EQ(shape->lastSnapshot(), nullptr);
    VLocation end;
    shape->getCurve().getPoint(4, &end);
    EXPECT_EQ(end.x(), 285);
    // On the anchor at the origin nothing changes either.
    press(VLocation(285, 100), {VLocation(100, 110)});
    EXPECT_EQ(current()->targetComponent(), b);
    EXPECT_EQ(current()->targetPosition->loopPosition, DIAMOND_LEFT);
    EXPECT_EQ(shape->lastSnapshot(), nullptr);
}

TEST_F(Link, RelinkOntoTheSamePositionChangesNothing) {
    VLocation left(285, 100);
    // The result tells whether the drop was accepted, not whether anything changed: the position
    // the end already has gives 1 without a snapshot, the origin's own diamond gives 0.
    EXPECT_EQ(shape->relink(4, &left, shapeOf<MapDiamond>(b)), 1);
    EXPECT_EQ(shape->lastSnapshot(), nullptr);
    VLocation onA(100, 85);
    EXPECT_EQ(shape->relink(4, &onA, shapeOf<MapDiamond>(a)), 0); // the origin's anchor
    EXPECT_EQ(current()->targetComponent(), b);
    WfConditional* c = addDiamond(100, 200);
    VLocation onC(100, 185);
    // End 1 is the origin. The point (100, 185) is the top corner of the new diamond, 200 - 15,
    // and so decides the position taken.
    EXPECT_EQ(shape->relink(1, &onC, shapeOf<MapDiamond>(c)), 1);
    EXPECT_EQ(current()->originComponent(), c);
    EXPECT_EQ(current()->originPosition->loopPosition, DIAMOND_TOP);
}

// Without a snapshot there is no state to exchange, so the call must leave the very same WfLink in
// the shape and in the process.
TEST_F(Link, UndoOfARelinkWithoutSnapshotKeepsTheLink) {
    const int16_t id = link->id;
    shape->undoRelink();
    EXPECT_EQ(current(), link);
    EXPECT_EQ(process->componentById(id), link);
}

} // namespace
