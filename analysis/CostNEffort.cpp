/*
 * Gathers time, effort and value for the twelve spans of a workflow and turns them into totals and
 * phase figures. The three span arrays are created on demand, and a missing one means that there
 * are no such figures. Entered figures come from the owner, whose input model decides which span
 * the third entry fills. Accumulators are merged span by span, while the span flags record where
 * subordinates lie; addContribution then uses those flags to place a subordinate's totals. The
 * compute methods leave the accumulator unchanged and pass its spans to the reconcile functions.
 */
#include "analysis/CostNEffort.h"

#include "analysis/OwnerFigures.h"
#include "model/WfWorkflow.h"

#include <cstring>

V_DEFINE_CLASS(CostNEffort, VObject)

namespace {

// The workflow destroys its accumulators through this, as the model cannot see them.
void deleteAccumulator(CostNEffort* accumulator) {
    if (accumulator)
        accumulator->free();
}
// The comma expression installs the deleter as a side effect of initialising this constant, during
// static initialisation.
const bool accumulatorDeleterInstalled = (WfWorkflow::deleteAccumulator = deleteAccumulator, true);

CycleCost amount(double v) {
    return CycleCost(v);
}

// An entry that was not specified counts as zero, whatever number it holds; a specified one goes
// through valueFor, as its amount can depend on the time.
CycleCost valueOver(const CycleCost& stored, const CycleTime& time) {
    return amount(stored.specified != 0 ? stored.valueFor(time) : 0.0);
}

bool allValuesZero(const CycleCost v[4]) {
    return v[0].value == 0.0 && v[1].value == 0.0 && v[2].value == 0.0 && v[3].value == 0.0;
}

// Stored values as amounts over the given phase times (entry 2 over entry2Time).
void valuesOver(CostNEffort::Values& out, const CycleCost v[4], const CycleTime times[3],
                const CycleTime& entry2Time, int16_t model) {
    // The third entry lands in span 2 under model 0 and in span 4 under the other model, and the
    // span it does not fill is set to zero. Every slot is written, so nothing of an earlier load
    // survives.
    out[0] = valueOver(v[0], times[0]);
    out[1] = valueOver(v[1], times[1]);
    out[2] = amount(0.0);
    out[4] = amount(0.0);
    if (v[2].specified != 0) {
        if (model == 0)
            out[2] = amount(v[2].valueFor(entry2Time));
        else
            out[4] = amount(v[2].valueFor(entry2Time));
    }
    // times holds the times of entries 0, 1 and 3 only, so its index 2 belongs to entry 3.
    out[3] = valueOver(v[3], times[2]);
    for (int i = 5; i < PhaseSpan::count; ++i)
        out[i] = amount(0.0);
}

} // namespace

CostNEffort::CostNEffort(WfWorkflow* owner) : owner(owner) {
    (void)accumulatorDeleterInstalled;
}

// Drops the arrays rather than zeroing them, so the merge methods treat this accumulator as having
// nothing to give. The owner stays.
void CostNEffort::reset() {
    keptPhases.reset();
    totalTime = CycleTime();
    totalEffort = CycleTime();
    totalValue = CycleCost();
    spanTimes.reset();
    spanEfforts.reset();
    spanValues.reset();
    spanFlags.fill(SpanFlag::unused);
}

// Once detached, the loading methods drop their figures instead of reading a workflow, and spanOf
// finds no span.
void CostNEffort::resetAndDetach() {
    owner = nullptr;
    reset();
}

void CostNEffort::ensureSpanTimes() {
    if (!spanTimes)
        spanTimes.emplace();
}

void CostNEffort::ensureSpanEfforts() {
    if (!spanEfforts)
        spanEfforts.emplace();
}

void CostNEffort::ensureSpanValues() {
    if (!spanValues)
        spanValues.emplace();
}

