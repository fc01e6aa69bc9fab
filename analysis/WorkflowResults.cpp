// What everything outside the analysis reads of a workflow's results, and the conversions of
// its entered figures between the two input models.
#include "analysis/CostNEffort.h"
#include "analysis/OwnerFigures.h"
#include "model/WfBusProcess.h"
#include "model/WfLink.h"
#include "model/WfWorkflow.h"
#include "platform/base/VOrdCollect.h"

namespace {

// Without a process, the results alone decide; with one, a single counted error is enough to fall
// back to the entered figures.
bool showsEnteredFigures(WfWorkflow* workflow) {
    WfBusProcess* process = processOf(workflow);
    return !workflow->results || (process && process->countErrors() > 0);
}

bool isRate(const CycleCost& value) {
    return value.unit == 1 || value.unit == 2;
}

} // namespace

int16_t WfWorkflow::getPhaseCycleTimes(CycleTime times[4], int16_t flags[4]) {
    return shownPhaseTimes(*this, times, flags, nullptr);
}

// Returns 0 when the entered figures were given, 1 for ready-made reconciled times, and otherwise
// what the computation returned. On the entered path reconciledTotal is not written, so an empty
// optional stays empty.
int16_t shownPhaseTimes(WfWorkflow& workflow, CycleTime times[4], int16_t flags[4],
                        std::optional<CycleTime>* reconciledTotal,
                        const CostNEffort::ReconciledTimes* reconciled,
                        const CostNEffort::EnteredTimes* entered) {
    if (showsEnteredFigures(&workflow)) {
        CostNEffort scratch(&workflow);
        scratch.specifiedPhaseTimes(times, flags);
        return 0;
    }
    CycleTime total;
    int16_t computed = 1;
    if (reconciled) {
        for (int k = 0; k < 4; ++k) {
            times[k] = reconciled->spans[k];
            flags[k] = reconciled->flags[k];
        }
        total = reconciled->total;
    } else {
        computed = workflow.results->computedPhaseTimes(workflow.startAct, times, flags,
                                                        reconciledTotal ? &total : nullptr);
    }
    // Taken before the entered times are laid over the phases, so the total need not equal the sum
    // of the four times returned.
    if (reconciledTotal)
        *reconciledTotal = total;
    CycleTime enteredTimes[4];
    int16_t enteredFlags[4];
    if (entered)
        CostNEffort::enteredPhaseTimes(*entered, enteredTimes, enteredFlags);
    else
        CostNEffort(&workflow).enteredPhaseTimes(enteredTimes, enteredFlags);
    // An entered time replaces the computed one, but its flag stays as the computation or the
    // reconciled times set it.
    for (int k = 0; k < 4; ++k) {
        if (enteredFlags[k] == PhaseFlag::entered)
            times[k] = enteredTimes[k];
    }
    return computed;
}

int16_t WfWorkflow::getPhaseValues(CycleCost phaseValues[4], int16_t flags[4]) {
    if (showsEnteredFigures(this)) {
        CostNEffort scratch(this);
        scratch.specifiedPhaseValues(phaseValues, flags);
        return 0;
    }
    const int16_t computed = results->computedPhaseValues(startAct, phaseValues, flags);
    CostNEffort scratch(this);
    CycleCost entered[4];
    int16_t enteredFlags[4];
    scratch.specifiedPhaseValues(entered, enteredFlags);
    for (int k = 0; k < 4; ++k) {
        if (enteredFlags[k] == PhaseFlag::entered)
            phaseValues[k] = entered[k];
    }
    return computed;
}

int16_t WfWorkflow::getAdditionalValue(CycleCost& out) {
    if (!results) {
        out = CycleCost();
        return 0;
    }
    return results->additionalValue(out);
}

// Having results is enough here: unlike for the phases, the process's error count is not
// consulted.
int16_t WfWorkflow::getTotalCycleTime(CycleTime& out) {
    if (results) {
        out = results->totalTime;
        return 1;
    }
    CycleTime t[4];
    storedTimes(this, t);
    // Under input model 0, stored times of 1, 2, 3 and 1 days give 5 here and 7 once entry 1 is
    // added; under the other model entry 2 holds 5 and the sum is 7 at once.
    out = t[0] + t[2] + t[3];
    // With Completion entered, entry 2 already holds Negotiation.
    if (inputModelOf(this) == 0)
        out = out + t[1];
    return 1;
}

