// The checks of a workflow's entered phase figures against what its subordinate workflows
// need, and of its phase ends against the end of the Primary Workflow.
#include "analysis/CostNEffort.h"

#include "analysis/OwnerFigures.h"
#include "model/LinkError.h"
#include "model/WfBusProcess.h"
#include "model/WfWorkflow.h"

namespace {

std::string spanText(const WfWorkflow* owner, int16_t span) {
    return phaseListText(span, isRequestOf(owner)).str();
}

} // namespace

void CostNEffort::reportCycleTimeFinding(int16_t span, const CycleTime& specified,
                                         const CycleTime& computed, int16_t code) const {
    if (!owner || specified == computed)
        return;
    if (code < 0) {
        // Entered longer than computed is only worth knowing; shorter is a warning.
        const bool longer = specified > computed;
        fileFinding(owner,
                    longer ? Finding::timeDiffersFromEntered : Finding::timeLongerThanEntered,
                    longer ? MARK_INFORMATION : MARK_WARNING,
                    {spanText(owner, span), timeText(computed), timeText(specified)});
    } else if (code == Finding::negotiationTimeAboveCompletion) {
        fileFinding(owner, code, MARK_WARNING, {timeText(computed), timeText(specified)});
    }
}

void CostNEffort::reportValueFinding(int16_t span, const CycleCost& first, const CycleCost& second,
                                     int16_t code) const {
    if (!owner)
        return;
    switch (code) {
    case Finding::valueAboveEntered:
    case Finding::valueDiffersFromEntered:
        fileFinding(
            owner, code, code == Finding::valueDiffersFromEntered ? MARK_INFORMATION : MARK_WARNING,
            {spanText(owner, span), moneyText(owner, second.value), moneyText(owner, first.value)});
        break;
    case Finding::negotiationValueAboveCompletion:
        fileFinding(owner, code, MARK_WARNING,
                    {moneyText(owner, second.value), moneyText(owner, first.value)});
        break;
    default:
        break;
    }
}

void CostNEffort::checkCycleTimes(int16_t startAct, ReconciledTimes* reconciled) const {
    EnteredTimes entered;
    readEnteredTimes(entered);
    checkCycleTimesWith(entered, startAct, reconciled);
}

void CostNEffort::checkCycleTimesWith(const EnteredTimes& entered, int16_t startAct,
                                      ReconciledTimes* reconciled) const {
    static const Times none{};
    const Times& computed = spanTimes ? *spanTimes : none;
    ReconciledTimes own;
    ReconciledTimes& made = reconciled ? *reconciled : own;
    reconcileSpans(entered, startAct, made.total, computed, made.spans,
                   reconciled ? made.flags : nullptr);
    const CycleTime* rec = made.spans;

    auto isEntered = [&](int16_t phase) { return entered.specified[phase]; };
    bool performanceFixed;
    bool completionFixed;
    if (inputModelOf(owner) == 0) {
        performanceFixed = isEntered(2);
        completionFixed = isEntered(2) && isEntered(1);
    } else {
        completionFixed = isEntered(4);
        performanceFixed = isEntered(4) && (isEntered(1) || spanFlags[1] == SpanFlag::unused);
    }

    for (int16_t s = 0; s <= PhaseSpan::negotiationToAcceptance; ++s) {
        if (spanFlags[s] == SpanFlag::unused)
            continue;
        CycleTime r;
        bool mayBeShorter = false;
        bool isFixed = false;
        switch (s) {
        case 0:
        case 3:
            r = rec[s];
            mayBeShorter = isFixed = isEntered(s);
            break;
        case 1:
            r = rec[1];
            mayBeShorter = isEntered(1) || isEntered(4);
            isFixed = isEntered(1);
            break;
        case 2:
            r = rec[2];
            mayBeShorter = isEntered(2) || isEntered(4);
            isFixed = performanceFixed;
            break;
        case 4:
            r = rec[1] + rec[2];
            mayBeShorter = isEntered(1) || isEntered(2) || isEntered(4);
            isFixed = completionFixed;
            break;
        case 5:
            r = rec[2] + rec[3];
            mayBeShorter = isEntered(3) || isEntered(2) || isEntered(4);
            isFixed = isEntered(3) && performanceFixed;
            break;
        default:
            r = rec[1] + rec[2] + rec[3];
            mayBeShorter = isEntered(3) || isEntered(1) || isEntered(2) || isEntered(4);
            isFixed = isEntered(3) && isEntered(1) && performanceFixed;
            break;
        }
        if (r < computed[s] && mayBeShorter)
            reportCycleTimeFinding(s, r, computed[s], TIME_AGAINST_ENTERED);
        else if (r > computed[s] && isFixed)
            reportCycleTimeFinding(s, r, computed[s], TIME_AGAINST_ENTERED);
    }

    if (isEntered(Phase::completion) && computed[1] > rec[4])
        reportCycleTimeFinding(PhaseSpan::negotiation, rec[4], computed[1],
                               Finding::negotiationTimeAboveCompletion);
}