// Replaces the times only; efforts and values already held stay, except without an owner, where
// all three are dropped.
void CostNEffort::loadSpecifiedTimes() {
    if (!owner) {
        spanTimes.reset();
        spanEfforts.reset();
        spanValues.reset();
        return;
    }
    ensureSpanTimes();
    Times& st = *spanTimes;
    // Fills the first five spans; the loop below clears the rest, which cannot be entered.
    enteredSpanTimes(*owner, st.data());
    const CycleTime zero;
    for (int i = 5; i < PhaseSpan::count; ++i)
        st[i] = zero;
}

// The times have to be loaded first, because the values are then taken over them.
void CostNEffort::loadSpecified() {
    loadSpecifiedTimes();
    if (!owner)
        return;
    const int16_t model = inputModelOf(owner);
    const Times& st = *spanTimes;
    CycleCost v[4];
    storedValues(owner, v);
    // When all four values are zero no array is kept, so a later mergeValues from this accumulator
    // reports that there was nothing to merge.
    if (allValuesZero(v)) {
        spanValues.reset();
        return;
    }
    ensureSpanValues();
    const CycleTime times[3] = {st[0], st[1], st[3]};
    valuesOver(*spanValues, v, times, model == 0 ? st[2] : st[4], model);
}

// Entered times 1, 2, 5 and 1 become 1, 2, 5, 1, 0 under model 0 and 1, 2, 0, 1, 5 under the other
// model. An entry that is not specified becomes zero.
void CostNEffort::enteredSpanTimes(const WfWorkflow& owner, CycleTime out[5]) {
    const CycleTime zero;
    auto entered = [&](int16_t entry) -> const CycleTime& {
        const CycleTime& x = storedTime(&owner, entry);
        return x.specified != 0 ? x : zero;
    };
    out[0] = entered(0);
    out[1] = entered(1);
    out[2] = zero;
    out[4] = zero;
    if (inputModelOf(&owner) == 0)
        out[2] = entered(2);
    else
        out[4] = entered(2);
    out[3] = entered(3);
}

// Without an owner the output is left as the caller passed it.
void CostNEffort::readEnteredTimes(EnteredTimes& out) const {
    if (!owner)
        return;
    const WfCycleTime& stored = owner->cycleTimes;
    const bool completionModel = inputModelOf(owner) == 1;
    out.completionModel = completionModel;
    const CycleTime zero;
    auto entered = [&](int entry) -> const CycleTime& {
        return stored.entries[entry].specified != 0 ? stored.entries[entry] : zero;
    };
    out.times[0] = entered(0);
    out.times[1] = entered(1);
    out.times[2] = completionModel ? zero : entered(2);
    out.times[3] = entered(3);
    out.times[4] = completionModel ? entered(2) : zero;
    // Stricter than the test above: a time with another nonzero mark is copied but does not count
    // as specified, so mergeEnteredTimes passes over it.
    auto isSpecified = [&](int entry) { return stored.entries[entry].specified == 1; };
    out.specified[0] = isSpecified(0);
    out.specified[1] = isSpecified(1);
    out.specified[2] = !completionModel && isSpecified(2);
    out.specified[3] = isSpecified(3);
    out.specified[4] = completionModel && isSpecified(2);
}

// The times are those shown by the source's owner, while the values are those entered for this
// accumulator's own owner.
void CostNEffort::loadValuesForComputedTimes(const CostNEffort& timesSource) {
    if (!owner) {
        spanTimes.reset();
        spanEfforts.reset();
        spanValues.reset();
        return;
    }
    CycleTime c[4];
    timesSource.shownTimes(c);
    loadValuesForShownTimes(c);
}

// The times are cleared first, so the caller gets zeros when there is no owner. The phase flags
// are not passed on.
void CostNEffort::shownTimes(CycleTime out[4]) const {
    for (int k = 0; k < 4; ++k)
        out[k] = CycleTime();
    int16_t flags[4];
    if (owner)
        owner->getPhaseCycleTimes(out, flags);
}

