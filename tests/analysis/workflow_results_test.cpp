/*
 * Checks how a workflow turns its four phase times and values into elapsed times, displayed
 * phases, totals and cleared or converted entries. A test enters figures on a workflow, sometimes
 * writes span times or span flags straight into its CostNEffort, then calls one calculation and
 * compares the outcome. Entered and computed figures are told apart by their specified mark, and
 * the checks follow that mark as closely as the amounts. The map's inputModel is shared by its
 * workflows and decides what entry 2 means: Minimum Performance in model 0, Completion, which
 * includes Negotiation, in model 1.
 */
#include "AnalysisTestSupport.h"

namespace {

using Times = CostNEffort::Times;

// The two fixtures add nothing to AnalysisTest; they give the tests separate suite names.
class ElapsedTime : public AnalysisTest {};
class WorkflowResults : public AnalysisTest {};

TEST_F(ElapsedTime, FromTheStartOfThePrimaryWorkflow) {
    WfWorkflow* w = addWorkflow("W");
    w->startTime = computed(2);
    CostNEffort acc(w);
    // Has to run before the loop, which writes through spanTimes.
    acc.ensureSpanTimes();
    for (int k = 0; k < 4; ++k)
        (*acc.spanTimes)[k] = computed(1);
    // With a start of 2 days and 1 day for each phase, Preparation runs from 2 to 3, Negotiation
    // to 4, Performance to 5 and Acceptance to 6. Points such as C:Cancel, Revoked and C:Comment
    // lie outside that path and give the start time, 2, for both figures.
    struct Case {
        const char* point;
        const char* toStart;
        const char* throughEnd;
    } cases[] = {
        {"C:Request", "3:0:0", "4:0:0"},      {"Preparation", "2:0:0", "3:0:0"},
        {"S:Activate", "2:0:0", "3:0:0"},     {"P:Report Completion", "5:0:0", "6:0:0"},
        {"Performance", "4:0:0", "5:0:0"},    {"C:Declare Satisfaction", "6:0:0", "6:0:0"},
        {"Satisfied", "6:0:0", "6:0:0"},      {"Negotiation (countered)", "3:0:0", "4:0:0"},
        {"P:Counteroffer", "3:0:0", "4:0:0"}, {"C:Cancel", "2:0:0", "2:0:0"},
        {"Revoked", "2:0:0", "2:0:0"},        {"C:Comment", "2:0:0", "2:0:0"},
    };
    for (const auto& c : cases) {
        int16_t isAct = 0;
        BasicActState* e = findActStateEntry(c.point, 1, isAct);
        // Must stop the test here, since e is dereferenced next.
        ASSERT_TRUE(e) << c.point;
        EXPECT_EQ(text(acc.elapsedTo(0, isAct, e->index, 0)), c.toStart) << c.point;
        EXPECT_EQ(text(acc.elapsedTo(0, isAct, e->index, 1)), c.throughEnd) << c.point;
    }
    EXPECT_EQ(text(acc.elapsedTo(1, 1, 2, 0)), "2:0:0") << "Preparation before the start is zero";
}

// Negotiation is taken off Completion only when it was entered: 3 - 1 gives 2, a computed 1 leaves
// 3, and 3 - 4 is held at zero. The flag follows whether Negotiation was entered, so it is 1 even
// for the zero result.
TEST_F(ElapsedTime, EnteredPhaseTimesInTheCompletionModel) {
    map->inputModel = 1;
    struct Case {
        CycleTime negotiation, completion;
        const char* minimumPerformance;
        int16_t flag;
    } cases[] = {
        {entered(1), entered(3), "2:0:0", 1},
        {computed(1), entered(3), "3:0:0", 0},
        {entered(4), entered(3), "0:0:0", 1},
    };
    for (const auto& c : cases) {
        WfWorkflow* w = addWorkflow("W");
        enter(w, CycleTime(), c.negotiation, c.completion, CycleTime());
        CostNEffort acc(w);
        CycleTime out[4];
        int16_t flags[4];
        EXPECT_EQ(acc.specifiedPhaseTimes(out, flags), 1);
        EXPECT_EQ(text(out[2]), c.minimumPerformance);
        EXPECT_EQ(flags[2], c.flag);
        // The difference is derived, so it must not pass for a figure the user entered.
        EXPECT_EQ(out[2].specified, 0);
    }
}

// One run of computeAllPhases: the span flags set beforehand, the expected return value, the
// phases that keep their entries, and whether a recalculation is requested.
struct ComputeAllCase {
    const char* what;
    int16_t model;
    // Pairs of span index and the flag written there.
    std::vector<std::pair<int, int16_t>> flags;
    int16_t result;
    // Indexed by phase; the same expectation is applied to the values.
    std::array<bool, 4> timeKept;
    bool recalc;
};

TEST_F(WorkflowResults, ComputeAllPhases) {
    const ComputeAllCase cases[] = {
        {"no subordinates", 1, {}, 0, {true, true, true, true}, false},
        {"a subordinate that never returns", 1, {{9, 1}}, 0, {true, true, true, true}, false},
        {"Completion span in the Completion model",
         1,
         {{4, 1}},
         1,
         {true, false, false, true},
         true},
        {"an alternative in Acceptance", 0, {{3, 2}}, 1, {true, true, true, false}, true},
        {"Performance and Acceptance in model 0", 0, {{5, 1}}, 1, {true, true, false, false}, true},
    };
    for (const auto& c : cases) {
        map->inputModel = c.model;
        WfWorkflow* w = addWorkflow("W");
        // The cases share one map, so a recalcNeeded left at 1 by an earlier case would let a
        // later one pass without the call setting it.
        map->recalcNeeded = 0;
        map->modified = 0;
        enter(w, entered(1), entered(2), entered(3), entered(4));
        enterValues(w, enteredValue(1), enteredValue(2), enteredValue(3, COST_PER_DAY),
                    enteredValue(4));
        w->results = new CostNEffort(w);
        for (const auto& [span, flag] : c.flags)
            w->results->spanFlags[span] = flag;
        EXPECT_EQ(w->computeAllPhases(), c.result) << c.what;
        CycleTime t[4];
        CycleCost v[4];
        w->cycleTimes.getPhases(t[0], t[1], t[2], t[3]);
        w->values.getPhases(v[0], v[1], v[2], v[3]);
        // A phase is kept or cleared as a whole: time and value lose both their amount and their
        // specified mark together.
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(t[k].specified, c.timeKept[k] ? 1 : 0) << c.what << " phase " << k;
            EXPECT_EQ(t[k].isZero(), !c.timeKept[k]) << c.what << " phase " << k;
            EXPECT_EQ(v[k].specified, c.timeKept[k] ? 1 : 0) << c.what << " value " << k;
            EXPECT_EQ(v[k].isZero(), !c.timeKept[k]) << c.what << " value " << k;
        }
        EXPECT_EQ(v[2].unit, COST_PER_DAY) << "a cleared value keeps its unit";
        EXPECT_EQ(map->recalcNeeded, c.recalc ? 1 : 0) << c.what;
        EXPECT_EQ(map->modified, 0) << c.what << ": Compute All Phases leaves the modified flag";
    }
}

