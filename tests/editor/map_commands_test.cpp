// The map commands: the window's key table and its keys, the command states of the menus
// and the tool bar against selections, the undo records' release rule by operation,
// collapse and expand, Check Consistency and View Last Errors, showing a shape, the view
// filter and the data display.
#include "EditingFixture.h"

#include "editor/MapDiamond.h"
#include "editor/MapLink.h"
#include "editor/MapLoop.h"
#include "frame/BarButton.h"
#include "frame/ToolBar.h"
#include "model/LinkError.h"
#include "platform/base/VRectangle.h"
#include "platform/views/VNotifier.h"
#include "platform/views/VScrollBar.h"

#include <map>

namespace {

// ---- the key table

struct KeyRow {
    // The low byte is the Windows virtual key; the high bits are the modifiers: 0x1000 Alt, 0x2000
    // Ctrl, 0x4000 Shift. So 0x60BB is 0x2000 + 0x4000 + 0xBB, Ctrl+Shift with the equals key. The
    // largest code stays below 0x8000 and fits the signed type.
    int16_t code;
    int16_t (MapView::*operation)();
    const char* what;
};

// The order matters, because the test below compares row by row with the window's table. A key
// added to the window needs a row at the same position here.
const KeyRow keyRows[] = {
    {0x205A, &MapView::undoCommand, "Ctrl+Z"},
    {0x1008, &MapView::undoCommand, "Alt+Backspace"},
    {0x2058, &MapView::cutCommand, "Ctrl+X"},
    {0x402E, &MapView::cutCommand, "Shift+Del"},
    {0x2043, &MapView::copyCommand, "Ctrl+C"},
    {0x202D, &MapView::copyCommand, "Ctrl+Insert"},
    {0x2056, &MapView::pasteCommand, "Ctrl+V"},
    {0x402D, &MapView::pasteCommand, "Shift+Insert"},
    {0x002E, &MapView::deleteCommand, "Del"},
    {0x00BD, &MapView::collapseSelection, "minus"},
    {0x006D, &MapView::collapseSelection, "pad minus"},
    {0x00BB, &MapView::expandSelection, "equals"},
    {0x40BB, &MapView::expandSelection, "plus"},
    {0x006B, &MapView::expandSelection, "pad plus"},
    {0x20BB, &MapView::expandAll, "Ctrl+equals"},
    {0x60BB, &MapView::expandAll, "Ctrl+Shift+equals"},
    {0x206B, &MapView::expandAll, "Ctrl+pad plus"},
    {0x2053, &MapView::saveCommand, "Ctrl+S"},
    {0x2050, &MapView::printCommand, "Ctrl+P"},
    {0x0074, &MapView::checkConsistency, "F5"},
    {0x2074, &MapView::showLastErrors, "Ctrl+F5"},
    {0x0078, &MapView::recalculateCommand, "F9"},
    {0x2042, &MapView::editBusProcess, "Ctrl+B"},
    {0x2057, &MapView::editObject, "Ctrl+W"},
    {0x2054, &MapView::editCycleTimes, "Ctrl+T"},
    {0x2055, &MapView::editValues, "Ctrl+U"},
    {0x2059, &MapView::editPhaseStyles, "Ctrl+Y"},
};

TEST(KeyTable, TwentySevenKeysCallTheirCommandsInOrder) {
    const auto table = MapView::keyTable();
    // An assertion rather than an expectation: with a longer table the loop would read past the
    // end of keyRows.
    ASSERT_EQ(table.size(), std::size(keyRows));
    for (size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(table[i].code, keyRows[i].code) << keyRows[i].what;
        EXPECT_TRUE(table[i].operation == keyRows[i].operation) << keyRows[i].what;
    }
}

class Commands : public EditingTest {
protected:
    // A consistent map: the Primary Workflow with its texts, two workflows A and B with a
    // link from A to B, a conditional, a text and a link from the conditional to B.
    void showFixture() {
        auto* p = new WfBusProcess("Fixture", model.get());
        // No recalculation is pending at the start, so a test that needs the pending state sets
        // the flag itself.
        p->recalcNeeded = 0;
        primary = p->primaryWorkflow();
        primary->location.set(400, 80);
        a = addWorkflow(p, "A", 150, 220);
        b = addWorkflow(p, "B", 400, 300);
        // These three texts keep the workflows free of findings. The test of the findings dialog
        // clears one customer to get a finding.
        for (WfWorkflow* w : {primary, a, b}) {
            w->customer.puts("Customer");
            w->performer.puts("Performer");
            w->conditionsOfSatisfaction.puts("Done");
        }
        l = addLink(p, a, 2, b, 0);
        d = addDiamond(p, 150, 400);
        l2 = addLink(p, d, DIAMOND_RIGHT, b, 4);
        t = addText(p, "Note", 600, 400);
        // Shown last, when the components are all there. A component added later has no shape
        // until the test makes one and adds it to the view, as the Far workflow does.
        show(p);
    }
    // Replaces the whole selection: the call with a null shape clears it, and the calls with 1 add
    // to it. The components must already have shapes in the view. The command states are brought
    // up to date at the end, so enabled() can be asked right after.
    void select(std::initializer_list<WfComponent*> components) {
        view->selectShape(nullptr, 0, nullptr);
        for (WfComponent* c : components)
            view->selectShape(shapeOf(c), 1, nullptr);
        view->updateCommands();
    }
    bool enabled(int16_t command) { return app->isCommandEnabled(command) != 0; }
    // A missing tool bar or a slot without a button counts as not bound.
    bool slotBound(int16_t slot) {
        BarButton* button = app->toolBar ? app->toolBar->button(slot) : nullptr;
        return button && button->isEnabled();
    }

