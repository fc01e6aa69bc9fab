// The link tool through the map window's messages: links drawn by dragging or by clicks with
// bend points, cancelled, kept inside the map, exception links, the one-shot relink of a
// link's end, and tools that are given up while one of their own operations runs.
#include "EditingFixture.h"

#include "editor/LinkTool.h"
#include "editor/MapCurve.h"
#include "editor/MapLink.h"
#include "editor/MapLoop.h"
#include "editor/MapTool.h"
#include "platform/base/VPointArray.h"
#include "platform/win/Message.h"

namespace {

// Loops of 120 x 60: A's right act position lies at (262, 200), B's upper left one at
// (388, 195), C's top one at (450, 352).
class LinkToolTest : public EditingTest {
protected:
    void showThree() {
        WfBusProcess* p = emptyMap("Links");
        a = addWorkflow(p, "A", 200, 200);
        b = addWorkflow(p, "B", 450, 200);
        c = addWorkflow(p, "C", 450, 380);
        show(p);
        guitest::repaint(view->hwnd());
        guitest::pump();
    }
    // The three workflows shown and a link from A drawn to its one bend point and on;
    // the window's pixels before the link.
    std::vector<COLORREF> showThreeAndDrawALinkHalfway() {
        showThree();
        std::vector<COLORREF> before = guitest::pixels(view->hwnd());
        view->useNormalLinkTool();
        click(262, 200);
        clickAt(330, 300);
        moveTo(420, 330, 0);
        return before;
    }
    LinkTool* gesture() const { return dynamic_cast<LinkTool*>(view->currentTool()); }
    int points() const { return gesture() ? int(gesture()->rubberCurve()->controlCount()) : -1; }
    WfLink* onlyLink() const {
        WfLink* found = nullptr;
        for (VObject* o : map()->components)
            if (auto* l = dynamic_cast<WfLink*>(o))
                found = l;
        return found;
    }
    int linkCount() const {
        int n = 0;
        for (VObject* o : map()->components)
            n += dynamic_cast<WfLink*>(o) != nullptr;
        return n;
    }
    // A click at a point the pointer first moves to without a button.
    void clickAt(int x, int y) {
        moveTo(x, y, 0);
        click(x, y);
    }

    WfWorkflow* a{nullptr};
    WfWorkflow* b{nullptr};
    WfWorkflow* c{nullptr};
};

TEST_F(LinkToolTest, ALinkDrawnByDraggingFromOneActPositionToAnother) {
    showThree();
    view->useNormalLinkTool();
    press(262, 200);
    ASSERT_NE(gesture(), nullptr) << "the press on the ring starts the link";
    moveTo(300, 200);
    moveTo(388, 195);
    release(388, 195);
    WfLink* l = onlyLink();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->originComponent(), a);
    EXPECT_EQ(l->targetComponent(), b);
    EXPECT_EQ(l->originPosition->loopPosition, 2);
    EXPECT_EQ(l->targetPosition->loopPosition, 0);
    EXPECT_EQ(l->flowKind, FLOW_NORMAL);
    EXPECT_EQ(l->bendPoints.count(), 0);
    EXPECT_TRUE(shapeOf(l)->isSelected());
    EXPECT_EQ(selectedCount(), 1);
    EXPECT_EQ(undoLabel(), "&Undo Create\tCtrl+Z");
    // Without Keep Tools the window is back to the pointer.
    EXPECT_EQ(view->currentLinkTool(), nullptr);
    EXPECT_EQ(gesture(), nullptr);
    EXPECT_TRUE(app->isCommandChecked(CMD_POINTER));
    view->undoCommand();
    EXPECT_EQ(linkCount(), 0);
    EXPECT_EQ(shapeOf(l), nullptr);
    view->undoCommand();
    EXPECT_EQ(linkCount(), 1);
    EXPECT_NE(shapeOf(onlyLink()), nullptr);
}

