// The analysis's working record of one workflow: a cycle time, an effort and a value for
// each of the twelve phase spans, twelve span flags and three totals. Subordinate
// workflows charge their totals to the spans of their parent during which they run.
#pragma once

#include "analysis/HeldFigures.h"
#include "analysis/OwnerFigures.h"
#include "analysis/PhaseSpans.h"
#include "model/CycleCost.h"
#include "model/CycleTime.h"
#include "platform/base/VObject.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

class WfWorkflow;

// How a phase's figure came about.
namespace PhaseFlag {
constexpr int16_t computed = 0;
constexpr int16_t entered = 1;
// The phase lies before the state in which the workflow starts.
constexpr int16_t beforeStart = 0x4000;
} // namespace PhaseFlag

// The figures of a span.
namespace SpanFlag {
constexpr int16_t unused = 0;
// A subordinate runs here on the path that counts.
constexpr int16_t kept = 1;
// A subordinate runs here only on an alternative that was not kept.
constexpr int16_t alternative = 2;
} // namespace SpanFlag

// The acts through which the walk enters a workflow.
namespace StartAct {
constexpr int16_t none = -1;
constexpr int16_t activate = 0;
constexpr int16_t initiate = 1;
constexpr int16_t agree = 3;
} // namespace StartAct

// The four phases of a loop, and the fifth number for Completion in the specified tests.
namespace Phase {
constexpr int16_t preparation = 0;
constexpr int16_t negotiation = 1;
constexpr int16_t minimumPerformance = 2;
constexpr int16_t acceptance = 3;
constexpr int16_t completion = 4;
} // namespace Phase

// How an accumulator takes the span figures of another.
namespace MergeMode {
constexpr int16_t sum = 0;
// Times and efforts: the longer of each span; values: the better of two alternatives whole.
constexpr int16_t larger = 1;
// The other's figure of every phase the owner has entered.
constexpr int16_t entered = 2;
} // namespace MergeMode

// What CostNEffort::mergeValues did.
namespace MergeOutcome {
constexpr int16_t none = 0;   // the other has no values
constexpr int16_t merged = 1; // taken (as the better alternative: in place of these)
constexpr int16_t kept = 2;   // these were the better alternative
} // namespace MergeOutcome

// The cycle-time finding that compares the entered and the computed time.
constexpr int16_t TIME_AGAINST_ENTERED = -1;

class CostNEffort : public VObject {
    V_DECLARE_CLASS(CostNEffort)
public:
    using Times = std::array<CycleTime, PhaseSpan::count>;
    using Values = std::array<CycleCost, PhaseSpan::count>;

    explicit CostNEffort(WfWorkflow* owner = nullptr);
    // Inline, as the many short-lived accumulators of an analysis are destroyed by the million.
    ~CostNEffort() override = default;
    CostNEffort(const CostNEffort&) = delete;
    CostNEffort& operator=(const CostNEffort&) = delete;

    // Totals zero, arrays absent, flags 0; the owner stays.
    void reset() override;
    void resetAndDetach();
    void ensureSpanTimes();
    void ensureSpanEfforts();
    void ensureSpanValues();

    // Loading the owner's entered figures.
    void loadSpecified();
    // Its times alone, for the end of a walk, which merges no entered values.
    void loadSpecifiedTimes();
    // The first five span times loadSpecified gives an owner, without loading them: the
    // entered ones, the others zero.
    static void enteredSpanTimes(const WfWorkflow& owner, CycleTime out[5]);
    void loadValuesForComputedTimes(const CostNEffort& timesSource);
    // The same with the phase times that the source shows at hand, as shownTimes gives them.
    void loadValuesForShownTimes(const CycleTime shown[4]);
    // What loadValuesForShownTimes loads, held apart; empty when it loads none.
    void enteredValuesOver(const CycleTime shown[4], HeldFigures<Values>& out) const;
    // The phase times the owner shows (getPhaseCycleTimes); zero without an owner.
    void shownTimes(CycleTime out[4]) const;
    // Inline: the reconciliations ask them again and again.
    int16_t isTimeSpecified(int16_t phase) const {
        if (!owner)
            return 0;
        const int16_t entry = storedEntryOfPhase(owner, phase);
        return entry >= 0 && storedTime(owner, entry).specified == 1 ? 1 : 0;
    }
    int16_t isValueSpecified(int16_t phase) const {
        if (!owner)
            return 0;
        const int16_t entry = storedEntryOfPhase(owner, phase);
        return entry >= 0 && storedValue(owner, entry).specified == 1 ? 1 : 0;
    }