void CostNEffort::checkValues(int16_t startAct) const {
    CycleTime shown[4];
    shownTimes(shown);
    checkValuesOver(startAct, shown);
}

void CostNEffort::checkValuesOver(int16_t startAct, const CycleTime shown[4],
                                  std::optional<CycleCost>* total) const {
    // The entered values over the computed times, loaded once for the reconciliation and for
    // the comparisons below.
    HeldFigures<Values> enteredOver;
    enteredValuesOver(shown, enteredOver);

    static const Values none{};
    const Values& computed = spanValues ? *spanValues : none;
    // Made once: the reconciliation below writes every amount of all three, and the walk ends
    // that ask for it number in the hundreds of thousands.
    thread_local Values rec;
    thread_local Values excess;
    thread_local Values leftover;
    CycleCost sum;
    EnteredValueFlags flags;
    readValueFlags(flags);
    reconcileValuesFlagged(flags, enteredOver.get(), startAct, sum, &computed, &rec, nullptr,
                           &excess, &leftover);
    // Without span values the total reconciles the entered values alone, not these zeros.
    if (total && spanValues)
        *total = sum;
    const Values& enteredValues = enteredOver ? *enteredOver : none;

    auto kept = [&](int s) { return spanFlags[s] == SpanFlag::kept; };
    const CycleCost zero(0.0);
    for (int16_t s = 0; s <= PhaseSpan::negotiationToAcceptance; ++s) {
        if (!excess[s].isZero())
            reportValueFinding(s, excess[s], computed[s], Finding::valueAboveEntered);
        if (leftover[s].isZero())
            continue;
        bool relevant = false;
        switch (s) {
        case 0:
            relevant = kept(0);
            break;
        case 1:
            relevant = kept(1) || kept(4) || kept(6);
            break;
        case 2:
            relevant = kept(2) || kept(5) || kept(4) || kept(6);
            break;
        case 3:
            relevant = kept(3) || kept(5) || kept(6);
            break;
        case 4:
            relevant = kept(1) || kept(2) || kept(4);
            break;
        default:
            break;
        }
        if (!relevant)
            continue;
        if (s == 4 && (flags.specified[Phase::negotiation] || kept(1))) {
            // The Minimum Performance share of an entered Completion, against what was used.
            if (kept(2) || kept(5) || kept(4) || kept(6)) {
                const CycleCost a = enteredValues[4] > enteredValues[1]
                                        ? enteredValues[4] - enteredValues[1]
                                        : zero;
                const CycleCost b = leftover[4] > leftover[1] ? leftover[4] - leftover[1] : zero;
                if (!b.isZero() && a > b)
                    reportValueFinding(PhaseSpan::minimumPerformance, a, a - b,
                                       Finding::valueDiffersFromEntered);
            }
            continue;
        }
        reportValueFinding(s, enteredValues[s], enteredValues[s] - leftover[s],
                           Finding::valueDiffersFromEntered);
    }

    if (flags.specified[Phase::completion]) {
        if (computed[1] > enteredValues[4])
            reportValueFinding(PhaseSpan::negotiation, enteredValues[4], computed[1],
                               Finding::negotiationValueAboveCompletion);
        else if (enteredValues[1] > enteredValues[4])
            reportValueFinding(PhaseSpan::negotiation, enteredValues[4], enteredValues[1],
                               Finding::negotiationValueAboveCompletion);
    }
}

