/*
 * Exercises WfWorkflow on its own and inside a WfBusProcess: default values, saving and restoring,
 * the check for missing information, and the stack of visited workflows. Saved data passes through
 * a StorageSeq, which the tests either fill by hand, to imitate older or damaged data, or get from
 * store, and then hand to restore. Findings take another route: hasMissingInfo adds them to the
 * process that the workflow belongs to, where findingsOf collects them. AppSettings and
 * visitedWorkflows are globals, so a test that relies on them has to set them up first.
 */
#include "foundation/StorageSeq.h"
#include "model/LinkError.h"
#include "model/WfBusProcess.h"
#include "model/WfWorkflow.h"

#include "ModelTestSupport.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

using Workflows = ModelTest;

namespace {
// The cast is unchecked, so observers must hold nothing but VString objects. ObserversOldAndNew
// shows that restore keeps to this by dropping a numeric item.
std::vector<std::string> observerNames(const WfWorkflow& w) {
    std::vector<std::string> names;
    for (VObject* o : w.observers)
        names.push_back(static_cast<VString*>(o)->gets());
    return names;
}

// Turns the findings into pairs of code and first argument, which can be compared with ==. A
// process without a findings list and one with an empty list both give an empty vector; a finding
// without arguments gives an empty text.
std::vector<std::pair<int16_t, std::string>> findingsOf(WfBusProcess& p) {
    std::vector<std::pair<int16_t, std::string>> out;
    if (!p.findings)
        return out;
    for (VObject* o : *p.findings) {
        auto* e = static_cast<LinkError*>(o);
        out.emplace_back(e->code, e->argumentCount() ? e->argumentAt(0) : "");
    }
    return out;
}
} // namespace

TEST_F(Workflows, NewWorkflowTakesTheSettings) {
    // Must come before the constructor, which reads the type from the global settings.
    AppSettings.WorkflowType = WORKFLOW_OFFER;
    WfWorkflow w(nullptr);
    EXPECT_EQ(w.kind, KIND_WORKFLOW);
    EXPECT_EQ(w.type, WORKFLOW_OFFER);
    EXPECT_EQ(w.isRequest(), 0);
    EXPECT_EQ(w.width(), 120);
    EXPECT_EQ(w.height(), 60);
    EXPECT_EQ(w.startAct, -1);
    EXPECT_EQ(w.results, nullptr);
    EXPECT_EQ(w.isDeletable(), 1);
    // The primary flag alone decides this answer here: the same workflow could be deleted a moment
    // ago.
    w.primary = 1;
    EXPECT_EQ(w.isDeletable(), 0);
    VString label;
    // The call reports success although the workflow has no name, so a result of 1 does not mean
    // that the label has text.
    EXPECT_EQ(w.getLabel(label, 1), 1);
    EXPECT_STREQ(label.gets(), "");
}

// The default size depends on the primary flag: 160 by 80 with it, 120 by 60 without. A stored
// width replaces the default width alone, so a primary workflow with width 200 comes out as 200 by
// 80.
TEST_F(Workflows, RestoreOfThePrimarySize) {
    struct Case {
        bool primary;
        int16_t width;
        int16_t expectedWidth, expectedHeight;
    } cases[] = {{true, 0, 160, 80}, {true, 200, 200, 80}, {false, 0, 120, 60}};
    for (const auto& c : cases) {
        StorageSeq seq;
        seq.add(int16_t(c.primary ? 1 : 0), ID_WF_PRIMARY);
        // A width of 0 in the table stands for an item that is absent, not for a stored zero.
        if (c.width)
            seq.add(c.width, ID_ANCHOR_WIDTH);
        WfWorkflow w(nullptr);
        w.restore(seq);
        EXPECT_EQ(w.width(), c.expectedWidth);
        EXPECT_EQ(w.height(), c.expectedHeight);
    }
}