TEST_F(LinkToolTest, ClicksAddAndRemoveBendPointsAndAClickOnTheTargetEndsTheLink) {
    showThree();
    view->useNormalLinkTool();
    click(262, 200);
    ASSERT_NE(gesture(), nullptr) << "a release on the origin leaves the link in progress";
    EXPECT_EQ(points(), 2);
    clickAt(300, 300);
    EXPECT_EQ(points(), 3);
    clickAt(350, 100);
    EXPECT_EQ(points(), 4);
    clickAt(380, 350);
    EXPECT_EQ(points(), 4) << "no third bend point";
    key(VK_ESCAPE);
    EXPECT_EQ(points(), 3) << "Esc takes the last bend point first";
    clickAt(350, 120);
    EXPECT_EQ(points(), 4);
    click(350, 120);
    EXPECT_EQ(points(), 3) << "a click on a bend point removes it";
    moveTo(388, 195, 0);
    ASSERT_NE(gesture(), nullptr);
    click(388, 195);
    EXPECT_EQ(gesture(), nullptr);
    WfLink* l = onlyLink();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->targetComponent(), b);
    // The bend point is kept relative to the origin's attachment point (260, 204).
    ASSERT_EQ(l->bendPoints.count(), 1);
    EXPECT_EQ(l->bendPoints.at<VLocation>(0)->x(), 40);
    EXPECT_EQ(l->bendPoints.at<VLocation>(0)->y(), 96);
}

TEST_F(LinkToolTest, APressOnTheOriginCancelsTheLinkAndLeavesTheWindowAsItWas) {
    showThree();
    const std::vector<COLORREF> before = guitest::pixels(view->hwnd());
    view->useNormalLinkTool();
    click(262, 200);
    clickAt(330, 290);
    moveTo(450, 380, 0);
    moveTo(388, 195, 0);
    moveTo(250, 215, 0);
    press(250, 215);
    release(250, 215);
    EXPECT_EQ(gesture(), nullptr);
    EXPECT_EQ(linkCount(), 0);
    EXPECT_FALSE(view->undoManager()->hasRecord());
    guitest::pump();
    EXPECT_TRUE(guitest::pixels(view->hwnd()) == before);
}

TEST_F(LinkToolTest, EscWithoutBendPointsCancelsAndLeavesTheWindowAsItWas) {
    showThree();
    const std::vector<COLORREF> before = guitest::pixels(view->hwnd());
    view->useNormalLinkTool();
    click(262, 200);
    clickAt(320, 320);
    moveTo(500, 300, 0);
    key(VK_ESCAPE);
    EXPECT_EQ(points(), 2);
    key(VK_ESCAPE);
    EXPECT_EQ(gesture(), nullptr);
    EXPECT_EQ(linkCount(), 0);
    guitest::pump();
    EXPECT_TRUE(guitest::pixels(view->hwnd()) == before);
}

TEST_F(LinkToolTest, TheEndNeverLeavesTheMapArea) {
    showThree();
    view->useNormalLinkTool();
    click(262, 200);
    moveTo(-45, 100, 0);
    VLocation end;
    ASSERT_TRUE(gesture()->rubberCurve()->getPoint(MapCurve::HandleEnd, &end));
    EXPECT_EQ(end.x(), 0);
    EXPECT_EQ(end.y(), 100);
    // Beyond the window's left edge while the tool holds the mouse.
    guitest::mouseMove(view->hwnd(), -30, 80, 0);
    guitest::pump();
    ASSERT_TRUE(gesture()->rubberCurve()->getPoint(MapCurve::HandleEnd, &end));
    EXPECT_EQ(end.x(), 0);
    key(VK_ESCAPE);
}

TEST_F(LinkToolTest, AnExceptionLinkTakesTheExceptionFlowLook) {
    showThree();
    view->useExceptionLinkTool();
    EXPECT_EQ(AppSettings.linkKind, 2);
    drag(262, 200, 388, 195);
    WfLink* l = onlyLink();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->colour, 8) << "red";
    EXPECT_EQ(l->lineStyle, 2) << "dotted";
}

TEST_F(LinkToolTest, KeepToolsKeepsTheLinkModeForTheNextLink) {
    AppSettings.KeepTools = 1;
    showThree();
    view->useNormalLinkTool();
    LinkTool* mode = view->currentLinkTool();
    drag(262, 200, 388, 195);
    EXPECT_EQ(view->currentLinkTool(), mode);
    EXPECT_TRUE(app->isCommandChecked(CMD_NORMAL_FLOW));
    EXPECT_EQ(gesture(), nullptr) << "the pointer of the mode is current again";
    drag(450, 228, 450, 352); // B's bottom to C's top
    EXPECT_EQ(linkCount(), 2);
}