void CostNEffort::loadValuesForShownTimes(const CycleTime c[4]) {
    if (!owner) {
        spanTimes.reset();
        spanEfforts.reset();
        spanValues.reset();
        return;
    }
    enteredValuesOver(c, spanValues);
}

// Writes only to the array it is given, which lets computeTotalValueOver use it on a local one
// without touching this accumulator.
void CostNEffort::enteredValuesOver(const CycleTime c[4], HeldFigures<Values>& out) const {
    const CycleCost* v = owner ? owner->values.entries : nullptr;
    if (!v || allValuesZero(v)) {
        out.reset();
        return;
    }
    if (!out)
        out.emplace();
    const int16_t model = inputModelOf(owner);
    const CycleTime times[3] = {c[0], c[1], c[3]};
    // Shown times are per phase, so outside model 0 the third entry runs over phases 1 and 2
    // together. Shown times 1, 2, 5 and 1 value it over 5 under model 0 and over 7 under the
    // other.
    valuesOver(*out, v, times, model == 0 ? c[2] : c[2] + c[1], model);
}

int16_t CostNEffort::spanOf(int16_t originIsAct, int16_t originIndex, int16_t returnIsAct,
                            int16_t returnIndex) const {
    if (!owner)
        return PhaseSpan::none;
    return spanOfPoints(isRequestOf(owner), originIsAct, originIndex, returnIsAct, returnIndex);
}

void CostNEffort::setSpanFlag(int16_t originIsAct, int16_t originIndex, int16_t returnIsAct,
                              int16_t returnIndex, int16_t value) {
    // Points that give no span in range leave the flags as they are.
    const int16_t span = spanOf(originIsAct, originIndex, returnIsAct, returnIndex);
    if (span >= 0 && span < PhaseSpan::count)
        spanFlags[span] = value;
}

namespace {

// The sum or the longer of each span, as mergeTimes and mergeEfforts take them.
void mergeSpans(CostNEffort::Times& mine, const CostNEffort::Times& theirs, int16_t mode) {
    // A mode other than sum or larger changes nothing here.
    if (mode == MergeMode::sum) {
        const uint16_t hoursPerDay = workingDayHours();
        for (int i = 0; i < PhaseSpan::count; ++i) {
            // A duration of 70 minutes goes through the full sum even when nothing is added,
            // because it still has to be carried into hours.
            CycleTime& a = mine[i];
            // Most spans of most accumulators stay empty. Adding nothing to a duration that
            // needs no carrying leaves it as it is but for its flag, which no sum has.
            if (theirs[i].order() == 0 && a.minutes < 60 && a.hours < hoursPerDay)
                a.specified = 0;
            else
                a = CycleTime::sum(a, theirs[i], hoursPerDay);
        }
    } else if (mode == MergeMode::larger) {
        // Each span is decided on its own, so the result can mix spans of both sides. mergeValues
        // differs: it takes one side's set whole.
        for (int i = 0; i < PhaseSpan::count; ++i) {
            if (mine[i] < theirs[i])
                mine[i] = theirs[i];
        }
    }
}

} // namespace

// In the entered mode this accumulator's owner decides which spans are overwritten, and the other
// accumulator supplies the figures.
void CostNEffort::mergeTimes(const CostNEffort& other, int16_t mode) {
    if (!other.spanTimes)
        return;
    ensureSpanTimes();
    Times& mine = *spanTimes;
    const Times& theirs = *other.spanTimes;
    if (mode != MergeMode::entered) {
        mergeSpans(mine, theirs, mode);
        return;
    }
    EnteredTimes entered;
    readEnteredTimes(entered);
    mergeEnteredTimes(other, entered);
}

void CostNEffort::mergeEnteredTimes(const CostNEffort& other, const EnteredTimes& entered) {
    if (!other.spanTimes)
        return;
    ensureSpanTimes();
    Times& mine = *spanTimes;
    const Times& theirs = *other.spanTimes;
    // Only the five phase spans can be entered.
    for (int i = 0; i < 5; ++i) {
        if (entered.specified[i])
            mine[i] = theirs[i];
    }
}

