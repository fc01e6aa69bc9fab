/*
 * Exercises a WfBusProcess in memory: how it gives out ids, accepts and removes components,
 * reports findings, and comes back from a StorageSeq. Most maps are filled through the helpers of
 * MapBuilding.h, on the settings and catalogs that the ModelTest fixture renews for each test. The
 * restore tests either store one map and read it into another, or write the sequence by hand to
 * present items that contradict each other. Where the message of a refusal is checked, a
 * ScriptedMessageBoxes is created before the call and its shown list is read afterwards.
 */
#include "foundation/StorageSeq.h"
#include "model/LinkError.h"
#include "platform/base/MessageBoxService.h"

#include "MapBuilding.h"
#include "ModelTestSupport.h"

#include <string>
#include <vector>

using BusinessProcess = ModelTest;

namespace {
// Keeps list order, so a single comparison checks both which classes a map holds and how they are
// grouped. In the expected lists 0 is a workflow, 1 a link, 2 a conditional and 3 a free text.
std::vector<int16_t> kindsOf(const WfBusProcess& p) {
    std::vector<int16_t> kinds;
    for (VObject* o : p.components)
        kinds.push_back(static_cast<WfComponent*>(o)->kind);
    return kinds;
}
// Read side by side with kindsOf: the same position in both results is the same component.
std::vector<int16_t> idsOf(const WfBusProcess& p) {
    std::vector<int16_t> ids;
    for (VObject* o : p.components)
        ids.push_back(static_cast<WfComponent*>(o)->id);
    return ids;
}
} // namespace

TEST_F(BusinessProcess, ANewMapHasItsPrimaryWorkflow) {
    // The settings have to be changed before the map is constructed, because the new map takes its
    // start values from them: InputCompletion shows up as inputModel, WorkflowValueDisplay as
    // dataDisplay, Border as border and RightMargin as margin 3.
    AppSettings.InputCompletion = 0;
    AppSettings.WorkflowValueDisplay = 2;
    AppSettings.Border = 1;
    AppSettings.RightMargin = 1.25f;
    WfBusProcess p("Sales", nullptr);
    EXPECT_STREQ(p.name(), "Sales");
    ASSERT_EQ(p.components.count(), 1);
    WfWorkflow* primary = p.primaryWorkflow();
    ASSERT_NE(primary, nullptr);
    EXPECT_STREQ(primary->name.gets(), "Primary Workflow");
    EXPECT_EQ(primary->primary, 1);
    EXPECT_EQ(primary->width(), 160);
    EXPECT_EQ(primary->height(), 80);
    EXPECT_TRUE(VLocation(400, 200).isEqual(&primary->location));
    EXPECT_EQ(primary->owner, &p);
    // The primary workflow takes the first id, so lastId already stands at 1 and the next
    // component would get 2.
    EXPECT_EQ(p.primaryId, 1);
    EXPECT_EQ(p.lastId, 1);
    EXPECT_EQ(p.inputModel, 0);
    EXPECT_EQ(p.dataDisplay, 2);
    EXPECT_EQ(p.border, 1);
    EXPECT_EQ(p.margin(3), 1.25f);
    // Making the primary workflow does not count as a change, whereas adding a workflow later sets
    // modified to 1.
    EXPECT_EQ(p.modified, 0);
    EXPECT_EQ(p.recalcNeeded, 0);
    EXPECT_EQ(p.creationDate.isValid(), 1);
    EXPECT_STREQ(p.processVersion.gets(), "");
    EXPECT_EQ(p.mapKind, MAP_KIND_TESSALY);
    EXPECT_EQ(p.mapVersion, MAP_VERSION);
    EXPECT_EQ(primary->isDeletable(), 0);
}

TEST_F(BusinessProcess, UnnamedWorkflowsAreNumbered) {
    // A map made without arguments starts with no primary workflow, so the three unnamed ones take
    // positions 0 to 2.
    WfBusProcess p;
    for (int i = 0; i < 3; ++i)
        addWorkflow(p, "");
    WfWorkflow* named = addWorkflow(p, "Kept");
    EXPECT_STREQ(p.components.at<WfWorkflow>(2)->name.gets(), "Workflow #3");
    EXPECT_STREQ(named->name.gets(), "Kept");
    // The counter moves only for workflows that need a name: after three unnamed ones and "Kept"
    // it is 3, not 4.
    EXPECT_EQ(p.workflowCounter, 3);
    EXPECT_EQ(p.modified, 1);
}

