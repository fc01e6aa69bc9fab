/*
 * Checks how a workflow's entered phase figures and the figures gathered for its spans are brought
 * together into phases, a Completion figure and a total, first for times and then for values. The
 * table tests enter the phases on a new workflow, fill a span table and call reconcileTimes or
 * reconcileValues directly. The smaller tests reach the same results through the accumulator's own
 * tables and totals. In both, inputModel decides what the third entered figure means: Minimum
 * Performance under model 0, Completion under model 1. It is therefore set before anything is
 * entered or computed.
 */
#include "AnalysisTestSupport.h"

namespace {

using Times = CostNEffort::Times;
using Values = CostNEffort::Values;

class TimeReconciliation : public AnalysisTest {};
class ValueReconciliation : public AnalysisTest {};

// One row of entered times and span times with the expected outcome. Spans that are not listed
// count as zero, and times are written as days:hours:minutes.
struct TimeCase {
    const char* what;
    int16_t model;
    int16_t startAct;
    CycleTime entries[4];
    std::vector<std::pair<int, CycleTime>> spans;
    // The phases in order: Preparation, Negotiation, Minimum Performance and Acceptance. The third
    // is Minimum Performance under both models, so with Completion entered as 3 and Negotiation as
    // 1 it is expected to be 2.
    const char* phases[4];
    const char* completion;
    const char* total;
    // 1 marks an entered phase, 0 one that was not entered, and 0x4000 a phase that lies before
    // the start act and so takes no part.
    std::array<int16_t, 4> flags;
};

// A path over several phases may be longer than those phases together, and the surplus then goes
// to a phase that was not entered. With Negotiation 1 and span 6 at 5, Minimum Performance becomes
// 5 - 1 = 4. If Completion is entered as 4 and span 6 takes 7, Acceptance gets 7 - 4 = 3. Where
// the phases that could take it are entered, the surplus is dropped and the total stays at the
// entered figures.
TEST_F(TimeReconciliation, PhasesCompletionAndTotal) {
    const CycleTime none;
    // A computed Negotiation of 4 is cut to an entered Completion of 3, but an entered Negotiation
    // of 4 stays, so the total is 4 while Completion remains 3. The last row shows the working day
    // of 8 hours: 7:30 and 0:45 make 8:15, written 1:0:15.
    const TimeCase cases[] = {
        {"nothing at all",
         0,
         0,
         {none, none, none, none},
         {},
         {"0:0:0", "0:0:0", "0:0:0", "0:0:0"},
         "0:0:0",
         "0:0:0",
         {0, 0, 0, 0}},
        {"one subordinate in Negotiation",
         0,
         0,
         {none, none, none, none},
         {{1, computed(2, 3)}},
         {"0:0:0", "2:3:0", "0:0:0", "0:0:0"},
         "2:3:0",
         "2:3:0",
         {0, 0, 0, 0}},
        {"a longer path through span 6 goes to Minimum Performance",
         0,
         0,
         {none, none, none, none},
         {{0, computed(1)}, {1, computed(1)}, {6, computed(5)}},
         {"1:0:0", "1:0:0", "4:0:0", "0:0:0"},
         "5:0:0",
         "6:0:0",
         {0, 0, 0, 0}},
        {"all four entered: longer paths change nothing",
         0,
         0,
         {entered(1), entered(1), entered(1), entered(1)},
         {{4, computed(9)}, {5, computed(9)}, {6, computed(9)}},
         {"1:0:0", "1:0:0", "1:0:0", "1:0:0"},
         "2:0:0",
         "4:0:0",
         {1, 1, 1, 1}},
        {"Completion entered, Negotiation longer than it",
         1,
         0,
         {none, none, entered(3), none},
         {{1, computed(4)}},
         {"0:0:0", "3:0:0", "0:0:0", "0:0:0"},
         "3:0:0",
         "3:0:0",
         {0, 0, 1, 0}},
        {"Completion and Negotiation entered",
         1,
         0,
         {none, entered(1), entered(3), none},
         {},
         {"0:0:0", "1:0:0", "2:0:0", "0:0:0"},
         "3:0:0",
         "3:0:0",
         {0, 1, 1, 0}},
        {"Negotiation entered not shorter than Completion",
         1,
         0,
         {none, entered(4), entered(3), none},
         {},
         {"0:0:0", "4:0:0", "0:0:0", "0:0:0"},
         "3:0:0",
         "4:0:0",
         {0, 1, 1, 0}},
        {"Minimum Performance entered, longest through Completion",
         0,
         0,
         {none, none, entered(2), none},
         {{1, computed(1)}, {4, computed(5)}},
         {"0:0:0", "3:0:0", "2:0:0", "0:0:0"},
         "5:0:0",
         "5:0:0",
         {0, 0, 1, 0}},
        {"Completion entered, longest through span 6",
         1,
         0,
         {none, none, entered(4), none},
         {{1, computed(1)}, {6, computed(7)}},
         {"0:0:0", "1:0:0", "3:0:0", "3:0:0"},
         "4:0:0",
         "7:0:0",
         {0, 0, 1, 0}},
        {"longest through span 5 goes to Acceptance",
         0,
         0,
         {none, entered(1), entered(1), none},
         {{5, computed(3)}},
         {"0:0:0", "1:0:0", "1:0:0", "2:0:0"},
         "2:0:0",
         "4:0:0",
         {0, 1, 1, 0}},
        {"no phase may take the surplus",
         0,
         0,
         {none, entered(1), entered(1), entered(1)},
         {{5, computed(5)}},
         {"0:0:0", "1:0:0", "1:0:0", "1:0:0"},
         "2:0:0",
         "3:0:0",
         {0, 1, 1, 1}},
        {"a path as long as the phases",
         0,
         0,
         {none, none, entered(1), none},
         {{1, computed(1)}, {4, computed(2)}},
         {"0:0:0", "1:0:0", "1:0:0", "0:0:0"},
         "2:0:0",
         "2:0:0",
         {0, 0, 1, 0}},
        {"started by Agree",
         0,
         3,
         {entered(1), entered(2), none, none},
         {{0, computed(3)}, {6, computed(1)}},
         {"0:0:0", "0:0:0", "0:0:0", "0:0:0"},
         "0:0:0",
         "0:0:0",
         {0x4000, 0x4000, 0, 0}},
        {"started by Initiate",
         0,
         1,
         {entered(1), none, none, none},
         {{1, computed(2)}},
         {"0:0:0", "2:0:0", "0:0:0", "0:0:0"},
         "2:0:0",
         "2:0:0",
         {0x4000, 0, 0, 0}},
        {"hours carry at the working day",
         0,
         0,
         {none, entered(0, 7, 30), none, none},
         {{2, computed(0, 0, 45)}},
         {"0:0:0", "0:7:30", "0:0:45", "0:0:0"},
         "1:0:15",
         "1:0:15",
         {0, 1, 0, 0}},
    };
    for (const auto& c : cases) {
        map->inputModel = c.model;
        WfWorkflow* w = addWorkflow("W");
        enter(w, c.entries[0], c.entries[1], c.entries[2], c.entries[3]);
        CostNEffort acc(w);
        Times spans{};
        for (const auto& [slot, time] : c.spans)
            spans[slot] = time;
        Times out{};
        CycleTime total;
        // No expected flag is -1, so a flag that reconcileTimes leaves unwritten fails the
        // comparison.
        int16_t flags[4] = {-1, -1, -1, -1};
        acc.reconcileTimes(c.startAct, total, spans, &out, flags);
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(text(out[k]), c.phases[k]) << c.what << ", phase " << k;
            EXPECT_EQ(flags[k], c.flags[k]) << c.what << ", flag " << k;
        }
        // Slot 4 of the output holds Completion, after the four phases.
        EXPECT_EQ(text(out[4]), c.completion) << c.what;
        EXPECT_EQ(text(total), c.total) << c.what;

        // The outputs are optional. The total must come out the same without them, so it may not
        // depend on whether a caller wants the phases.
        CycleTime alone;
        acc.reconcileTimes(c.startAct, alone, spans, nullptr, nullptr);
        EXPECT_EQ(text(alone), c.total) << c.what << ", without outputs";
    }
}

