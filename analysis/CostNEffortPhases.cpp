// Elapsed times along a workflow's life cycle, its entered phase figures as shown, and the
// removal of entered figures that subordinate workflows can supply.
#include "analysis/CostNEffort.h"

#include "analysis/OwnerFigures.h"
#include "model/QvFSM.h"
#include "model/WfBusProcess.h"
#include "model/WfWorkflow.h"

namespace {

// States 0 to 3 carry the number of the phase they open, so elapsedTo can compare a state directly
// with a phase index; these two fall outside that range.
constexpr int16_t SATISFIED = 4;
constexpr int16_t NEGOTIATION_COUNTERED = 5;

} // namespace

// Adds the reconciled phase times to the owner's start one by one until the wanted boundary is
// reached. For state 2, throughPhaseEnd 0 stops after phases 0 and 1, while throughPhaseEnd 1 also
// adds phase 2.
CycleTime CostNEffort::elapsedTo(int16_t startAct, int16_t isAct, int16_t index,
                                 int16_t throughPhaseEnd) const {
    if (!owner)
        return CycleTime();
    CycleTime elapsed = owner->startTime;
    int16_t state = isAct ? QvFSM::stateAfterAct(isRequestOf(owner), index) : index;
    // A counter-offer is still negotiation; satisfaction comes after acceptance, through its
    // end or not. The final refusals keep the workflow's start.
    if (state == NEGOTIATION_COUNTERED)
        state = Phase::negotiation;
    // The start of the first phase needs no phase times, so the reconciliation is spared.
    if (state == 0 && throughPhaseEnd == 0)
        return elapsed;

    CycleTime phases[4];
    // Kept times serve only the start act they were reconciled for; a call with another act
    // reconciles anew and replaces them.
    if (keepsPhases && keptPhases && keptPhases->act == startAct) {
        for (int k = 0; k < 4; ++k)
            phases[k] = keptPhases->phases[k];
    } else {
        int16_t flags[4];
        computedPhaseTimes(startAct, phases, flags);
        if (keepsPhases) {
            KeptPhases& kept = keptPhases.emplace();
            kept.act = startAct;
            for (int k = 0; k < 4; ++k)
                kept.phases[k] = phases[k];
        }
    }
    for (int16_t k = 0; k < 4; ++k) {
        elapsed = elapsed + phases[k];
        if (state == k && throughPhaseEnd == 1)
            return elapsed;
        // The end of phase k is also the start of phase k + 1, so state 4 with throughPhaseEnd 0
        // returns here after all four phases.
        if (state == k + 1 && throughPhaseEnd == 0)
            return elapsed;
    }
    // Reached for state 4 only with throughPhaseEnd 1, as no phase has that index.
    if (state == SATISFIED)
        return elapsed;
    return owner->startTime;
}

CostNEffort::PhaseTimesKept::PhaseTimesKept(const CostNEffort* accumulator)
    : accumulator(accumulator) {
    if (!accumulator)
        return;
    // The earlier setting is remembered so that a nested keeper does not switch off keeping for
    // the one around it. The accumulator is held by plain pointer and must outlive this object.
    kept = accumulator->keepsPhases;
    accumulator->keepsPhases = true;
    // Times kept before may rest on figures that have changed since.
    accumulator->keptPhases.reset();
}

CostNEffort::PhaseTimesKept::~PhaseTimesKept() {
    if (!accumulator)
        return;
    // An outer keeper loses its times here too and merely reconciles again at its next request.
    accumulator->keptPhases.reset();
    accumulator->keepsPhases = kept;
}

// Loading replaces this accumulator's figures as a side effect, but the times returned are read
// from the owner afresh.
int16_t CostNEffort::specifiedPhaseTimes(CycleTime out[4], int16_t flags[4]) {
    loadSpecified();
    return enteredPhaseTimes(out, flags);
}

int16_t CostNEffort::enteredPhaseTimes(CycleTime out[4], int16_t flags[4]) const {
    EnteredTimes entered;
    readEnteredTimes(entered);
    enteredPhaseTimes(entered, out, flags);
    return 1;
}