    // The spans a reconciliation changes: the first seven; the others stay as they are.
    static constexpr int reconciledSpans = 7;

    // The owner's entered times as enteredSpanTimes gives them, and isTimeSpecified of each
    // phase (0-4), read at once for the reconciliations, which need them all; none without
    // an owner.
    struct EnteredTimes {
        CycleTime times[5];
        bool specified[5]{};
        // The owner's input model is Completion entered.
        bool completionModel{false};
    };
    void readEnteredTimes(EnteredTimes& out) const;

    // isValueSpecified of each phase (0-4), read at once; none without an owner.
    struct EnteredValueFlags {
        bool specified[5]{};
    };
    void readValueFlags(EnteredValueFlags& out) const;

    // Span flags.
    int16_t spanOf(int16_t originIsAct, int16_t originIndex, int16_t returnIsAct,
                   int16_t returnIndex) const;
    void setSpanFlag(int16_t originIsAct, int16_t originIndex, int16_t returnIsAct,
                     int16_t returnIndex, int16_t value);

    // Merges from another accumulator, which stays as it is, in one of the MergeModes.
    void mergeTimes(const CostNEffort& other, int16_t mode);
    // mergeTimes in MergeMode::entered with the owner's entered times read already.
    void mergeEnteredTimes(const CostNEffort& other, const EnteredTimes& entered);
    // The same from an accumulator that loadSpecified loaded for the owner: the entered
    // times themselves.
    void mergeEnteredTimes(const EnteredTimes& entered);
    void mergeEfforts(const CostNEffort& other, int16_t mode);
    // One of the MergeOutcomes.
    int16_t mergeValues(const CostNEffort& other, int16_t mode);
    // Called on a workflow's contribution with the same workflow's results.
    void addContribution(const CostNEffort& results);

    // Totals and phase figures; each returns 1.
    int16_t computeTotalTime(int16_t startAct, CycleTime& out) const;
    int16_t computeTotalEffort(int16_t startAct, CycleTime& out) const;
    int16_t computeTotalValue(int16_t startAct, CycleCost& out) const;
    // With total, also the total of the reconciled times, as computeTotalTime gives it.
    int16_t computedPhaseTimes(int16_t startAct, CycleTime out[4], int16_t flags[4],
                               CycleTime* total = nullptr) const;
    int16_t computedPhaseValues(int16_t startAct, CycleCost out[4], int16_t flags[4]) const;
    // The value of subordinates that never return; 1 when it is not zero.
    int16_t additionalValue(CycleCost& out) const;

    // The end of a computing walk, on the owner's results: the checks against the owner's
    // entered figures, their merge (with mergesEntered: as mergeTimes in MergeMode::entered
    // takes what loadSpecified loads) and the totals.
    void finishComputing(bool mergesEntered, int16_t fromAct);

    // Reconciliations of the span figures with the owner's entered phase figures.
    void reconcileTimes(int16_t startAct, CycleTime& total, const Times& spans, Times* phases,
                        int16_t* phaseFlags) const;
    // The same with the owner's entered times as readEnteredTimes gives them.
    void reconcileTimesWith(const EnteredTimes& entered, int16_t startAct, CycleTime& total,
                            const Times& spans, Times* phases, int16_t* phaseFlags) const;
    void reconcileSpans(const EnteredTimes& entered, int16_t startAct, CycleTime& total,
                        const Times& spans, CycleTime out[reconciledSpans],
                        int16_t* phaseFlags) const;
    void reconcileValues(int16_t startAct, CycleCost& total, const Values* spans, Values* phases,
                         int16_t* phaseFlags, Values* excess, Values* leftover) const;
    // The same with the values that loadValuesForComputedTimes(*this) gives the owner, if any.
    void reconcileValuesWith(const Values* entered, int16_t startAct, CycleCost& total,
                             const Values* spans, Values* phases, int16_t* phaseFlags,
                             Values* excess, Values* leftover) const;
    void distributeValues(const Values& spans, const Values* specified, Values& phases,
                          Values* excess, Values* leftover) const;
    // The same two with the owner's value flags read already.
    void reconcileValuesFlagged(const EnteredValueFlags& flags, const Values* entered,
                                int16_t startAct, CycleCost& total, const Values* spans,
                                Values* phases, int16_t* phaseFlags, Values* excess,
                                Values* leftover) const;
    void distributeValuesFlagged(const EnteredValueFlags& flags, const Values& spans,
                                 const Values* specified, Values& phases, Values* excess,
                                 Values* leftover) const;

