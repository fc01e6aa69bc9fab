// Deletion with its questions and its undo record, and Cut, Copy and Paste: the clipboard
// record, copying in one map window and pasting in another, placing the pasted shapes,
// damaged clipboard blocks, a copy that cannot reach the clipboard, and the map's id space.
#include "EditingFixture.h"

#include "editor/MapDiamond.h"
#include "editor/MapLink.h"
#include "editor/MapLoop.h"
#include "foundation/SeqItem.h"
#include "foundation/StorageSeq.h"
#include "model/CycleTime.h"
#include "platform/base/GlobalMemory.h"
#include "platform/base/VRectangle.h"
#include "platform/views/VMdiClient.h"
#include "platform/views/VNotifier.h"

#include <cstring>
#include <map>

namespace {

// Drives real map windows through deletion, Cut, Copy and Paste, and then compares the map's
// components, shapes, undo record, message boxes and clipboard. A test first calls showFixture,
// then select with the letters of the components it wants, such as "ABL", then presses a key or
// calls the view. clipboardRecord and clipboardBytes read back what a copy left, and
// putOnClipboard replaces it with altered bytes for the damage tests. The placement tests skip the
// clipboard and hand shapes straight to placePasted.
class Clipboard : public EditingTest {
protected:
    // The Primary Workflow; A with a link L to B; C alone; a conditional D with a link K to
    // B; a conditional E alone; a text T.
    void showFixture() {
        // This constructor supplies the Primary Workflow that emptyMap leaves out, so the finished
        // map holds nine components.
        auto* p = new WfBusProcess("Clip", model.get());
        p->recalcNeeded = 0;
        primary = p->primaryWorkflow();
        primary->location.set(400, 70);
        a = addWorkflow(p, "A", 150, 200);
        b = addWorkflow(p, "B", 400, 250);
        c = addWorkflow(p, "C", 650, 200);
        l = addLink(p, a, 2, b, 0);
        d = addDiamond(p, 150, 380);
        k = addLink(p, d, DIAMOND_RIGHT, b, 4);
        e = addDiamond(p, 400, 400);
        t = addText(p, "Note", 620, 380);
        // Shown last, so the window makes the shapes of everything added above. A component added
        // later needs its shape added by hand, as the self-link test does.
        show(p);
    }
    // The letters stand for the pointers set by the latest showFixture. Deleted components remain
    // listed, which lets a test ask the map whether each one is still there.
    std::map<char, WfComponent*> names() const {
        return {{'P', primary}, {'A', a}, {'B', b}, {'C', c}, {'L', l},
                {'D', d},       {'K', k}, {'E', e}, {'T', t}};
    }
    void select(const std::string& which) {
        // Without a shape this call clears the selection; the calls below, with 1, add to it.
        // Letters must be those in names().
        view->selectShape(nullptr, 0, nullptr);
        auto byName = names();
        for (char n : which)
            view->selectShape(shapeOf(byName[n]), 1, nullptr);
        // Keys act through the commands, so their enabled state has to follow the new selection
        // before a test presses one.
        view->updateCommands();
    }
    // The record on the clipboard now, read back; null when there is none.
    std::unique_ptr<StorageSeq> clipboardRecord() {
        if (!OpenClipboard(app->hwnd()))
            return nullptr;
        // The block stays the clipboard's property: it is read before CloseClipboard and not freed
        // here.
        HANDLE h = GetClipboardData(app->clipboardFormat);
        std::unique_ptr<StorageSeq> seq;
        if (h) {
            uint32_t offset = 0;
            seq = std::make_unique<StorageSeq>(HGLOBAL(h), offset);
        }
        CloseClipboard();
        return seq;
    }
    std::vector<uint8_t> clipboardBytes() {
        std::vector<uint8_t> out;
        if (!OpenClipboard(app->hwnd()))
            return out;
        if (HANDLE h = GetClipboardData(app->clipboardFormat)) {
            auto* p = static_cast<uint8_t*>(GlobalLock(HGLOBAL(h)));
            // Takes the whole allocated size. The test that cuts the block short counts on this
            // being exactly the record, because losing mere padding would still let it paste.
            out.assign(p, p + GlobalSize(HGLOBAL(h)));
            GlobalUnlock(HGLOBAL(h));
        }
        CloseClipboard();
        return out;
    }
    void putOnClipboard(const std::vector<uint8_t>& bytes) {
        ASSERT_TRUE(OpenClipboard(app->hwnd()));
        // Takes ownership of the clipboard, which SetClipboardData needs, and removes the picture
        // and any earlier record.
        EmptyClipboard();
        // At least one byte, since a movable block of size 0 comes back discarded and could not be
        // locked.
        HGLOBAL h = GlobalAlloc(GHND, DWORD(std::max<size_t>(bytes.size(), 1)));
        if (!bytes.empty())
            std::memcpy(GlobalLock(h), bytes.data(), bytes.size());
        GlobalUnlock(h);
        // Once handed over, the block belongs to the system and must not be freed. Empty input
        // frees it instead and leaves the clipboard without a record.
        if (!bytes.empty())
            SetClipboardData(app->clipboardFormat, h);
        else
            GlobalFree(h);
        CloseClipboard();
    }
    // Kind and id of every component, in the map's order.
    std::vector<std::pair<int16_t, int16_t>> contents() const {
        // Order, kind and id are compared, so an added, removed, reordered or renumbered component
        // shows up. A component that merely moved does not.
        std::vector<std::pair<int16_t, int16_t>> out;
        for (VObject* o : map()->components)
            out.emplace_back(static_cast<WfComponent*>(o)->kind, static_cast<WfComponent*>(o)->id);
        return out;
    }
    bool present(WfComponent* comp) const { return map()->components.contains(comp); }

