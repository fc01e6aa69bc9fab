/*
 * Exercises the checks and the recalculation of a workflow map: phase durations are recorded and
 * summed, and findings are filed, stripped of duplicates, sorted, counted and produced by whole
 * runs. A test builds its map through fixture helpers, calls a map or workflow method, then reads
 * the findings left on the map or the figures in results. After a direct change to the map,
 * checkAndRecalculate has to run before findings and results reflect it. findingMarks shows code,
 * mark and component name, so 27/0/Order is code 27 with mark 0 on Order; findingTexts shows code
 * and arguments.
 */
#include "AnalysisTestSupport.h"

namespace {

using Strings = std::vector<std::string>;

class PhaseDurations : public AnalysisTest {};
class CheckDriver : public AnalysisTest {};

// A return raises the one slot whose stretch runs from the parent's origin index to the index
// returned to. Slots 0 to 3 are single phases, 4 to 7 longer stretches: 0 to 3 lands in slot 4, 2
// to 7 in slot 7. Slot -1 marks pairs such as 0 to 5 that must leave all eight slots at zero.
TEST_F(PhaseDurations, ReturnsRaiseTheSlotOfTheirStretch) {
    struct Case {
        int16_t origin, back;
        int slot;
    } cases[] = {{0, 2, 0}, {0, 3, 4}, {1, 1, 1}, {2, 3, 1}, {1, 5, 5},  {2, 7, 7},  {3, 3, 2},
                 {3, 5, 2}, {3, 7, 6}, {5, 0, 3}, {5, 9, 3}, {0, 5, -1}, {4, 7, -1}, {3, 4, -1}};
    for (const auto& c : cases) {
        WfWorkflow* parent = addWorkflow("Parent");
        WfWorkflow* child = addWorkflow("Child");
        parent->currentOriginIndex = c.origin;
        child->recordReturnDuration(parent, c.back, computed(2));
        // The shorter second return must leave 2:0:0 standing: a slot keeps the maximum, neither
        // the last value nor the sum.
        child->recordReturnDuration(parent, c.back, computed(1));
        for (int s = 0; s < 8; ++s) {
            EXPECT_EQ(text(parent->phaseDurations[s]), s == c.slot ? "2:0:0" : "0:0:0")
                << c.origin << " to " << c.back << ", slot " << s;
        }
    }
}

TEST_F(PhaseDurations, FromStartToSatisfaction) {
    WfWorkflow* w = addWorkflow("W");
    // Text is days:hours:minutes with eight hours to a day, so four phases of 7:30 make 30 hours,
    // shown as 3:6:0.
    for (int s = 0; s < 4; ++s)
        w->phaseDurations[s] = computed(0, 7, 30);
    CycleTime out;
    w->elapsedDuration(out, 0);
    EXPECT_EQ(text(out), "3:6:0");
    w->elapsedDuration(out, 3);
    EXPECT_EQ(text(out), "1:7:0") << "Agree: Preparation and Negotiation do not count";
    w->elapsedDuration(out, 1);
    EXPECT_EQ(text(out), "2:6:30");
    // Slot 7 runs from Negotiation to Acceptance. Its 5 days beat the 22:30 of slots 1 to 3, and
    // Preparation's 7:30 is added, giving 5:7:30. Counting from index 3 starts after that stretch
    // has begun, so 1:7:0 stays.
    w->phaseDurations[7] = computed(5);
    w->elapsedDuration(out, 0);
    EXPECT_EQ(text(out), "5:7:30") << "a longer combined stretch wins";
    w->elapsedDuration(out, 3);
    EXPECT_EQ(text(out), "1:7:0");
}

TEST_F(PhaseDurations, LoadedFromTheEnteredPhases) {
    struct Case {
        int16_t model;
        // In model 0 entry 2 is Performance itself; in model 1 it is Completion, which includes
        // Negotiation. Minimum Performance is then 3 - 1 = 2 days, and 3 - 4 is held at zero
        // instead of going negative.
        CycleTime negotiation, entry2;
        const char* minimumPerformance;
    } cases[] = {
        {0, entered(1), entered(3), "3:0:0"},
        {1, entered(1), entered(3), "2:0:0"},
        {1, entered(4), entered(3), "0:0:0"},
    };
    for (const auto& c : cases) {
        map->inputModel = c.model;
        WfWorkflow* w = addWorkflow("W");
        enter(w, entered(1), c.negotiation, c.entry2, entered(2));
        // The load has to wipe a leftover in a combined slot, or it would still compete with the
        // newly loaded phases.
        w->phaseDurations[6] = computed(9);
        w->loadPhaseDurations();
        EXPECT_EQ(text(w->phaseDurations[0]), "1:0:0");
        EXPECT_EQ(text(w->phaseDurations[2]), c.minimumPerformance);
        EXPECT_EQ(text(w->phaseDurations[3]), "2:0:0");
        EXPECT_TRUE(w->phaseDurations[6].isZero());
    }
}

TEST_F(CheckDriver, DuplicateNames) {
    addPrimary("Primary");
    WfWorkflow* a = addWorkflow("Order");
    WfWorkflow* b = addWorkflow("ORDER");
    WfWorkflow* c = addWorkflow("Other");
    WfWorkflow* blank1 = addWorkflow("  ");
    WfWorkflow* blank2 = addWorkflow("  ");
    // Names match without regard to case, and the other holder of the name is returned. Blank
    // names never count as duplicates.
    EXPECT_EQ(map->checkNames(a), b);
    EXPECT_EQ(map->checkNames(c), nullptr);
    EXPECT_EQ(map->checkNames(blank1), nullptr);
    map->clearErrors();
    EXPECT_EQ(map->checkAllNames(), 1);
    EXPECT_EQ(findingMarks(), (Strings{"27/0/Order", "27/0/ORDER"}));
    EXPECT_EQ(messageOf(1), "ORDER is not a unique workflow name. All Workflows need to have a "
                            "different name.");
    (void)blank2;
}

TEST_F(CheckDriver, DuplicatesGoAndTheOrderIsStable) {
    WfWorkflow* w = addWorkflow("W");
    auto add = [&](int16_t code, int16_t mark, const char* argument) {
        auto* f = new LinkError(code, w, mark);
        if (argument)
            f->addArgument(argument);
        map->addError(f);
    };
    add(13, MARK_ERROR, "x");
    add(40, MARK_INFORMATION, "a");
    add(30, MARK_WARNING, "b");
    add(30, MARK_WARNING, "b");
    add(35, MARK_ERROR, "c");
    add(31, MARK_WARNING, "d");
    // Code, workflow and argument equal those of an earlier warning, so this is a duplicate
    // despite its different mark, and the one filed first stays. That leaves two errors, 13|x and
    // 35|c.
    add(30, MARK_ERROR, "b");
    add(30, MARK_WARNING, nullptr);
    add(13, MARK_WARNING, "y");
    add(41, MARK_INFORMATION, "e");
    EXPECT_EQ(map->removeDuplicateErrors(), 2);
    EXPECT_EQ(map->countErrors(), 2);
    EXPECT_EQ(map->countWarnings(), 6);
    // Errors sort first, then warnings, then information, with code 13 after them whatever its
    // mark. Within a group the filing order stays, so 31|d comes before the bare 30.
    map->findings->sort();
    EXPECT_EQ(findingTexts(),
              (Strings{"35|c", "30|b", "31|d", "30", "40|a", "41|e", "13|x", "13|y"}));
    map->clearErrors();
    EXPECT_EQ(map->findings, nullptr);
    EXPECT_EQ(map->countErrors(), 0);
    EXPECT_EQ(map->removeDuplicateErrors(), 0);
}

// The error count is kept between changes of the findings; every way they change is seen.
TEST_F(CheckDriver, TheErrorCountFollowsEveryChangeOfTheFindings) {
    WfWorkflow* w = addWorkflow("W");
    WfWorkflow* other = addWorkflow("Other");
    auto file = [&](WfComponent* c, int16_t mark) { map->addError(new LinkError(13, c, mark)); };
    EXPECT_EQ(map->countErrors(), 0);
    file(w, MARK_ERROR);
    file(other, MARK_WARNING);
    EXPECT_EQ(map->countErrors(), 1);
    file(other, MARK_ERROR);
    file(w, MARK_INFORMATION);
    EXPECT_EQ(map->countErrors(), 2) << "added after a count";
    map->findings->add(new LinkError(13, w, MARK_ERROR));
    EXPECT_EQ(map->countErrors(), 3) << "added to the list directly";
    // removeAt and replaceAt hand back the old element, which the caller must free. With w's first
    // error gone, other's warning is at index 0 and is what replaceAt swaps out.
    map->findings->removeAt(0)->free();
    EXPECT_EQ(map->countErrors(), 2) << "taken from the list";
    map->findings->replaceAt(0, new LinkError(13, w, MARK_ERROR))->free();
    EXPECT_EQ(map->countErrors(), 3) << "a warning replaced by an error";
    map->removeComponent(other);
    EXPECT_EQ(map->countErrors(), 2) << "the findings of a removed component go";
    other->free();
    map->clearErrors();
    EXPECT_EQ(map->countErrors(), 0);
    file(w, MARK_WARNING);
    EXPECT_EQ(map->countErrors(), 0) << "a new list after clearing";
    file(w, MARK_ERROR);
    EXPECT_EQ(map->countErrors(), 1);
}

// Findings come in the order of the checks: the nameless process, shown with a dash because it has
// no component, the missing customer, both twins, then the isolated workflow.
TEST_F(CheckDriver, FindingsOfTheWholeMapInOrder) {
    map->processName.clear();
    WfWorkflow* p = addPrimary("Primary");
    WfWorkflow* a = addWorkflow("Twin");
    WfWorkflow* b = addWorkflow("twin");
    b->customer.clear();
    addLink(p, "P:Agree", a, "C:Initiate");
    addLink(a, "C:Declare Satisfaction", p, "P:Report Completion");
    EXPECT_EQ(map->checkAndRecalculate(1), 0);
    EXPECT_EQ(findingMarks(),
              (Strings{"18/0/-", "19/0/twin", "27/0/Twin", "27/0/twin", "6/0/twin"}));
    EXPECT_EQ(messageOf(0), "The name of the Business Process is not specified.");
    EXPECT_TRUE(p->results) << "warnings do not stop the computation";
}

TEST_F(CheckDriver, ChangingTheInputModel) {
    map->inputModel = 1;
    WfWorkflow* p = addPrimary("Primary");
    // Switching to model 0 takes Negotiation out of entry 2, 5 - 2 = 3 days, and switching back
    // adds the 2 again. The return value is 1 for an actual switch.
    enter(p, CycleTime(), entered(2), entered(5), CycleTime());
    EXPECT_EQ(map->setInputModel(1), 0) << "already in force";
    EXPECT_EQ(map->setInputModel(0), 1);
    EXPECT_EQ(map->inputModel, 0);
    EXPECT_EQ(text(p->cycleTimes.entries[2]), "3:0:0");
    EXPECT_TRUE(p->results) << "recalculated";
    EXPECT_EQ(map->setInputModel(1), 1);
    EXPECT_EQ(text(p->cycleTimes.entries[2]), "5:0:0");
}

TEST_F(CheckDriver, ComputeAllPhasesThroughTheDriver) {
    WfWorkflow* p = addPrimary("Primary");
    WfWorkflow* a = addWorkflow("Alpha");
    // Alpha needs 1 + 2 + 1 = 4 days while Primary's Performance is entered as 1, which yields 30
    // on Primary and 43 on Alpha. Once that entry is computed, both findings go and Performance
    // shows 4:0:0.
    enter(p, entered(1), entered(1), entered(1), entered(1));
    enter(a, CycleTime(), entered(1), entered(2), entered(1));
    addLink(p, "P:Agree", a, "C:Initiate");
    addLink(a, "C:Declare Satisfaction", p, "P:Report Completion");
    EXPECT_EQ(map->checkAndRecalculate(1), 0);
    EXPECT_EQ(findingMarks(), (Strings{"30/0/Primary", "43/0/Alpha"}));
    map->modified = 0;
    EXPECT_EQ(map->computeAllPhases(), 0) << "Alpha has no subordinates";
    EXPECT_EQ(map->recalcNeeded, 1);
    EXPECT_EQ(map->modified, 0);
    EXPECT_EQ(p->cycleTimes.entries[2].specified, 0);
    EXPECT_EQ(map->checkAndRecalculate(1), 0);
    EXPECT_EQ(findingMarks(), Strings{});
    CycleTime t[4];
    int16_t flags[4];
    p->getPhaseCycleTimes(t, flags);
    EXPECT_EQ(text(t[2]), "4:0:0");
    EXPECT_EQ(flags[2], 0);
}

TEST_F(CheckDriver, APrimaryIdThatNamesNoWorkflow) {
    WfWorkflow* p = addPrimary("Primary");
    WfWorkflow* a = addWorkflow("Alpha");
    WfLink* link = addLink(p, "P:Agree", a, "C:Initiate");
    p->primary = 0;
    // One id belongs to a link, the other to no workflow. Without a starting point both workflows
    // are isolated, but as these are warnings the return is 0. The second round expects the same
    // three findings, so a run replaces the list instead of adding to it.
    for (int16_t id : {link->id, int16_t(999)}) {
        map->primaryId = id;
        EXPECT_EQ(map->checkAndRecalculate(1), 0) << id;
        EXPECT_EQ(findingMarks(), (Strings{"6/0/Primary", "6/0/Alpha", "44/0/"})) << id;
        EXPECT_FALSE(p->results);
    }
}

TEST_F(CheckDriver, UnreachedLinksAreReportedInTheCheckPassOnly) {
    WfWorkflow* p = addPrimary("Primary");
    WfWorkflow* a = addWorkflow("Alpha");
    addLink(p, "P:Agree", a, "C:Initiate");
    addLink(a, "C:Declare Satisfaction", p, "P:Report Completion");
    WfLink* stray = addLink(a, "P:Comment", p, "C:Comment");
    // The computing pass, with 1 as first argument, goes first to show that it leaves the stray
    // link unreported; the check pass with 0 then files it as an error.
    EXPECT_EQ(p->analyze(1, 0), 1);
    EXPECT_EQ(findingMarks(), Strings{});
    EXPECT_EQ(stray->reached, 0);
    EXPECT_EQ(p->analyze(0, 0), 0);
    EXPECT_EQ(findingMarks(), Strings{"13/1/"});
}

// A return flag set on an exception link merges a contribution that the link did not start:
// Beta's exception link into Alpha brings Alpha's figures into Beta's results, and so the
// Primary Workflow receives Alpha once through Alpha and once through Beta.
TEST_F(CheckDriver, AnExceptionTargetsContributionIsMergedAgain) {
    WfWorkflow* p = addPrimary("Primary");
    WfWorkflow* a = addWorkflow("Alpha");
    WfWorkflow* b = addWorkflow("Beta");
    // Alpha's 4 days and value of 100 are the sole figures entered, so the totals below tell how
    // often Alpha was merged: 8 days and 200 mean twice.
    enter(a, CycleTime(), entered(1), entered(2), entered(1));
    enterValues(a, CycleCost(), CycleCost(), enteredValue(100), CycleCost());
    addLink(p, "P:Agree", a, "C:Initiate");
    addLink(a, "C:Declare Satisfaction", p, "P:Report Completion");
    addLink(p, "Acceptance", b, "C:Initiate");
    addLink(b, "C:Declare Satisfaction", p, "C:Declare Satisfaction");
    WfLink* exception = addLink(b, "Negotiation", a, "C:Cancel");
    EXPECT_EQ(map->checkAndRecalculate(1), 0);
    EXPECT_EQ(findingMarks(), Strings{});
    EXPECT_EQ(exception->returned, 1);
    CycleCost v[4];
    int16_t flags[4];
    p->getPhaseValues(v, flags);
    EXPECT_EQ(v[2].value, 100.0) << "Alpha in Primary's Performance";
    EXPECT_EQ(v[3].value, 100.0) << "Beta, carrying Alpha, in Primary's Acceptance";
    EXPECT_EQ(map->computedTotalValue.value, 200.0) << "Alpha's value counts twice";
    EXPECT_EQ(b->results->totalValue.value, 100.0);
    EXPECT_EQ(text(b->results->totalTime), "4:0:0") << "Alpha's time runs in Beta's span too";
    EXPECT_EQ(text(b->results->totalEffort), "4:0:0");
    EXPECT_EQ(text(p->results->totalEffort), "8:0:0");
    EXPECT_EQ(text(map->computedTotalTime), "8:0:0");
}

} // namespace