int16_t WfWorkflow::getTotalValue(CycleCost& out) {
    if (results) {
        out = results->totalValue;
        return 1;
    }
    CycleCost v[4];
    storedValues(this, v);
    out = v[0] + v[2] + v[3];
    if (inputModelOf(this) == 0)
        out = out + v[1];
    return 1;
}

void WfWorkflow::elapsedToPoint(CycleTime& out, int16_t fromAct, int16_t isAct, int16_t index) {
    out = results ? results->elapsedTo(fromAct, isAct, index, 0) : CycleTime();
}

int16_t WfWorkflow::computeAllPhases() {
    return results ? results->computeAllPhases() : 0;
}

// Both shown sets are read before anything is stored, so each conversion starts from unconverted
// figures. Only an entered entry 2 changes: with 2 days shown for Negotiation and 3 for
// Performance, it becomes 5 towards Completion and 3 the other way.
int16_t WfWorkflow::convertInputModel(int16_t toCompletion) {
    CycleTime shownTimes[4];
    CycleCost shownValues[4];
    int16_t flags[4];
    getPhaseCycleTimes(shownTimes, flags);
    getPhaseValues(shownValues, flags);

    CycleTime t[4];
    storedTimes(this, t);
    if (t[2].specified == 1) {
        const CycleTime converted = toCompletion ? shownTimes[1] + shownTimes[2] : shownTimes[2];
        t[2].set(converted.days, converted.hours, converted.minutes);
        cycleTimes.setPhases(t[0], t[1], t[2], t[3]);
    }

    CycleCost v[4];
    storedValues(this, v);
    // A rate equal to Negotiation's is left alone, because two spans at one rate joined together
    // still have that rate, not its double. Everything else becomes a plain amount, and as the new
    // CycleCost replaces the whole figure, its entered mark is set again.
    if (v[2].specified == 1 && !(isRate(v[2]) && v[2] == v[1])) {
        const double amount =
            toCompletion ? shownValues[1].value + shownValues[2].value : shownValues[2].value;
        v[2] = CycleCost(amount);
        v[2].specified = 1;
        values.setPhases(v[0], v[1], v[2], v[3]);
    }
    return 1;
}

// Works from the stored figures alone, so it needs no results, but both Negotiation and entry 2
// must be entered. Towards Completion 2 and 3 days give 5; back again, 5 less 2 gives 3.
int16_t WfWorkflow::convertSpecifiedInputModel(int16_t toCompletion) {
    CycleTime t[4];
    storedTimes(this, t);
    if (t[1].specified == 1 && t[2].specified == 1) {
        // An entered Negotiation that is not shorter than Completion leaves no Minimum
        // Performance: zero, never a wrapped duration.
        const CycleTime converted = toCompletion ? t[2] + t[1] : differenceOrZero(t[2], t[1]);
        t[2].set(converted.days, converted.hours, converted.minutes);
        cycleTimes.setPhases(t[0], t[1], t[2], t[3]);
    }

    CycleCost v[4];
    storedValues(this, v);
    // Only figures of unit 0 can be added or subtracted directly; any other pair keeps its stored
    // values.
    if (v[1].specified == 1 && v[2].specified == 1 && v[1].unit == 0 && v[2].unit == 0) {
        v[2] = toCompletion ? v[2] + v[1] : v[2] - v[1];
        v[2].specified = 1;
        values.setPhases(v[0], v[1], v[2], v[3]);
    }
    return 1;
}

// Outgoing links have their origin end remapped and incoming ones their target end. The loops go
// on after the first change, so 1 means that at least one end changed.
int16_t WfWorkflow::remapLinkActs() {
    if (!owner)
        return 0;
    int16_t changed = 0;
    VOrdCollect links;
    owner->linksFrom(this, links);
    for (VObject* o : links) {
        if (auto* link = componentAs<WfLink>(o); link && link->remapEndAct(1))
            changed = 1;
    }
    owner->linksTo(this, links);
    for (VObject* o : links) {
        if (auto* link = componentAs<WfLink>(o); link && link->remapEndAct(0))
            changed = 1;
    }
    return changed;
}