    // Borrowed pointers: the map belongs to its window, so they dangle once that window is closed,
    // until showFixture sets them again.
    WfWorkflow* primary{nullptr};
    WfWorkflow* a{nullptr};
    WfWorkflow* b{nullptr};
    WfWorkflow* c{nullptr};
    WfLink* l{nullptr};
    WfLink* k{nullptr};
    WfConditional* d{nullptr};
    WfConditional* e{nullptr};
    WfFreeText* t{nullptr};
};

// ---- the questions of deletion

struct QuestionRow {
    // Used in failure messages and, with blanks turned into underscores, as the test's name.
    const char* what;
    // Letters of names(), as select takes them.
    const char* selection;
    // Whether A is collapsed before the selection is made.
    bool collapseA;
    const char* question;
    // What the answer Yes takes away.
    const char* deleted;
};

class DeletionQuestions : public Clipboard, public ::testing::WithParamInterface<QuestionRow> {};

TEST_P(DeletionQuestions, NoKeepsEverythingAndYesDeletes) {
    const QuestionRow& r = GetParam();
    // Each answer gets a map of its own, because Yes changes it; the window is closed at the end
    // of the turn.
    for (int answer : {IDNO, IDYES}) {
        showFixture();
        if (r.collapseA) {
            select("A");
            view->collapseSelection();
        }
        select(r.selection);
        // Taken after the collapse, so that a difference can come only from the Delete key.
        const auto before = contents();
        boxes->shown.clear();
        // Queued before the key press, as the box is shown and answered while the key is handled.
        boxes->answers.push_back(answer);
        key(VK_DELETE);
        ASSERT_EQ(boxes->shown.size(), 1u) << r.what;
        EXPECT_EQ(boxes->shown[0].text, r.question) << r.what;
        EXPECT_EQ(boxes->shown[0].caption, "Warning");
        // The flags pack three choices: the buttons in the lowest four bits, the icon in the next
        // four and the default button in the four above. Each mask tests one of them.
        EXPECT_EQ(boxes->shown[0].flags & 0x0F, MB_YESNO);
        EXPECT_EQ(boxes->shown[0].flags & 0xF0, MB_ICONQUESTION);
        EXPECT_EQ(boxes->shown[0].flags & 0xF00, MB_DEFBUTTON1);
        if (answer == IDNO) {
            EXPECT_TRUE(contents() == before) << r.what;
            EXPECT_FALSE(view->undoManager()->hasRecord());
        } else {
            // Every component is checked, not just the selected ones: it must be gone if its
            // letter is in deleted and present otherwise. For "D" that means D and K go while B,
            // the other end of K, stays.
            auto byName = names();
            for (const auto& [n, comp] : byName)
                EXPECT_EQ(present(comp), std::strchr(r.deleted, n) == nullptr)
                    << r.what << " " << n;
            EXPECT_EQ(undoCode(), UndoMgr::Delete);
        }
        EXPECT_FALSE(notifier().waiting());
        close(view);
    }
}

// A link goes with either of its ends. Collapsed A takes B, which hangs below it through L, and
// also K, which ends at B; D, where K starts, survives.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DeletionQuestions,
    ::testing::Values(
        QuestionRow{"a lone workflow", "C", false, "Delete the selected workflow?", "C"},
        QuestionRow{"a linked workflow", "A", false,
                    "Delete the selected workflow and all of its links?", "AL"},
        QuestionRow{"a lone conditional", "E", false, "Delete the selected conditional link?", "E"},
        QuestionRow{"a linked conditional", "D", false,
                    "Delete the selected conditional and all of its links?", "DK"},
        QuestionRow{"a link", "L", false, "Delete the selected link?", "L"},
        QuestionRow{"a text", "T", false, "Delete the selected annotated text?", "T"},
        QuestionRow{"several", "CT", false, "Delete all the selected components?", "CT"},
        QuestionRow{"several with links", "AL", false, "Delete all the selected components?", "AL"},
        QuestionRow{"a collapsed workflow", "A", true,
                    "One of the components you are about to delete is a collapsed workflow, this "
                    "will delete all subordinate workflows and links. Continue?",
                    "ABLK"}),
    [](const ::testing::TestParamInfo<QuestionRow>& info) {
        // Test names allow letters, digits and underscores, so the blanks are replaced.
        std::string n = info.param.what;
        for (char& ch : n)
            if (ch == ' ')
                ch = '_';
        return n;
    });

