/*
 * Compares what is entered for a workflow's phases with what its subordinates need, for cycle
 * times and for values. CostNEffort accumulators are filled by hand instead of by a run over a
 * map: the entries are set, the span arrays allocated, slots and flags written, and then
 * checkCycleTimes or checkValues is called. These file findings on the map, which are compared as
 * code and arguments or as full messages. The map's inputModel decides how entry 2 is read, so it
 * has to be set before the check.
 */
#include "AnalysisTestSupport.h"

namespace {

using Times = CostNEffort::Times;
using Values = CostNEffort::Values;

class PhaseChecks : public AnalysisTest {};

struct TimeCheckCase {
    const char* what;
    int16_t model;
    CycleTime entries[4];
    // Flag 0 leaves a span unused and 1 has it checked; 2 stands for an alternative, which is
    // checked for times but not for values. Combined slots are numbered differently from
    // phaseDurations: slot 4 here is Negotiation and Performance.
    std::vector<std::tuple<int, CycleTime, int16_t>> spans; // slot, time, flag
    std::vector<std::string> findings;
};

TEST_F(PhaseChecks, CycleTimesAgainstSubordinates) {
    const CycleTime none;
    // A computed time above the entered one gives 30, one below it gives 40. In model 0, entries
    // of 2 and 3 days fix Completion at 5, so a span 4 of 2 days gives 40; with Negotiation alone
    // entered, Performance stays open and nothing is reported. In model 1 a computed Negotiation
    // of 4 against a Completion of 3 gives both 30 and 45, while an entered Negotiation of 4 gives
    // neither.
    const TimeCheckCase cases[] = {
        {"no subordinates", 0, {entered(1), entered(1), entered(1), entered(1)}, {}, {}},
        {"Preparation too short",
         0,
         {entered(1), none, none, none},
         {{0, computed(2), 1}},
         {"30|Preparation|02:00:00|01:00:00"}},
        {"Preparation longer than needed",
         0,
         {entered(2), none, none, none},
         {{0, computed(1), 1}},
         {"40|Preparation|01:00:00|02:00:00"}},
        {"an alternative takes part too",
         0,
         {entered(2), none, none, none},
         {{0, computed(1), 2}},
         {"40|Preparation|01:00:00|02:00:00"}},
        {"Negotiation entered, Minimum Performance computed",
         0,
         {none, entered(5), none, none},
         {{4, computed(2), 1}},
         {}},
        {"Completion fixed in model 0",
         0,
         {none, entered(2), entered(3), none},
         {{4, computed(2), 1}},
         {"40|Negotiation and Performance|02:00:00|05:00:00"}},
        {"span 6 too long", 0, {none, entered(1), none, none}, {{6, computed(3), 1}}, {}},
        {"days above 99",
         0,
         {none, none, none, entered(1)},
         {{3, computed(123, 4, 5), 1}},
         {"30|Acceptance|123:04:05|01:00:00"}},
        {"computed Negotiation beyond the entered Completion",
         1,
         {none, none, entered(3), none},
         {{1, computed(4), 1}},
         {"30|Negotiation|04:00:00|03:00:00", "45|04:00:00|03:00:00"}},
        {"entered Negotiation beyond the entered Completion",
         1,
         {none, entered(4), entered(3), none},
         {},
         {}},
        {"unused spans are not checked",
         0,
         {entered(1), none, none, none},
         {{0, computed(2), 0}},
         {}},
    };
    for (const auto& c : cases) {
        map->clearErrors();
        map->inputModel = c.model;
        // Workflows of earlier cases stay on the map under the same name. That does no harm here,
        // because the check looks at the accumulator's own workflow and no name check runs.
        WfWorkflow* w = addWorkflow("W");
        enter(w, c.entries[0], c.entries[1], c.entries[2], c.entries[3]);
        CostNEffort acc(w);
        // The span array has to exist before a slot is written. Cases without spans skip the
        // allocation and so also cover a check on an accumulator that has none.
        if (!c.spans.empty())
            acc.ensureSpanTimes();
        for (const auto& [slot, time, flag] : c.spans) {
            (*acc.spanTimes)[slot] = time;
            acc.spanFlags[slot] = flag;
        }
        acc.checkCycleTimes(0);
        EXPECT_EQ(findingTexts(), c.findings) << c.what;
        // The list is null when a case filed nothing since clearErrors, hence the test before
        // count.
        for (int32_t i = 0; map->findings && i < map->findings->count(); ++i) {
            EXPECT_EQ(findingAt(i)->component, w) << c.what;
            EXPECT_EQ(findingAt(i)->markKind, findingAt(i)->code == 40 ? 2 : 0) << c.what;
        }
    }
}

struct ValueCheckCase {
    const char* what;
    int16_t model;
    CycleCost entries[4];
    std::vector<std::tuple<int, double, int16_t>> spans;
    std::vector<std::string> findings;
};

TEST_F(PhaseChecks, ValuesAgainstSubordinates) {
    const CycleCost none;
    // Code 31 carries the excess, 120 - 100 = 20, while 41 carries both amounts. In model 1 the
    // Performance budget is Completion less Negotiation, 50 - 10 = 40, and 15 is compared with
    // that. Unlike with times, an entered Negotiation above the entered Completion is reported
    // here, as 46.
    const ValueCheckCase cases[] = {
        {"no subordinates",
         0,
         {enteredValue(1), enteredValue(1), enteredValue(1), enteredValue(1)},
         {},
         {}},
        {"entered Negotiation above entered Completion",
         1,
         {none, enteredValue(120), enteredValue(100), none},
         {},
         {"46|120.00|100.00"}},
        {"Negotiation beyond the Completion budget",
         1,
         {none, none, enteredValue(100), none},
         {{1, 120, 1}},
         {"31|Negotiation|120.00|20.00", "46|120.00|100.00"}},
        {"Acceptance budget partly used",
         0,
         {none, none, none, enteredValue(100)},
         {{3, 60, 1}},
         {"41|Acceptance|60.00|100.00"}},
        {"an alternative makes no span relevant",
         0,
         {none, none, none, enteredValue(100)},
         {{3, 60, 2}},
         {}},
        {"Minimum Performance share of Completion",
         1,
         {none, enteredValue(10), enteredValue(50), none},
         {{2, 15, 1}},
         {"41|Performance|15.00|40.00"}},
    };
    for (const auto& c : cases) {
        map->clearErrors();
        map->inputModel = c.model;
        WfWorkflow* w = addWorkflow("W");
        enterValues(w, c.entries[0], c.entries[1], c.entries[2], c.entries[3]);
        CostNEffort acc(w);
        if (!c.spans.empty())
            acc.ensureSpanValues();
        // Spans are given as plain numbers and turned into CycleCost here; the flag goes into the
        // same spanFlags that the time check reads.
        for (const auto& [slot, value, flag] : c.spans) {
            (*acc.spanValues)[slot] = CycleCost(value);
            acc.spanFlags[slot] = flag;
        }
        acc.checkValues(0);
        EXPECT_EQ(findingTexts(), c.findings) << c.what;
    }
}

TEST_F(PhaseChecks, FindingTexts) {
    map->inputModel = 1;
    WfWorkflow* w = addWorkflow("W");
    enter(w, entered(1), CycleTime(), entered(3), CycleTime());
    enterValues(w, CycleCost(), CycleCost(), enteredValue(100), enteredValue(100));
    CostNEffort acc(w);
    acc.ensureSpanTimes();
    acc.ensureSpanValues();
    (*acc.spanTimes)[0] = computed(2);
    (*acc.spanTimes)[1] = computed(4);
    (*acc.spanValues)[1] = CycleCost(120);
    (*acc.spanValues)[3] = CycleCost(60);
    // Times and values share these flags, so slot 0 is also relevant for values and slot 3 for
    // times. Neither adds a finding there, because no such value or time is entered.
    acc.spanFlags[0] = acc.spanFlags[1] = acc.spanFlags[3] = 1;
    acc.checkCycleTimes(0);
    acc.checkValues(0);
    // The order is part of the expectation: within each check the findings on single phases come
    // first and the comparison with Completion last, so Acceptance precedes the final Negotiation
    // message.
    const std::vector<std::string> expected{
        "The computed cycle time for Preparation is 02:00:00 and should be lesser than or equal "
        "to the specified cycle time of 01:00:00. Phase may be made computed.",
        "The computed cycle time for Negotiation is 04:00:00 and should be lesser than or equal "
        "to the specified cycle time of 03:00:00. Phase may be made computed.",
        "The computed cycle time for Negotiation is 04:00:00 which is more than the specified "
        "cycle time 03:00:00 for Completion.",
        "The computed value for Negotiation is 120.00, which exceeds the specified value by "
        "20.00. Phase may be made computed.",
        "The computed value for Acceptance is 60.00, which differs from the specified value of "
        "100.00. Phase may be made computed.",
        "The computed value for Negotiation is 120.00 which is more than the specified value "
        "100.00 for Completion.",
    };
    ASSERT_TRUE(map->findings);
    std::vector<std::string> messages;
    for (int32_t i = 0; i < map->findings->count(); ++i)
        messages.push_back(messageOf(i));
    EXPECT_EQ(messages, expected);

    map->clearErrors();
    CostNEffort longer(w);
    longer.ensureSpanTimes();
    (*longer.spanTimes)[0] = computed(0, 4);
    longer.spanFlags[0] = 1;
    longer.checkCycleTimes(0);
    EXPECT_EQ(messageOf(0),
              "The computed cycle time for Preparation is 00:04:00, which differs from the "
              "specified cycle time of 01:00:00. Phase may be made computed.");
}

TEST_F(PhaseChecks, ReportOperations) {
    WfWorkflow* w = addWorkflow("W");
    CostNEffort acc(w);
    // The first call has equal times, the second a code unknown for times, and the third code 30,
    // which is known for times but not for values. None may file a finding.
    acc.reportCycleTimeFinding(2, computed(1), CycleTime(1, 0, 0, 1), -1);
    acc.reportCycleTimeFinding(2, computed(1), computed(2), 12);
    acc.reportValueFinding(2, CycleCost(1.0), CycleCost(2.0), 30);
    EXPECT_EQ(findingTexts(), std::vector<std::string>{}) << "equal times and unknown codes";
    // Equal amounts are filed all the same, so a caller that wants no finding for them has to
    // compare before calling.
    acc.reportValueFinding(2, CycleCost(1.0), CycleCost(1.0), 41);
    EXPECT_EQ(findingTexts(), std::vector<std::string>{"41|Performance|1.00|1.00"})
        << "no equality test for values";
}

} // namespace
