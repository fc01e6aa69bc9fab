/*
 * Checks how CostNEffort collects times, efforts and values in twelve spans, merges them between
 * paths and passes them to a parent. The span arrays exist only once something has been stored or
 * ensured, so tests check the pointers before reading through them. The owner workflow supplies
 * the table that maps two points to a span. A span flag of 1 marks a span on a kept path, 2 one
 * that belongs only to an alternative, and 0 one that is not covered.
 */
#include "AnalysisTestSupport.h"

namespace {

using Times = CostNEffort::Times;
using Values = CostNEffort::Values;

class Accumulator : public AnalysisTest {};

// The second round repeats the same checks after reset, which shows that reset drops the span
// arrays, flags and totals filled at the end of the first.
TEST_F(Accumulator, ANewOrResetAccumulatorHasNothing) {
    WfWorkflow* w = addWorkflow("W");
    CostNEffort acc(w);
    for (int round = 0; round < 2; ++round) {
        CycleTime time;
        CycleTime effort;
        // Starts at 5 so that the zero checked below proves that the output is overwritten even
        // when the call returns 0.
        CycleCost extra(5.0);
        EXPECT_EQ(acc.computeTotalTime(0, time), 1);
        EXPECT_EQ(acc.computeTotalEffort(0, effort), 1);
        EXPECT_TRUE(time.isZero());
        EXPECT_TRUE(effort.isZero());
        EXPECT_EQ(acc.additionalValue(extra), 0);
        EXPECT_EQ(extra.value, 0.0);
        EXPECT_FALSE(acc.spanTimes || acc.spanEfforts || acc.spanValues);
        acc.ensureSpanTimes();
        acc.spanFlags[3] = 1;
        acc.totalTime = computed(4);
        acc.reset();
        // reset keeps the owner; resetAndDetach is what clears it.
        EXPECT_EQ(acc.owner, w);
        EXPECT_EQ(acc.spanFlags[3], 0);
    }
    acc.resetAndDetach();
    EXPECT_EQ(acc.owner, nullptr);
    EXPECT_EQ(acc.spanOf(1, 1, 1, 5), 255) << "no owner, no span";
}

// The result 255 means that no span lies between the two points.
TEST_F(Accumulator, SpanOfUsesTheOwnersTable) {
    WfWorkflow* offer = addWorkflow("Offer", 1);
    CostNEffort acc(offer);
    EXPECT_EQ(acc.spanOf(1, 2, 1, 3), 1) << "P:Offer to C:Agree To Offer";
    EXPECT_EQ(acc.spanOf(1, 1, 1, 5), 4);
    EXPECT_EQ(acc.spanOf(0, 0, 1, 3), 255);
    // This pair has no span, so the call must leave the flags alone; the next one sets flag 10,
    // and the count below finds just that one.
    acc.setSpanFlag(0, 0, 1, 3, 1);
    acc.setSpanFlag(1, 3, 0, -1, 2);
    EXPECT_EQ(acc.spanFlags[10], 2);
    int16_t set = 0;
    for (int16_t f : acc.spanFlags)
        set += f != 0;
    EXPECT_EQ(set, 1) << "span 255 sets nothing";
}

// The third phase, five days here, goes to slot 4 under input model 1 and to slot 2 under model 0,
// and the other of the two slots stays zero.
TEST_F(Accumulator, LoadingEnteredFiguresByInputModel) {
    struct Case {
        int16_t model;
        int16_t slot, emptySlot;
    } cases[] = {{1, 4, 2}, {0, 2, 4}};
    for (const auto& c : cases) {
        map->inputModel = c.model;
        WfWorkflow* w = addWorkflow("W");
        // The four phases cover the cases of the specified word: 0 is dropped, 1 loads and counts
        // as specified, and 2 loads but does not count.
        enter(w, computed(1), entered(0, 3), entered(5), CycleTime(2, 0, 0, 2));
        CostNEffort acc(w);
        acc.loadSpecified();
        ASSERT_TRUE(acc.spanTimes);
        const Times& st = *acc.spanTimes;
        EXPECT_EQ(text(st[c.slot]), "5:0:0") << "model " << c.model;
        EXPECT_EQ(st[c.slot].specified, 1);
        EXPECT_TRUE(st[c.emptySlot].isZero());
        EXPECT_TRUE(st[0].isZero()) << "an entry not entered loads as zero";
        EXPECT_EQ(text(st[1]), "0:3:0");
        EXPECT_EQ(text(st[3]), "2:0:0") << "any non-zero word loads";
        EXPECT_EQ(st[3].specified, 2);
        EXPECT_EQ(acc.isTimeSpecified(3), 0) << "only a word of 1 counts as specified";
        EXPECT_EQ(acc.isTimeSpecified(c.model == 1 ? 4 : 2), 1);
        EXPECT_EQ(acc.isTimeSpecified(c.model == 1 ? 2 : 4), 0);
        EXPECT_FALSE(acc.spanValues) << "four zero values leave no values";
        CostNEffort other(w);
        // Merging from an accumulator without values returns 0 and must not create an array in the
        // receiver.
        EXPECT_EQ(other.mergeValues(acc, 0), 0);
        EXPECT_FALSE(other.spanValues);
    }
}

// A day counts eight hours: 2 days 4 hours at 100 per day is 2.5 * 100 = 250, and 30 minutes at 10
// per hour is 5. The results are fixed amounts that no longer count as specified.
TEST_F(Accumulator, RatesBecomeAmountsOverTheEnteredPhaseTime) {
    WfWorkflow* w = addWorkflow("W");
    enter(w, entered(2, 4), computed(2, 4), CycleTime(), entered(0, 0, 30));
    enterValues(w, enteredValue(100.0, COST_PER_DAY), enteredValue(100.0, COST_PER_DAY),
                enteredValue(0.0), enteredValue(10.0, COST_PER_HOUR));
    CostNEffort acc(w);
    acc.loadSpecified();
    ASSERT_TRUE(acc.spanValues);
    const Values& sv = *acc.spanValues;
    EXPECT_EQ(sv[0].value, 250.0);
    EXPECT_EQ(sv[0].unit, COST_FIXED);
    EXPECT_EQ(sv[0].specified, 0);
    EXPECT_EQ(sv[1].value, 0.0) << "a rate over a time not entered";
    EXPECT_EQ(sv[3].value, 5.0);
}

// Mode 0 adds the times, mode 1 keeps the longer one of each span, and mode 2 takes only the spans
// whose phase has an entered time in the owner.
TEST_F(Accumulator, TimeMergesByMode) {
    WfWorkflow* w = addWorkflow("W");
    // Places the entered third phase in span 4, which the mode 2 checks below rely on.
    map->inputModel = 1;
    enter(w, entered(1), CycleTime(), entered(3), CycleTime());
    CostNEffort mine(w);
    CostNEffort theirs(w);
    mine.ensureSpanTimes();
    theirs.ensureSpanTimes();
    (*mine.spanTimes)[0] = CycleTime(2, 0, 0, 1);
    (*theirs.spanTimes)[0] = CycleTime(2, 0, 0, 0);
    (*mine.spanTimes)[1] = computed(1);
    (*theirs.spanTimes)[1] = computed(1, 1);
    (*theirs.spanTimes)[4] = computed(6);
    (*theirs.spanTimes)[9] = computed(7);

    CostNEffort longest(w);
    longest.mergeTimes(mine, 1);
    longest.mergeTimes(theirs, 1);
    EXPECT_EQ((*longest.spanTimes)[0].specified, 1) << "a tie keeps this entry";
    EXPECT_EQ(text((*longest.spanTimes)[1]), "1:1:0");

    // 2 + 2 days make 4, and the sum loses the specified mark that this entry had.
    mine.mergeTimes(theirs, 0);
    EXPECT_EQ(text((*mine.spanTimes)[0]), "4:0:0");
    EXPECT_EQ((*mine.spanTimes)[0].specified, 0);

    // From here on the local name hides the helper function entered.
    CostNEffort entered(w);
    entered.ensureSpanTimes();
    entered.mergeTimes(theirs, 2);
    EXPECT_EQ(text((*entered.spanTimes)[0]), "2:0:0") << "Preparation is entered";
    EXPECT_TRUE((*entered.spanTimes)[1].isZero());
    EXPECT_EQ(text((*entered.spanTimes)[4]), "6:0:0") << "Completion is entered";
    EXPECT_TRUE((*entered.spanTimes)[9].isZero());

    // An empty source changes nothing, and merging efforts that do not exist creates none.
    CostNEffort empty(w);
    mine.mergeTimes(empty, 0);
    EXPECT_EQ(text((*mine.spanTimes)[0]), "4:0:0");
    empty.mergeEfforts(mine, 1);
    EXPECT_FALSE(empty.spanEfforts);
}

// mergeValues compares whole alternatives and returns 2 for a tie, which leaves the values alone,
// or 1 when the other's values replace them. mergeAlternativeFlags then needs that result to
// decide whose flags stay at 1.
TEST_F(Accumulator, AlternativeValuesKeepTheBetterOne) {
    WfWorkflow* w = addWorkflow("W");
    CostNEffort kept(w);
    CostNEffort other(w);
    kept.ensureSpanValues();
    other.ensureSpanValues();
    kept.spanFlags[1] = 1;
    (*kept.spanValues)[1] = CycleCost(30.0);
    (*kept.spanValues)[2] = CycleCost(500.0) /* flag 0: does not count */;
    other.spanFlags[2] = 1;
    other.spanFlags[5] = 2;
    (*other.spanValues)[2] = CycleCost(20.0);
    (*other.spanValues)[9] = CycleCost(10.0) /* open span: counts */;

    // A tie: 30 on one side, 20 + 10 on the other.
    const int16_t tie = kept.mergeValues(other, 1);
    EXPECT_EQ(tie, 2);
    EXPECT_EQ((*kept.spanValues)[2].value, 500.0);
    // After a tie the own flag 1 stays, and spans that only the other side covers become
    // alternatives with flag 2.
    mergeAlternativeFlags(kept, other, tie);
    EXPECT_EQ(kept.spanFlags[1], 1);
    EXPECT_EQ(kept.spanFlags[2], 2);
    EXPECT_EQ(kept.spanFlags[5], 2);

    (*other.spanValues)[9] = CycleCost(10.5);
    const int16_t better = kept.mergeValues(other, 1);
    EXPECT_EQ(better, 1);
    // The other's values are taken over as a whole: span 1, which is zero there, loses its 30.
    EXPECT_EQ((*kept.spanValues)[1].value, 0.0);
    EXPECT_EQ((*kept.spanValues)[9].value, 10.5);
    CostNEffort flags(w);
    flags.spanFlags = {1, 1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0};
    // When the other side won, its flag 1 on span 2 is taken over, while the own flags of 1 on
    // spans 0 and 1 drop to 2.
    mergeAlternativeFlags(flags, other, better);
    const std::array<int16_t, 12> expected{2, 2, 1, 0, 0, 2, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(flags.spanFlags, expected);

    CostNEffort unchanged(w);
    unchanged.spanFlags[0] = 2;
    // With result 0 the flags are not touched.
    mergeAlternativeFlags(unchanged, other, 0);
    EXPECT_EQ(unchanged.spanFlags[0], 2);
    EXPECT_EQ(unchanged.spanFlags[2], 0);
}

// Flag 1 wins over 2, and 2 over 0, whichever side it comes from: 2 merged with 1 gives 1.
TEST_F(Accumulator, SpanFlagUnion) {
    struct Case {
        int16_t into, from, result;
    } cases[] = {{0, 0, 0}, {0, 1, 1}, {0, 2, 2}, {1, 0, 1}, {1, 2, 1}, {2, 1, 1}, {2, 0, 2}};
    for (const auto& c : cases) {
        CostNEffort into;
        CostNEffort from;
        into.spanFlags[6] = c.into;
        from.spanFlags[6] = c.from;
        mergeSpanFlags(into, from);
        EXPECT_EQ(into.spanFlags[6], c.result) << c.into << " with " << c.from;
    }
}

// Time and effort go to each flagged span, but the value goes to one span at most, so that it is
// not counted several times. Among spans with flag 1 the order is 2, then 1, then 3, then the
// first one. Without any, the value goes to the open span that belongs to the parent's origin.
TEST_F(Accumulator, ContributionTargets) {
    struct Case {
        const char* what;
        std::array<int16_t, 12> flags;
        const char* parentOrigin; // text of the parent's point the subordinate left
        std::vector<int> timeSpans;
        int valueSpan;
    } cases[] = {
        {"one span", {0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}, "P:Agree", {3}, 3},
        {"several kept: Minimum Performance first",
         {0, 1, 1, 0, 0, 2, 0, 0, 0, 0, 0, 0},
         "P:Agree",
         {1, 2, 5},
         2},
        {"several kept: then Negotiation",
         {0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0},
         "P:Agree",
         {1, 3},
         1},
        {"several kept: then Acceptance",
         {0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0},
         "P:Agree",
         {3, 5},
         3},
        {"several kept: else the first",
         {1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0},
         "P:Agree",
         {0, 4},
         0},
        {"only alternatives: the open span",
         {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         "P:Agree",
         {2},
         10},
        {"only alternatives, origin without a point",
         {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         "C:Comment",
         {2},
         -1},
        {"nothing flagged, started in Preparation",
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         "Preparation",
         {},
         8},
    };
    for (const auto& c : cases) {
        WfWorkflow* parent = addWorkflow("Parent");
        WfWorkflow* child = addWorkflow("Child");
        // The origin is what picks the open span: P:Agree leads to 10 and Preparation to 8, while
        // C:Comment has none and the value is dropped.
        parent->currentOriginIsAct = BasicActState::kindOfName(c.parentOrigin);
        int16_t isAct = 0;
        BasicActState* point = findActStateEntry(c.parentOrigin, 1, isAct);
        ASSERT_TRUE(point) << c.what;
        parent->currentOriginIndex = point->index;
        CostNEffort results(child);
        results.totalTime = computed(1, 2);
        results.totalEffort = computed(3);
        results.totalValue = CycleCost(75.0);
        CostNEffort contribution(parent);
        contribution.spanFlags = c.flags;
        contribution.addContribution(results);
        ASSERT_TRUE(contribution.spanTimes && contribution.spanEfforts && contribution.spanValues);
        for (int i = 0; i < 12; ++i) {
            const bool timed =
                std::find(c.timeSpans.begin(), c.timeSpans.end(), i) != c.timeSpans.end();
            EXPECT_EQ(text((*contribution.spanTimes)[i]), timed ? "1:2:0" : "0:0:0")
                << c.what << " span " << i;
            EXPECT_EQ(text((*contribution.spanEfforts)[i]), timed ? "3:0:0" : "0:0:0")
                << c.what << " span " << i;
            // A valueSpan of -1 matches no index, so each span is expected to hold zero.
            EXPECT_EQ((*contribution.spanValues)[i].value, i == c.valueSpan ? 75.0 : 0.0)
                << c.what << " span " << i;
        }
    }
}

// The smaller amount is the common part and is taken off both sides: 30 and 50 give 30 and leave 0
// and 20.
TEST_F(Accumulator, TakeCommon) {
    struct Case {
        double a, b, common, aAfter, bAfter;
    } cases[] = {
        {30.0, 50.0, 30.0, 0.0, 20.0}, {50.0, 30.0, 30.0, 20.0, 0.0}, {40.0, 40.0, 40.0, 0.0, 0.0}};
    for (const auto& c : cases) {
        // The units differ on purpose: the amounts are compared as they stand, and both remainders
        // come out as fixed.
        CycleCost a(c.a, COST_PER_DAY, 1);
        CycleCost b(c.b, COST_PER_HOUR, 1);
        const CycleCost common = takeCommon(a, b);
        EXPECT_EQ(common.value, c.common);
        EXPECT_EQ(a.value, c.aAfter);
        EXPECT_EQ(b.value, c.bAfter);
        EXPECT_EQ(a.unit, COST_FIXED);
        EXPECT_EQ(b.specified, 0);
        EXPECT_EQ(common.specified, 1) << "the common part is a copy of one of the two";
    }
}

TEST_F(Accumulator, AdditionalValueIsTheOpenSpans) {
    WfWorkflow* w = addWorkflow("W");
    CostNEffort acc(w);
    acc.ensureSpanValues();
    (*acc.spanValues)[3] = CycleCost(1000.0);
    CycleCost out;
    EXPECT_EQ(acc.additionalValue(out), 0);
    (*acc.spanValues)[8] = CycleCost(0.25);
    (*acc.spanValues)[11] = CycleCost(0.5);
    EXPECT_EQ(acc.additionalValue(out), 1);
    EXPECT_EQ(out.value, 0.75);
    // Without an owner the call returns 0 although span 8 holds a value.
    CostNEffort orphan;
    orphan.ensureSpanValues();
    (*orphan.spanValues)[8] = CycleCost(3.0);
    EXPECT_EQ(orphan.additionalValue(out), 0) << "without an owner";
}

} // namespace
