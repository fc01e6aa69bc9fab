#include "foundation/StorageSeq.h"
#include "platform/base/MessageBoxService.h"

#include "MapBuilding.h"
#include "ModelTestSupport.h"

#include <vector>

using Editing = ModelTest;

namespace {
std::vector<int16_t> idsOf(const VOrdCollect& list) {
    std::vector<int16_t> ids;
    for (VObject* o : list)
        ids.push_back(static_cast<WfComponent*>(o)->id);
    return ids;
}

// Components as the clipboard brings them: stored from one map, restored unowned.
void copyOut(WfBusProcess& from, const std::vector<WfComponent*>& picked, VOrdCollect& into) {
    StorageSeq clip;
    VOrdCollect chosen;
    for (WfComponent* c : picked)
        chosen.add(c);
    clip.addObjects(chosen);
    from.restoreComponents(into, clip);
}
} // namespace

TEST_F(Editing, PastedComponentsGetFreshIds) {
    WfBusProcess source;
    source.lastId = 2;
    WfWorkflow* w3 = addWorkflow(source, "W3"); // id 3
    w3->primary = 1;
    w3->boxWidth = 160;
    w3->boxHeight = 80;
    WfWorkflow* w4 = addWorkflow(source, "W4");
    WfWorkflow* away = addWorkflow(source, "Away");
    WfLink* kept = addLink(source, w3, 2, w4, 1);
    WfLink* dropped = addLink(source, w3, 3, away, 1);
    VOrdCollect pasted;
    copyOut(source, {w3, w4, kept, dropped}, pasted);

    WfBusProcess target;
    target.lastId = 10;
    EXPECT_EQ(target.pasteComponents(pasted), 1);
    // 3 + 10 + 1 = 14, 4 + 10 + 1 = 15; the link to the workflow not copied is gone.
    EXPECT_EQ(idsOf(pasted), (std::vector<int16_t>{14, 15, 17}));
    EXPECT_EQ(target.lastId, 17);
    EXPECT_EQ(idsOf(target.components), (std::vector<int16_t>{14, 15, 17}));
    auto* w = target.components.at<WfWorkflow>(0);
    EXPECT_EQ(w->primary, 0);
    EXPECT_EQ(w->width(), 160);
    auto* l = target.components.at<WfLink>(2);
    EXPECT_EQ(l->originId, 14);
    EXPECT_EQ(l->targetId, 15);
    EXPECT_EQ(l->owner, &target);
}

TEST_F(Editing, RenumberingPassesOverTakenIds) {
    WfBusProcess map;
    map.lastId = 10;
    map.addComponentWithId(new WfFreeText("taken"), 14);
    VOrdCollect pasted;
    pasted.add(new WfWorkflow("Three", nullptr));
    pasted.at<WfWorkflow>(0)->id = 3;
    auto* twelve = new WfWorkflow("Twelve", nullptr);
    twelve->id = 4; // 4 + 10 + 1 = 15
    pasted.add(twelve);
    map.renumberPasted(pasted);
    EXPECT_EQ(idsOf(pasted), (std::vector<int16_t>{15, 16}));
    EXPECT_EQ(map.lastId, 16);
    pasted.freeContents();
}

TEST_F(Editing, APasteThatWouldPassTheLastIdIsRefused) {
    ScriptedMessageBoxes boxes;
    WfBusProcess source;
    WfWorkflow* a = addWorkflow(source, "A");
    source.lastId = 40;
    WfWorkflow* b = addWorkflow(source, "B"); // id 41
    WfLink* link = addLink(source, a, 2, b, 1);
    VOrdCollect pasted;
    copyOut(source, {a, b, link}, pasted);
    WfBusProcess target;
    target.lastId = 32740;
    target.pasteComponents(pasted);
    // A fits (1 + 32740 + 1); B would pass 32767, and the link into it goes with it.
    EXPECT_EQ(idsOf(target.components), (std::vector<int16_t>{32742}));
    EXPECT_EQ(target.lastId, 32742);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text,
              "The map cannot take more components: every component number is in use.");
}