TEST_F(LinkToolTest, AToolChosenWhileALinkIsDrawnEndsItUnmadeAndGivesTheKeysBack) {
    const std::vector<COLORREF> before = showThreeAndDrawALinkHalfway();
    ASSERT_NE(gesture(), nullptr);
    // The Tools menu still works while the link tool holds the mouse.
    SendMessage(app->hwnd(), WM_COMMAND, CMD_WORKFLOW_TOOL, 0);
    guitest::pump();
    EXPECT_STREQ(view->currentTool()->iam()->name(), "LoopTool");
    EXPECT_EQ(view->currentLinkTool(), nullptr);
    EXPECT_EQ(view->toolPutAside(), nullptr);
    EXPECT_FALSE(view->hasCapture());
    EXPECT_EQ(linkCount(), 0);
    EXPECT_TRUE(guitest::pixels(view->hwnd()) == before) << "the rubber curve is gone";
    // The window's own keys are back: Ctrl+Z takes the new workflow away again.
    click(600, 420);
    ASSERT_EQ(map()->components.count(), 4);
    key('Z', false, true);
    EXPECT_EQ(map()->components.count(), 3);
}

TEST_F(LinkToolTest, AWindowLeftWhileALinkIsDrawnLetsTheMouseGoAndDrawsNoLink) {
    const std::vector<COLORREF> before = showThreeAndDrawALinkHalfway();
    ASSERT_NE(gesture(), nullptr);
    ASSERT_TRUE(view->hasCapture());
    view->deactivate(nullptr);
    guitest::pump();
    EXPECT_FALSE(view->hasCapture());
    EXPECT_EQ(gesture(), nullptr);
    EXPECT_EQ(view->toolPutAside(), nullptr);
    EXPECT_EQ(linkCount(), 0);
    EXPECT_TRUE(guitest::pixels(view->hwnd()) == before) << "the rubber curve is gone";
}

// ---- moving a link's end

class Relink : public LinkToolTest {
protected:
    void SetUp() override {
        LinkToolTest::SetUp();
        showThree();
        link = addLink(map(), a, 2, b, 0);
        view->addShape(view->makeShape(link));
        guitest::repaint(view->hwnd());
        click(325, 200); // on the curve: selects the link
        ASSERT_TRUE(shapeOf(link)->isSelected());
    }
    WfLink* link{nullptr};
};

TEST_F(Relink, TheEndHandleDraggedToAnotherAnchorMovesTheEndWithAOneShotTool) {
    press(390, 196);
    ASSERT_NE(gesture(), nullptr);
    EXPECT_EQ(gesture()->isOneShot(), 1);
    moveTo(420, 300);
    moveTo(450, 352);
    release(450, 352);
    EXPECT_EQ(gesture(), nullptr);
    EXPECT_EQ(view->currentLinkTool(), nullptr) << "the one-shot tool is gone";
    EXPECT_TRUE(app->isCommandChecked(CMD_POINTER));
    EXPECT_EQ(link->targetComponent(), c);
    EXPECT_EQ(link->targetPosition->loopPosition, 1);
    EXPECT_EQ(undoLabel(), "&Undo Relink\tCtrl+Z");
    EXPECT_TRUE(shapeOf(link)->isSelected());
    const int16_t id = link->id;
    view->undoCommand();
    auto* back = dynamic_cast<WfLink*>(map()->componentById(id));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->targetComponent(), b);
}

TEST_F(Relink, WithKeepToolsTheOneShotToolGoesAllTheSame) {
    AppSettings.KeepTools = 1;
    press(390, 196);
    moveTo(450, 352);
    release(450, 352);
    EXPECT_EQ(view->currentLinkTool(), nullptr);
    EXPECT_EQ(gesture(), nullptr);
    EXPECT_EQ(link->targetComponent(), c);
}

TEST_F(Relink, APressOnTheLinksOriginWhileMovingItsEndDoesNothing) {
    press(390, 196);
    moveTo(300, 300);
    release(300, 300);
    ASSERT_NE(gesture(), nullptr) << "a release on empty map keeps the end moving";
    moveTo(200, 215, 0);
    click(200, 215);
    ASSERT_NE(gesture(), nullptr);
    EXPECT_EQ(link->targetComponent(), b);
    moveTo(388, 195, 0);
    click(388, 195);
    EXPECT_EQ(gesture(), nullptr);
    EXPECT_EQ(link->targetComponent(), b);
}

TEST_F(Relink, AToolChosenWhileAnEndMovesLeavesTheLinkWhereItWas) {
    const std::vector<COLORREF> before = guitest::pixels(view->hwnd());
    press(390, 196);
    moveTo(300, 300);
    release(300, 300);
    clickAt(320, 320);
    ASSERT_NE(gesture(), nullptr);
    SendMessage(app->hwnd(), WM_COMMAND, CMD_POINTER, 0);
    guitest::pump();
    EXPECT_EQ(gesture(), nullptr);
    EXPECT_EQ(view->currentLinkTool(), nullptr);
    EXPECT_FALSE(view->hasCapture());
    EXPECT_EQ(link->targetComponent(), b);
    EXPECT_EQ(link->bendPoints.count(), 0);
    EXPECT_EQ(dynamic_cast<MapLink*>(shapeOf(link))->getCurve().controlCount(), 2);
    EXPECT_FALSE(view->undoManager()->hasRecord());
    // Drawn where it was, selected again as before the gesture.
    view->selectShape(shapeOf(link), 0, nullptr);
    view->update();
    guitest::pump();
    EXPECT_TRUE(guitest::pixels(view->hwnd()) == before);
}

