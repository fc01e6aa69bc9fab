// The undo store of a map window: its labels, what each operation records, which records
// destroy their objects when they are given up, and undo and redo of deletions, moves and
// font changes.
#include "MapViewFixture.h"

#include "editor/MapFont.h"
#include "editor/MapLink.h"
#include "editor/MapLoop.h"
#include "editor/MapPort.h"
#include "editor/UndoMgr.h"
#include "model/WfLink.h"
#include "platform/base/VString.h"

namespace {

// Loops and links share this counter, so tests compare it with the total of both kinds. SetUp
// clears it for each test, since shapes left in the view when a test ends may still raise it.
int destroyedShapes = 0;

// A loop that notes its end and the undo steps it is asked for.
class CountedLoop : public MapLoop {
public:
    using MapLoop::MapLoop;
    ~CountedLoop() override { ++destroyedShapes; }
    // Overriding this replaces the real resize, so the tests see only how often the store asks,
    // not any change in geometry.
    void undoResize() override { ++resizes; }
    int resizes{0};
};

class CountedLink : public MapLink {
public:
    using MapLink::MapLink;
    ~CountedLink() override { ++destroyedShapes; }
    // As with resizes, the link is only asked and stays attached where it was.
    void undoRelink() override { ++relinks; }
    int relinks{0};
};

class Undo : public MapViewTest {
protected:
    // The base fixture comes first because opening the view needs what it prepares. The undo store
    // is taken from the view and is not created here, so each test works with the one the menu
    // commands use.
    void SetUp() override {
        MapViewTest::SetUp();
        destroyedShapes = 0;
        process = emptyMap();
        view = open(process);
        undo = view->undoManager();
    }
    // The workflow enters the process before its shape is made, so the shape has a component to
    // stand for. The default place is shared, so loops made without coordinates lie on top of each
    // other.
    CountedLoop* loop(const char* name, int16_t x = 200, int16_t y = 200) {
        WfWorkflow* w = addWorkflow(process, name, x, y);
        auto* s = new CountedLoop(view, w);
        view->addShape(s);
        return s;
    }
    // The ends are named by component id, so both shapes must already have components in the
    // process when the link is made.
    CountedLink* link(MapShape* from, MapShape* to) {
        auto* l = new WfLink;
        l->originId = from->getComponent()->id;
        l->targetId = to->getComponent()->id;
        process->addComponent(l);
        auto* s = new CountedLink(view, l, 0);
        view->addShape(s);
        return s;
    }
    // What deletion does with a shape: out of the map, into the pending record.
    void takeOut(MapShape* s, int16_t operation = UndoMgr::Delete) {
        // Both removals are needed before the record may own the shape: a shape still in the map
        // is not destroyed with its record. removeShape only detaches it, so the pointer stays
        // valid for the call below.
        process->removeComponent(s->getComponent());
        view->removeShape(s);
        undo->record(operation, s);
    }
    std::string label() {
        // The result of menuText is ignored because the text is filled in even when there is
        // nothing to undo.
        VString out;
        undo->menuText(&out);
        return out.str();
    }
    bool inMap(MapShape* s) {
        // The shape must be in the view and its component in the process; one without the other
        // counts as not in the map.
        return view->allShapes().contains(s) && process->components.contains(s->getComponent());
    }
    // The port stays open over the whole gesture, and the handle chosen at mouse down is not used
    // further. The shape moves by the difference of the two points.
    void drag(MapShape* s, VLocation from, VLocation to) {
        MapPort* port = view->mapPort();
        port->open();
        int16_t handle = 0;
        s->mouseDn(&from, port, &handle);
        s->mouseMv(&to, port);
        s->mouseUp(&to, port);
        port->close();
    }

    // All three are plain pointers the fixture does not delete. After close(view) a test may no
    // longer use view or undo, so the closing tests read only the counter.
    WfBusProcess* process{nullptr};
    MapView* view{nullptr};
    UndoMgr* undo{nullptr};
};

} // namespace

