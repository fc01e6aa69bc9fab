// The reconciliations that join the figures of subordinate workflows, per span, with the
// phase figures the user entered.
#include "analysis/CostNEffort.h"

#include "analysis/OwnerFigures.h"

namespace {

CycleTime longer(const CycleTime& a, const CycleTime& b) {
    return a > b ? a : b;
}

CycleCost zeroAmount() {
    return CycleCost(0.0);
}

} // namespace

void CostNEffort::reconcileTimes(int16_t startAct, CycleTime& total, const Times& spans,
                                 Times* phases, int16_t* phaseFlags) const {
    EnteredTimes entered;
    readEnteredTimes(entered);
    reconcileTimesWith(entered, startAct, total, spans, phases, phaseFlags);
}

void CostNEffort::reconcileTimesWith(const EnteredTimes& entered, int16_t startAct,
                                     CycleTime& total, const Times& spans, Times* phases,
                                     int16_t* phaseFlags) const {
    // The result is built in a local array because phases may be the same object as spans. Nothing
    // is written back until reconcileSpans has finished reading.
    CycleTime out[reconciledSpans];
    reconcileSpans(entered, startAct, total, spans, out, phaseFlags);
    if (phases) {
        if (phases != &spans) {
            for (int k = reconciledSpans; k < PhaseSpan::count; ++k)
                (*phases)[k] = spans[k];
        }
        for (int k = 0; k < reconciledSpans; ++k)
            (*phases)[k] = out[k];
    }
}

// The steps have a fixed order: entered figures replace measured ones, phases before the start act
// drop to zero, then overlapping paths are compared. Spans 4, 5 and 6 cover phases 1 to 2, 2 to 3
// and 1 to 3, so one of them can outlast the phases added up singly.
void CostNEffort::reconcileSpans(const EnteredTimes& entered, int16_t startAct, CycleTime& total,
                                 const Times& spans, CycleTime out[reconciledSpans],
                                 int16_t* phaseFlags) const {
    for (int k = 0; k < reconciledSpans; ++k)
        out[k] = spans[k];

    // The entered figures as loadSpecified gives them: none without an owner.
    const CycleTime* enteredTimes = entered.times;
    const bool prepSpec = entered.specified[Phase::preparation];
    const bool negSpec = entered.specified[Phase::negotiation];
    const bool mpSpec = entered.specified[Phase::minimumPerformance];
    const bool accSpec = entered.specified[Phase::acceptance];
    const bool compSpec = entered.specified[Phase::completion];
    if (phaseFlags) {
        phaseFlags[0] = prepSpec;
        phaseFlags[1] = negSpec;
        phaseFlags[2] = mpSpec;
        phaseFlags[3] = accSpec;
    }

    bool mpFixed = mpSpec;
    const CycleTime zero;
    const CycleTime completionEntered = enteredTimes[4];

    if (owner) {
        if (prepSpec)
            out[0] = enteredTimes[0];
        if (negSpec)
            out[1] = enteredTimes[1];
        else if (compSpec && out[1] > enteredTimes[4])
            out[1] = enteredTimes[4];
        if (mpSpec) {
            out[2] = enteredTimes[2];
        } else if (compSpec) {
            // Performance that is not entered gets what completion leaves after negotiation, never
            // below zero: completion 10 and negotiation 4 give 6.
            if (negSpec)
                out[2] =
                    enteredTimes[1] > enteredTimes[4] ? zero : enteredTimes[4] - enteredTimes[1];
            else
                out[2] = enteredTimes[4] > out[1] ? enteredTimes[4] - out[1] : zero;
            // The derived figure is flagged and held as if entered, so that the surplus of a
            // longer path cannot stretch it past the completion figure.
            if (phaseFlags)
                phaseFlags[2] = PhaseFlag::entered;
            mpFixed = true;
        }
        if (accSpec)
            out[3] = enteredTimes[3];
    }

    if (startAct == StartAct::initiate) {
        out[0] = zero;
        if (phaseFlags)
            phaseFlags[0] = PhaseFlag::beforeStart;
    } else if (startAct == StartAct::agree) {
        // Spans 4 and 6 go together with the first two phases because they begin with negotiation.
        // This must precede the path sums, or time before the start would count.
        out[0] = zero;
        out[1] = zero;
        out[4] = zero;
        out[6] = zero;
        if (phaseFlags) {
            phaseFlags[0] = PhaseFlag::beforeStart;
            phaseFlags[1] = PhaseFlag::beforeStart;
        }
    }

    // Path a adds the phases singly; b, c and d each put a span in place of the phases it covers.
    // With phases 1, 2, 3, 4 and span 5 at 9, a is 10 and c is 1 + 2 + 9 = 12, a surplus of 2.
    const CycleTime throughNegotiation = out[0] + out[1];
    const CycleTime a = throughNegotiation + out[2] + out[3];
    const CycleTime b = out[0] + out[4] + out[3];
    const CycleTime c = throughNegotiation + out[5];
    const CycleTime d = out[0] + out[6];
    const CycleTime longest = longer(longer(a, b), longer(c, d));

    // The four phases as they stand, unless a longer path lengthens one of them.
    total = a;
    // A longer path than the four phases gives its surplus to a phase that is not entered.
    if (longest > a) {
        const CycleTime diff = longest - a;
        // Performance lies within all three spans, so unless it is fixed it takes the whole
        // surplus; in the example it grows from 3 to 5.
        if (!mpFixed) {
            out[2] = out[2] + diff;
        } else if (longest == b && !negSpec) {
            out[1] = out[1] + diff;
            // Negotiation may grow only as far as the entered completion allows. With completion
            // 10, performance 6, negotiation 3 and a surplus of 3, the sum 6 + 6 passes 10 and
            // negotiation settles at 4. If performance alone fills completion, the addition is
            // undone.
            if (compSpec && out[1] + out[2] > completionEntered) {
                if (completionEntered > out[2])
                    out[1] = completionEntered - out[2];
                else
                    out[1] = out[1] - diff;
            }
        } else if (longest == c && !accSpec) {
            out[3] = out[3] + diff;
        } else if (longest == d) {
            CycleTime rest = diff;
            if (!negSpec) {
                // Negotiation takes what still fits in completion and leaves the rest for
                // acceptance: completion 10, negotiation 3, performance 6 and a surplus of 4 give
                // a share of 1 and a rest of 3.
                if (compSpec && out[1] + out[2] + diff > completionEntered) {
                    const CycleTime share = differenceOrZero(completionEntered, out[1] + out[2]);
                    out[1] = out[1] + share;
                    rest = diff - share;
                } else {
                    out[1] = out[1] + diff;
                    rest = zero;
                }
            }
            if (!rest.isZero() && !accSpec)
                out[3] = out[3] + rest;
        }
        // The total is summed anew from the phases, not set to longest: where entered figures keep
        // the phases from taking the surplus, it stays below the longest path.
        total = out[0] + out[1] + out[2] + out[3];
    }

    // Span 4 is replaced last because path b needs it as it came in.
    out[4] = compSpec ? completionEntered : out[1] + out[2];
}