    // A reconciliation of the span times: the spans it changes, the total and the phase flags.
    struct ReconciledTimes {
        CycleTime spans[reconciledSpans];
        CycleTime total;
        int16_t flags[4]{};
    };

    // Computed-versus-specified checks; they file findings on the owner. With reconciled, the
    // reconciliation the time check made.
    void checkCycleTimes(int16_t startAct, ReconciledTimes* reconciled = nullptr) const;
    void checkCycleTimesWith(const EnteredTimes& entered, int16_t startAct,
                             ReconciledTimes* reconciled) const;
    void checkValues(int16_t startAct) const;
    // checkValues and computeTotalValue with the phase times the owner shows at hand, so that
    // the end of a walk asks for them once for both.
    // With total, also the total that computeTotalValueOver gives, where the check's own
    // reconciliation already is that one.
    void checkValuesOver(int16_t startAct, const CycleTime shown[4],
                         std::optional<CycleCost>* total = nullptr) const;
    int16_t computeTotalValueOver(int16_t startAct, CycleCost& out, const CycleTime shown[4]) const;
    // Code TIME_AGAINST_ENTERED files finding 30 or 40, as the two times compare.
    void reportCycleTimeFinding(int16_t span, const CycleTime& specified, const CycleTime& computed,
                                int16_t code) const;
    void reportValueFinding(int16_t span, const CycleCost& first, const CycleCost& second,
                            int16_t code) const;
    // The overrun of the Primary Workflow's end; 1 when it filed a finding.
    int16_t checkPhaseEnds() const;

    // Elapsed time from the start of the Primary Workflow to the start (throughPhaseEnd 0) or
    // the end (1) of the phase of an act or state of the owner.
    CycleTime elapsedTo(int16_t startAct, int16_t isAct, int16_t index,
                        int16_t throughPhaseEnd) const;
    int16_t specifiedPhaseTimes(CycleTime out[4], int16_t flags[4]);
    // What specifiedPhaseTimes gives, without loading the figures into this accumulator.
    int16_t enteredPhaseTimes(CycleTime out[4], int16_t flags[4]) const;
    static void enteredPhaseTimes(const EnteredTimes& entered, CycleTime out[4], int16_t flags[4]);
    int16_t specifiedPhaseValues(CycleCost out[4], int16_t flags[4]);
    // Removes the entered figures of every phase in which subordinates run; 1 when any went.
    int16_t computeAllPhases();

    // While one lives, elapsedTo keeps the phase times it reconciles for one start act, as
    // the walk of the phase ends asks for them link by link; the accumulator's figures and
    // its owner's entered ones must stay as they are meanwhile.
    class PhaseTimesKept {
    public:
        explicit PhaseTimesKept(const CostNEffort* accumulator);
        ~PhaseTimesKept();
        PhaseTimesKept(const PhaseTimesKept&) = delete;
        PhaseTimesKept& operator=(const PhaseTimesKept&) = delete;

    private:
        const CostNEffort* accumulator;
        bool kept{false};
    };

    WfWorkflow* owner{nullptr};
    HeldFigures<Times> spanTimes;
    HeldFigures<Times> spanEfforts;
    HeldFigures<Values> spanValues;
    std::array<int16_t, PhaseSpan::count> spanFlags{};
    CycleTime totalTime;
    CycleTime totalEffort;
    CycleCost totalValue;

private:
    struct KeptPhases {
        int16_t act;
        CycleTime phases[4];
    };
    mutable bool keepsPhases{false};
    mutable HeldFigures<KeptPhases> keptPhases;
};

// The phase times a workflow shows (WfWorkflow::getPhaseCycleTimes). When they are its results
// reconciled for its start act, reconciledTotal (if given) gets the total of that
// reconciliation, so that the end of a walk need not reconcile the same times again; and
// reconciled, if given, is taken for that reconciliation instead of making it.
// entered, if given, holds the workflow's entered times.
int16_t shownPhaseTimes(WfWorkflow& workflow, CycleTime times[4], int16_t flags[4],
                        std::optional<CycleTime>* reconciledTotal,
                        const CostNEffort::ReconciledTimes* reconciled = nullptr,
                        const CostNEffort::EnteredTimes* entered = nullptr);

// The union of the flags of two accumulators: 1 wins over 2, 0 never overwrites.
void mergeSpanFlags(CostNEffort& into, const CostNEffort& from);
// The flags after an alternative merge with the outcome of CostNEffort::mergeValues.
void mergeAlternativeFlags(CostNEffort& into, const CostNEffort& from, int16_t outcome);
// Subtracts the smaller of two amounts from both and returns it.
CycleCost takeCommon(CycleCost& a, CycleCost& b);
