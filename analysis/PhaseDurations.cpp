// The duration slots through which a returning workflow tells its parent how long the
// stretch of the parent's life it ran in lasted.
#include "analysis/CostNEffort.h"
#include "analysis/OwnerFigures.h"
#include "model/WfWorkflow.h"

namespace {

// The slot of the parent that a path leaving it at origin and returning at back covers;
// -1 for none. Indexes compare as numbers, whether they name acts or states.
int16_t durationSlot(int16_t origin, int16_t back) {
    switch (origin) {
    case 0:
        return back == 2 ? 0 : back == 3 ? 4 : -1;
    case 1:
    case 2:
        if (back == 1 || back == 3)
            return 1;
        return back == 5 ? 5 : back == 7 ? 7 : -1;
    case 3:
        return back == 3 || back == 5 ? 2 : back == 7 ? 6 : -1;
    case 5:
        return 3;
    default:
        return -1;
    }
}

} // namespace

void WfWorkflow::loadPhaseDurations() {
    CycleTime t[4];
    storedTimes(this, t);
    phaseDurations[0] = t[0];
    phaseDurations[1] = t[1];
    // With Completion entered, Minimum Performance is what Negotiation leaves of it, and
    // never less than nothing.
    phaseDurations[2] = inputModelOf(this) == 1 ? differenceOrZero(t[2], t[1]) : t[2];
    phaseDurations[3] = t[3];
    for (int i = 4; i < 8; ++i)
        phaseDurations[i] = CycleTime();
}

void WfWorkflow::recordReturnDuration(WfWorkflow* parent, int16_t returnIndex, CycleTime duration) {
    if (!parent)
        return;
    const int16_t slot = durationSlot(parent->currentOriginIndex, returnIndex);
    if (slot >= 0 && duration > parent->phaseDurations[slot])
        parent->phaseDurations[slot] = duration;
}

void WfWorkflow::elapsedDuration(CycleTime& out, int16_t fromAct) {
    CycleTime s[8];
    for (int i = 0; i < 8; ++i)
        s[i] = phaseDurations[i];
    const CycleTime zero;
    if (fromAct == StartAct::initiate) {
        s[0] = s[4] = zero;
    } else if (fromAct == StartAct::agree) {
        s[0] = s[1] = s[4] = s[5] = s[7] = zero;
    }
    s[4] = maxCycleTime(s[4], s[0] + s[1]);
    s[5] = maxCycleTime(s[5], s[1] + s[2]);
    s[6] = maxCycleTime(s[6], s[2] + s[3]);
    s[7] = maxCycleTime(s[7], s[1] + s[2] + s[3]);
    s[7] = maxCycleTime(s[7], s[5] + s[3]);
    s[7] = maxCycleTime(s[7], s[1] + s[6]);

    out = s[0] + s[1] + s[2] + s[3];
    out = maxCycleTime(out, s[4] + s[2] + s[3]);
    out = maxCycleTime(out, s[4] + s[6]);
    out = maxCycleTime(out, s[0] + s[5] + s[3]);
    out = maxCycleTime(out, s[0] + s[1] + s[6]);
    out = maxCycleTime(out, s[0] + s[7]);
}
