// The end of a computing walk reuses one reconciliation for several answers where that gives
// the same figures: it must give what the checks and totals asked one by one give.
#include "AnalysisTestSupport.h"

namespace {

class WalkEnd : public AnalysisTest {};

// One workflow with its entered phase times and what a walk has gathered for its spans. No
// expected figures are listed, because the steps taken one by one supply them.
struct WalkEndCase {
    const char* what;
    int16_t model;
    // The workflow's start act, and the act the walk enters it through.
    int16_t startAct;
    int16_t fromAct;
    CycleTime entries[4];
    std::vector<std::pair<int, CycleTime>> times;
    std::vector<std::pair<int, CycleTime>> efforts;
    std::vector<std::pair<int, double>> values;
    // The spans flagged as kept before the end of the walk. The test sets these by hand because no
    // real walk runs here.
    std::vector<int> keptSpans;
};

// Everything the end of a walk leaves in the results and the map.
std::string outcome(const CostNEffort& acc, WfBusProcess& map) {
    std::string out = "time " + text(acc.totalTime) + " effort " + text(acc.totalEffort) +
                      " value " + std::to_string(acc.totalValue.value);
    // A missing table leaves just its name, while a table of zeros is written out. An end of walk
    // that creates a table the single steps do not create is therefore noticed.
    auto spans = [&](const char* name, const CostNEffort::Times* times) {
        out += name;
        if (!times)
            return;
        // The specified mark is written beside the time, as two times of equal length may differ
        // in it alone.
        for (const CycleTime& t : *times)
            out += " " + text(t) + "/" + std::to_string(t.specified);
    };
    spans(" times", acc.spanTimes.get());
    spans(" efforts", acc.spanEfforts.get());
    out += " warnings " + std::to_string(map.countWarnings());
    return out;
}

TEST_F(WalkEnd, GivesTheFiguresOfTheStepsOneByOne) {
    const CycleTime none;
    // Several rows give efforts that match the times, or miss by one detail: another specified
    // mark, one hour more in a single span, or a match that holds only once the entered Completion
    // of 3 has replaced a span 4 time of 9. Reusing the time result for the effort must stay
    // correct in each of them.
    const WalkEndCase cases[] = {
        {"nothing entered", 0, 0, 0, {none, none, none, none}, {{1, computed(2)}}, {}, {}, {1}},
        {"Negotiation and Acceptance entered",
         0,
         0,
         0,
         {none, entered(1), none, entered(1)},
         {{1, computed(2)}, {6, computed(5)}},
         {{1, computed(3)}},
         {{1, 20.0}},
         {1, 6}},
        {"Minimum Performance entered, a longer path",
         0,
         0,
         0,
         {entered(1), none, entered(2), none},
         {{0, computed(2)}, {5, computed(9)}},
         {{5, computed(4)}},
         {{5, 7.5}},
         {0, 5}},
        {"Completion entered",
         1,
         0,
         0,
         {none, none, entered(3), none},
         {{1, computed(2)}, {4, computed(5)}},
         {{4, computed(1)}},
         {{4, 3.0}},
         {1, 4}},
        {"Completion entered, the merge shortens the longest path",
         1,
         0,
         0,
         {none, none, entered(3), none},
         {{1, computed(2)}, {4, computed(9)}, {6, computed(6)}},
         {{6, computed(1)}},
         {},
         {1, 4, 6}},
        {"efforts as long as the times, flags apart",
         0,
         0,
         0,
         {none, entered(1), none, entered(2)},
         {{1, computed(2)}, {6, computed(5)}},
         {{1, entered(2)}, {6, computed(5)}},
         {},
         {1, 6}},
        {"efforts as long as the times but in one span",
         1,
         0,
         0,
         {none, entered(2), entered(3), none},
         {{1, computed(2)}, {4, computed(4)}},
         {{1, computed(2)}, {4, computed(4, 1)}},
         {},
         {1, 4}},
        {"efforts as long as the times after the merge",
         1,
         0,
         0,
         {none, none, entered(3), none},
         {{1, computed(2)}, {4, computed(9)}, {6, computed(6)}},
         {{1, computed(2)}, {4, computed(3)}, {6, computed(6)}},
         {},
         {1, 4, 6}},
        {"Completion and Negotiation entered",
         1,
         0,
         0,
         {none, entered(1), entered(3), none},
         {{1, computed(2)}, {6, computed(6)}},
         {},
         {{6, 4.0}},
         {6}},
        {"entered through Agree after an earlier start",
         0,
         0,
         3,
         {entered(1), entered(1), none, none},
         {{0, computed(2)}, {2, computed(3)}},
         {{2, computed(2)}},
         {{2, 1.0}},
         {0, 2}},
        {"entered through Initiate, Completion entered",
         1,
         1,
         1,
         {entered(1), none, entered(2), none},
         {{0, computed(2)}, {1, computed(4)}},
         {{1, computed(1)}},
         {},
         {0, 1}},
    };
    for (const WalkEndCase& c : cases) {
        SCOPED_TRACE(c.what);
        map->inputModel = c.model;
        WfWorkflow* w = addWorkflow(c.what);
        w->cycleTimes.setPhases(c.entries[0], c.entries[1], c.entries[2], c.entries[3]);
        w->values.setPhases(CycleCost(), enteredValue(10.0), CycleCost(), CycleCost());
        w->startAct = c.startAct;
        // Puts the workflow back to the state before the end of a walk, so that both ways start
        // equal. Errors are cleared because the outcome counts the map's warnings, and those of
        // the first way would otherwise be added to the second.
        auto prepare = [&] {
            map->clearErrors();
            // This ends the life of the accumulator returned by the call before, so a pointer from
            // an earlier prepare may not be used any more.
            delete w->results;
            w->results = new CostNEffort(w);
            CostNEffort& acc = *w->results;
            acc.ensureSpanTimes();
            for (const auto& [span, time] : c.times)
                (*acc.spanTimes)[span] = time;
            // The table is created only for rows that have efforts. The others keep a null
            // pointer, which is a case of its own for the totals. The values below are treated the
            // same way.
            if (!c.efforts.empty()) {
                acc.ensureSpanEfforts();
                for (const auto& [span, time] : c.efforts)
                    (*acc.spanEfforts)[span] = time;
            }
            if (!c.values.empty()) {
                acc.ensureSpanValues();
                for (const auto& [span, value] : c.values)
                    (*acc.spanValues)[span] = CycleCost(value);
            }
            for (int span : c.keptSpans)
                acc.spanFlags[span] = SpanFlag::kept;
            return &acc;
        };
        // Holds the entered times by themselves, as the source for both merges below.
        CostNEffort specified(w);
        specified.loadSpecifiedTimes();

        // The reference: each step is a call of its own, in a fixed order. The check sees the
        // gathered times before the merges change them, and the totals come last because they are
        // computed from the merged tables.
        CostNEffort* acc = prepare();
        acc->checkCycleTimes(c.fromAct);
        acc->mergeTimes(specified, MergeMode::entered);
        acc->mergeEfforts(specified, MergeMode::larger);
        // Taken after the merges and handed to both the value check and the value total, so that
        // rates are applied to the same phase times in the two.
        CycleTime shown[4];
        acc->shownTimes(shown);
        acc->checkValuesOver(c.fromAct, shown);
        acc->computeTotalTime(c.fromAct, acc->totalTime);
        acc->computeTotalEffort(c.fromAct, acc->totalEffort);
        acc->computeTotalValueOver(c.fromAct, acc->totalValue, shown);
        // Kept as text because the next prepare deletes the accumulator it was read from.
        const std::string oneByOne = outcome(*acc, *map);

        acc = prepare();
        acc->finishComputing(true, c.fromAct);
        EXPECT_EQ(outcome(*acc, *map), oneByOne);
    }
}

// The workflow starts at 2 days and each phase takes 1. Report Completion comes after three
// phases, so the elapsed time is 2 + 3 = 5, or 2 + 2 = 4 when Initiate skips Preparation.
TEST_F(WalkEnd, KeepsElapsedPhaseTimesOnlyWhileAsked) {
    WfWorkflow* w = addWorkflow("W");
    w->startTime = computed(2);
    CostNEffort acc(w);
    acc.ensureSpanTimes();
    for (int k = 0; k < 4; ++k)
        (*acc.spanTimes)[k] = computed(1);
    // P:Report Completion (act 5) starts Acceptance after three phases, or two from Initiate.
    auto elapsed = [&](int16_t startAct) { return text(acc.elapsedTo(startAct, 1, 5, 0)); };
    {
        // Phase times are kept for as long as this object lives. The repeated question below must
        // get the same answer, and so must the one asked after another start act came in between.
        const CostNEffort::PhaseTimesKept kept(&acc);
        EXPECT_EQ(elapsed(StartAct::activate), "5:0:0");
        EXPECT_EQ(elapsed(StartAct::activate), "5:0:0");
        EXPECT_EQ(elapsed(StartAct::initiate), "4:0:0") << "another start act is its own";
        EXPECT_EQ(elapsed(StartAct::activate), "5:0:0");
    }
    (*acc.spanTimes)[1] = computed(3);
    // Negotiation now takes 3, so 2 + 1 + 3 + 1 = 7. An answer of 5 would mean that old phase
    // times outlived the scope.
    EXPECT_EQ(elapsed(StartAct::activate), "7:0:0") << "the kept times went with the scope";
    {
        const CostNEffort::PhaseTimesKept kept(&acc);
        EXPECT_EQ(elapsed(StartAct::activate), "7:0:0");
        // With the span times gone only the start time of 2 is left, although the scope is still
        // open.
        acc.reset();
        EXPECT_EQ(elapsed(StartAct::activate), "2:0:0") << "a reset drops the kept times";
    }
}

} // namespace