void CostNEffort::reconcileValues(int16_t startAct, CycleCost& total, const Values* spans,
                                  Values* phases, int16_t* phaseFlags, Values* excess,
                                  Values* leftover) const {
    // The entered values are loaded into a scratch accumulator with the same owner. It has to
    // outlive the call below, which gets only a pointer to its figures.
    CostNEffort scratch(owner);
    scratch.loadValuesForComputedTimes(*this);
    reconcileValuesWith(scratch.spanValues.get(), startAct, total, spans, phases, phaseFlags,
                        excess, leftover);
}

void CostNEffort::readValueFlags(EnteredValueFlags& out) const {
    for (int16_t phase = 0; phase < 5; ++phase)
        out.specified[phase] = isValueSpecified(phase) == 1;
}

void CostNEffort::reconcileValuesWith(const Values* entered, int16_t startAct, CycleCost& total,
                                      const Values* spans, Values* phases, int16_t* phaseFlags,
                                      Values* excess, Values* leftover) const {
    EnteredValueFlags flags;
    readValueFlags(flags);
    reconcileValuesFlagged(flags, entered, startAct, total, spans, phases, phaseFlags, excess,
                           leftover);
}

// Measured spans are distributed over the entered budgets; without spans the entered values serve
// alone. With neither, the figures already in phases are what gets cleared for the start act and
// totalled.
void CostNEffort::reconcileValuesFlagged(const EnteredValueFlags& flags, const Values* entered,
                                         int16_t startAct, CycleCost& total, const Values* spans,
                                         Values* phases, int16_t* phaseFlags, Values* excess,
                                         Values* leftover) const {
    HeldFigures<Values> ownPhases;
    Values& out = phases ? *phases : ownPhases.emplace();

    const bool compSpec = flags.specified[Phase::completion];
    if (phaseFlags) {
        phaseFlags[0] = flags.specified[Phase::preparation] ? 1 : 0;
        phaseFlags[1] = flags.specified[Phase::negotiation] ? 1 : 0;
        // An entered completion value flags performance too, because performance is then derived
        // from it.
        phaseFlags[2] = flags.specified[Phase::minimumPerformance] || compSpec;
        phaseFlags[3] = flags.specified[Phase::acceptance] ? 1 : 0;
    }

    if (spans) {
        distributeValuesFlagged(flags, *spans, entered, out, excess, leftover);
    } else if (entered) {
        const Values& enteredValues = *entered;
        out[0] = enteredValues[0];
        out[1] = enteredValues[1];
        out[3] = enteredValues[3];
        if (inputModelOf(owner) == 0)
            out[2] = enteredValues[2];
        else
            out[2] = enteredValues[4] > enteredValues[1] ? enteredValues[4] - enteredValues[1]
                                                         : zeroAmount();
        if (excess)
            excess->fill(zeroAmount());
        if (leftover)
            leftover->fill(zeroAmount());
    }

    if (startAct == StartAct::initiate) {
        out[0] = zeroAmount();
        out[8] = zeroAmount();
        if (phaseFlags)
            phaseFlags[0] = PhaseFlag::beforeStart;
    } else if (startAct == StartAct::agree) {
        for (int i : {0, 1, 4, 6, 8, 9})
            out[i] = zeroAmount();
        if (phaseFlags) {
            phaseFlags[0] = PhaseFlag::beforeStart;
            phaseFlags[1] = PhaseFlag::beforeStart;
        }
    }

    total = out[0] + out[1] + out[2] + out[3];
    if (compSpec)
        out[4] = entered ? (*entered)[4] : zeroAmount();
    else
        out[4] = out[1] + out[2];
    // Figures 4 to 6 stay out of the total: they cover phases already counted, and adding them
    // would count amounts twice.
    total = total + out[7] + out[8] + out[9] + out[10] + out[11];
}