// Observers can come as a list or, in older data, as a single item. From the list, the blank text
// and the number are skipped without ending the loop, so Cy after the number still arrives. The
// single item becomes a list of one and also stays in legacyObserver.
TEST_F(Workflows, ObserversOldAndNew) {
    StorageSeq seq;
    auto* names = new StorageSeq;
    names->add("Ann", ID_WF_OBSERVER);
    names->add(" \t", ID_WF_OBSERVER);
    names->add("Bob", ID_WF_OBSERVER);
    names->add(int16_t(3), ID_WF_OBSERVER);
    names->add("Cy", ID_WF_OBSERVER);
    seq.addSeq(names, ID_WF_OBSERVERS);
    WfWorkflow w(nullptr);
    w.restore(seq);
    EXPECT_EQ(observerNames(w), (std::vector<std::string>{"Ann", "Bob", "Cy"}));

    StorageSeq old;
    old.add("Dee", ID_WF_LEGACY_OBSERVER);
    old.add("Form A", ID_WF_LEGACY_FORM_NAME);
    WfWorkflow v(nullptr);
    v.restore(old);
    EXPECT_EQ(observerNames(v), (std::vector<std::string>{"Dee"}));
    EXPECT_STREQ(v.formName.gets(), "Form A");
    EXPECT_STREQ(v.legacyObserver.gets(), "Dee");
}

// Text that is empty or blank, or an item of the wrong type, must not create an observer. A real
// name is taken as it stands: " Eve" keeps its leading blank.
TEST_F(Workflows, ABlankOlderObserverIsNoObserver) {
    struct Case {
        const char* what;
        // A function and not a value, because the cases store items of different types under the
        // same id.
        std::function<void(StorageSeq&)> item;
        std::vector<std::string> observers;
    } cases[] = {
        {"empty", [](StorageSeq& s) { s.add("", ID_WF_LEGACY_OBSERVER); }, {}},
        {"blanks", [](StorageSeq& s) { s.add("   ", ID_WF_LEGACY_OBSERVER); }, {}},
        {"a number", [](StorageSeq& s) { s.add(int16_t(7), ID_WF_LEGACY_OBSERVER); }, {}},
        {"a name", [](StorageSeq& s) { s.add(" Eve", ID_WF_LEGACY_OBSERVER); }, {" Eve"}},
    };
    for (const Case& c : cases) {
        StorageSeq old;
        c.item(old);
        WfWorkflow w(nullptr);
        w.restore(old);
        EXPECT_EQ(observerNames(w), c.observers) << c.what;
        // Saved and opened again, the workflow has the same observers.
        StorageSeq saved;
        w.store(saved);
        WfWorkflow again(nullptr);
        again.restore(saved);
        // Comparing the whole list also catches a name that comes back twice after saving.
        EXPECT_EQ(observerNames(again), c.observers) << c.what;
    }
}

TEST_F(Workflows, OlderPhaseTimesComeIntoTheEntries) {
    StorageSeq seq;
    CycleTime older(2, 0, 0, 1);
    seq.putObject(&older, ID_WF_LEGACY_NEGOTIATION);
    WfWorkflow w(nullptr);
    // Set before restore to show that the old value does not survive: the 9 days must give way to
    // zero, as the sequence has no item for this phase.
    w.cycleTimes.entries[2] = CycleTime(9, 0, 0, 1);
    w.restore(seq);
    EXPECT_EQ(w.cycleTimes.entries[1].days, 2);
    // Copied even without its item: the zero value.
    EXPECT_TRUE(w.cycleTimes.entries[2].isZero());
}