void CostNEffort::enteredPhaseTimes(const EnteredTimes& entered, CycleTime out[4],
                                    int16_t flags[4]) {
    // Without an owner nothing is entered and every time is zero.
    for (int16_t k = 0; k < 4; ++k)
        flags[k] = entered.specified[k] ? 1 : 0;
    const CycleTime* st = entered.times;
    out[0] = st[0];
    out[1] = st[1];
    // With Completion entered, Minimum Performance is what Negotiation leaves of it: 10 less 4
    // gives 6, and a Negotiation of 10 against a Completion of 4 gives zero, not a negative time.
    // The difference counts as entered when both its terms are.
    if (entered.completionModel) {
        if (entered.specified[Phase::completion] && entered.specified[Phase::negotiation])
            flags[2] = PhaseFlag::entered;
        out[2] = st[4] > st[1] ? st[4] - st[1] : CycleTime();
    } else {
        out[2] = st[2];
    }
    out[3] = st[3];
}

int16_t CostNEffort::specifiedPhaseValues(CycleCost out[4], int16_t flags[4]) {
    loadSpecified();
    // Without results, the values loadSpecified left stand.
    if (owner && owner->results)
        loadValuesForComputedTimes(*owner->results);
    for (int16_t k = 0; k < 4; ++k)
        flags[k] = isValueSpecified(k);
    // The flags are already set at this point, so they are filled in even when there are no values
    // to show.
    if (!spanValues) {
        for (int k = 0; k < 4; ++k)
            out[k] = CycleCost();
        return 1;
    }
    const Values& sv = *spanValues;
    out[0] = sv[0];
    out[1] = sv[1];
    if (inputModelOf(owner) == 1) {
        if (isValueSpecified(Phase::completion) == 1 && isValueSpecified(Phase::negotiation) == 1)
            flags[2] = PhaseFlag::entered;
        out[2] = sv[4] > sv[1] ? sv[4] - sv[1] : CycleCost(0.0);
    } else {
        out[2] = sv[2];
    }
    out[3] = sv[3];
    return 1;
}

// Works on copies and writes the owner only after all spans are seen, so the entered flags read
// from the owner stay the same when several spans cover one phase.
int16_t CostNEffort::computeAllPhases() {
    if (!owner)
        return 0;
    CycleTime stored[4];
    CycleCost storedValue[4];
    storedTimes(owner, stored);
    storedValues(owner, storedValue);
    CycleTime times[4] = {stored[0], stored[1], stored[2], stored[3]};
    CycleCost values[4] = {storedValue[0], storedValue[1], storedValue[2], storedValue[3]};

    const int16_t model = inputModelOf(owner);
    bool timeCleared = false;
    bool valueCleared = false;
    for (int16_t i = 0; i < PhaseSpan::count; ++i) {
        // Spans used only by an alternative that was not kept count here as well.
        if (spanFlags[i] == SpanFlag::unused)
            continue;
        int16_t phases[3];
        const int16_t n = phasesOfSpan(i, phases);
        for (int16_t j = 0; j < n; ++j) {
            const int16_t k = phases[j];
            // Under the Completion model the entered flag of phase 2 is looked up under
            // Completion, while the figure cleared is still the one at index 2.
            const int16_t q = k == 2 && model == 1 ? Phase::completion : k;
            if (isTimeSpecified(q) == 1) {
                times[k].clear();
                timeCleared = true;
            }
            if (isValueSpecified(q) == 1) {
                values[k].clear();
                valueCleared = true;
            }
        }
    }

    WfBusProcess* process = processOf(owner);
    if (timeCleared) {
        for (int k = 0; k < 4; ++k) {
            // Recalculation is requested only when a figure really changes, though the phases are
            // written back and 1 is returned in either case.
            if (!(times[k] == stored[k]) && process)
                process->recalcNeeded = 1;
        }
        owner->cycleTimes.setPhases(times[0], times[1], times[2], times[3]);
    }
    if (valueCleared) {
        for (int k = 0; k < 4; ++k) {
            if (!(values[k] == storedValue[k]) && process)
                process->recalcNeeded = 1;
        }
        owner->values.setPhases(values[0], values[1], values[2], values[3]);
    }
    return timeCleared || valueCleared ? 1 : 0;
}
