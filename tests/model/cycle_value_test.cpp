/*
 * Checks working-time durations and costs: their sums, differences, comparisons, text form and
 * storage, alone and inside the holders that keep four of them. Most expected values rest on a
 * working day of eight hours; two tests set the shared AppSettings.HoursPerDay to 0 to reach the
 * lower limit. Storage tests write an object into a StorageSeq, check the items by id and type,
 * then restore a second object and compare. Since equality ignores the specified flag, the flag is
 * checked on its own wherever it matters.
 */
#include "foundation/StorageSeq.h"
#include "model/CycleCost.h"
#include "model/CycleTime.h"
#include "model/WfCycleCost.h"
#include "model/WfCycleTime.h"

#include "ModelTestSupport.h"

#include <string>
#include <vector>

namespace {

// Gives days:hours:minutes without padding, so one string comparison covers all three fields. The
// specified flag does not show in it.
std::string text(const CycleTime& t) {
    VString s;
    t.format(s);
    return s.gets();
}

// Restores from hand-made items, given as id and value. Fields without an item keep what start
// brought, which lets a test tell "left alone" from "set to zero".
CycleTime restored(std::vector<std::pair<int16_t, int16_t>> items, CycleTime start = {}) {
    StorageSeq seq;
    // The pair holds the id first, but add takes the value first.
    for (auto [id, v] : items)
        seq.add(v, id);
    start.restore(seq);
    return start;
}

} // namespace

using CycleTimeTest = ModelTest;
using CycleCostTest = ModelTest;
using PhaseHolderTest = ModelTest;

// Both operations carry over a day of 480 minutes: 7:50 and 0:20 are 470 + 20 = 490 minutes, so
// 1:0:10. The day count is 16 bits unsigned, so 65535 + 1 wraps to 0.
TEST_F(CycleTimeTest, SumsAndDifferencesOnAnEightHourDay) {
    struct Case {
        CycleTime a, b;
        char op;
        const char* expected;
    } cases[] = {
        {{0, 7, 50}, {0, 0, 20}, '+', "1:0:10"},
        {{1, 0, 10}, {0, 0, 20}, '-', "0:7:50"},
        {{2, 3, 15}, {2, 3, 15}, '-', "0:0:0"},
        {{0, 8, 0}, {0, 0, 30}, '-', "0:7:30"},
        {{3, 0, 0}, {1, 4, 0}, '-', "1:4:0"},
        {{0, 4, 0}, {0, 5, 0}, '+', "1:1:0"},
        {{65535, 0, 0}, {1, 0, 0}, '+', "0:0:0"},
        // A larger value taken from a smaller one gives no duration at all.
        {{0, 0, 10}, {0, 0, 20}, '-', "0:0:0"},
        {{1, 0, 0}, {2, 0, 0}, '-', "0:0:0"},
    };
    for (const auto& c : cases) {
        CycleTime a = c.a, b = c.b;
        // Both operands carry the flag, so the 0 expected below shows that a result does not
        // inherit it.
        a.specified = 1;
        b.specified = 1;
        CycleTime r = c.op == '+' ? a + b : a - b;
        EXPECT_EQ(text(r), c.expected) << text(c.a) << c.op << text(c.b);
        EXPECT_EQ(r.specified, 0);
    }
}

// With 0 hours the day counts as 60 minutes: 30 + 40 = 70 minutes gives 1:0:10, and one day less a
// minute gives 59 minutes. Three restored hours become three days.
TEST_F(CycleTimeTest, WorkingDayBelowOneHourCountsAsOne) {
    AppSettings.HoursPerDay = 0;
    EXPECT_EQ(text(CycleTime(0, 0, 30) + CycleTime(0, 0, 40)), "1:0:10");
    EXPECT_EQ(text(CycleTime(1, 0, 0) - CycleTime(0, 0, 1)), "0:0:59");
    EXPECT_EQ(text(restored({{ID_CT_HOURS, 3}})), "3:0:0");
}

// Nine hours become a day and an hour, but exactly eight stay 0:8:0, so a full day entered as
// hours keeps its form. Once there is more than a day, all whole days are carried: 16 gives 2:0:0.
TEST_F(CycleTimeTest, RestoreCarriesOnlyMoreThanAFullDay) {
    struct Case {
        int16_t hours;
        const char* expected;
    } cases[] = {{9, "1:1:0"}, {8, "0:8:0"}, {16, "2:0:0"}, {7, "0:7:0"}};
    for (const auto& c : cases)
        EXPECT_EQ(text(restored({{ID_CT_DAYS, 0}, {ID_CT_HOURS, c.hours}, {ID_CT_MINUTES, 0}})),
                  c.expected)
            << c.hours;
}