TEST_F(BusinessProcess, ARepeatedIdIsRefused) {
    ScriptedMessageBoxes boxes;
    WfBusProcess p;
    addWorkflow(p, "A");
    auto* other = new WfFreeText("note");
    // Id 1 already belongs to "A". The refusal leaves the list as it was and the free text with
    // the caller, which is why the same object can be added again below under the free id 5.
    EXPECT_EQ(p.insertComponent(other, 1), 0);
    EXPECT_EQ(p.components.count(), 1);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "The Map Collection contained an Invalid Component");
    EXPECT_EQ(p.addComponentWithId(other, 5), 1);
    EXPECT_EQ(p.componentById(5), other);
}

TEST_F(BusinessProcess, NoIdPastTheLastOne) {
    ScriptedMessageBoxes boxes;
    WfBusProcess p;
    // Puts the map one step before the top of int16_t: the next component gets 32767, and after
    // that there is no higher id to give.
    p.lastId = 32766;
    WfWorkflow* last = addWorkflow(p, "Last");
    EXPECT_EQ(last->id, 32767);
    auto* more = new WfWorkflow("More", &p);
    EXPECT_EQ(p.addComponent(more), 0);
    EXPECT_EQ(p.lastId, 32767);
    EXPECT_EQ(p.components.count(), 1);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text,
              "The map cannot take more components: every component number is in use.");
    // A refused component was not taken over by the map, so the test has to free it itself.
    more->free();
}

TEST_F(BusinessProcess, RemovingAComponentDropsItsFindings) {
    WfBusProcess p;
    WfWorkflow* a = addWorkflow(p, "A");
    WfWorkflow* b = addWorkflow(p, "B");
    // Two findings name a and one names b, in mixed order. Removing a must drop both of its own,
    // leaving b's finding at index 0.
    p.addError(new LinkError(6, a, MARK_WARNING));
    p.addError(new LinkError(6, b, MARK_WARNING));
    p.addError(new LinkError(19, a, MARK_WARNING));
    // Cleared because building the map may have set it; the 1 read below then comes from the
    // removal.
    p.recalcNeeded = 0;
    EXPECT_EQ(p.removeComponent(a), 1);
    // A second removal finds nothing in the list and returns 0. The object itself lives on without
    // an owner, so it can be reinserted.
    EXPECT_EQ(p.removeComponent(a), 0);
    EXPECT_EQ(a->owner, nullptr);
    EXPECT_EQ(p.recalcNeeded, 1);
    ASSERT_EQ(p.findings->count(), 1);
    EXPECT_EQ(p.findings->at<LinkError>(0)->component, b);
    EXPECT_EQ(p.reinsertComponent(a), 1);
    EXPECT_EQ(a->owner, &p);
    EXPECT_EQ(p.reinsertComponent(nullptr), 0);
}

TEST_F(BusinessProcess, MarginsTitleAndFonts) {
    WfBusProcess p;
    // setMargin returns the value it replaces, here the initial 0.5. Indexes 4 and -1 lie outside
    // the margins: setting one stores nothing and reading one gives 0.
    EXPECT_EQ(p.setMargin(1, 2.0f), 0.5f);
    EXPECT_EQ(p.margin(1), 2.0f);
    EXPECT_EQ(p.setMargin(4, 1.0f), 0.0f);
    EXPECT_EQ(p.margin(4), 0.0f);
    EXPECT_EQ(p.margin(-1), 0.0f);
    EXPECT_STREQ(p.title(), "");
    // The title is the last part of the path followed by the marks, read-only before modified.
    // Without a path it is empty.
    p.path.puts("C:\\MAPS\\SALES.QZA");
    p.modified = 1;
    p.readOnly = 1;
    EXPECT_STREQ(p.title(), "SALES.QZA[Read-Only][Modified]");
    MapDefaultFont font;
    // Applying returns 0 as long as the map has taken no font of that sort. Workflow and text
    // fonts are kept apart, so applyTextFont still returns 0 at the end, after a workflow font was
    // taken.
    EXPECT_EQ(p.applyWorkflowFont(&font), 0);
    font.face.puts("Arial");
    font.pointSize = 12;
    font.bold = 1;
    EXPECT_EQ(p.takeWorkflowFont(&font), 1);
    EXPECT_EQ(p.takeTextFont(nullptr), 0);
    MapDefaultFont out;
    EXPECT_EQ(p.applyWorkflowFont(&out), 1);
    EXPECT_STREQ(out.face.gets(), "Arial");
    EXPECT_EQ(out.pointSize, 12);
    EXPECT_EQ(out.bold, 1);
    EXPECT_EQ(p.applyTextFont(&out), 0);
}