TEST_F(Clipboard, AnotherKindOfComponentIsAskedAboutAndReportedInvalid) {
    showFixture();
    // Gives the conditional a kind that deletion does not handle. The question falls back to
    // "component", and after Yes the object is reported and stays in the map.
    e->kind = KIND_UNDEFINED;
    select("E");
    boxes->answers.push_back(IDYES);
    view->deleteSelection(1);
    ASSERT_EQ(boxes->shown.size(), 2u);
    EXPECT_EQ(boxes->shown[0].text, "Delete the selected component?");
    EXPECT_EQ(boxes->shown[1].text, "The Map Collection contained an Invalid Component");
    EXPECT_TRUE(present(e));
    // Put back so that the map is torn down with the kind that matches the object.
    e->kind = KIND_CONDITIONAL;
}

TEST_F(Clipboard, ThePrimaryWorkflowIsNeverDeleted) {
    showFixture();
    // Leaves a Move record behind, against which the refused deletion can show that it replaces
    // nothing.
    drag(650, 200, 660, 200);
    ASSERT_EQ(undoCode(), UndoMgr::Move);
    // The Primary Workflow blocks the whole selection, so C stays too although it could be deleted
    // alone.
    select("PC");
    EXPECT_EQ(view->deleteSelection(1), 0);
    ASSERT_EQ(boxes->shown.size(), 1u);
    EXPECT_EQ(boxes->shown[0].text, "Can't delete Primary Workflow");
    EXPECT_TRUE(present(primary));
    EXPECT_TRUE(present(c));
    EXPECT_EQ(undoCode(), UndoMgr::Move) << "the record before stays";
    EXPECT_FALSE(notifier().waiting());
    // The Delete key does nothing while its item is disabled.
    boxes->shown.clear();
    key(VK_DELETE);
    EXPECT_TRUE(boxes->shown.empty());
}

