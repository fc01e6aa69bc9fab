/*
 * Checks editing of a map: pasting with new ids, reordering, collapsing and following links.
 * Copied components pass through a StorageSeq, as on the clipboard, and pasteComponents then
 * renumbers them, points their links at the new ids and takes them into the target map.
 * Renumbering is also compared with a plain, slow statement of its rule over many generated
 * pastes. Ids are 16 bits wide, so several tests work close to the upper limit, where components
 * are refused.
 */
#include "foundation/StorageSeq.h"
#include "platform/base/MessageBoxService.h"

#include "MapBuilding.h"
#include "ModelTestSupport.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

using Editing = ModelTest;

namespace {
// Keeps the list's order, which the tests rely on. The cast is unchecked, so the list may hold
// nothing but components.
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
    // The picked order survives storing and restoring, so the expected ids can be listed in that
    // order.
    clip.addObjects(chosen);
    from.restoreComponents(into, clip);
}
} // namespace

// A pasted component gets its old id plus the target's lastId plus 1. The kept link had id 6, so
// it becomes 6 + 10 + 1 = 17; 16 would have come from the workflow left behind with id 5, and
// stays unused.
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
    // Its target is not among the picked components, so the paste has to drop it rather than keep
    // an end that leads nowhere.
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
    // The mark set in the source is cleared, so a paste does not bring a second primary workflow
    // into a map.
    EXPECT_EQ(w->primary, 0);
    EXPECT_EQ(w->width(), 160);
    auto* l = target.components.at<WfLink>(2);
    // The ends follow the workflows from 3 and 4 to their new ids.
    EXPECT_EQ(l->originId, 14);
    EXPECT_EQ(l->targetId, 15);
    EXPECT_EQ(l->owner, &target);
}

// The first candidate is 3 + 10 + 1 = 14, which the map holds, so it moves on to 15. That is just
// what the second one would have taken, so it goes to 16: ids given earlier in the same run count
// as taken.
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
    // renumberPasted only changes the components in the list and does not hand them to the map, so
    // they are freed here.
    pasted.freeContents();
}