// Neighbouring fields get different values, so two fields swapped between store and restore would
// show up. The colours start at 70000, which does not fit into 16 bits and would come back changed
// if stored as a short number.
TEST_F(Workflows, StoreAndRestoreEveryField) {
    WfWorkflow w("Ship", nullptr);
    w.id = 4;
    w.type = WORKFLOW_OFFER;
    w.customer.puts("Buyer");
    w.performer.puts("Seller");
    w.associatedText.puts("notes");
    w.conditionsOfSatisfaction.puts("on time");
    w.formName.puts("F1");
    for (int i = 0; i < 4; ++i) {
        w.phaseColours[i] = 70000 + i;
        w.phaseLineStyles[i] = int16_t(i + 1);
    }
    w.observers.add(new VString("Ann"));
    w.observers.add(new VString("Bob"));
    w.cycleTimes.setPhases({1, 0, 0, 1}, {0, 4, 0, 1}, {2, 1, 1, 1}, {0, 0, 30, 0});
    w.values.setPhases({5, COST_FIXED, 1}, {10, COST_PER_DAY, 1}, {2.5, COST_PER_HOUR, 1}, {});
    w.location = VLocation(10, 20);
    StorageSeq seq;
    w.store(seq);
    EXPECT_EQ(seq.ownId, SEQ_WORKFLOW);
    // Written also when there is no observer.
    WfWorkflow empty(nullptr);
    StorageSeq emptySeq;
    empty.store(emptySeq);
    // ASSERT, not EXPECT, though only the presence of the list is checked: a workflow without
    // observers still writes an empty one.
    ASSERT_NE(emptySeq.getSeq(ID_WF_OBSERVERS), nullptr);

    seq.removeAt(0); // the kind is the class's, whatever the file says
    seq.add(int16_t(KIND_LINK), ID_COMPONENT_KIND);
    WfWorkflow r(nullptr);
    r.restore(seq);
    EXPECT_EQ(r.kind, KIND_WORKFLOW);
    EXPECT_STREQ(r.name.gets(), "Ship");
    EXPECT_EQ(r.type, WORKFLOW_OFFER);
    EXPECT_STREQ(r.customer.gets(), "Buyer");
    EXPECT_STREQ(r.performer.gets(), "Seller");
    EXPECT_STREQ(r.associatedText.gets(), "notes");
    EXPECT_STREQ(r.conditionsOfSatisfaction.gets(), "on time");
    EXPECT_STREQ(r.formName.gets(), "F1");
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(r.phaseColours[i], 70000 + i);
        EXPECT_EQ(r.phaseLineStyles[i], i + 1);
        EXPECT_TRUE(r.cycleTimes.entries[i] == w.cycleTimes.entries[i]);
        // Checked separately from the comparison with ==, so that a lost specified flag is
        // reported in its own right.
        EXPECT_EQ(r.cycleTimes.entries[i].specified, w.cycleTimes.entries[i].specified);
        EXPECT_TRUE(r.values.entries[i] == w.values.entries[i]);
    }
    EXPECT_EQ(observerNames(r), (std::vector<std::string>{"Ann", "Bob"}));
    EXPECT_TRUE(VLocation(10, 20).isEqual(&r.location));
}

// The missing roles and conditions are gathered into one finding, code 19, whose wording depends
// on how many there are: one takes "is", two are joined by "and", three use a comma and "and". A
// blank name is a separate finding, code 26. The tab case passes because the name check does not
// treat a tab as blank.
TEST_F(Workflows, MissingInformationSentences) {
    struct Case {
        const char *name, *customer, *performer, *conditions;
        int16_t result;
        std::vector<std::pair<int16_t, std::string>> findings;
    } cases[] = {
        {"W",
         "",
         "",
         "",
         1,
         {{19, "The Customer's role, the Performer's role and the Conditions of Satisfaction "
               "are not specified."}}},
        {"W", "c", "", "s", 1, {{19, "The Performer's role is not specified."}}},
        {"W", "c", "p", "", 1, {{19, "The Conditions of Satisfaction is not specified."}}},
        {"W",
         "",
         "",
         "s",
         1,
         {{19, "The Customer's role and the Performer's role are not specified."}}},
        {"W",
         "",
         "p",
         "",
         1,
         {{19, "The Customer's role and the Conditions of Satisfaction are not specified."}}},
        {"W",
         "c",
         "",
         "",
         1,
         {{19, "The Performer's role and the Conditions of Satisfaction are not specified."}}},
        {"W", "c", "p", "s", 0, {}},
        {"   ",
         "c",
         "p",
         "s",
         1,
         {{26, "There is no name specified for this workflow. Use Option 'Go to object' and "
               "specify a unique name."}}},
        {"\t", "c", "p", "s", 0, {}},
    };
    for (const auto& c : cases) {
        // A new process for each case keeps the findings of one case out of the next.
        WfBusProcess p;
        auto* w = new WfWorkflow(c.name, &p);
        w->customer.puts(c.customer);
        w->performer.puts(c.performer);
        w->conditionsOfSatisfaction.puts(c.conditions);
        ASSERT_TRUE(p.addComponent(w));
        VString unused;
        // With 0 as the second argument the check only answers and leaves the process untouched;
        // with 1 it gives the same answer and also records the finding. The order matters: after
        // the second call, findings could no longer be expected to be null.
        EXPECT_EQ(w->hasMissingInfo(unused, 0), c.result) << c.name << c.customer;
        EXPECT_EQ(p.findings, nullptr);
        EXPECT_EQ(w->hasMissingInfo(unused, 1), c.result);
        EXPECT_EQ(findingsOf(p), c.findings) << c.customer << "/" << c.performer;
    }
}