    // These stay null until showFixture() has run, so a test that builds its own map must not use
    // them.
    WfWorkflow* primary{nullptr};
    WfWorkflow* a{nullptr};
    WfWorkflow* b{nullptr};
    WfLink* l{nullptr};
    WfLink* l2{nullptr};
    WfConditional* d{nullptr};
    WfFreeText* t{nullptr};
};

// ---- keys through the window

TEST_F(Commands, TheEditKeysReachTheirCommands) {
    showFixture();
    const uint16_t format = app->clipboardFormat;
    // This is the location of A, so the click selects it for the copy.
    click(150, 220);
    key(VK_INSERT, false, true); // Ctrl+Insert: copy
    EXPECT_TRUE(IsClipboardFormatAvailable(format));
    // The first copy has left the format on the clipboard; without emptying it the check after
    // Ctrl+C would pass even if that key did nothing.
    clipboard::resetForTesting();
    key('C', false, true);
    EXPECT_TRUE(IsClipboardFormatAvailable(format));
    const int32_t before = map()->components.count();
    key('V', false, true);
    EXPECT_GT(map()->components.count(), before);
    EXPECT_EQ(undoCode(), UndoMgr::Paste);
    key('Z', false, true);
    EXPECT_EQ(map()->components.count(), before);
    // Undo also undoes itself: the second call brings the pasted components back, and the third,
    // by Ctrl+Z below, takes them out again, so that the next paste starts from the same count.
    key(VK_BACK, false, false, true); // Alt+Backspace: undo again
    EXPECT_GT(map()->components.count(), before);
    key('Z', false, true);
    key(VK_INSERT, true); // Shift+Insert: paste
    EXPECT_GT(map()->components.count(), before);
    key('Z', false, true);
    // The free text stands here. Each undo below puts it back in its place, so the same click can
    // select it for the next way of removing it.
    click(600, 400);
    key(VK_DELETE, true); // Shift+Del: cut
    EXPECT_FALSE(map()->components.contains(t));
    EXPECT_EQ(undoCode(), UndoMgr::Cut);
    key('Z', false, true);
    click(600, 400);
    key('X', false, true);
    EXPECT_EQ(undoCode(), UndoMgr::Cut);
    key('Z', false, true);
    click(600, 400);
    // The answer is queued before the key, because the question is asked while the key is being
    // handled.
    boxes->answers.push_back(IDYES);
    key(VK_DELETE);
    EXPECT_EQ(undoCode(), UndoMgr::Delete);
    EXPECT_EQ(boxTexts().back(), "Delete the selected annotated text?");
}

TEST_F(Commands, TheCollapseAndExpandKeysReachTheirCommands) {
    showFixture();
    click(150, 220);
    key(VK_OEM_MINUS);
    EXPECT_EQ(a->collapsed, 1);
    EXPECT_EQ(b->hidden, 1);
    // The modifier is not pressed, so this is the plain equals key, code 0x00BB in the table.
    key(VK_OEM_PLUS);
    EXPECT_EQ(a->collapsed, 0);
    EXPECT_EQ(b->hidden, 0);
    click(150, 220);
    key(VK_OEM_MINUS);
    // With nothing selected the expansion can't come from the command that works on the selection.
    view->selectShape(nullptr, 0, nullptr);
    key(VK_OEM_PLUS, false, true); // Ctrl+"=": Expand All
    EXPECT_EQ(a->collapsed, 0);
    EXPECT_EQ(view->collapsedCount, 0);
}

TEST_F(Commands, F5ChecksTheMapAndSaysItIsConsistent) {
    auto* p = new WfBusProcess("Alone", model.get());
    WfWorkflow* only = p->primaryWorkflow();
    only->customer.puts("Customer");
    only->performer.puts("Performer");
    only->conditionsOfSatisfaction.puts("Done");
    show(p);
    // Set after the map is shown, so that the cleared flag and the disabled Recalculate item below
    // are the work of the key.
    map()->recalcNeeded = 1;
    key(VK_F5);
    ASSERT_EQ(boxes->shown.size(), 1u);
    EXPECT_EQ(boxes->shown[0].text, "The business process map is consistent.");
    EXPECT_EQ(boxes->shown[0].caption, "Consistency Check");
    EXPECT_EQ(map()->recalcNeeded, 0);
    EXPECT_FALSE(enabled(CMD_RECALCULATE));
    // The check must leave no waiting state and no mouse capture behind once its box has been
    // answered.
    EXPECT_FALSE(notifier().waiting());
    EXPECT_FALSE(view->hasCapture());
}

TEST_F(Commands, ViewLastErrorsWithoutACheckSaysTheMapIsConsistent) {
    showFixture();
    key(VK_F5, false, true);
    ASSERT_EQ(boxes->shown.size(), 1u);
    EXPECT_EQ(boxes->shown[0].text, "The business process map is consistent.");
    EXPECT_EQ(boxes->shown[0].caption, "View Last Errors");
}

TEST_F(Commands, AMapWithFindingsShowsTheFindingsInsteadOfTheBox) {
    showFixture();
    a->customer.clear();
    HWND findingsDialog = 0;
    // Registered before the key is sent, because the dialog runs its modal loop inside that call
    // and key() doesn't return until the dialog has ended.
    guitest::onNextModalLoop([&](HWND dialog) {
        findingsDialog = dialog;
        // Posted, not sent: the cancel waits in the queue until the dialog's own loop takes it, so
        // the dialog ends in the ordinary way.
        PostMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    key(VK_F5);
    ASSERT_NE(map()->findings, nullptr);
    EXPECT_FALSE(map()->findings->empty());
    EXPECT_TRUE(boxes->shown.empty());
    EXPECT_NE(findingsDialog, HWND(0)) << "the Consistency Errors dialog ran";
    EXPECT_EQ(guitest::dropModalScripts(), 0);
    EXPECT_TRUE(enabled(CMD_LAST_ERRORS));
}

// ---- command states against selections

struct StateRow {
    const char* what;
    std::vector<char> selection; // P primary, A, B, L link, K second link, D diamond, T text
    bool collapseA;
    // The field workflow stands for four commands: the workflow definition, cycle times, values
    // and phase styles.
    bool cut, copy, del, workflow, font, collapse, expand, expandAll;
};

class CommandStates : public Commands, public ::testing::WithParamInterface<StateRow> {};

TEST_P(CommandStates, TheMenusAndTheToolBarFollowTheSelection) {
    showFixture();
    const StateRow& r = GetParam();
    // Done before the row's own selection is made, because collapsing leaves A and what it hides
    // selected. The selection is cleared again below.
    if (r.collapseA) {
        select({a});
        view->collapseSelection();
    }
    // Built in the test body, since the pointers are null until showFixture() has run. A row may
    // use these seven letters and no others: for another one the lookup would insert a null
    // component and pass it on.
    std::map<char, WfComponent*> byName{{'P', primary}, {'A', a}, {'B', b}, {'L', l},
                                        {'K', l2},      {'D', d}, {'T', t}};
    view->selectShape(nullptr, 0, nullptr);
    for (char n : r.selection)
        view->selectShape(shapeOf(byName[n]), 1, nullptr);
    view->updateCommands();
    EXPECT_EQ(enabled(CMD_CUT), r.cut) << r.what;
    EXPECT_EQ(enabled(CMD_COPY), r.copy) << r.what;
    EXPECT_EQ(enabled(CMD_DELETE), r.del) << r.what;
    for (int16_t c : {CMD_WORKFLOW_DEFINITION, CMD_CYCLE_TIMES, CMD_VALUES, CMD_PHASE_STYLES})
        EXPECT_EQ(enabled(c), r.workflow) << r.what << " " << c;
    EXPECT_EQ(enabled(CMD_FONT), r.font) << r.what;
    EXPECT_EQ(enabled(CMD_COLLAPSE), r.collapse) << r.what;
    EXPECT_EQ(enabled(CMD_EXPAND), r.expand) << r.what;
    EXPECT_EQ(enabled(CMD_EXPAND_ALL), r.expandAll) << r.what;
    // The tool bar's buttons are bound exactly while their commands are enabled.
    const std::pair<int16_t, bool> slots[] = {
        {3, r.cut},       {4, r.copy},      {6, r.del},   {9, r.workflow},  {10, r.workflow},
        {11, r.workflow}, {12, r.workflow}, {16, r.font}, {17, r.collapse}, {18, r.expand}};
    for (auto [slot, on] : slots)
        EXPECT_EQ(slotBound(slot), on) << r.what << " slot " << slot;
}

// The rows fix these rules: the primary can be copied but neither cut nor deleted, and it blocks
// both for a selection that contains it; a link without other shapes can be deleted but not
// copied; the workflow commands need a single workflow; Expand All depends on something being
// collapsed, not on the selection.
INSTANTIATE_TEST_SUITE_P(
    Selections, CommandStates,
    ::testing::Values(
        StateRow{"nothing", {}, false, false, false, false, false, false, false, false, false},
        StateRow{"a workflow", {'A'}, false, true, true, true, true, true, true, false, false},
        StateRow{"the primary", {'P'}, false, false, true, false, true, true, true, false, false},
        StateRow{"a link", {'L'}, false, false, false, true, false, false, false, false, false},
        StateRow{
            "two links", {'L', 'K'}, false, false, false, true, false, false, false, false, false},
        StateRow{"a diamond and a link",
                 {'D', 'K'},
                 false,
                 true,
                 true,
                 true,
                 false,
                 false,
                 false,
                 false,
                 false},
        StateRow{"a text", {'T'}, false, true, true, true, false, true, false, false, false},
        StateRow{
            "two workflows", {'A', 'B'}, false, true, true, true, false, true, true, false, false},
        StateRow{"a workflow and the primary",
                 {'A', 'P'},
                 false,
                 false,
                 true,
                 false,
                 false,
                 true,
                 true,
                 false,
                 false},
        // Selecting the collapsed A selects what it hides too: one workflow all the same.
        StateRow{
            "a collapsed workflow", {'A'}, true, true, true, true, true, true, true, true, true},
        StateRow{"nothing, something collapsed",
                 {},
                 true,
                 false,
                 false,
                 false,
                 false,
                 false,
                 false,
                 false,
                 true}),
    [](const ::testing::TestParamInfo<StateRow>& info) {
        // Test names may hold letters, digits and underscores only. Comma and space are replaced
        // one by one, so "nothing, something collapsed" becomes nothing__something_collapsed. Two
        // rows must not end up with the same name.
        std::string n = info.param.what;
        for (char& ch : n)
            if (ch == ' ' || ch == ',')
                ch = '_';
        return n;
    });

TEST_F(Commands, PasteRecalculateLastErrorsAndZoomFollowTheirOwnState) {
    showFixture();
    EXPECT_FALSE(enabled(CMD_PASTE));
    select({a});
    view->copyCommand();
    // There is no call of updateCommands() in between: the copy command has to refresh the states
    // itself.
    EXPECT_TRUE(enabled(CMD_PASTE));
    EXPECT_TRUE(slotBound(5));
    // Writing the field directly changes no menu; the states follow with the next
    // updateCommands().
    map()->recalcNeeded = 1;
    view->updateCommands();
    EXPECT_TRUE(enabled(CMD_RECALCULATE));
    EXPECT_TRUE(slotBound(19));
    EXPECT_FALSE(enabled(CMD_LAST_ERRORS));
    map()->addError(new LinkError(19, a, 0));
    view->updateCommands();
    EXPECT_TRUE(enabled(CMD_LAST_ERRORS));
    EXPECT_TRUE(enabled(CMD_ZOOM_IN));
    EXPECT_TRUE(enabled(CMD_ZOOM_OUT));
    // The map opens at its original size, so there is nothing to return to until the zoom level
    // changes.
    EXPECT_FALSE(enabled(CMD_ORIGINAL_SIZE));
    // Level 7 is the upper end of the zoom range and level 1, used below, the lower end. At each
    // end the command that would go further is disabled together with its button.
    view->zoomLevel = 7;
    view->updateCommands();
    EXPECT_FALSE(enabled(CMD_ZOOM_IN));
    EXPECT_FALSE(slotBound(7));
    EXPECT_TRUE(enabled(CMD_ORIGINAL_SIZE));
    view->zoomLevel = 1;
    view->updateCommands();
    EXPECT_FALSE(enabled(CMD_ZOOM_OUT));
    EXPECT_FALSE(slotBound(8));
}

TEST_F(Commands, TheUndoItemCarriesTheRecordsLabel) {
    showFixture();
    view->updateCommands();
    EXPECT_FALSE(enabled(CMD_UNDO));
    EXPECT_STREQ(app->commandLabel(CMD_UNDO), "&Undo\tCtrl+Z");
    // Drags A by 30 and 20, which leaves a Move record.
    drag(150, 220, 180, 240);
    EXPECT_TRUE(enabled(CMD_UNDO));
    EXPECT_STREQ(app->commandLabel(CMD_UNDO), "&Undo Move\tCtrl+Z");
    view->undoCommand();
    // The record survives its own undoing and changes its label, since a further undo would
    // restore the move.
    EXPECT_STREQ(app->commandLabel(CMD_UNDO), "&Undo Undo\tCtrl+Z");
}

// ---- the release rule of every operation code

int destroyed = 0;

// Stands in for the diamond's ordinary shape so that its destruction can be observed. The count is
// global, so a test has to reset it before use.
class CountedDiamond : public MapDiamond {
public:
    using MapDiamond::MapDiamond;
    ~CountedDiamond() override { ++destroyed; }
};

struct ReleaseRow {
    int16_t code;
    // The complete menu text, with the access key mark and the shortcut after the tab.
    const char* label;
    // The shape is out of the map when the operation has been done (deletions).
    bool outWhenDone;
    // Release destroys a shape just when the map no longer holds it. A deleted shape is out while
    // the deletion stands and back in after the undo; a pasted or created one is the reverse.
    // Moves, resizes, font changes and relinks take nothing out, so both flags are false.
    bool destroyedWhenDone, destroyedWhenUndone;
};

class ReleaseRule : public EditingTest, public ::testing::WithParamInterface<ReleaseRow> {};

TEST_P(ReleaseRule, GivingUpARecordDestroysOnlyWhatIsOutOfTheMap) {
    const ReleaseRow r = GetParam();
    // Each pass builds a new map and view: the first releases the record of an operation that
    // stands, the second the record of one that has been undone.
    for (bool undone : {false, true}) {
        destroyed = 0;
        WfBusProcess* p = emptyMap("Release");
        show(p);
        UndoMgr* undo = view->undoManager();
        // Added after the map is shown, so the counted shape made by hand below is the one that
        // represents the diamond in the view.
        WfConditional* c = addDiamond(p, 300, 200);
        auto* shape = new CountedDiamond(view, c);
        view->addShape(shape);
        // A record only notes what happened, so the test carries out the deletion itself. For the
        // other codes the shape stays in the map.
        if (r.outWhenDone) {
            p->removeComponent(c);
            view->removeShape(shape);
        }
        // Bracketed codes take their shapes between begin and commit; the others are recorded with
        // a single call.
        if (UndoMgr::isBracketed(r.code)) {
            undo->begin(r.code);
            undo->record(r.code, shape);
            undo->commit(r.code);
        } else {
            undo->record(r.code, shape);
        }
        EXPECT_EQ(undoLabel(), r.label);
        if (undone) {
            view->undoCommand();
            EXPECT_EQ(undoLabel(), "&Undo Undo\tCtrl+Z");
        }
        undo->release();
        // For code 5600 this expects 1 when done and 0 when undone; for 5610 it expects 0 and then
        // 1; for 5620 it expects 0 both times.
        EXPECT_EQ(destroyed, (undone ? r.destroyedWhenUndone : r.destroyedWhenDone) ? 1 : 0)
            << r.code << (undone ? " undone" : " done");
        EXPECT_FALSE(undo->hasRecord());
        EXPECT_EQ(undoLabel(), "&Undo\tCtrl+Z");
        // Closed after the count has been checked: a shape still in the map may be destroyed with
        // the view, and that must not be counted as the record's doing. The next pass starts again
        // from zero.
        close(view);
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryCode, ReleaseRule,
    ::testing::Values(ReleaseRow{5600, "&Undo Delete\tCtrl+Z", true, true, false},
                      ReleaseRow{5605, "&Undo Cut\tCtrl+Z", true, true, false},
                      ReleaseRow{5610, "&Undo Paste\tCtrl+Z", false, false, true},
                      ReleaseRow{5615, "&Undo Create\tCtrl+Z", false, false, true},
                      ReleaseRow{5620, "&Undo Move\tCtrl+Z", false, false, false},
                      ReleaseRow{5630, "&Undo Font Change\tCtrl+Z", false, false, false},
                      ReleaseRow{5635, "&Undo Resize\tCtrl+Z", false, false, false},
                      ReleaseRow{5640, "&Undo Relink\tCtrl+Z", false, false, false},
                      ReleaseRow{5645, "&Undo Resize\tCtrl+Z", false, false, false}),
    [](const ::testing::TestParamInfo<ReleaseRow>& info) {
        // The code makes the name, not the label: the label has characters a test name can't hold,
        // and 5635 and 5645 share the same one.
        return "code" + std::to_string(info.param.code);
    });

// ---- collapse and expand

TEST_F(Commands, CollapseHidesTheSubordinatesAndExpandShowsThemAgain) {
    showFixture();
    select({a});
    view->collapseSelection();
    EXPECT_EQ(a->collapsed, 1);
    EXPECT_EQ(b->hidden, 1);
    // The link from A to B goes with B; otherwise it would lead to a shape that can't be seen.
    EXPECT_EQ(l->hidden, 1);
    EXPECT_EQ(view->collapsedCount, 1);
    EXPECT_TRUE(shapeOf(b)->isSelected()) << "the collapsed workflow selects what it hides";
    EXPECT_TRUE(enabled(CMD_EXPAND_ALL));
    view->expandSelection();
    EXPECT_EQ(a->collapsed, 0);
    EXPECT_EQ(b->hidden, 0);
    EXPECT_EQ(view->collapsedCount, 0);
    EXPECT_TRUE(shapeOf(a)->isSelected());
    // B was selected only because the collapse hid it, so expanding takes it out of the selection
    // while A stays in.
    EXPECT_FALSE(shapeOf(b)->isSelected());
    EXPECT_FALSE(enabled(CMD_EXPAND_ALL));
}

TEST_F(Commands, ExpandAllExpandsAndDeselectsEveryCollapsedWorkflow) {
    showFixture();
    select({a});
    view->collapseSelection();
    // Selects A alone again, so that its deselection below is the work of Expand All. Expanding
    // the selection, by contrast, leaves A selected.
    select({a});
    view->expandAll();
    EXPECT_EQ(a->collapsed, 0);
    EXPECT_EQ(b->hidden, 0);
    EXPECT_FALSE(shapeOf(a)->isSelected());
    EXPECT_EQ(view->collapsedCount, 0);
}

TEST_F(Commands, CollapseAndExpandActOnlyWhileTheirItemsAreEnabled) {
    showFixture();
    select({t});
    // Called directly, past the menu, so the command itself must refuse a selection without a
    // workflow. The two calls below do the same with nothing collapsed.
    view->collapseSelection();
    EXPECT_EQ(view->collapsedCount, 0);
    view->collapsedCount = 0;
    view->expandAll();
    select({a});
    view->expandSelection();
    EXPECT_EQ(a->collapsed, 0);
}

// ---- showing a shape

TEST_F(Commands, ShowShapeScrollsTheShapeIntoViewAndSelectsItAlone) {
    showFixture();
    // Far enough out that the view has to scroll both ways to show it.
    WfWorkflow* far = addWorkflow(map(), "Far", 2000, 1500);
    view->addShape(view->makeShape(far));
    // Two other shapes are selected first, so the count of one below proves that they were
    // dropped.
    select({a, b});
    view->showShape(shapeOf(far));
    EXPECT_TRUE(shapeOf(far)->isSelected());
    EXPECT_EQ(selectedCount(), 1);
    RECT client;
    GetClientRect(view->hwnd(), &client);
    VRectangle bounds;
    shapeOf(far)->bounds(&bounds);
    // Bounds are in map coordinates, and the visible part runs from the scroll position to that
    // position plus the client size. All four edges must lie inside it, so the shape has to be
    // wholly visible.
    EXPECT_GE(bounds.left(), view->scrollX);
    EXPECT_GE(bounds.top(), view->scrollY);
    EXPECT_LE(bounds.right(), view->scrollX + client.right);
    EXPECT_LE(bounds.bottom(), view->scrollY + client.bottom);
    // The scroll bars have to move with the view, or the next use of a bar would start from an old
    // position.
    EXPECT_EQ(view->horizontal()->getPos(), view->scrollX);
    EXPECT_EQ(view->vertical()->getPos(), view->scrollY);
    const int16_t x = view->scrollX, y = view->scrollY;
    view->showShape(shapeOf(far));
    EXPECT_EQ(view->scrollX, x) << "a shape in view needs no scrolling";
    EXPECT_EQ(view->scrollY, y);
}

// ---- view filter and data display

TEST_F(Commands, TheFilterCheckMarkComesBackWithTheWindow) {
    showFixture();
    view->showNormalFlow();
    EXPECT_TRUE(app->isCommandChecked(CMD_SHOW_NORMAL));
    EXPECT_EQ(view->viewFilter, 1);
    view->showAllFlows();
    EXPECT_EQ(view->viewFilter, 0);
    // The check marks belong to the application while the filter belongs to the window, so
    // activation has to set the marks again from viewFilter.
    view->deactivate(nullptr);
    view->activate(nullptr);
    EXPECT_TRUE(app->isCommandChecked(CMD_SHOW_ALL));
    EXPECT_FALSE(app->isCommandChecked(CMD_SHOW_NORMAL));
}

TEST_F(Commands, TheDataDisplayIsTheWindowsTheMapsAndTheSettings) {
    showFixture();
    // Cleared so that the 1 expected below can only come from the change of the display, which is
    // stored in the map and therefore modifies it.
    map()->modified = 0;
    // Left pending on purpose: choosing the values must run the recalculation before they are
    // displayed.
    map()->recalcNeeded = 1;
    view->showValues();
    EXPECT_EQ(view->dataDisplay, 2);
    EXPECT_EQ(map()->dataDisplay, 2);
    EXPECT_EQ(AppSettings.WorkflowValueDisplay, 2);
    EXPECT_EQ(map()->modified, 1);
    EXPECT_EQ(map()->recalcNeeded, 0) << "the values need a computation first";
    EXPECT_TRUE(app->isCommandChecked(CMD_SHOW_VALUES));
    view->showNoData();
    EXPECT_EQ(view->dataDisplay, 0);
    EXPECT_TRUE(app->isCommandChecked(CMD_SHOW_NO_DATA));
    // The display choices exclude one another, so setting the new mark has to remove the old one.
    EXPECT_FALSE(app->isCommandChecked(CMD_SHOW_VALUES));
}

} // namespace