TEST_F(Editing, ReorderAppliesTheWholeArrangement) {
    struct Case {
        std::vector<int16_t> slots, order;
        std::vector<int16_t> expected; // ids by index afterwards
    } cases[] = {
        {{4, 7, 9}, {9, 4, 7}, {0, 1, 2, 3, 9, 5, 6, 4, 8, 7}},
        // Two cycles: a walk of one chain would leave the second pair in place.
        {{1, 2, 3, 4}, {2, 1, 4, 3}, {0, 2, 1, 4, 3, 5, 6, 7, 8, 9}},
        // Not a rearrangement of the same places: nothing moves.
        {{1, 2}, {2, 2}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {{1, 2}, {2, 12}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
    };
    for (const auto& c : cases) {
        WfBusProcess p;
        p.lastId = -1;
        for (int i = 0; i < 10; ++i)
            p.addComponent(new WfFreeText("t")); // ids 0..9 at indexes 0..9
        p.reorderComponents(c.slots.data(), c.order.data(), int16_t(c.slots.size()));
        EXPECT_EQ(idsOf(p.components), c.expected);
    }
}

TEST_F(Editing, LinksFromWithTheirPlaces) {
    WfBusProcess p;
    WfWorkflow* a = addWorkflow(p, "A");
    WfConditional* c = addConditional(p);
    WfWorkflow* b = addWorkflow(p, "B");
    addLink(p, a, 2, c, 5);
    WfLink* x = addLink(p, c, 6, a, 3);
    p.addComponent(new WfFreeText("t"));
    WfLink* y = addLink(p, c, 7, b, 3);
    VOrdCollect out;
    int16_t slots[4] = {-1, -1, -1, -1};
    EXPECT_EQ(p.linksFromWithSlots(c, out, slots), 1);
    EXPECT_EQ(out.count(), 2);
    EXPECT_EQ(out.idAt(0), x);
    EXPECT_EQ(slots[0], 4);
    EXPECT_EQ(slots[1], 6);
    EXPECT_EQ(slots[2], -1);
    const int16_t order[] = {6, 4};
    p.reorderComponents(slots, order, 2);
    p.linksFrom(c, out);
    EXPECT_EQ(out.idAt(0), y);
    EXPECT_EQ(p.linksFrom(nullptr, out), 0);
    EXPECT_EQ(p.linksTo(b, out), 1);
}

TEST_F(Editing, CollapseHidesWhatLiesUnderAWorkflow) {
    WfBusProcess p("Map", nullptr);
    WfWorkflow* primary = p.primaryWorkflow();
    WfWorkflow* a = addWorkflow(p, "A");
    WfWorkflow* b = addWorkflow(p, "B");
    WfWorkflow* c = addWorkflow(p, "C");
    WfWorkflow* after = addWorkflow(p, "After");
    WfWorkflow* lone = addWorkflow(p, "Lone");
    addLink(p, primary, 2, a, 1);
    WfLink* ab = addLink(p, a, 2, b, 0);
    WfLink* bc = addLink(p, b, 2, c, 0);
    addLink(p, c, 4, a, 2);              // back to the root: not collected
    addLink(p, b, 4, primary, 3);        // the primary never is
    addLink(p, a, 4, after, 0);          // what follows the root's completion stays
    WfLink* ca = addLink(p, c, 3, b, 3); // back to B: not twice

    VOrdCollect under;
    EXPECT_EQ(p.collectSubordinates(a, under, a->id, a->id), 1);
    EXPECT_EQ(idsOf(under), (std::vector<int16_t>{b->id, c->id}));

    EXPECT_EQ(p.setCollapsed(lone, 1), 0);
    EXPECT_EQ(p.setCollapsed(a, 1), 1);
    EXPECT_EQ(a->collapsed, 1);
    EXPECT_EQ(a->hidden, 0);
    EXPECT_EQ(b->hidden, 1);
    EXPECT_EQ(c->hidden, 1);
    EXPECT_EQ(after->hidden, 0);
    EXPECT_EQ(ab->hidden, 1);
    EXPECT_EQ(bc->hidden, 1);
    EXPECT_EQ(ca->hidden, 1);
    EXPECT_EQ(p.setCollapsed(a, 1), 0);
    p.expandAll();
    EXPECT_EQ(a->collapsed, 0);
    EXPECT_EQ(b->hidden, 0);
    EXPECT_EQ(ab->hidden, 0);
}

TEST_F(Editing, LinkedWorkflowsThroughConditionals) {
    WfBusProcess p;
    WfWorkflow* w = addWorkflow(p, "W");
    WfWorkflow* x = addWorkflow(p, "X");
    WfWorkflow* y = addWorkflow(p, "Y");
    WfWorkflow* z = addWorkflow(p, "Z");
    WfWorkflow* before = addWorkflow(p, "Before");
    WfConditional* c = addConditional(p);
    WfConditional* d = addConditional(p);
    addLink(p, w, 2, x, 0);
    addLink(p, w, 3, c, 5);
    addLink(p, c, 6, y, 0);
    addLink(p, c, 7, x, 1);
    addLink(p, z, 2, w, 1);
    addLink(p, before, 2, d, 5);
    addLink(p, d, 6, w, 0);
    addLink(p, y, 4, w, 3);
    VOrdCollect out;
    EXPECT_EQ(p.linkedWorkflows(w, out), 1);
    EXPECT_EQ(idsOf(out), (std::vector<int16_t>{x->id, y->id, z->id, before->id}));
    VOrdCollect preds;
    EXPECT_EQ(p.predecessorWorkflows(x, preds), 1);
    EXPECT_EQ(idsOf(preds), (std::vector<int16_t>{w->id}));
    VOrdCollect none;
    EXPECT_EQ(p.predecessorWorkflows(before, none), 0);
}