TEST_F(Undo, WithoutARecordNothingCanBeTakenBack) {
    VString out;
    // 0 means nothing to undo, yet the plain label is still written, so the menu has a text to
    // show beside the disabled command.
    EXPECT_EQ(undo->menuText(&out), 0);
    EXPECT_STREQ(out.gets(), "&Undo\tCtrl+Z");
    // Undo on an empty store does nothing and leaves no redo step behind.
    undo->undo();
    EXPECT_EQ(undo->menuText(&out), 0);
    EXPECT_STREQ(out.gets(), "&Undo\tCtrl+Z");
    // Command 200 is the menu's undo entry; its label and enabled state follow the store.
    EXPECT_EQ(app->isCommandEnabled(200), 0);
    EXPECT_STREQ(app->commandLabel(200), "&Undo\tCtrl+Z");
}

struct LabelRow {
    int16_t operation;
    const char* label;
};

class UndoLabels : public Undo, public ::testing::WithParamInterface<LabelRow> {};

TEST_P(UndoLabels, ARecordIsLabelledByItsOperation) {
    const LabelRow row = GetParam();
    CountedLoop* s = loop("a");
    // Single-step operations are recorded and committed by one call. The others gather shapes
    // between begin and commit, so that one undo covers them all.
    if (UndoMgr::isSingleStep(row.operation)) {
        EXPECT_EQ(undo->record(row.operation, s), 1);
    } else {
        undo->begin(row.operation);
        // These two record shapes that have left the map, so the shape is taken out first; the
        // rest record it in place.
        if (row.operation == UndoMgr::Delete || row.operation == UndoMgr::Cut)
            takeOut(s, row.operation);
        else
            EXPECT_EQ(undo->record(row.operation, s), 1);
        undo->commit(row.operation);
    }
    EXPECT_TRUE(undo->hasRecord());
    // The label alone would not do: 5635 and 5645 both read as Resize, and only the code tells
    // them apart.
    EXPECT_EQ(undo->recordCode(), row.operation);
    EXPECT_EQ(label(), row.label);
    EXPECT_STREQ(app->commandLabel(200), row.label);
    EXPECT_EQ(app->isCommandEnabled(200), 1);
}

INSTANTIATE_TEST_SUITE_P(EveryOperation, UndoLabels,
                         ::testing::Values(LabelRow{5600, "&Undo Delete\tCtrl+Z"},
                                           LabelRow{5605, "&Undo Cut\tCtrl+Z"},
                                           LabelRow{5610, "&Undo Paste\tCtrl+Z"},
                                           LabelRow{5615, "&Undo Create\tCtrl+Z"},
                                           LabelRow{5620, "&Undo Move\tCtrl+Z"},
                                           LabelRow{5630, "&Undo Font Change\tCtrl+Z"},
                                           LabelRow{5635, "&Undo Resize\tCtrl+Z"},
                                           LabelRow{5640, "&Undo Relink\tCtrl+Z"},
                                           LabelRow{5645, "&Undo Resize\tCtrl+Z"}),
                         [](const ::testing::TestParamInfo<LabelRow>& info) {
                             // The code names the case because labels repeat and contain
                             // characters that a test name may not have.
                             return std::to_string(info.param.operation);
                         });

TEST_F(Undo, ABracketedCodeWithoutBeginIsRefused) {
    CountedLoop* s = loop("a");
    // Move and Delete need a begin first, 1234 is no known operation, and Create, which needs no
    // begin, is refused for its null shape. Each refusal returns 0 and records nothing.
    EXPECT_EQ(undo->record(UndoMgr::Move, s), 0);
    EXPECT_EQ(undo->record(UndoMgr::Delete, s), 0);
    EXPECT_EQ(undo->record(1234, s), 0);
    EXPECT_EQ(undo->record(UndoMgr::Create, nullptr), 0);
    // A commit without a begin is ignored as well.
    undo->commit(UndoMgr::Move);
    EXPECT_FALSE(undo->hasRecord());
}