TEST_F(Clipboard, OneUndoBringsBackADeletedWorkflowWithItsLinks) {
    showFixture();
    select("B");
    boxes->answers.push_back(IDYES);
    key(VK_DELETE);
    EXPECT_EQ(boxes->shown[0].text, "Delete the selected workflow and all of its links?");
    EXPECT_FALSE(present(b));
    EXPECT_FALSE(present(l));
    EXPECT_FALSE(present(k));
    EXPECT_EQ(undoLabel(), "&Undo Delete\tCtrl+Z");
    // B and the two links that end at it, L and K.
    EXPECT_EQ(view->undoManager()->recordedShapes().size(), 3u);
    EXPECT_FALSE(notifier().waiting()) << "the single delete ends its wait cursor";
    key('Z', false, true);
    EXPECT_TRUE(present(b));
    EXPECT_TRUE(present(l));
    EXPECT_TRUE(present(k));
    EXPECT_NE(shapeOf(l), nullptr);
    // The link is joined again to the same object, not to a copy of it.
    EXPECT_EQ(l->targetComponent(), b);
}

// The link is found from C twice, as outgoing and as incoming. It must enter the record once: two
// shapes, C and the link. A second entry would have it destroyed twice when the record is
// released.
TEST_F(Clipboard, ASelfLinkIsDeletedAndRecordedOnce) {
    showFixture();
    WfLink* self = addLink(map(), c, 2, c, 0);
    view->addShape(view->makeShape(self));
    select("C");
    view->deleteSelection(0);
    EXPECT_FALSE(present(c));
    EXPECT_FALSE(present(self));
    EXPECT_EQ(view->undoManager()->recordedShapes().size(), 2u);
    // Given up, the record destroys each object once.
    view->undoManager()->release();
    EXPECT_FALSE(view->undoManager()->hasRecord());
}

// ---- the clipboard record

TEST_F(Clipboard, CopyPutsTheRecordAndAPictureOnTheClipboard) {
    showFixture();
    // Gives the last item of the record a known value to compare with.
    map()->inputModel = 0;
    select("ABLDT");
    key('C', false, true);
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_METAFILEPICT));
    std::unique_ptr<StorageSeq> record = clipboardRecord();
    ASSERT_NE(record, nullptr);
    EXPECT_FALSE(record->damaged());
    EXPECT_EQ(record->ownId, 0);
    // One nested sequence per copied component in the window's order, then the input model.
    VOrdCollect selected;
    view->selectedShapes(&selected);
    // Five components are selected, so the record has six items.
    ASSERT_EQ(record->count(), selected.count() + 1);
    // The id of the nested sequence tells a reader which kind of component to build.
    const std::map<int16_t, int16_t> seqIds{
        {KIND_WORKFLOW, 1005}, {KIND_LINK, 1010}, {KIND_CONDITIONAL, 1020}, {KIND_FREE_TEXT, 1025}};
    for (int32_t i = 0; i < selected.count(); ++i) {
        SeqItem* item = record->itemAt(i);
        WfComponent* comp = selected.at<MapShape>(i)->getComponent();
        EXPECT_EQ(item->type, SEQ_ITEM);
        EXPECT_EQ(item->id, seqIds.at(comp->kind)) << i;
        ASSERT_NE(item->nested(), nullptr);
        // The record keeps the ids of the source map; new ones are given out at the paste.
        int16_t id = 0;
        item->nested()->get(id, ID_COMPONENT_ID);
        EXPECT_EQ(id, comp->id) << i;
    }
    SeqItem* model = record->itemAt(record->count() - 1);
    EXPECT_EQ(model->type, INT_ITEM);
    EXPECT_EQ(model->id, 3155);
    EXPECT_EQ(model->getInt(), 0);
    EXPECT_EQ(undoCode(), 0) << "a copy changes nothing in the map";
}

// The commands are disabled when nothing but links is selected, yet the key still copies. The
// record then lacks A, B and D, the ends of the two links, so the paste has nothing to join them
// to, adds no component and makes no undo record.
TEST_F(Clipboard, OnlyLinksSelectedDisableCutAndCopyButTheKeyCopiesAndThePasteAddsNothing) {
    showFixture();
    select("LK");
    EXPECT_FALSE(app->isCommandEnabled(CMD_CUT));
    EXPECT_FALSE(app->isCommandEnabled(CMD_COPY));
    key('C', false, true);
    EXPECT_TRUE(IsClipboardFormatAvailable(app->clipboardFormat));
    const auto before = contents();
    key('V', false, true);
    EXPECT_TRUE(contents() == before);
    EXPECT_FALSE(view->undoManager()->hasRecord());
}