// Here both the choice of spans and the figures come from the entered times, so no second
// accumulator is needed.
void CostNEffort::mergeEnteredTimes(const EnteredTimes& entered) {
    ensureSpanTimes();
    Times& mine = *spanTimes;
    for (int i = 0; i < 5; ++i) {
        if (entered.specified[i])
            mine[i] = entered.times[i];
    }
}

void CostNEffort::mergeEfforts(const CostNEffort& other, int16_t mode) {
    if (!other.spanEfforts)
        return;
    ensureSpanEfforts();
    mergeSpans(*spanEfforts, *other.spanEfforts, mode);
}

namespace {

// The value of the spans that count for an alternative: the kept and the open ones.
CycleCost countedValue(const CostNEffort& acc) {
    // The caller must have made sure that the values exist, as they are dereferenced unchecked.
    // Spans of a rejected alternative are left out unless they are open, so they cannot tip the
    // comparison.
    CycleCost sum = amount(0.0);
    for (int16_t i = 0; i < PhaseSpan::count; ++i) {
        if (acc.spanFlags[i] == SpanFlag::kept || isOpenSpan(i))
            sum = sum + (*acc.spanValues)[i];
    }
    return sum;
}

} // namespace

// The result tells whether the other side's values went in, which is the outcome that
// mergeAlternativeFlags needs to bring the flags into line.
int16_t CostNEffort::mergeValues(const CostNEffort& other, int16_t mode) {
    if (!other.spanValues)
        return MergeOutcome::none;
    ensureSpanValues();
    Values& mine = *spanValues;
    const Values& theirs = *other.spanValues;
    switch (mode) {
    case MergeMode::sum:
        for (int i = 0; i < PhaseSpan::count; ++i)
            mine[i] = mine[i] + theirs[i];
        return MergeOutcome::merged;
    case MergeMode::larger:
        // The larger counted value wins with all of its spans: 50 here against 70 there replaces
        // the whole set, while 70 against 70 keeps what is here.
        if (countedValue(other).value > countedValue(*this).value) {
            mine = theirs;
            return MergeOutcome::merged;
        }
        return MergeOutcome::kept;
    case MergeMode::entered:
        for (int16_t i = 0; i < PhaseSpan::count; ++i) {
            if (isValueSpecified(i) == 1)
                mine[i] = theirs[i];
        }
        return MergeOutcome::merged;
    default:
        return MergeOutcome::none;
    }
}

namespace {

// No span has a subordinate: the common case of the accumulators that a walk merges.
bool noSpanFlags(const std::array<int16_t, PhaseSpan::count>& flags) {
    // Twelve flags of 16 bits fill three 64-bit words exactly. A change in the number of spans
    // stops the build here instead of leaving flags unread.
    static_assert(sizeof flags == 3 * sizeof(uint64_t));
    uint64_t words[3];
    // Copying the bytes avoids reading the flags through a pointer of another type. The test
    // relies on the unused flag being zero.
    std::memcpy(words, flags.data(), sizeof words);
    return (words[0] | words[1] | words[2]) == 0;
}

} // namespace

// A kept flag wins from either side, any other used flag replaces whatever is not kept, and an
// unused one never erases anything.
void mergeSpanFlags(CostNEffort& into, const CostNEffort& from) {
    if (noSpanFlags(from.spanFlags))
        return;
    for (int i = 0; i < PhaseSpan::count; ++i) {
        const int16_t f = from.spanFlags[i];
        if (f == SpanFlag::unused)
            continue;
        if (f == SpanFlag::kept || into.spanFlags[i] != SpanFlag::kept)
            into.spanFlags[i] = f;
    }
}