TEST_F(Undo, AnEmptyCommitLeavesThePreviousRecord) {
    CountedLoop* s = loop("a");
    undo->record(UndoMgr::Create, s);
    // begin leaves the standing record alone. Only a commit that has shapes to keep replaces it,
    // so a gesture that ends without a change does not cost the user the earlier undo step.
    undo->begin(UndoMgr::Move);
    undo->commit(UndoMgr::Move);
    EXPECT_EQ(undo->recordCode(), UndoMgr::Create);
    EXPECT_FALSE(undo->isPending());
}

TEST_F(Undo, ARecordNeverDestroysWhatIsStillInTheMap) {
    CountedLoop* a = loop("a");
    // A deletion recorded by mistake for a shape that never left the map.
    undo->begin(UndoMgr::Delete);
    // The record accepts the shape, so the protection has to lie in giving it up: what the map
    // still holds is not destroyed.
    undo->record(UndoMgr::Delete, a);
    undo->commit(UndoMgr::Delete);
    undo->release();
    EXPECT_EQ(destroyedShapes, 0);
    EXPECT_TRUE(inMap(a));
}

TEST_F(Undo, AShapeIsRecordedOnce) {
    CountedLoop* s = loop("a");
    undo->begin(UndoMgr::Delete);
    takeOut(s);
    // Recording it again answers 1, as if it had been added, but the list keeps one entry. A
    // second entry would have the shape destroyed twice on release.
    EXPECT_EQ(undo->record(UndoMgr::Delete, s), 1);
    undo->commit(UndoMgr::Delete);
    EXPECT_EQ(undo->recordedShapes().size(), 1u);
    undo->release();
    EXPECT_EQ(destroyedShapes, 1);
}

TEST_F(Undo, DeletedShapesComeBackAndGoAgainAndAreDestroyedWithTheirRecord) {
    CountedLoop* a = loop("a", 200, 200);
    CountedLoop* b = loop("b", 500, 200);
    CountedLink* l = link(a, b);
    // Cleared here so that the 1 read after the undo can only come from the undo itself.
    process->recalcNeeded = 0;
    undo->begin(UndoMgr::Delete);
    // The link leaves before the loop it hangs on. Undo has to put them back the other way round,
    // because a link needs its ends in the map.
    takeOut(l);
    takeOut(a);
    undo->commit(UndoMgr::Delete);
    EXPECT_FALSE(inMap(a));
    EXPECT_FALSE(inMap(l));
    EXPECT_EQ(label(), "&Undo Delete\tCtrl+Z");

    undo->undo();
    EXPECT_TRUE(inMap(a));
    EXPECT_TRUE(inMap(l));
    EXPECT_EQ(process->recalcNeeded, 1);
    // The anchor comes back before its link.
    EXPECT_LT(view->allShapes().indexOf(a), view->allShapes().indexOf(l));
    // The same record now works as the redo step: each call to undo turns it over, and the label
    // says which way it will go next.
    EXPECT_EQ(label(), "&Undo Undo\tCtrl+Z");

    undo->undo();
    EXPECT_FALSE(inMap(a));
    EXPECT_FALSE(inMap(l));
    EXPECT_EQ(label(), "&Undo Delete\tCtrl+Z");
    EXPECT_EQ(destroyedShapes, 0);

    // The next record gives this one up: the deleted objects go for good.
    undo->record(UndoMgr::Resize, b);
    // Two objects are gone, the loop a and the link. Loop b is only named by the new record and
    // stays in the map.
    EXPECT_EQ(destroyedShapes, 2);
    EXPECT_TRUE(inMap(b));
}

TEST_F(Undo, ADeletionTakenBackDestroysNothingWhenGivenUp) {
    CountedLoop* a = loop("a");
    undo->begin(UndoMgr::Cut);
    takeOut(a, UndoMgr::Cut);
    undo->commit(UndoMgr::Cut);
    // After this the map owns the shape again, so release merely forgets the record and the undo
    // command is disabled.
    undo->undo();
    undo->release();
    EXPECT_EQ(destroyedShapes, 0);
    EXPECT_TRUE(inMap(a));
    EXPECT_FALSE(undo->hasRecord());
    EXPECT_EQ(app->isCommandEnabled(200), 0);
}