void CostNEffort::distributeValues(const Values& spans, const Values* specified, Values& phases,
                                   Values* excess, Values* leftover) const {
    EnteredValueFlags flags;
    readValueFlags(flags);
    distributeValuesFlagged(flags, spans, specified, phases, excess, leftover);
}

// Charges measured amounts (v) to entered budgets (p). The remainder of each budget is kept in w,
// the resulting phases in o and what did not fit in e. Single phases are charged first, then spans
// 4, 5 and 6, so each later step sees only what the earlier ones left in w.
void CostNEffort::distributeValuesFlagged(const EnteredValueFlags& flags, const Values& spans,
                                          const Values* specified, Values& phases, Values* excess,
                                          Values* leftover) const {
    const Values& v = spans;
    static const Values none{};
    const Values& p = specified ? *specified : none;
    Values& o = phases;
    // The excess and the leftover are worked on in place where they are apart from the rest.
    auto apart = [&](const Values* x) {
        return x && x != &spans && x != specified && x != &phases && excess != leftover;
    };
    HeldFigures<Values> ownExcess;
    HeldFigures<Values> ownLeftover;
    Values& e = apart(excess) ? *excess : ownExcess.emplace();
    if (&e == excess)
        e.fill(zeroAmount());
    Values& w = apart(leftover) ? *leftover : ownLeftover.emplace();
    w = p;
    o = v;

    const bool* entered = flags.specified;
    const bool negSpec = entered[1];
    const bool mpSpec = entered[2];
    const bool accSpec = entered[3];
    const bool compSpec = entered[4];
    auto onPath = [&](int s) { return spanFlags[s] == SpanFlag::kept; };
    // What the Completion budget loses to Negotiation, never below zero.
    auto takeFromNegotiationBudget = [&](const CycleCost& m) {
        w[1] = w[1] > m ? w[1] - m : zeroAmount();
    };

    for (int ph = 0; ph < 4; ++ph) {
        if (entered[ph]) {
            // The phase reports its full budget, so this copy must come before w is drawn down. A
            // budget of 10 against 12 measured leaves 0 and an excess of 2; against 7 it leaves 3.
            o[ph] = w[ph];
            if (onPath(ph)) {
                CycleCost used;
                if (v[ph] > w[ph]) {
                    e[ph] = v[ph] - w[ph];
                    used = w[ph];
                    w[ph] = zeroAmount();
                } else {
                    used = v[ph];
                    w[ph] = w[ph] - v[ph];
                }
                // Negotiation's use also counts against completion. As ph runs upward, performance
                // finds completion already reduced.
                if (ph == 1 && compSpec)
                    w[4] = w[4] > used ? w[4] - used : zeroAmount();
            }
        } else if (ph == 1 && compSpec && onPath(1)) {
            if (v[1] > w[4]) {
                e[1] = v[1] - w[4];
                o[1] = w[4];
                w[4] = zeroAmount();
            } else {
                w[4] = w[4] - v[1];
            }
        } else if (ph == 2 && compSpec) {
            // With negotiation entered, performance is the difference of the entered figures, not
            // of the remainders. Completion 10 and negotiation 4, of which 3 is used, give
            // performance 6; if 5 is measured there, w[4] goes from 7 to 2, one left from each
            // phase.
            if (negSpec)
                o[2] = p[4] > p[1] ? p[4] - p[1] : zeroAmount();
            else
                o[2] = w[4];
            if (onPath(2)) {
                if (v[2] > o[2]) {
                    e[2] = v[2] - o[2];
                    w[4] = zeroAmount();
                } else {
                    w[4] = w[4] - v[2];
                }
            }
        }
    }

    if (onPath(4)) {
        CycleCost rem = v[4];
        if (compSpec) {
            // What span 4 draws from completion comes off negotiation's remainder as well, so that
            // span 6 cannot spend the same amount again.
            takeFromNegotiationBudget(takeCommon(rem, w[4]));
        } else {
            // Entered budgets are used up before a phase without one grows. With performance
            // entered and 3 left, and negotiation not entered, a span of 5 uses the 3 and adds 2
            // to negotiation. In this branch an excess remains only when both are entered.
            if (mpSpec)
                takeCommon(rem, w[2]);
            if (!rem.isZero() && negSpec)
                takeCommon(rem, w[1]);
            if (!rem.isZero() && !mpSpec) {
                o[2] = o[2] + rem;
                rem = zeroAmount();
            }
            if (!rem.isZero() && !negSpec) {
                o[1] = o[1] + rem;
                rem = zeroAmount();
            }
        }
        e[4] = rem;
    }

    if (onPath(5)) {
        CycleCost rem = v[5];
        if (mpSpec) {
            takeCommon(rem, w[2]);
        } else if (compSpec && negSpec) {
            // Only the part of completion not held for negotiation is open to performance: 2 left
            // in all and 1 for negotiation make a share of 1. As share is a copy, w[4] is reduced
            // separately.
            if (w[4] > w[1]) {
                CycleCost share = w[4] - w[1];
                const CycleCost m = takeCommon(rem, share);
                w[4] = w[4] - m;
            }
        } else if (compSpec) {
            takeFromNegotiationBudget(takeCommon(rem, w[4]));
        }
        if (!rem.isZero() && accSpec)
            takeCommon(rem, w[3]);
        if (!rem.isZero() && !mpSpec && !compSpec) {
            o[2] = o[2] + rem;
            rem = zeroAmount();
        }
        if (!rem.isZero() && !accSpec) {
            o[3] = o[3] + rem;
            rem = zeroAmount();
        }
        e[5] = rem;
    }

    if (onPath(6)) {
        CycleCost rem = v[6];
        if (mpSpec)
            takeCommon(rem, w[2]);
        else if (compSpec)
            takeFromNegotiationBudget(takeCommon(rem, w[4]));
        if (!rem.isZero() && negSpec)
            takeCommon(rem, w[1]);
        if (!rem.isZero() && accSpec)
            takeCommon(rem, w[3]);
        if (!rem.isZero() && !mpSpec && !compSpec) {
            o[2] = o[2] + rem;
            rem = zeroAmount();
        }
        // An amount gets this far only if performance or completion is entered. Under completion
        // negotiation may not grow, so the rest moves on to acceptance.
        if (!rem.isZero() && !negSpec && !compSpec) {
            o[1] = o[1] + rem;
            rem = zeroAmount();
        }
        if (!rem.isZero() && !accSpec) {
            o[3] = o[3] + rem;
            rem = zeroAmount();
        }
        e[6] = rem;
    }

    // Figures worked on separately are handed over only now, when the inputs they may share an
    // object with are no longer read.
    if (excess && &e != excess)
        *excess = e;
    if (leftover && &w != leftover)
        *leftover = w;
}