TEST_F(Clipboard, CutCopiesAndDeletesIntoItsOwnRecord) {
    showFixture();
    select("CT");
    key('X', false, true);
    EXPECT_TRUE(boxes->shown.empty()) << "Cut asks nothing";
    EXPECT_FALSE(present(c));
    EXPECT_FALSE(present(t));
    EXPECT_EQ(undoLabel(), "&Undo Cut\tCtrl+Z");
    key('V', false, true);
    EXPECT_EQ(undoCode(), UndoMgr::Paste);
    // Cut leaves P, A and B, and the paste brings C back as a fourth workflow.
    int workflows = 0;
    for (VObject* o : map()->components)
        workflows += static_cast<WfComponent*>(o)->kind == KIND_WORKFLOW;
    EXPECT_EQ(workflows, 4);
}

// ---- copy in one window, paste in another

TEST_F(Clipboard, WhatOneWindowCopiesAnotherPastesWithFreshIdsAndItsLinks) {
    showFixture();
    // show() below makes view the second window, so the first one is kept here for the check that
    // its map did not change.
    MapView* first = view;
    select("ABL");
    key('C', false, true);
    WfBusProcess* other = emptyMap("Other");
    addWorkflow(other, "Resident", 500, 300);
    MapView* second = show(other);
    // The paste must reach the new window, so it has to be the active one before the key is
    // pressed.
    ASSERT_EQ(app->client()->activeChild(), second);
    const int16_t lastBefore = other->lastId;
    key('V', false, true);
    // Resident, which keeps index 0, and then the copies of A, B and L in the order of the record.
    ASSERT_EQ(other->components.count(), 4);
    EXPECT_EQ(first->businessProcess()->components.count(), 9) << "the first map is unchanged";
    auto* pa = other->components.at<WfWorkflow>(1);
    auto* pb = other->components.at<WfWorkflow>(2);
    auto* pl = other->components.at<WfLink>(3);
    ASSERT_TRUE(pa && pb && pl);
    EXPECT_STREQ(pa->name.gets(), "A");
    EXPECT_STREQ(pb->name.gets(), "B");
    EXPECT_GT(pa->id, lastBefore);
    EXPECT_GT(pb->id, lastBefore);
    // Both ends must be the pasted copies, not the originals in the first map.
    EXPECT_EQ(pl->originComponent(), pa);
    EXPECT_EQ(pl->targetComponent(), pb);
    EXPECT_EQ(undoLabel(), "&Undo Paste\tCtrl+Z");
    EXPECT_EQ(selectedCount(), 3) << "the pasted shapes, selected";
    // The group's top-left corner comes 100 units into the visible area.
    VRectangle u = VRectangle(Corners, 32000, 32000, -32000, -32000);
    // Makes the first bounds replace the inverted start rectangle instead of being united with it.
    bool any = false;
    for (WfComponent* comp : {static_cast<WfComponent*>(pa), static_cast<WfComponent*>(pb),
                              static_cast<WfComponent*>(pl)}) {
        VRectangle bounds;
        shapeOf(comp)->bounds(&bounds);
        u = any ? u.unite(bounds) : bounds;
        any = true;
    }
    EXPECT_EQ(u.left(), second->scrollX + 100);
    EXPECT_EQ(u.top(), second->scrollY + 100);
    // The link's curve follows its anchors to their new places.
    auto* link = dynamic_cast<MapLink*>(shapeOf(pl));
    VLocation start, expected;
    ASSERT_TRUE(link->getCurve().getPoint(MapCurve::HandleStart, &start));
    ASSERT_TRUE(link->originPoint(&expected));
    EXPECT_EQ(start.x(), expected.x());
    EXPECT_EQ(start.y(), expected.y());
    key('Z', false, true);
    // One undo removes all three pasted components and leaves Resident.
    EXPECT_EQ(other->components.count(), 1);
}