TEST_F(BusinessProcess, TheMapsOwnCheck) {
    WfBusProcess p;
    WfWorkflow* w = addWorkflow(p, "W");
    // Customer, performer and conditions are filled in, so the two findings expected below concern
    // only the nameless map and the conditional.
    w->customer.puts("c");
    w->performer.puts("p");
    w->conditionsOfSatisfaction.puts("s");
    WfConditional* c = addConditional(p);
    WfLink* out = addLink(p, c, 6, w, 1);
    EXPECT_EQ(p.checkSummary(), 0);
    ASSERT_NE(p.findings, nullptr);
    ASSERT_EQ(p.findings->count(), 2);
    LinkError* noName = p.findings->at<LinkError>(0);
    EXPECT_EQ(noName->code, 18);
    // A finding about the map as a whole carries no component, so code that follows a finding to
    // its component must allow for null.
    EXPECT_EQ(noName->component, nullptr);
    EXPECT_STREQ(noName->argumentAt(0), "The name of the Business Process is not specified.");
    LinkError* noCondition = p.findings->at<LinkError>(1);
    EXPECT_EQ(noCondition->code, 20);
    EXPECT_EQ(noCondition->component, c);
    EXPECT_EQ(noCondition->argumentCount(), 0);

    WfBusProcess q;
    q.processName.puts("Named");
    WfWorkflow* v = addWorkflow(q, "V");
    v->customer.puts("c");
    v->performer.puts("p");
    v->conditionsOfSatisfaction.puts("s");
    // With nothing to report, checkSummary returns 1 and findings stays null rather than becoming
    // an empty list; test the pointer before asking for a count.
    EXPECT_EQ(q.checkSummary(), 1);
    EXPECT_EQ(q.findings, nullptr);
    (void)out;
}

TEST_F(BusinessProcess, ConditionalsAndFreeTexts) {
    WfBusProcess p;
    WfWorkflow* a = addWorkflow(p, "A");
    WfWorkflow* b = addWorkflow(p, "B");
    WfConditional* c = addConditional(p);
    EXPECT_EQ(c->width(), 30);
    EXPECT_EQ(c->incomingLink(), nullptr);
    VString unused;
    EXPECT_EQ(c->hasMissingInfo(unused, 1), 0);
    // Two links enter the conditional, and incomingLink answers with the one added first.
    WfLink* first = addLink(p, a, 2, c, 5);
    addLink(p, b, 2, c, 6);
    EXPECT_EQ(c->incomingLink(), first);
    WfLink* x = addLink(p, c, 7, a, 3);
    WfLink* y = addLink(p, c, 8, b, 3);
    // One outgoing link without condition text is enough for missing information: with only x
    // filled the answer is 1, and it drops to 0 once y has its text too.
    x->condition.puts("when late");
    EXPECT_EQ(c->hasMissingInfo(unused, 1), 1);
    y->condition.puts("otherwise");
    EXPECT_EQ(c->hasMissingInfo(unused, 1), 0);

    WfFreeText t("");
    EXPECT_STREQ(t.labelText(1), "Text");
    EXPECT_STREQ(t.labelText(0), "");
    WfFreeText made;
    EXPECT_EQ(made.kind, KIND_FREE_TEXT);
    EXPECT_STREQ(made.name.gets(), "Undefined");
    StorageSeq seq;
    // Even an empty sequence gives a free text definite values: word wrap on and a width of 0.
    made.restore(seq);
    EXPECT_EQ(made.wordWrap, 1);
    EXPECT_EQ(made.width(), 0);
}

TEST_F(BusinessProcess, RestoreGroupsTheComponentsByClass) {
    WfBusProcess p;
    addWorkflow(p, "W1");
    auto* text = new WfFreeText("T1");
    p.addComponent(text);
    WfConditional* c = addConditional(p);
    WfWorkflow* w2 = addWorkflow(p, "W2");
    addLink(p, w2, 2, c, 5);
    addWorkflow(p, "W3");
    // Ids follow the order of adding: W1 is 1, the text 2, the conditional 3, W2 4, the link 5 and
    // W3 6. Restoring keeps these ids but lists workflows first, then conditionals, links and free
    // texts, so a link comes after the workflows and conditionals it can join.
    StorageSeq seq;
    p.store(seq);
    WfBusProcess r;
    r.restore(seq);
    EXPECT_EQ(kindsOf(r), (std::vector<int16_t>{0, 0, 0, 2, 1, 3}));
    EXPECT_EQ(idsOf(r), (std::vector<int16_t>{1, 4, 6, 3, 5, 2}));
    for (VObject* o : r.components)
        EXPECT_EQ(static_cast<WfComponent*>(o)->owner, &r);
}