// Follows one accumulator as its tables fill up. The entered Negotiation of 1 and a span 2 time of
// 2 give a total of 3. With no efforts yet, the effort falls back to that cycle time.
TEST_F(TimeReconciliation, TotalsOfTheAccumulator) {
    map->inputModel = 0;
    WfWorkflow* w = addWorkflow("W");
    enter(w, CycleTime(), entered(1), CycleTime(), CycleTime());
    CostNEffort acc(w);
    // The span tables are held by pointer and created on request, so this has to come before the
    // table is written through.
    acc.ensureSpanTimes();
    (*acc.spanTimes)[2] = computed(2);
    CycleTime total;
    CycleTime effort;
    acc.computeTotalTime(0, total);
    acc.computeTotalEffort(0, effort);
    EXPECT_EQ(text(total), "3:0:0");
    EXPECT_EQ(text(effort), "3:0:0") << "no efforts: the cycle time";
    // From here on the accumulator has efforts of its own. Negotiation still counts with its
    // entered cycle time of 1, and span 2 now adds 5, which makes 6.
    acc.ensureSpanEfforts();
    (*acc.spanEfforts)[2] = computed(5);
    acc.computeTotalEffort(0, effort);
    EXPECT_EQ(text(effort), "6:0:0") << "the effort of an entered phase is its cycle time";

    CycleTime phases[4];
    int16_t flags[4];
    // Start act 3 is P:Agree, so Negotiation is over before the workflow begins: its time is zero
    // and its flag is 0x4000, although it was entered.
    acc.computedPhaseTimes(3, phases, flags);
    EXPECT_EQ(text(phases[1]), "0:0:0");
    EXPECT_EQ(text(phases[2]), "2:0:0");
    EXPECT_EQ(flags[1], 0x4000);

    // An accumulator without span times gives zero times, even for the entered Negotiation, but
    // the flags still tell what was entered and what lies before the start act.
    CostNEffort bare(w);
    bare.computedPhaseTimes(1, phases, flags);
    EXPECT_EQ(text(phases[1]), "0:0:0");
    EXPECT_EQ(flags[0], 0x4000);
    EXPECT_EQ(flags[1], 1);
    EXPECT_EQ(flags[2], 0);
}

