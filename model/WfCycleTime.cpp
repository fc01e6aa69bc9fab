/*
 * Holds the phase times behind a by-value set and get, and writes each as a nested object whose id
 * comes from its array index, so reordering the entries would change what saved files mean.
 */
#include "model/WfCycleTime.h"

#include "foundation/StorageSeq.h"

V_DEFINE_CLASS(WfCycleTime, WfStorableObject)

void WfCycleTime::setPhases(const CycleTime& preparation, const CycleTime& negotiation,
                            const CycleTime& entry2, const CycleTime& acceptance) {
    entries[0] = preparation;
    entries[1] = negotiation;
    entries[2] = entry2;
    entries[3] = acceptance;
}

void WfCycleTime::getPhases(CycleTime& preparation, CycleTime& negotiation, CycleTime& entry2,
                            CycleTime& acceptance) const {
    preparation = entries[0];
    negotiation = entries[1];
    entry2 = entries[2];
    acceptance = entries[3];
}

void WfCycleTime::store(StorageSeq& seq) {
    // For phase 2 the id is 4500 + 5 x 2 = 4510; restore must use the same step.
    for (int i = 0; i < PHASE_COUNT; ++i)
        seq.putObject(&entries[i], int16_t(ID_CYCLE_TIME_BASE + 5 * i));
}

void WfCycleTime::restore(StorageSeq& seq) {
    for (int i = 0; i < PHASE_COUNT; ++i)
        seq.getObject(&entries[i], int16_t(ID_CYCLE_TIME_BASE + 5 * i));
}