// Follows the winner of the values. With span 1 kept here and span 2 kept there, a merged outcome
// makes span 1 an alternative and span 2 kept; a kept outcome leaves span 1 kept and marks span 2
// as an alternative. Any other outcome leaves the flags alone.
void mergeAlternativeFlags(CostNEffort& into, const CostNEffort& from, int16_t outcome) {
    for (int i = 0; i < PhaseSpan::count; ++i) {
        int16_t& flag = into.spanFlags[i];
        const int16_t f = from.spanFlags[i];
        if (outcome == MergeOutcome::merged) {
            if (flag == SpanFlag::kept)
                flag = SpanFlag::alternative;
            if (f != SpanFlag::unused)
                flag = f;
        } else if (outcome == MergeOutcome::kept) {
            if (f != SpanFlag::unused && flag != SpanFlag::kept)
                flag = SpanFlag::alternative;
        }
    }
}

// Adds a subordinate's totals to this accumulator. Time and effort go to every span with a used
// flag, alternatives included, but the value goes to a single span, so that the total does not
// count it twice.
void CostNEffort::addContribution(const CostNEffort& results) {
    ensureSpanValues();
    ensureSpanEfforts();
    ensureSpanTimes();

    // Without subordinates in any span the value goes to the open span of the origin alone.
    if (noSpanFlags(spanFlags)) {
        if (owner) {
            Values& values = *spanValues;
            const int16_t open =
                spanOf(owner->currentOriginIsAct, owner->currentOriginIndex, 0, -1);
            if (open >= 0 && open < PhaseSpan::count)
                values[open] = values[open] + results.totalValue;
        }
        return;
    }

    // The value counts once: in the one kept span, or in the preferred of several.
    int16_t kept = 0;
    // Stays at none when the flags are all alternatives, which the last step of the method picks
    // up.
    int16_t first = PhaseSpan::none;
    for (int16_t i = 0; i < PhaseSpan::count; ++i) {
        if (spanFlags[i] == SpanFlag::kept) {
            if (kept++ == 0)
                first = i;
        }
    }
    // With several kept spans the preference is 2, then 1, then 3, then the lowest. Spans 1 and 3
    // kept give span 1; spans 5 and 8 kept give span 5.
    int16_t valueSpan = first;
    if (kept > 1) {
        if (spanFlags[2] == SpanFlag::kept)
            valueSpan = 2;
        else if (spanFlags[1] == SpanFlag::kept)
            valueSpan = 1;
        else if (spanFlags[3] == SpanFlag::kept)
            valueSpan = 3;
    }

    Times& times = *spanTimes;
    Times& efforts = *spanEfforts;
    Values& values = *spanValues;
    for (int16_t i = 0; i < PhaseSpan::count; ++i) {
        if (spanFlags[i] == SpanFlag::unused)
            continue;
        times[i] = times[i] + results.totalTime;
        efforts[i] = efforts[i] + results.totalEffort;
        if (i == valueSpan)
            values[i] = values[i] + results.totalValue;
    }

    // With subordinates but no kept span the loop has placed no value, so it goes to the open span
    // of the current origin, as it does without subordinates.
    if (valueSpan == PhaseSpan::none && owner) {
        const int16_t open = spanOf(owner->currentOriginIsAct, owner->currentOriginIndex, 0, -1);
        if (open >= 0 && open < PhaseSpan::count)
            values[open] = values[open] + results.totalValue;
    }
}

// Missing times are a total of zero, not a failure.
int16_t CostNEffort::computeTotalTime(int16_t startAct, CycleTime& out) const {
    if (!spanTimes) {
        out = CycleTime();
        return 1;
    }
    reconcileTimes(startAct, out, *spanTimes, nullptr, nullptr);
    return 1;
}

// Where no efforts are held, the total time stands in for the effort.
int16_t CostNEffort::computeTotalEffort(int16_t startAct, CycleTime& out) const {
    if (!spanEfforts)
        return computeTotalTime(startAct, out);
    reconcileTimes(startAct, out, *spanEfforts, nullptr, nullptr);
    return 1;
}