// The same kind of row for values, with two further results for each span: the part above its
// budget and the part of the budget not used.
struct ValueCase {
    const char* what;
    int16_t model;
    int16_t startAct;
    CycleCost entries[4];
    // Flag 1 goes with a span that counts. Flag 2 marks one found only on an alternative, which
    // adds nothing to the phases or the total. The open spans from 8 up are listed with flag 0 and
    // still reach the total.
    std::vector<std::tuple<int, double, int16_t>> spans; // slot, value, flag
    // The four phases, followed by Completion in the fifth place.
    double phases[5];
    double total;
    std::vector<std::pair<int, double>> excess;
    std::vector<std::pair<int, double>> leftover;
};

// An entered value acts as a budget. Completion 100 with 70 spent in Negotiation leaves 30 for
// Minimum Performance and a leftover of 30 in slot 4. If Negotiation needs 120 it is held at 100,
// and the other 20 become excess in slot 1. The total stays at 100 in both cases, since a budget
// replaces the sum of what it covers.
TEST_F(ValueReconciliation, Distributions) {
    const CycleCost none;
    // Open spans go straight to the total and to no phase: 40 in span 8 beside an entered
    // Preparation of 5 gives 45. A start act drops the open spans that begin before it, so
    // Initiate leaves out span 8, and Agree leaves out spans 8 and 9.
    const ValueCase cases[] = {
        {"nothing at all", 0, 0, {none, none, none, none}, {}, {0, 0, 0, 0, 0}, 0, {}, {}},
        {"entered values only, model 1",
         1,
         0,
         {enteredValue(10), enteredValue(30), enteredValue(20), enteredValue(5)},
         {},
         {10, 30, 0, 5, 20},
         45,
         {},
         {}},
        {"Preparation budget exceeded",
         0,
         0,
         {enteredValue(100), none, none, none},
         {{0, 150, 1}},
         {100, 0, 0, 0, 0},
         100,
         {{0, 50}},
         {}},
        {"Preparation budget left over",
         0,
         0,
         {enteredValue(100), none, none, none},
         {{0, 60, 1}},
         {100, 0, 0, 0, 0},
         100,
         {},
         {{0, 40}}},
        {"nothing entered, Negotiation",
         0,
         0,
         {none, none, none, none},
         {{1, 30, 1}},
         {0, 30, 0, 0, 30},
         30,
         {},
         {}},
        {"Completion budget, Negotiation inside it",
         1,
         0,
         {none, none, enteredValue(100), none},
         {{1, 70, 1}},
         {0, 70, 30, 0, 100},
         100,
         {},
         {{4, 30}}},
        {"Completion budget, Negotiation beyond it",
         1,
         0,
         {none, none, enteredValue(100), none},
         {{1, 120, 1}},
         {0, 100, 0, 0, 100},
         100,
         {{1, 20}},
         {}},
        {"nothing entered, span 6 goes to Minimum Performance",
         0,
         0,
         {none, none, none, none},
         {{6, 50, 1}},
         {0, 0, 50, 0, 50},
         50,
         {},
         {}},
        {"a subordinate that never returns",
         0,
         0,
         {enteredValue(5), none, none, none},
         {{8, 40, 0}},
         {5, 0, 0, 0, 0},
         45,
         {},
         {{0, 5}}},
        {"never returns, before an Initiate start",
         0,
         1,
         {none, none, none, none},
         {{8, 40, 0}, {9, 2, 0}},
         {0, 0, 0, 0, 0},
         2,
         {},
         {}},
        {"never returns, before an Agree start",
         0,
         3,
         {none, none, none, none},
         {{8, 40, 0}, {9, 2, 0}, {10, 1, 0}},
         {0, 0, 0, 0, 0},
         1,
         {},
         {}},
        {"only on an alternative",
         0,
         0,
         {none, enteredValue(10), none, none},
         {{1, 25, 2}, {4, 7, 2}, {6, 9, 2}},
         {0, 10, 0, 0, 10},
         10,
         {},
         {{1, 10}}},
        {"span 4 uses the entered phases it covers",
         0,
         0,
         {none, enteredValue(10), enteredValue(4), none},
         {{4, 20, 1}},
         {0, 10, 4, 0, 14},
         14,
         {{4, 6}},
         {}},
        {"span 5 with Completion and Negotiation entered",
         1,
         0,
         {none, enteredValue(10), enteredValue(25), none},
         {{5, 40, 1}},
         {0, 10, 15, 25, 25},
         50,
         {},
         {{1, 10}, {4, 10}}},
        {"span 6 into Acceptance budget",
         0,
         0,
         {none, enteredValue(3), enteredValue(2), enteredValue(4)},
         {{6, 12, 1}},
         {0, 3, 2, 4, 5},
         9,
         {{6, 3}},
         {}},
    };
    for (const auto& c : cases) {
        map->inputModel = c.model;
        WfWorkflow* w = addWorkflow("W");
        enterValues(w, c.entries[0], c.entries[1], c.entries[2], c.entries[3]);
        CostNEffort acc(w);
        Values spans{};
        // A value and its flag live in different places: the value in the table passed to the
        // call, the flag in the accumulator itself. Both are needed for a span to be judged.
        for (const auto& [slot, value, flag] : c.spans) {
            spans[slot] = CycleCost(value);
            acc.spanFlags[slot] = flag;
        }
        Values out{};
        Values excess{};
        Values leftover{};
        CycleCost total;
        int16_t flags[4];
        // A row without spans passes null instead of a table of zeros, so the call is also tried
        // with entered values alone.
        acc.reconcileValues(c.startAct, total, c.spans.empty() ? nullptr : &spans, &out, flags,
                            &excess, &leftover);
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(out[k].value, c.phases[k]) << c.what << ", slot " << k;
        EXPECT_EQ(total.value, c.total) << c.what;
        // Excess and leftover are indexed by span, not by phase, so all twelve spans are compared.
        // A slot the row does not list must be zero, which catches amounts booked to the wrong
        // span.
        for (int s = 0; s < 12; ++s) {
            double e = 0;
            double l = 0;
            for (const auto& [slot, v] : c.excess)
                e = slot == s ? v : e;
            for (const auto& [slot, v] : c.leftover)
                l = slot == s ? v : l;
            EXPECT_EQ(excess[s].value, e) << c.what << ", excess " << s;
            EXPECT_EQ(leftover[s].value, l) << c.what << ", leftover " << s;
        }
        CycleCost alone;
        acc.reconcileValues(c.startAct, alone, c.spans.empty() ? nullptr : &spans, nullptr, nullptr,
                            nullptr, nullptr);
        EXPECT_EQ(alone.value, c.total) << c.what << ", without outputs";
    }
}