TEST_F(Clipboard, APasteIntoTheOtherInputModelConvertsTheSpecifiedFigures) {
    showFixture();
    // The model decides what the third phase of a cycle time means: Completion with 1, Minimum
    // Performance with 0. The paste therefore has to convert it when the two maps differ.
    map()->inputModel = 1; // Completion entered
    a->cycleTimes.setPhases(CycleTime(1, 0, 0, 1), CycleTime(2, 0, 0, 1), CycleTime(5, 0, 0, 1),
                            CycleTime(1, 0, 0, 1));
    select("A");
    key('C', false, true);
    WfBusProcess* other = emptyMap("Minimum");
    other->inputModel = 0; // Minimum Performance entered
    show(other);
    key('V', false, true);
    // Index 0, as emptyMap has no Primary Workflow in front of it.
    auto* pasted = other->components.at<WfWorkflow>(0);
    ASSERT_NE(pasted, nullptr);
    CycleTime t[4];
    pasted->cycleTimes.getPhases(t[0], t[1], t[2], t[3]);
    EXPECT_EQ(t[2].days, 3) << "Completion 5 less Negotiation 2";
    // The window keeps the model of the record, not that of its own map.
    EXPECT_EQ(view->pasteInputModel, 1);
}

// ---- where pasted shapes go

struct PlaceRow {
    const char* what;
    // Diamonds at these places (from 10000 on: counted back from the map's right edge).
    std::vector<std::pair<int, int>> at;
    // Where the group's top-left corner should go; values from 10000 on count back from the right
    // or bottom edge here too.
    int tx, ty;
    // Expected union's left and top (from 10000 on: the map's width or height less the
    // rest, meaning the union's right or bottom edge lies there).
    int left, top, right, bottom;
};

class PlacePasted : public EditingTest, public ::testing::WithParamInterface<PlaceRow> {};

// The two diamonds span 132 by 92 units in the first three rows. With the target 50 units from the
// right edge the group would stick out by 82, so it is pushed back until its right side lies on
// the edge; 20 units from the bottom it would stick out by 72. A group wider than the map starts
// at 0.
TEST_P(PlacePasted, TheGroupGoesToTheTargetInsideTheMap) {
    const PlaceRow& r = GetParam();
    WfBusProcess* p = emptyMap("Place");
    show(p);
    VRectangle area;
    view->mapArea(&area);
    // Resolved against the map area of the open window, for example 10050 to 50 units left of its
    // right edge.
    auto atX = [&](int v) { return v >= 10000 ? area.right() - (v - 10000) : v; };
    auto atY = [&](int v) { return v >= 10000 ? area.bottom() - (v - 10000) : v; };
    VOrdCollect pasted;
    std::vector<WfConditional*> made;
    for (auto [x, y] : r.at) {
        WfConditional* cond = addDiamond(p, int16_t(atX(x)), int16_t(atY(y)));
        auto* s = view->makeShape(cond);
        view->addShape(s);
        pasted.add(s);
        made.push_back(cond);
    }
    WfLink* link = addLink(p, made.front(), DIAMOND_RIGHT, made.back(), DIAMOND_LEFT);
    auto* linkShape = dynamic_cast<MapLink*>(view->makeShape(link));
    view->addShape(linkShape);
    // The link is placed together with its diamonds, so that its curve can be checked after the
    // move.
    pasted.add(linkShape);
    VLocation target(int16_t(atX(r.tx)), int16_t(atY(r.ty)));
    view->placePasted(&pasted, &target);
    VRectangle u;
    bool any = false;
    for (VObject* o : pasted) {
        if (MapView::isLink(static_cast<MapShape*>(o)))
            continue;
        VRectangle bounds;
        static_cast<MapShape*>(o)->bounds(&bounds);
        u = any ? u.unite(bounds) : bounds;
        any = true;
    }
    // A negative edge means that the row makes no claim about it.
    if (r.left >= 0) {
        EXPECT_EQ(u.left(), atX(r.left)) << r.what;
    }
    if (r.top >= 0) {
        EXPECT_EQ(u.top(), atY(r.top)) << r.what;
    }
    if (r.right >= 0) {
        EXPECT_EQ(u.right(), atX(r.right)) << r.what;
    }
    if (r.bottom >= 0) {
        EXPECT_EQ(u.bottom(), atY(r.bottom)) << r.what;
    }
    // The curve must start at the anchor's new place; one that was left behind would show the old
    // point.
    VLocation start, expected;
    ASSERT_TRUE(linkShape->getCurve().getPoint(MapCurve::HandleStart, &start));
    ASSERT_TRUE(linkShape->originPoint(&expected));
    EXPECT_EQ(start.x(), expected.x()) << r.what;
}

