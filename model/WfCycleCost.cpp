/*
 * Copies the four phase costs in and out by value and saves each as a nested object; store and
 * restore build the ids by one formula, which must stay the same in both.
 */
#include "model/WfCycleCost.h"

#include "foundation/StorageSeq.h"

V_DEFINE_CLASS(WfCycleCost, WfStorableObject)

void WfCycleCost::setPhases(const CycleCost& preparation, const CycleCost& negotiation,
                            const CycleCost& entry2, const CycleCost& acceptance) {
    entries[0] = preparation;
    entries[1] = negotiation;
    entries[2] = entry2;
    entries[3] = acceptance;
}

void WfCycleCost::getPhases(CycleCost& preparation, CycleCost& negotiation, CycleCost& entry2,
                            CycleCost& acceptance) const {
    preparation = entries[0];
    negotiation = entries[1];
    entry2 = entries[2];
    acceptance = entries[3];
}

void WfCycleCost::store(StorageSeq& seq) {
    // Phases 0 to 3 go to ids 4525, 4530, 4535 and 4540, so the array order is part of the file
    // format.
    for (int i = 0; i < PHASE_COUNT; ++i)
        seq.putObject(&entries[i], int16_t(ID_CYCLE_COST_BASE + 5 * i));
}

void WfCycleCost::restore(StorageSeq& seq) {
    for (int i = 0; i < PHASE_COUNT; ++i)
        seq.getObject(&entries[i], int16_t(ID_CYCLE_COST_BASE + 5 * i));
}