// Without a stored flag, a value other than zero sets it. A stored flag wins even against the
// value: two days with 0 stay unspecified, and a zero duration with 1 stays specified.
TEST_F(CycleTimeTest, RestoreDerivesTheFlagUnlessStored) {
    struct Case {
        std::vector<std::pair<int16_t, int16_t>> items;
        int16_t specified;
    } cases[] = {
        {{{ID_CT_DAYS, 0}, {ID_CT_HOURS, 0}, {ID_CT_MINUTES, 0}}, 0},
        {{{ID_CT_MINUTES, 5}}, 1},
        {{{ID_CT_DAYS, 2}, {ID_CT_SPECIFIED, 0}}, 0},
        {{{ID_CT_SPECIFIED, 1}}, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(restored(c.items).specified, c.specified);
}

// One day and eight hours are equally long here, yet the day is greater and the two are not equal:
// the fields are compared as they stand, not as total minutes.
TEST_F(CycleTimeTest, ComparisonsLookAtDaysFirstAndIgnoreTheFlag) {
    EXPECT_TRUE(CycleTime(1, 0, 0) > CycleTime(0, 8, 0));
    EXPECT_TRUE(CycleTime(0, 8, 0) < CycleTime(1, 0, 0));
    EXPECT_FALSE(CycleTime(0, 8, 0) == CycleTime(1, 0, 0));
    EXPECT_TRUE(CycleTime(1, 2, 3, 1) == CycleTime(1, 2, 3, 0));
    EXPECT_FALSE(CycleTime(1, 2, 3) > CycleTime(1, 2, 3));
}

// The flag is the only visible difference between the two equal values, so it tells which one came
// back.
TEST_F(CycleTimeTest, MaximumOfEqualValuesIsTheSecond) {
    CycleTime m = maxCycleTime(CycleTime(1, 2, 3, 0), CycleTime(1, 2, 3, 1));
    EXPECT_EQ(m.specified, 1);
    m = maxCycleTime(CycleTime(2, 0, 0, 1), CycleTime(1, 7, 59, 0));
    EXPECT_EQ(text(m), "2:0:0");
    EXPECT_EQ(m.specified, 1);
}

// For calendar days a day counts 24 hours, not the working day: 1:4:0 is 1440 + 240 = 1680
// minutes, divided by 1440.
TEST_F(CycleTimeTest, FormatAndCalendarDays) {
    EXPECT_EQ(text(CycleTime()), "0:0:0");
    EXPECT_EQ(text(CycleTime(2, 3, 15)), "2:3:15");
    EXPECT_EQ(text(CycleTime(65535, 8, 59)), "65535:8:59");
    double days = -1;
    CycleTime(1, 4, 0).toCalendarDays(days);
    EXPECT_DOUBLE_EQ(days, 1680.0 / 1440.0);
    CycleTime().toCalendarDays(days);
    EXPECT_EQ(days, 0.0);
}

TEST_F(CycleTimeTest, SetKeepsTheFlagAndClearDropsIt) {
    CycleTime t(1, 1, 1, 1);
    t.set(4, 5, 6);
    uint16_t d, h, m;
    t.get(d, h, m);
    EXPECT_EQ(d, 4);
    EXPECT_EQ(h, 5);
    EXPECT_EQ(m, 6);
    EXPECT_EQ(t.specified, 1);
    EXPECT_FALSE(t.isZero());
    t.clear();
    EXPECT_TRUE(t.isZero());
    EXPECT_EQ(t.specified, 0);
}

// The order, ids and types of the items are the stored format. The 8:45 also shows that restore
// looks at the hours alone: together they exceed a day, but eight hours are not carried, so the
// value comes back unchanged.
TEST_F(CycleTimeTest, StoreWritesFourWordsInOrderAndRestoresEqual) {
    CycleTime t(3, 8, 45, 1);
    StorageSeq seq;
    t.store(seq);
    ASSERT_EQ(seq.count(), 4);
    const int16_t ids[] = {ID_CT_DAYS, ID_CT_HOURS, ID_CT_MINUTES, ID_CT_SPECIFIED};
    const int16_t values[] = {3, 8, 45, 1};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(seq.itemAt(i)->id, ids[i]);
        EXPECT_EQ(seq.itemAt(i)->type, INT_ITEM);
        EXPECT_EQ(seq.itemAt(i)->getInt(), values[i]);
    }
    CycleTime back;
    back.restore(seq);
    EXPECT_TRUE(back == t);
    EXPECT_EQ(back.specified, 1);
}

TEST_F(CycleTimeTest, RestoreFromAnEmptySequenceChangesNothing) {
    CycleTime t = restored({}, CycleTime(1, 2, 3, 1));
    EXPECT_EQ(text(t), "1:2:3");
    // The flag is derived again from the value, which is not zero.
    EXPECT_EQ(t.specified, 1);
}

// For 1:4:30 the daily rate is multiplied by 1 + 4/8 + 30/480 = 1.5625, the hourly rate by 12.5. A
// fixed cost ignores the duration, even a zero one, and an unknown unit such as 7 is priced by the
// hour.
TEST_F(CycleCostTest, ValueOverADuration) {
    struct Case {
        double value;
        int16_t unit;
        CycleTime duration;
        double expected;
    } cases[] = {
        {100, COST_PER_DAY, {1, 4, 30}, 156.25},
        {10, COST_PER_HOUR, {1, 4, 30}, 125},
        {500, COST_FIXED, {1, 4, 30}, 500},
        {500, COST_FIXED, {}, 500},
        {100, COST_PER_DAY, {}, 0},
        {10, COST_PER_HOUR, {}, 0},
        {10, 7, {1, 4, 30}, 125},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(CycleCost(c.value, c.unit).valueFor(c.duration), c.expected)
            << c.value << " unit " << c.unit;
}

// The day again counts as 60 minutes, so 1:0:30 is 1.5 days and also 1.5 hours.
TEST_F(CycleCostTest, WorkingDayBelowOneHourIsNeverDividedBy) {
    AppSettings.HoursPerDay = 0;
    EXPECT_DOUBLE_EQ(CycleCost(100, COST_PER_DAY).valueFor(CycleTime(1, 0, 30)), 150.0);
    EXPECT_DOUBLE_EQ(CycleCost(10, COST_PER_HOUR).valueFor(CycleTime(1, 0, 30)), 15.0);
}

// Sums and differences work on the bare values without converting units; the result is fixed and
// unspecified. Equality includes the unit, while greater-than looks at the value alone, so 10 per
// day and 10 fixed are neither equal nor ordered.
TEST_F(CycleCostTest, SumsCompareAndMaximum) {
    CycleCost sum = CycleCost(10, COST_PER_DAY, 1) + CycleCost(5, COST_FIXED, 1);
    EXPECT_EQ(sum.value, 15);
    EXPECT_EQ(sum.unit, COST_FIXED);
    EXPECT_EQ(sum.specified, 0);
    CycleCost diff = CycleCost(10, COST_PER_DAY, 1) - CycleCost(2.5, COST_PER_HOUR);
    EXPECT_EQ(diff.value, 7.5);
    EXPECT_EQ(diff.unit, COST_FIXED);
    EXPECT_TRUE(CycleCost(10, COST_PER_DAY) == CycleCost(10, COST_PER_DAY, 1));
    EXPECT_FALSE(CycleCost(10, COST_PER_DAY) == CycleCost(10, COST_FIXED));
    EXPECT_FALSE(CycleCost(10, COST_PER_DAY) > CycleCost(10, COST_FIXED));
    EXPECT_TRUE(CycleCost(11) > CycleCost(10, COST_PER_DAY));
    CycleCost m = maxCycleCost(CycleCost(10, COST_FIXED, 0), CycleCost(10, COST_PER_HOUR, 1));
    EXPECT_EQ(m.unit, COST_PER_HOUR);
    EXPECT_EQ(m.specified, 1);
}

TEST_F(CycleCostTest, ClearKeepsTheUnit) {
    CycleCost c(4, COST_PER_HOUR, 1);
    c.clear();
    EXPECT_TRUE(c.isZero());
    EXPECT_EQ(c.unit, COST_PER_HOUR);
    EXPECT_EQ(c.specified, 0);
}

TEST_F(CycleCostTest, StoreAndRestore) {
    CycleCost c(12.75, COST_PER_DAY, 1);
    StorageSeq seq;
    c.store(seq);
    ASSERT_EQ(seq.count(), 3);
    EXPECT_EQ(seq.itemAt(0)->id, ID_CC_VALUE);
    EXPECT_EQ(seq.itemAt(0)->type, DOUBLE_ITEM);
    EXPECT_EQ(seq.itemAt(1)->id, ID_CC_UNIT);
    EXPECT_EQ(seq.itemAt(2)->id, ID_CC_SPECIFIED);
    CycleCost back;
    back.restore(seq);
    EXPECT_TRUE(back == c);
    EXPECT_EQ(back.specified, 1);

    // Only the value is in the sequence here. The flag follows from it, negative values included,
    // and the unit keeps what the object had before.
    struct Case {
        double value;
        int16_t specified;
    } cases[] = {{0.0, 0}, {3.5, 1}, {-1.0, 1}};
    for (const auto& k : cases) {
        StorageSeq s;
        s.add(k.value, ID_CC_VALUE);
        CycleCost r(0, COST_PER_HOUR);
        r.restore(s);
        EXPECT_EQ(r.specified, k.specified) << k.value;
        EXPECT_EQ(r.unit, COST_PER_HOUR);
    }
}

// The four ids run 4500, 4505, 4510, 4515, and each nested sequence repeats its id as ownId.
TEST_F(PhaseHolderTest, NewHolderStoresFourNestedZeroEntries) {
    WfCycleTime holder;
    StorageSeq seq;
    holder.store(seq);
    ASSERT_EQ(seq.count(), 4);
    for (int i = 0; i < 4; ++i) {
        SeqItem* item = seq.itemAt(i);
        EXPECT_EQ(item->type, SEQ_ITEM);
        EXPECT_EQ(item->id, 4500 + 5 * i);
        StorageSeq* entry = item->nested();
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->ownId, 4500 + 5 * i);
        ASSERT_EQ(entry->count(), 4);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(entry->itemAt(k)->getInt(), 0);
    }
}

TEST_F(PhaseHolderTest, RestoreWithoutAnEntryLeavesIt) {
    WfCycleTime source;
    source.setPhases({1, 0, 0, 1}, {2, 0, 0, 1}, {3, 0, 0, 1}, {4, 0, 0, 1});
    StorageSeq seq;
    source.store(seq);
    // The fourth entry moves up to index 2 but must still land in entries[3]: entries are found by
    // id, not by position.
    seq.removeAt(2);
    WfCycleTime target;
    target.entries[2] = CycleTime(9, 1, 1, 1);
    target.restore(seq);
    EXPECT_EQ(target.entries[0].days, 1);
    EXPECT_EQ(target.entries[1].days, 2);
    EXPECT_EQ(target.entries[2].days, 9);
    EXPECT_EQ(target.entries[3].days, 4);
}

TEST_F(PhaseHolderTest, PhasesKeepTheirFlagsAndSurviveStorage) {
    WfCycleTime times;
    times.setPhases({1, 2, 3, 1}, {0, 0, 0, 1}, {4, 0, 0, 0}, {0, 1, 0, 1});
    CycleTime p, n, e, a;
    times.getPhases(p, n, e, a);
    EXPECT_EQ(p.specified, 1);
    EXPECT_EQ(n.specified, 1);
    EXPECT_TRUE(n.isZero());
    EXPECT_EQ(e.specified, 0);
    EXPECT_EQ(e.days, 4);
    EXPECT_EQ(a.hours, 1);

    StorageSeq seq;
    times.store(seq);
    WfCycleTime back;
    back.restore(seq);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(back.entries[i] == times.entries[i]);
        // Checked separately because the equality above would pass with a lost flag.
        EXPECT_EQ(back.entries[i].specified, times.entries[i].specified);
    }

    WfCycleCost values;
    values.setPhases({1, COST_FIXED, 1}, {2, COST_PER_DAY, 0}, {3, COST_PER_HOUR, 1},
                     {0, COST_PER_DAY, 1});
    StorageSeq costSeq;
    values.store(costSeq);
    ASSERT_EQ(costSeq.count(), 4);
    EXPECT_EQ(costSeq.itemAt(3)->id, 4540);
    WfCycleCost costBack;
    costBack.restore(costSeq);
    CycleCost cp, cn, ce, ca;
    costBack.getPhases(cp, cn, ce, ca);
    EXPECT_TRUE(cn == CycleCost(2, COST_PER_DAY));
    EXPECT_EQ(cn.specified, 0);
    EXPECT_TRUE(ce == CycleCost(3, COST_PER_HOUR));
    EXPECT_EQ(ca.specified, 1);
}