// The diamonds' bounds are 32 x 32 around their places; the link lies within them.
INSTANTIATE_TEST_SUITE_P(
    Targets, PlacePasted,
    ::testing::Values(
        PlaceRow{"to the target", {{200, 200}, {300, 260}}, 50, 100, 50, 100, -1, -1},
        PlaceRow{"near the right edge", {{200, 200}, {300, 260}}, 10050, 100, -1, 100, 10000, -1},
        PlaceRow{"near the bottom edge", {{200, 200}, {300, 260}}, 50, 10020, 50, -1, -1, 10000},
        PlaceRow{"wider than the map", {{200, 200}, {5000, 200}}, 40, 40, 0, 40, -1, -1}),
    [](const ::testing::TestParamInfo<PlaceRow>& info) {
        std::string n = info.param.what;
        for (char& ch : n)
            if (ch == ' ')
                ch = '_';
        return n;
    });

// ---- outside input

TEST_F(Clipboard, EveryCutOfARealBlockPastesNothingAndSaysSo) {
    showFixture();
    select("ABLDKT");
    key('C', false, true);
    const std::vector<uint8_t> good = clipboardBytes();
    ASSERT_GT(good.size(), 100u);
    const auto before = contents();
    // With cut at 0 the clipboard holds no record at all, so no message is required, just an
    // unchanged map. Each longer piece must be refused with exactly one box.
    for (size_t cut = 0; cut < good.size(); ++cut) {
        putOnClipboard(std::vector<uint8_t>(good.begin(), good.begin() + long(cut)));
        boxes->shown.clear();
        // Called directly, so the paste is tried whether or not its command is enabled.
        view->pasteCommand();
        ASSERT_TRUE(contents() == before) << cut;
        if (cut > 0) {
            ASSERT_EQ(boxes->shown.size(), 1u) << cut;
            EXPECT_EQ(boxes->shown[0].text,
                      "The map data on the clipboard is damaged. Nothing was pasted.");
        }
    }
    EXPECT_FALSE(view->undoManager()->hasRecord());
    EXPECT_FALSE(notifier().waiting());
    // The whole block still pastes.
    putOnClipboard(good);
    view->pasteCommand();
    // Six components were copied, so the map grows by six; this shows that the earlier refusals
    // came from the missing bytes.
    EXPECT_EQ(map()->components.count(), int32_t(before.size() + 6));
}

// A flipped byte may fall in a text or a coordinate and leave a readable record, so a paste may
// succeed and the map may grow along the way. No single result is expected, just that whatever
// came in is complete.
TEST_F(Clipboard, FlippedBytesOfARealBlockNeverBreakThePaste) {
    showFixture();
    select("ABLDKT");
    key('C', false, true);
    const std::vector<uint8_t> good = clipboardBytes();
    for (size_t pos = 0; pos < good.size(); pos += 7) {
        auto bytes = good;
        bytes[pos] ^= 0xFF;
        putOnClipboard(bytes);
        view->pasteCommand();
    }
    // Whatever came in belongs to the map and has a shape.
    for (VObject* o : map()->components)
        EXPECT_NE(shapeOf(static_cast<WfComponent*>(o)), nullptr);
}

TEST_F(Clipboard, ARecordOfAnotherRootIsNotPasted) {
    showFixture();
    StorageSeq foreign;
    // The root id of a map file, where a clipboard record has 0. The block itself is well formed,
    // so the root id is what must get it refused.
    foreign.ownId = 1302;
    foreign.add(int16_t(1), 3155);
    HGLOBAL h = foreign.writeMemory();
    ASSERT_NE(h, 0);
    std::vector<uint8_t> bytes(GlobalSize(h));
    std::memcpy(bytes.data(), GlobalLock(h), bytes.size());
    GlobalUnlock(h);
    // The bytes were copied out and putOnClipboard allocates a block of its own, so this one is
    // freed here.
    GlobalFree(h);
    putOnClipboard(bytes);
    const auto before = contents();
    view->pasteCommand();
    EXPECT_TRUE(contents() == before);
    ASSERT_EQ(boxes->shown.size(), 1u);
}