TEST_F(BusinessProcess, RestoreDefaultsOfMissingItems) {
    StorageSeq seq;
    WfBusProcess r;
    // Both fields are set to something other than the expected result, so the values read below
    // must come from restore and not from the constructor.
    r.dataDisplay = 2;
    r.inputModel = 0;
    r.restore(seq);
    EXPECT_EQ(r.inputModel, 1);
    EXPECT_EQ(r.dataDisplay, 0);
    EXPECT_EQ(r.creationDate.isValid(), 0);
    EXPECT_EQ(r.primaryId, 0);
}

TEST_F(BusinessProcess, RestoreMendsIdsKindsAndThePrimary) {
    // Stored by hand: two workflows share id 2, a conditional has id 0, a free text says
    // it is a workflow, lastId is behind, and the primary id names a link.
    auto component = [](StorageSeq& into, int16_t seqId, int16_t id, int16_t kind,
                        const char* name) {
        auto* s = new StorageSeq;
        s->add(id, ID_COMPONENT_ID);
        s->add(kind, ID_COMPONENT_KIND);
        s->add(name, ID_COMPONENT_NAME);
        // The sequence is returned after it has been placed in its parent, so that the caller can
        // still add items to it, as is done for the link's two ends.
        into.addSeq(s, seqId);
        return s;
    };
    StorageSeq seq;
    seq.add(int16_t(1), ID_BP_LAST_ID);
    seq.add(int16_t(9), ID_BP_PRIMARY_ID);
    component(seq, SEQ_WORKFLOW, 2, 0, "A");
    component(seq, SEQ_WORKFLOW, 2, 0, "B");
    component(seq, SEQ_CONDITIONAL, 0, 2, "");
    StorageSeq* link = component(seq, SEQ_LINK, 9, 1, "");
    const int16_t none = 0;
    link->add(none, ID_LINK_ORIGIN_ID);       // the conditional, the one anchor with id 0
    link->add(int16_t(2), ID_LINK_TARGET_ID); // ambiguous: stays with the first holder
    component(seq, SEQ_FREE_TEXT, 7, 0, "note");
    WfBusProcess r;
    r.restore(seq);
    // The free text is stored with kind 0 yet comes back as 3: the sequence a component is stored
    // under decides its class and kind.
    EXPECT_EQ(kindsOf(r), (std::vector<int16_t>{0, 0, 2, 1, 3}));
    // The highest stored id is the link's 9, so replacements start at 10. "A" keeps 2, "B" repeats
    // it and gets 10, and the conditional's 0 becomes 11. The link's origin must follow that
    // change from 0 to 11, or it would point at nothing.
    EXPECT_EQ(idsOf(r), (std::vector<int16_t>{2, 10, 11, 9, 7}));
    EXPECT_EQ(r.lastId, 11);
    auto* l = r.components.at<WfLink>(3);
    EXPECT_EQ(l->originId, 11);
    EXPECT_EQ(l->targetId, 2);
    EXPECT_STREQ(l->originComponent()->labelText(1), "Conditional Link");
    // Id 9 exists but belongs to a link, so the primary id is reset to 0 instead of being cast to
    // a workflow.
    EXPECT_EQ(r.primaryId, 0);
    EXPECT_EQ(r.primaryWorkflow(), nullptr);
    // Fresh ids go on from the highest.
    WfWorkflow* next = addWorkflow(r, "N");
    EXPECT_EQ(next->id, 12);
}

TEST_F(BusinessProcess, ASiblingMapRestoresWithItsKind) {
    StorageSeq seq;
    seq.add(int16_t(MAP_KIND_SIBLING), ID_BP_MAP_KIND);
    seq.add(int16_t(0x1234), ID_BP_MAP_VERSION);
    seq.add(int16_t(1), ID_BP_PRIMARY_ID);
    seq.add("Brantis data", 3999);
    seq.add(int32_t(77), 3998);
    auto* w = new StorageSeq;
    w->add(int16_t(1), ID_COMPONENT_ID);
    w->add("Main", ID_COMPONENT_NAME);
    w->add(int16_t(1), ID_WF_PRIMARY);
    w->add("foreign", 4999);
    seq.addSeq(w, SEQ_WORKFLOW);
    auto* foreign = new StorageSeq;
    foreign->add(int16_t(5), ID_COMPONENT_ID);
    seq.addSeq(foreign, 1099);
    WfBusProcess r;
    r.restore(seq);
    EXPECT_EQ(r.mapKind, MAP_KIND_SIBLING);
    EXPECT_EQ(r.mapVersion, 0x1234);
    // The items and the sequence with ids this map does not know are passed over: they neither
    // stop the restore nor add a component.
    ASSERT_EQ(r.components.count(), 1);
    EXPECT_EQ(r.primaryWorkflow(), r.components.first());
    EXPECT_EQ(r.primaryWorkflow()->width(), 160);
}