// Values given as rates are multiplied by the entered times. Negotiation is 8 a day for 1 day, so
// 8. Completion is 4 an hour for 3 days of 8 hours, so 96.
TEST_F(ValueReconciliation, PhaseFlagsAndRatesOverComputedTimes) {
    map->inputModel = 1;
    WfWorkflow* w = addWorkflow("W");
    enter(w, CycleTime(), entered(1), entered(3), CycleTime());
    enterValues(w, CycleCost(), enteredValue(8.0, COST_PER_DAY), enteredValue(4.0, COST_PER_HOUR),
                CycleCost());
    CostNEffort acc(w);
    CycleCost phases[4];
    int16_t flags[4];
    acc.computedPhaseValues(1, phases, flags);
    EXPECT_EQ(phases[1].value, 8.0);
    EXPECT_EQ(phases[2].value, 96.0 - 8.0) << "Completion over Negotiation and Minimum Performance";
    EXPECT_EQ(flags[0], 0x4000);
    EXPECT_EQ(flags[1], 1);
    EXPECT_EQ(flags[2], 1);
    EXPECT_EQ(flags[3], 0);
    CycleCost total;
    // Completion already contains Negotiation, so the total is 96 and not 104.
    acc.computeTotalValue(0, total);
    EXPECT_EQ(total.value, 96.0);
}

} // namespace