TEST_F(Clipboard, APasteIntoAMapWithoutIdsLeftIsRefusedAndSaysSo) {
    showFixture();
    select("ABL");
    key('C', false, true);
    // Leaves at most one number for three components. The paste must be refused as a whole, not
    // stop after the first.
    map()->lastId = LAST_COMPONENT_ID - 1;
    const auto before = contents();
    key('V', false, true);
    EXPECT_TRUE(contents() == before);
    ASSERT_FALSE(boxes->shown.empty());
    EXPECT_EQ(boxes->shown[0].text,
              "The map cannot take more components: every component number is in use.");
    for (VObject* o : map()->components)
        EXPECT_LE(static_cast<WfComponent*>(o)->id, LAST_COMPONENT_ID);
}

TEST_F(Clipboard, ACopyThatCannotMakeItsRecordLeavesNoEarlierRecordBehind) {
    showFixture();
    select("C");
    key('C', false, true);
    ASSERT_TRUE(IsClipboardFormatAvailable(app->clipboardFormat));
    select("ABL");
    // Makes the allocation for the record fail during the next copy; 0 lifts the limit again
    // before the checks.
    globalMemory::setLimitForTesting(1);
    key('C', false, true);
    globalMemory::setLimitForTesting(0);
    ASSERT_FALSE(boxes->shown.empty());
    EXPECT_EQ(boxes->shown[0].text, "The selected objects could not be put on the clipboard.");
    // If the record of C survived, a later paste would insert C although A, B and L were copied
    // last.
    EXPECT_FALSE(IsClipboardFormatAvailable(app->clipboardFormat));
    EXPECT_FALSE(app->isCommandEnabled(CMD_PASTE));
}

TEST_F(Clipboard, ASelectionTooLargeForTheRecordIsReportedAndNotCut) {
    showFixture();
    select("C");
    key('C', false, true);
    // Long texts: the record would pass the 64 KB of a memory image.
    const std::string longText(2000, 'x');
    std::vector<WfWorkflow*> many;
    // Forty workflows with two texts of 2000 characters each come to 160,000 bytes, well past the
    // limit. They are laid out ten to a row, 50 units apart.
    for (int i = 0; i < 40; ++i) {
        WfWorkflow* w = addWorkflow(map(), ("W" + std::to_string(i)).c_str(),
                                    int16_t(100 + (i % 10) * 50), int16_t(900 + (i / 10) * 50));
        w->conditionsOfSatisfaction.puts(longText.c_str());
        w->customer.puts(longText.c_str());
        // The window is already open, so each new workflow needs its shape before it can be
        // selected.
        view->addShape(view->makeShape(w));
        many.push_back(w);
    }
    view->selectShape(nullptr, 0, nullptr);
    VOrdCollect components;
    for (WfWorkflow* w : many) {
        view->selectShape(shapeOf(w), 1, nullptr);
        components.add(w);
    }
    view->updateCommands();
    // Builds a record from the same components and confirms that it cannot be written, so the
    // failure below is known to come from the size.
    StorageSeq tooLarge;
    tooLarge.addObjects(components);
    ASSERT_EQ(tooLarge.writeMemory(), 0) << "the selection must not fit a memory image";
    key('X', false, true);
    ASSERT_FALSE(boxes->shown.empty());
    EXPECT_EQ(boxes->shown[0].text, "The selected objects could not be put on the clipboard.");
    EXPECT_FALSE(IsClipboardFormatAvailable(app->clipboardFormat)) << "no earlier record";
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_METAFILEPICT)) << "the picture still goes";
    // Cut must delete only after the copy has succeeded, otherwise the user would lose components
    // that are nowhere on the clipboard.
    for (WfWorkflow* w : many)
        EXPECT_TRUE(present(w)) << "what could not be copied is not cut";
}

} // namespace