TEST_F(Undo, ACreationTakenBackIsDestroyedWithItsRecord) {
    CountedLoop* a = loop("a");
    CountedLoop* b = loop("b");
    undo->record(UndoMgr::Create, a);
    // For a creation the roles are reversed: taking it back leaves the record as the sole holder
    // of the shape, while a creation that stands belongs to the map.
    undo->undo();
    EXPECT_FALSE(inMap(a));
    EXPECT_EQ(label(), "&Undo Undo\tCtrl+Z");
    undo->undo();
    EXPECT_TRUE(inMap(a));
    // Three calls leave the shape out, in and out again, so it ends outside the map when the
    // record is given up.
    undo->undo();
    EXPECT_FALSE(inMap(a));
    // A move's commit gives the creation up.
    undo->begin(UndoMgr::Move);
    undo->record(UndoMgr::Move, b);
    undo->commit(UndoMgr::Move);
    // Only a is destroyed; b was recorded for a move and never left the map.
    EXPECT_EQ(destroyedShapes, 1);
    EXPECT_EQ(undo->recordCode(), UndoMgr::Move);
}

TEST_F(Undo, APasteStandingDestroysNothingWhenGivenUp) {
    CountedLoop* a = loop("a");
    undo->begin(UndoMgr::Paste);
    undo->record(UndoMgr::Paste, a);
    undo->commit(UndoMgr::Paste);
    // A paste that was not taken back is in the map, so the record has nothing of its own to
    // destroy.
    undo->release();
    EXPECT_EQ(destroyedShapes, 0);
    EXPECT_TRUE(inMap(a));
}

TEST_F(Undo, BeginOverAPendingDeletionGivesItUp) {
    CountedLoop* a = loop("a");
    CountedLoop* b = loop("b");
    undo->begin(UndoMgr::Delete);
    takeOut(a);
    // A second begin before the commit: the objects of the first would be lost otherwise.
    undo->begin(UndoMgr::Move);
    // The pending record was the only holder of a, so it is destroyed at the second begin, before
    // any commit.
    EXPECT_EQ(destroyedShapes, 1);
    undo->record(UndoMgr::Move, b);
    undo->commit(UndoMgr::Move);
    // Nothing of the abandoned deletion is carried into the new record.
    EXPECT_EQ(undo->recordedShapes().size(), 1u);
    EXPECT_EQ(undo->recordedShapes().front(), b);
}

TEST_F(Undo, BeginOverAPendingMoveDestroysNothing) {
    CountedLoop* a = loop("a");
    undo->begin(UndoMgr::Move);
    undo->record(UndoMgr::Move, a);
    // The first pending record is dropped here too, but its shape is in the map and therefore
    // survives.
    undo->begin(UndoMgr::Move);
    EXPECT_EQ(destroyedShapes, 0);
    EXPECT_TRUE(inMap(a));
}

TEST_F(Undo, UndoOfAMoveRestoresThePositionAndRedoMovesItBack) {
    CountedLoop* a = loop("a", 200, 200);
    process->recalcNeeded = 0;
    drag(a, VLocation(200, 200), VLocation(260, 230));
    EXPECT_EQ(a->getComponent()->location.x(), 260);
    EXPECT_EQ(a->getComponent()->location.y(), 230);
    undo->begin(UndoMgr::Move);
    // The record is made after the drag, when the component already stands at (260, 230). The
    // earlier place must therefore be one the shape kept while it was dragged.
    undo->record(UndoMgr::Move, a);
    undo->commit(UndoMgr::Move);
    EXPECT_EQ(label(), "&Undo Move\tCtrl+Z");
    undo->undo();
    EXPECT_EQ(a->getComponent()->location.x(), 200);
    EXPECT_EQ(a->getComponent()->location.y(), 200);
    EXPECT_EQ(process->recalcNeeded, 1);
    EXPECT_EQ(label(), "&Undo Undo\tCtrl+Z");
    // The second undo swaps the positions again, so both places must outlive the first one.
    undo->undo();
    EXPECT_EQ(a->getComponent()->location.x(), 260);
    EXPECT_EQ(a->getComponent()->location.y(), 230);
    undo->release();
    EXPECT_EQ(destroyedShapes, 0);
}