// The entry is zero but marked as entered. Dropping the mark counts as a change, so the call
// returns 1, yet the amount stays zero and no recalculation is requested.
TEST_F(WorkflowResults, ComputeAllPhasesOnZeroEntriesOnlyDropsTheFlag) {
    WfWorkflow* w = addWorkflow("W");
    map->recalcNeeded = 0;
    enter(w, CycleTime(0, 0, 0, 1), CycleTime(), CycleTime(), CycleTime());
    w->results = new CostNEffort(w);
    w->results->spanFlags[0] = 1;
    EXPECT_EQ(w->computeAllPhases(), 1);
    EXPECT_EQ(w->cycleTimes.entries[0].specified, 0);
    EXPECT_EQ(map->recalcNeeded, 0);

    WfWorkflow* without = addWorkflow("Without results");
    EXPECT_EQ(without->computeAllPhases(), 0);
    EXPECT_EQ(map->computeAllPhases(), 0) << "not every workflow changed";
}

TEST_F(WorkflowResults, DisplayedPhasesFallBackToEnteredFigures) {
    map->inputModel = 0;
    WfWorkflow* w = addWorkflow("W");
    enter(w, entered(1), CycleTime(), CycleTime(), CycleTime());
    enterValues(w, enteredValue(10.0, COST_PER_DAY), CycleCost(), CycleCost(), CycleCost());
    CycleTime times[4];
    CycleCost values[4];
    int16_t flags[4];
    // Returns 0 without results, but the entered figures are still filled in.
    EXPECT_EQ(w->getPhaseCycleTimes(times, flags), 0) << "no results";
    EXPECT_EQ(text(times[0]), "1:0:0");

    w->results = new CostNEffort(w);
    w->startAct = 0;
    w->results->ensureSpanTimes();
    (*w->results->spanTimes)[0] = computed(3);
    (*w->results->spanTimes)[1] = computed(2);
    EXPECT_EQ(w->getPhaseCycleTimes(times, flags), 1);
    EXPECT_EQ(text(times[0]), "1:0:0") << "the entered phase wins";
    EXPECT_EQ(times[0].specified, 1);
    EXPECT_EQ(flags[0], 1);
    EXPECT_EQ(text(times[1]), "2:0:0");
    EXPECT_EQ(flags[1], 0);
    EXPECT_EQ(w->getPhaseValues(values, flags), 1);
    // 10 per day over the entered 1 day gives 10; the computed span of 3 days would have given 30.
    EXPECT_EQ(values[0].value, 10.0) << "the rate over the phase's time";

    map->addError(new LinkError(13, w, MARK_ERROR));
    EXPECT_EQ(w->getPhaseCycleTimes(times, flags), 0) << "a map with an error";
    // The computed 2 days are no longer shown once the map has an error, and nothing was entered
    // for this phase.
    EXPECT_EQ(text(times[1]), "0:0:0");
    EXPECT_EQ(w->getPhaseValues(values, flags), 0);
}