// ---- tools given up during their own operations

// A pointer that notes when it is destroyed, and what it saw of that after the window's
// toolDone in its own release.
class ProbeTool : public MapTool {
public:
    ProbeTool(MapView* v, int* destroyed, int* seen) : MapTool(v), gone(destroyed), seenUp(seen) {}
    ~ProbeTool() override { ++*gone; }
    int16_t mouseUp(int16_t x, int16_t y, int16_t keys, int16_t finish) override {
        const int16_t r = MapTool::mouseUp(x, y, keys, finish);
        *seenUp = *gone + (dragging ? 10 : 0);
        return r;
    }
    int* gone;
    int* seenUp;
};

TEST_F(LinkToolTest, AToolGivenUpInItsOwnReleaseIsFreedOnlyAfterIt) {
    showThree();
    int destroyed = 0, seen = -1;
    // Current under the Workflow command, so that the release goes back to the pointer.
    view->setTool(new ProbeTool(view, &destroyed, &seen), CMD_WORKFLOW_TOOL, 1);
    click(600, 420);
    EXPECT_EQ(seen, 0) << "still alive after toolDone within its release";
    EXPECT_EQ(destroyed, 1) << "freed once the release was over";
    EXPECT_TRUE(app->isCommandChecked(CMD_POINTER));
}

TEST_F(LinkToolTest, ToolsGivenUpWhileTheyRunAreNotUsedAfterwards) {
    showThree();
    // The creation tool is replaced inside its release, the link tool and a one-shot tool
    // inside their endings; the sanitizers watch the freed objects.
    view->useDiamondTool();
    click(600, 420);
    view->useNormalLinkTool();
    drag(262, 200, 388, 195);
    click(325, 200);
    press(390, 196);
    moveTo(450, 352);
    release(450, 352);
    EXPECT_EQ(view->currentLinkTool(), nullptr);
    EXPECT_EQ(view->toolPutAside(), nullptr);
    EXPECT_STREQ(view->currentTool()->iam()->name(), "MapTool");
}

// ---- the curve's handles and the link's relink checks

TEST(CurveHandles, TheEndOfAThreePointCurveStaysReachable) {
    MapCurve curve;
    VPointArray three;
    three.add(100, 100);
    three.add(150, 200);
    three.add(200, 100);
    curve.setControlPoints(&three);
    // Inside the 14-wide square a third point would have there, outside the end's 12-wide one.
    VLocation beside(206, 100);
    EXPECT_EQ(curve.hitHandle(&beside), 0);
    VLocation onEnd(205, 100);
    EXPECT_EQ(curve.hitHandle(&onEnd), MapCurve::HandleEnd);
    VPointArray four;
    four.add(100, 100);
    four.add(150, 200);
    four.add(200, 100);
    four.add(300, 100);
    curve.setControlPoints(&four);
    EXPECT_EQ(curve.hitHandle(&beside), MapCurve::HandleThird);
}

TEST_F(Relink, TheLinksRelinkRefusesWhatItCannotTakeAndChangesNothing) {
    auto* shape = dynamic_cast<MapLink*>(shapeOf(link));
    ASSERT_NE(shape, nullptr);
    auto* loopA = dynamic_cast<MapAnchor*>(shapeOf(a));
    auto* loopB = dynamic_cast<MapAnchor*>(shapeOf(b));
    view->undoManager()->release();
    VLocation sameSpot(388, 195);
    EXPECT_EQ(shape->relink(RELINK_TARGET, &sameSpot, loopB), 1);
    EXPECT_FALSE(view->undoManager()->hasRecord()) << "the same act position records nothing";
    VLocation onOrigin(200, 170);
    EXPECT_EQ(shape->relink(RELINK_TARGET, &onOrigin, loopA), 0);
    EXPECT_EQ(link->targetComponent(), b);
    EXPECT_EQ(shape->relink(2, &sameSpot, loopB), 0) << "only the two ends move";
    EXPECT_FALSE(view->undoManager()->hasRecord());
}

} // namespace