// Lookups by id follow every change the map makes to its components, and a change made to the
// list from outside as well.
TEST_F(BusinessProcess, ComponentsAreFoundByIdThroughEveryChange) {
    ScriptedMessageBoxes boxes;
    WfBusProcess p;
    WfWorkflow* a = addWorkflow(p, "A");
    WfWorkflow* b = addWorkflow(p, "B");
    auto* note = new WfFreeText("note");
    ASSERT_EQ(p.addComponentWithId(note, 40), 1);
    EXPECT_EQ(p.componentById(a->id), a);
    EXPECT_EQ(p.componentById(40), note);
    EXPECT_EQ(p.componentById(41), nullptr);

    ASSERT_EQ(p.removeComponent(a), 1);
    // A removed component keeps its own id, so a->id is still a valid key to ask for; the map just
    // no longer answers to it.
    EXPECT_EQ(p.componentById(a->id), nullptr);
    EXPECT_EQ(p.componentById(b->id), b);
    ASSERT_EQ(p.reinsertComponent(a), 1);
    EXPECT_EQ(p.componentById(a->id), a);

    // An undo can bring back a component whose id another holds: the first in the list wins,
    // and once it goes, the other.
    auto* twin = new WfFreeText("twin");
    // Unlike insertComponent, reinsertComponent accepts an id that is already in use.
    twin->id = b->id;
    ASSERT_EQ(p.reinsertComponent(twin), 1);
    EXPECT_EQ(p.componentById(b->id), b);
    ASSERT_EQ(p.removeComponent(b), 1);
    EXPECT_EQ(p.componentById(twin->id), twin);

    // A component put into the list directly is found all the same.
    auto* direct = new WfFreeText("direct");
    direct->id = 77;
    // This goes past the map's own methods, so a lookup may not rely only on what those methods
    // recorded.
    p.components.add(direct);
    EXPECT_EQ(p.componentById(77), direct);
    EXPECT_EQ(p.removeComponent(direct), 1);
    EXPECT_EQ(p.componentById(77), nullptr);
    // The map has given up direct and b by removing them, so they are freed here. The others are
    // still in its list and must not be.
    direct->free();
    b->free();
}

// An undo restores a component of the map from what it stored: restored with another id, it
// is found under that one.
TEST_F(BusinessProcess, AComponentRestoredWithAnotherIdIsFoundUnderIt) {
    WfBusProcess p;
    WfWorkflow* a = addWorkflow(p, "A");
    WfWorkflow* b = addWorkflow(p, "B");
    StorageSeq saved;
    a->store(saved);
    const int16_t aId = a->id;
    // The id changes inside the component, without any call on the map. Since a stands before b in
    // the list, a is found until it is removed.
    b->restore(saved); // b now holds a's id too
    EXPECT_EQ(p.componentById(aId), a);
    ASSERT_EQ(p.removeComponent(a), 1);
    EXPECT_EQ(p.componentById(aId), b);
    a->free();
}

TEST_F(BusinessProcess, RepeatedIdsOfARestoredMapAreFoundUnderTheirNewIds) {
    WfBusProcess original;
    WfWorkflow* a = addWorkflow(original, "A");
    WfWorkflow* b = addWorkflow(original, "B");
    b->id = a->id; // a damaged file: two workflows with one id
    StorageSeq seq;
    original.store(seq);
    WfBusProcess p;
    p.restore(seq);
    ASSERT_EQ(p.components.count(), 2);
    auto* first = p.components.at<WfComponent>(0);
    auto* second = p.components.at<WfComponent>(1);
    EXPECT_NE(first->id, second->id);
    // The second lookup would miss if the map had noted the ids before replacing the repeated one.
    EXPECT_EQ(p.componentById(first->id), first);
    EXPECT_EQ(p.componentById(second->id), second);
}