// Two different ideas of blank exist side by side. isBlankText counts tabs and line ends as blank,
// while isNameBlank accepts a name made of a single tab, so one cannot replace the other.
TEST_F(Workflows, BlankNamesAndTexts) {
    EXPECT_EQ(isBlankText(" \t\r\n"), 1);
    EXPECT_EQ(isBlankText(""), 1);
    EXPECT_EQ(isBlankText(" x "), 0);
    WfWorkflow w("  ", nullptr);
    EXPECT_EQ(w.isNameBlank(), 1);
    w.name.puts("\t");
    EXPECT_EQ(w.isNameBlank(), 0);
}

// The stack holds workflow ids, with id 0 as a marker that opens a new frame. After the four
// pushes it reads 1, 0, 2, 1 from the bottom. Marking reaches down to the topmost marker, so it
// changes indexes 2 and 3 and leaves index 0 alone.
TEST_F(Workflows, VisitedStack) {
    // The stack is global, so it is emptied here and again at the end; leftover entries would
    // shift the indexes used below.
    visitedWorkflows.clear();
    WfWorkflow a("A", nullptr), b("B", nullptr);
    a.id = 1;
    b.id = 2;
    visitedWorkflows.push(1);
    visitedWorkflows.push(0); // a group of alternatives begins
    visitedWorkflows.push(2);
    visitedWorkflows.push(1);
    WfWorkflow::markVisitedFrame(1);
    EXPECT_EQ(visitedWorkflows.depth(), 4);
    EXPECT_EQ(visitedWorkflows.at(0)->onPath, 0);
    EXPECT_EQ(visitedWorkflows.at(1)->workflowId, 0);
    EXPECT_EQ(visitedWorkflows.at(2)->onPath, 1);
    EXPECT_EQ(visitedWorkflows.at(3)->onPath, 1);
    EXPECT_EQ(WfWorkflow::isVisitedOnPath(&a), 1); // the topmost entry of A
    EXPECT_EQ(WfWorkflow::isVisitedOnPath(&b), 1);
    // Removes the marker itself and keeps the entries above it, which move down by one: 1, 0, 2, 1
    // becomes 1, 2, 1.
    WfWorkflow::popVisitedMarker();
    EXPECT_EQ(visitedWorkflows.depth(), 3);
    EXPECT_EQ(visitedWorkflows.at(1)->workflowId, 2);
    // The argument is the depth to keep. What remains is the bottom entry of A, which was not
    // marked, so A is no longer on the path; B has no entry left, which also gives 0.
    WfWorkflow::truncateVisited(1);
    EXPECT_EQ(visitedWorkflows.depth(), 1);
    EXPECT_EQ(WfWorkflow::isVisitedOnPath(&a), 0);
    EXPECT_EQ(WfWorkflow::isVisitedOnPath(&b), 0);
    // Without a marker every entry is marked.
    WfWorkflow::markVisitedFrame(1);
    EXPECT_EQ(visitedWorkflows.at(0)->onPath, 1);
    // With no marker on the stack there is nothing to remove, and the depth stays 1.
    WfWorkflow::popVisitedMarker();
    EXPECT_EQ(visitedWorkflows.depth(), 1);
    visitedWorkflows.clear();
}