TEST_F(WorkflowResults, TotalsWithoutResults) {
    struct Case {
        int16_t model;
        const char* time;
        double value;
    } cases[] = {{0, "10:0:0", 10.0}, {1, "8:0:0", 8.0}};
    for (const auto& c : cases) {
        map->inputModel = c.model;
        WfWorkflow* w = addWorkflow("W");
        enter(w, entered(1), entered(2), entered(3), entered(4));
        enterValues(w, enteredValue(1), enteredValue(2), enteredValue(3), enteredValue(4));
        CycleTime t;
        CycleCost v;
        EXPECT_EQ(w->getTotalCycleTime(t), 1);
        EXPECT_EQ(w->getTotalValue(v), 1);
        EXPECT_EQ(text(t), c.time);
        EXPECT_EQ(v.value, c.value);
        // Starts at 1 so that the zero below shows the call overwrote it; the time passed to
        // elapsedToPoint starts at 1 for the same reason.
        CycleCost extra(1.0);
        EXPECT_EQ(w->getAdditionalValue(extra), 0);
        EXPECT_EQ(extra.value, 0.0);
        CycleTime at(1);
        w->elapsedToPoint(at, 0, 1, 2);
        EXPECT_TRUE(at.isZero());
        EXPECT_EQ(w->remapLinkActs(), 0) << "no links";
    }
}

TEST_F(WorkflowResults, InputModelConversions) {
    // Completion 5 days with Negotiation 2 days: Minimum Performance 3, and back to 5.
    map->inputModel = 1;
    WfWorkflow* w = addWorkflow("W");
    enter(w, CycleTime(), entered(2), entered(5), CycleTime());
    enterValues(w, CycleCost(), enteredValue(10.0, COST_PER_HOUR),
                enteredValue(10.0, COST_PER_HOUR), CycleCost());
    EXPECT_EQ(w->convertInputModel(0), 1);
    EXPECT_EQ(text(w->cycleTimes.entries[2]), "3:0:0");
    EXPECT_EQ(w->cycleTimes.entries[2].specified, 1);
    EXPECT_EQ(w->values.entries[2].unit, COST_PER_HOUR) << "a rate equal to Negotiation's stays";
    // The argument of convertInputModel is the target model, while map->inputModel holds the one
    // being left, so it is set before each conversion.
    map->inputModel = 0;
    EXPECT_EQ(w->convertInputModel(1), 1);
    EXPECT_EQ(text(w->cycleTimes.entries[2]), "5:0:0");
    EXPECT_EQ(w->values.entries[2].value, 10.0);

    // Relies on the 5 days the previous conversion left in time entry 2. The units now differ, so
    // the rate cannot simply stay and the result becomes a fixed amount.
    w->values.entries[1] = enteredValue(4.0);
    w->values.entries[2] = enteredValue(4.0, COST_PER_DAY);
    map->inputModel = 1;
    w->convertInputModel(0);
    EXPECT_EQ(w->values.entries[2].unit, COST_FIXED);
    EXPECT_EQ(w->values.entries[2].value, 16.0) << "4 per day over 5 days less Negotiation's 4";
    EXPECT_EQ(w->values.entries[2].specified, 1);

    struct Case {
        const char* what;
        CycleTime negotiation, entry2;
        int16_t toCompletion;
        const char* result;
    } cases[] = {
        {"pasted into the Minimum Performance model", entered(1), entered(4), 0, "3:0:0"},
        {"Negotiation not entered", computed(1), entered(4), 0, "4:0:0"},
        {"Negotiation not shorter than Completion", entered(5), entered(4), 0, "0:0:0"},
        {"pasted into the Completion model", entered(1), entered(3), 1, "4:0:0"},
    };
    for (const auto& c : cases) {
        WfWorkflow* p = addWorkflow("Pasted");
        enter(p, CycleTime(), c.negotiation, c.entry2, CycleTime());
        enterValues(p, CycleCost(), enteredValue(1.5), enteredValue(4.0), CycleCost());
        // The argument alone sets the direction here: map->inputModel stays 1 for all the cases.
        EXPECT_EQ(p->convertSpecifiedInputModel(c.toCompletion), 1);
        EXPECT_EQ(text(p->cycleTimes.entries[2]), c.result) << c.what;
        EXPECT_EQ(p->cycleTimes.entries[2].specified, 1) << c.what;
        // Values convert independently of times: 4 + 1.5 = 5.5 towards Completion and 4 - 1.5 =
        // 2.5 the other way, even where the time was left alone or held at zero.
        EXPECT_EQ(p->values.entries[2].value, c.toCompletion ? 5.5 : 2.5) << c.what;
    }
}

} // namespace