int16_t CostNEffort::computeTotalValue(int16_t startAct, CycleCost& out) const {
    reconcileValues(startAct, out, spanValues.get(), nullptr, nullptr, nullptr, nullptr);
    return 1;
}

// Works out the entered values over the caller's shown times in a local array, so the
// reconciliation uses those times and the accumulator stays as it was.
int16_t CostNEffort::computeTotalValueOver(int16_t startAct, CycleCost& out,
                                           const CycleTime shown[4]) const {
    HeldFigures<Values> entered;
    enteredValuesOver(shown, entered);
    reconcileValuesWith(entered.get(), startAct, out, spanValues.get(), nullptr, nullptr, nullptr,
                        nullptr);
    return 1;
}

// With span times the reconciliation supplies phases, flags and total. Without them the times are
// zero, and the flags are worked out from what was entered.
int16_t CostNEffort::computedPhaseTimes(int16_t startAct, CycleTime out[4], int16_t flags[4],
                                        CycleTime* total) const {
    if (spanTimes) {
        EnteredTimes entered;
        readEnteredTimes(entered);
        CycleTime phases[reconciledSpans];
        CycleTime sum;
        reconcileSpans(entered, startAct, sum, *spanTimes, phases, flags);
        for (int k = 0; k < 4; ++k)
            out[k] = phases[k];
        if (total)
            *total = sum;
        return 1;
    }
    if (total)
        *total = CycleTime();
    for (int k = 0; k < 4; ++k)
        out[k] = CycleTime();
    flags[0] = isTimeSpecified(Phase::preparation);
    flags[1] = isTimeSpecified(Phase::negotiation);
    // In this model the completion entry covers negotiation as well, so phase 2 follows from the
    // entries only when both are specified.
    flags[2] = inputModelOf(owner) == 1 && isTimeSpecified(Phase::completion) == 1 &&
                       isTimeSpecified(Phase::negotiation) == 1
                   ? 1
                   : isTimeSpecified(Phase::minimumPerformance);
    flags[3] = isTimeSpecified(Phase::acceptance);
    // Comes last because it overrides the flags set above: phases before the start are marked so
    // even if a time was entered for them.
    if (startAct == StartAct::initiate) {
        flags[0] = PhaseFlag::beforeStart;
    } else if (startAct == StartAct::agree) {
        flags[0] = PhaseFlag::beforeStart;
        flags[1] = PhaseFlag::beforeStart;
    }
    return 1;
}

// The reconciliation fills a full set of spans, of which only the first four, the phases, are
// handed out.
int16_t CostNEffort::computedPhaseValues(int16_t startAct, CycleCost out[4],
                                         int16_t flags[4]) const {
    Values phases{};
    CycleCost total;
    reconcileValues(startAct, total, spanValues.get(), &phases, flags, nullptr, nullptr);
    for (int k = 0; k < 4; ++k)
        out[k] = phases[k];
    return 1;
}

// Sums the last four spans. The output is set in every case, and the return value tells whether
// there is anything other than zero to show.
int16_t CostNEffort::additionalValue(CycleCost& out) const {
    if (!owner || !spanValues) {
        out = CycleCost();
        return 0;
    }
    const Values& v = *spanValues;
    out = v[8] + v[9] + v[10] + v[11];
    return out.isZero() ? 0 : 1;
}

// Moves the part that both amounts share out of them: 10 and 4 return 4 and leave 6 and 0, while 5
// and 5 return 5 and leave both at zero.
CycleCost takeCommon(CycleCost& a, CycleCost& b) {
    if (a.value > b.value) {
        // Copied before the subtraction, since b is cleared before the return.
        const CycleCost common = b;
        a = a - b;
        b = amount(0.0);
        return common;
    }
    const CycleCost common = a;
    b = b - a;
    a = amount(0.0);
    return common;
}