TEST_F(Undo, UndoOfAFontChangeGoesBackToTheFontBefore) {
    CountedLoop* a = loop("a");
    CountedLoop* b = loop("b");
    // Copied into a string because the face is compared after the font has been replaced twice.
    const std::string before = a->getFont()->face();
    process->recalcNeeded = 0;
    MapFont courier("Courier New", 16, 1, 0, 0, 0);
    undo->begin(UndoMgr::FontChange);
    for (MapShape* s : {static_cast<MapShape*>(a), static_cast<MapShape*>(b)}) {
        // Unlike a move, a font change is recorded before it is made, while the shape still has
        // its old font.
        undo->record(UndoMgr::FontChange, s);
        s->setFont(&courier);
    }
    undo->commit(UndoMgr::FontChange);
    EXPECT_STREQ(a->getFont()->face(), "Courier New");
    undo->undo();
    EXPECT_EQ(std::string(a->getFont()->face()), before);
    EXPECT_EQ(std::string(b->getFont()->face()), before);
    // The font changes nothing the analysis reads.
    EXPECT_EQ(process->recalcNeeded, 0);
    undo->undo();
    EXPECT_STREQ(a->getFont()->face(), "Courier New");
    // The size comes back with the face, so redo restores the whole font and not just its name.
    EXPECT_EQ(a->getFont()->pointSize(), 16);
}

TEST_F(Undo, ResizeAndRelinkAskTheFirstShape) {
    CountedLoop* a = loop("a");
    CountedLoop* b = loop("b");
    CountedLink* l = link(a, b);
    process->recalcNeeded = 0;
    // Undo and redo both end in the same undoResize call, so two calls give 2; the shape itself
    // has to know which way to go.
    undo->record(UndoMgr::Resize, a);
    undo->undo();
    undo->undo();
    EXPECT_EQ(a->resizes, 2);
    EXPECT_EQ(process->recalcNeeded, 0);
    // A link handle goes through undoResize as well, which raises the count to 3.
    undo->record(UndoMgr::LinkHandle, a);
    undo->undo();
    EXPECT_EQ(a->resizes, 3);
    undo->record(UndoMgr::Relink, l);
    undo->undo();
    EXPECT_EQ(l->relinks, 1);
    // Relinking asks for a new calculation, while the resizes before it left the flag at 0.
    EXPECT_EQ(process->recalcNeeded, 1);
    EXPECT_EQ(destroyedShapes, 0);
}

TEST_F(Undo, ClosingTheWindowDestroysWhatOnlyTheRecordHolds) {
    CountedLoop* a = loop("a");
    loop("b");
    undo->begin(UndoMgr::Delete);
    takeOut(a);
    undo->commit(UndoMgr::Delete);
    // Loop a is held only by the undo record and b only by the map, so both owners must clean up
    // when the window closes.
    close(view);
    // The deleted loop and the one still in the map, each once.
    EXPECT_EQ(destroyedShapes, 2);
}

TEST_F(Undo, ClosingTheWindowWithATakenBackPasteDestroysItOnce) {
    CountedLoop* a = loop("a");
    undo->begin(UndoMgr::Paste);
    undo->record(UndoMgr::Paste, a);
    undo->commit(UndoMgr::Paste);
    // The pasted shape now belongs to the record alone. If the map still counted it as its own,
    // closing would destroy it twice.
    undo->undo();
    EXPECT_FALSE(inMap(a));
    close(view);
    EXPECT_EQ(destroyedShapes, 1);
}