// Pasted ids that the new ones run into: each component takes the first id above its
// candidate that neither the map nor a pasted component holds at that moment.
TEST_F(Editing, RenumberingPassesOverThePastedIdsThemselves) {
    WfBusProcess source;
    std::vector<WfComponent*> picked;
    for (int i = 0; i < 5; ++i)
        picked.push_back(addWorkflow(source, ("W" + std::to_string(i)).c_str()));
    // Joins the first and the fifth workflow, ids 1 and 5, so both ends must follow their
    // workflows through the shifted numbering.
    picked.push_back(addLink(source, picked[0], 2, picked[4], 1));
    VOrdCollect pasted;
    copyOut(source, picked, pasted);        // ids 1 to 6
    WfBusProcess target("Target", nullptr); // its Primary Workflow holds 1; lastId 1
    target.pasteComponents(pasted);
    // 1 + 2 = 3 is held by a pasted one, and so are 4, 5 and 6: 7; 2 + 2 = 4 up to 7: 8; ...
    EXPECT_EQ(idsOf(pasted), (std::vector<int16_t>{7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(target.lastId, 12);
    auto* link = pasted.at<WfLink>(5);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->originId, 7);
    EXPECT_EQ(link->targetId, 11);
    // The map holds the very objects of the pasted list, not copies of them.
    EXPECT_EQ(target.componentById(11), pasted.at<WfComponent>(4));
}

// The renumbering rule followed step by step, one id and one pasted component at a time:
// the ids it gives, and the ends it points the links at.
struct RenumberedByRule {
    std::vector<int16_t> ids;
    // Origin and target of each link, at the same index as its id. Other components have 0 and 0
    // there to keep the lists in step.
    std::vector<std::pair<int16_t, int16_t>> ends;
    // A refused component keeps its old id in ids.
    std::vector<bool> refused;
    int16_t lastId{0};
};

// The lists come by value because the steps below change them while they run.
RenumberedByRule renumberByRule(std::vector<int16_t> mapIds, int16_t lastId,
                                std::vector<int16_t> ids, std::vector<bool> isLink,
                                std::vector<std::pair<int16_t, int16_t>> ends) {
    RenumberedByRule r;
    r.refused.assign(ids.size(), false);
    // Wider than an id, so that sums beyond the last id can be seen instead of wrapping to
    // negative numbers.
    int32_t maxId = lastId;
    // Looks at ids as it stands at the moment of the call, so both new ids already given and old
    // ids still waiting block a candidate.
    auto held = [&](int32_t candidate) {
        for (int16_t id : mapIds)
            if (id == int16_t(candidate))
                return true;
        for (int16_t id : ids)
            if (id == int16_t(candidate))
                return true;
        return false;
    };
    for (size_t k = 0; k < ids.size(); ++k) {
        const int16_t old = ids[k];
        // Counted from the lastId before the paste, not from maxId, which rises as ids are given
        // out.
        int32_t candidate = int32_t(old) + lastId + 1;
        while (candidate <= LAST_COMPONENT_ID && held(candidate))
            ++candidate;
        // Negative ids can also lead to a refusal: with an old id of -15 and a lastId of -10 the
        // candidate is -24.
        if (candidate > LAST_COMPONENT_ID || candidate <= 0) {
            r.refused[k] = true;
            continue;
        }
        // Written at once: from here on the new id is taken and the old one no longer blocks later
        // components, unless another one shares it.
        ids[k] = int16_t(candidate);
        maxId = std::max(maxId, candidate);
        // Only components other than links can be the end of a link, so a link's new id changes no
        // ends.
        if (isLink[k])
            continue;
        // An end already moved cannot be moved again by a later component, because no id held by a
        // pasted component is given out. Where two share an old id, the first one renumbered takes
        // the links.
        for (size_t j = 0; j < ids.size(); ++j) {
            if (!isLink[j])
                continue;
            if (ends[j].first == old)
                ends[j].first = ids[k];
            if (ends[j].second == old)
                ends[j].second = ids[k];
        }
    }
    r.ids = ids;
    r.ends = ends;
    // maxId starts at lastId, so a paste can raise the last id but not lower it.
    r.lastId = ids.empty() ? lastId : int16_t(maxId);
    return r;
}

// Builds 300 small maps and pastes, runs the rule and the real renumbering on the same data, and
// compares ids, link ends and the last id.
TEST_F(Editing, RenumberingFollowsTheRuleForManyPastes) {
    ScriptedMessageBoxes boxes;
    // A fixed seed gives the same rounds on every run, so the round number printed on failure is
    // enough to find the case again.
    uint32_t seed = 12345;
    auto next = [&seed](uint32_t n) {
        // The multiplication wraps at 32 bits by design. The lowest bits of such a generator
        // repeat after short periods, so eight of them are dropped.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    };
    for (int round = 0; round < 300; ++round) {
        // Ids close together, some repeated, some near the last id or below zero.
        const int16_t base = next(4) == 0 ? int16_t(32700) : next(5) == 0 ? int16_t(-20) : 0;
        // Ids lie within 40 of the base, which makes collisions frequent. At a base of 32700 any
        // old id plus lastId exceeds the limit, so the whole paste is refused.
        auto someId = [&] { return int16_t(base + int16_t(next(40))); };
        WfBusProcess map;
        std::vector<int16_t> mapIds;
        for (uint32_t i = next(6); i > 0; --i) {
            auto* f = new WfFreeText("taken");
            const int16_t id = someId();
            // A text that the map does not take still belongs to the test and is freed; its id
            // must not reach mapIds.
            if (map.componentById(id) || !map.addComponentWithId(f, id)) {
                f->free();
                continue;
            }
            mapIds.push_back(id);
        }
        // Chosen independently of the ids in the map, so it may lie below them and make candidates
        // run into taken ones.
        map.lastId = int16_t(base + int16_t(next(30)));
        VOrdCollect pasted;
        std::vector<int16_t> ids;
        std::vector<bool> isLink;
        std::vector<std::pair<int16_t, int16_t>> ends;
        for (uint32_t i = 1 + next(12); i > 0; --i) {
            const bool link = next(3) == 0;
            WfComponent* c = nullptr;
            if (link) {
                auto* l = new WfLink;
                l->originId = someId();
                l->targetId = someId();
                ends.emplace_back(l->originId, l->targetId);
                c = l;
            } else {
                c = new WfWorkflow("W", nullptr);
                ends.emplace_back(0, 0);
            }
            c->id = someId();
            ids.push_back(c->id);
            isLink.push_back(link);
            pasted.add(c);
        }
        // Has to come before renumberPasted, which changes map.lastId.
        const RenumberedByRule expected = renumberByRule(mapIds, map.lastId, ids, isLink, ends);
        map.renumberPasted(pasted);
        // The refused ones and the links into them have left: compare what stayed.
        std::vector<int16_t> stayedIds;
        std::vector<std::pair<int16_t, int16_t>> stayedEnds;
        for (size_t k = 0; k < ids.size(); ++k) {
            bool gone = expected.refused[k];
            // A link also goes when one of its ends is a refused component. Refused ones keep
            // their old id, so the ends can be compared with it. Refused links take nothing else
            // with them.
            for (size_t r = 0; r < ids.size() && !gone; ++r)
                gone = expected.refused[r] && !isLink[r] && isLink[k] &&
                       (expected.ends[k].first == expected.ids[r] ||
                        expected.ends[k].second == expected.ids[r]);
            if (gone)
                continue;
            stayedIds.push_back(expected.ids[k]);
            stayedEnds.push_back(isLink[k] ? expected.ends[k]
                                           : std::make_pair(int16_t(0), int16_t(0)));
        }
        std::vector<std::pair<int16_t, int16_t>> gotEnds;
        for (VObject* o : pasted) {
            auto* l = dynamic_cast<WfLink*>(o);
            gotEnds.push_back(l ? std::make_pair(l->originId, l->targetId)
                                : std::make_pair(int16_t(0), int16_t(0)));
        }
        EXPECT_EQ(idsOf(pasted), stayedIds) << round;
        EXPECT_EQ(gotEnds, stayedEnds) << round;
        if (!pasted.empty()) {
            EXPECT_EQ(map.lastId, expected.lastId) << round;
        }
        pasted.freeContents();
    }
}

// Thousands of taken ids in a row, with single holes at word edges and inside words: each
// pasted component still lands on the first free id the rule names.
TEST_F(Editing, RenumberingPassesOverLongRunsOfTakenIds) {
    ScriptedMessageBoxes boxes;
    // The pasted ids are 1 to 4 and lastId is 0, so the candidates are 2 to 5, all inside the
    // taken run. Each takes the next hole, and once the holes are used up, the first id after the
    // run: 9001.
    struct Case {
        int16_t firstTaken, lastTaken;
        std::vector<int16_t> holes;
        int16_t lastId;
        std::vector<int16_t> expected;
    } cases[] = {
        {1, 9000, {4095, 4096, 8191}, 0, {4095, 4096, 8191, 9001}},
        {1, 9000, {63, 64, 6001}, 0, {63, 64, 6001, 9001}},
        // Nothing free up to the last id: the rest are refused.
        {1, LAST_COMPONENT_ID, {30000, 32767}, 0, {30000, 32767}},
    };
    for (const auto& c : cases) {
        WfBusProcess map;
        // The counter must be wider than an id: the run may end at 32767, which a 16-bit counter
        // could not pass, and the loop would not end.
        for (int32_t id = c.firstTaken; id <= c.lastTaken; ++id) {
            if (std::find(c.holes.begin(), c.holes.end(), int16_t(id)) == c.holes.end())
                map.addComponentWithId(new WfFreeText("taken"), int16_t(id));
        }
        map.lastId = c.lastId;
        VOrdCollect pasted;
        for (int16_t id = 1; id <= 4; ++id) {
            auto* w = new WfWorkflow("W", nullptr);
            w->id = id;
            pasted.add(w);
        }
        map.renumberPasted(pasted);
        EXPECT_EQ(idsOf(pasted), c.expected) << c.holes[0];
        pasted.freeContents();
    }
}

TEST_F(Editing, APasteThatWouldPassTheLastIdIsRefused) {
    ScriptedMessageBoxes boxes;
    WfBusProcess source;
    WfWorkflow* a = addWorkflow(source, "A");
    // Moves the numbering on so that B's candidate is 41 + 32740 + 1 = 32782, beyond the limit.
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
    // One message stands for the whole paste, though both B and the link were left out.
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text,
              "The map cannot take more components: every component number is in use.");
}

// Index slots[i] receives the component that stood at order[i]: with slots 4, 7, 9 and order 9, 4,
// 7, index 4 gets component 9, index 7 gets 4 and index 9 gets 7. An order that repeats an index
// or names one outside slots changes nothing.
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
        // Makes the first id 0, so that ids equal indexes and the expected lists can be read
        // either way.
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
    // The -1 entries show that only as many slots are written as there are links.
    int16_t slots[4] = {-1, -1, -1, -1};
    EXPECT_EQ(p.linksFromWithSlots(c, out, slots), 1);
    EXPECT_EQ(out.count(), 2);
    EXPECT_EQ(out.idAt(0), x);
    EXPECT_EQ(slots[0], 4);
    EXPECT_EQ(slots[1], 6);
    EXPECT_EQ(slots[2], -1);
    // Swaps the two links through the slots just found. Links are reported in the order of the
    // components, so y must come first afterwards. The same out list serves again, and earlier
    // results do not stay in it.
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
    // Follows links onward from A to B and on to C. The loops back to A and B end the walk instead
    // of repeating it.
    EXPECT_EQ(p.collectSubordinates(a, under, a->id, a->id), 1);
    EXPECT_EQ(idsOf(under), (std::vector<int16_t>{b->id, c->id}));

    // Nothing lies under this workflow, so there is nothing to collapse and the call returns 0.
    EXPECT_EQ(p.setCollapsed(lone, 1), 0);
    EXPECT_EQ(p.setCollapsed(a, 1), 1);
    EXPECT_EQ(a->collapsed, 1);
    EXPECT_EQ(a->hidden, 0);
    EXPECT_EQ(b->hidden, 1);
    EXPECT_EQ(c->hidden, 1);
    EXPECT_EQ(after->hidden, 0);
    // Links are hidden together with the workflows they touch, including the one leading down from
    // the visible root.
    EXPECT_EQ(ab->hidden, 1);
    EXPECT_EQ(bc->hidden, 1);
    EXPECT_EQ(ca->hidden, 1);
    // Already collapsed, so nothing changes and the result is 0.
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
    // Conditionals are passed through, not listed: Y is reached by way of c, Before by way of d. X
    // and Y are each linked in two ways but listed once. Workflows that W leads to come before
    // those that lead to W.
    EXPECT_EQ(p.linkedWorkflows(w, out), 1);
    EXPECT_EQ(idsOf(out), (std::vector<int16_t>{x->id, y->id, z->id, before->id}));
    VOrdCollect preds;
    // W reaches X both directly and through c, yet counts once.
    EXPECT_EQ(p.predecessorWorkflows(x, preds), 1);
    EXPECT_EQ(idsOf(preds), (std::vector<int16_t>{w->id}));
    VOrdCollect none;
    EXPECT_EQ(p.predecessorWorkflows(before, none), 0);
}