void CostNEffort::finishComputing(bool mergesEntered, int16_t fromAct) {
    // The owner's entered figures stay as they are through the end of the walk. The entered
    // figures loaded have no efforts: merging their larger efforts leaves these as they are.
    EnteredTimes entered;
    readEnteredTimes(entered);
    // A reconciliation's total depends on the durations alone, not on their flags: efforts
    // as long as the times the check reconciles have the check's total.
    static const Times noTimes{};
    const Times& checkedTimes = spanTimes ? *spanTimes : noTimes;
    bool effortsAsChecked = spanEfforts.get() != nullptr;
    for (int i = 0; effortsAsChecked && i < PhaseSpan::count; ++i)
        effortsAsChecked = (*spanEfforts)[i].order() == checkedTimes[i].order();
    ReconciledTimes checked;
    checkCycleTimesWith(entered, fromAct, &checked);
    if (mergesEntered && owner)
        mergeEnteredTimes(entered);
    // The merge puts the owner's entered times only into the phase spans that the
    // reconciliation replaces by the same entered times anyway, unless Completion is entered:
    // the time check's reconciliation is then also the one of the merged times.
    const bool checkedStands = spanTimes && !entered.specified[Phase::completion];
    // The checks of values below file no errors and change no times: the phase times shown
    // stay as they are for the total value.
    CycleTime shown[4];
    std::optional<CycleTime> shownTotal;
    if (owner) {
        int16_t flags[4];
        const bool ownResults = owner->results == this;
        const bool checkedShown = ownResults && checkedStands && owner->startAct == fromAct;
        shownPhaseTimes(*owner, shown, flags, ownResults ? &shownTotal : nullptr,
                        checkedShown ? &checked : nullptr, &entered);
    }
    std::optional<CycleCost> valueTotal;
    checkValuesOver(fromAct, shown, &valueTotal);
    CycleTime time;
    if (checkedStands)
        time = checked.total;
    else if (shownTotal && owner->startAct == fromAct)
        time = *shownTotal;
    else
        computeTotalTime(fromAct, time);
    totalTime = time;
    // Without efforts of their own the efforts are the times.
    CycleTime effort = time;
    if (effortsAsChecked)
        effort = checked.total;
    else if (spanEfforts)
        reconcileTimesWith(entered, fromAct, effort, *spanEfforts, nullptr, nullptr);
    totalEffort = effort;
    CycleCost value;
    if (valueTotal)
        value = *valueTotal;
    else
        computeTotalValueOver(fromAct, value, shown);
    totalValue = value;
}

int16_t CostNEffort::checkPhaseEnds() const {
    if (!owner)
        return 0;
    WfBusProcess* process = processOf(owner);
    WfWorkflow* primary = process ? primaryWorkflowOf(process) : nullptr;
    if (!primary)
        return 0;
    const CycleTime end = primary->endTime;
    if (owner->startTime > end || !(owner->endTime > end))
        return 0;

    CycleTime shown[4];
    int16_t flags[4];
    if (owner->getPhaseCycleTimes(shown, flags) == 0)
        return 0;

    CostNEffort scratch(owner);
    scratch.loadSpecified();
    const Times& st = *scratch.spanTimes;
    const CycleTime entered[4] = {
        st[0], st[1], inputModelOf(owner) == 0 ? st[2] : differenceOrZero(st[4], st[1]), st[3]};

    CycleTime t = owner->startTime;
    for (int16_t k = 0; k < 4; ++k) {
        if (k < 2 && flags[k] == PhaseFlag::beforeStart)
            continue;
        t = t + shown[k];
        if (t > end) {
            // A phase lengthened by its subordinates is reported by the cycle-time check.
            if (entered[k] < shown[k])
                return 0;
            fileFinding(owner, Finding::endsAfterPrimary, MARK_WARNING,
                        {spanText(owner, k), timeText(t), timeText(end)});
            return 1;
        }
    }
    return 0;
}
