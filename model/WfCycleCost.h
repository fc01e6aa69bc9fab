// The four phase values of a workflow, in the phase order of WfCycleTime.
#pragma once

#include "foundation/WfStorableObject.h"
#include "model/CycleCost.h"
#include "model/WfCycleTime.h"

constexpr int16_t ID_CYCLE_COST_BASE = 4525;

class WfCycleCost : public WfStorableObject {
    V_DECLARE_CLASS(WfCycleCost)
public:
    WfCycleCost() = default;

    void setPhases(const CycleCost& preparation, const CycleCost& negotiation,
                   const CycleCost& entry2, const CycleCost& acceptance);
    void getPhases(CycleCost& preparation, CycleCost& negotiation, CycleCost& entry2,
                   CycleCost& acceptance) const;

    // Each entry in a nested sequence of id 4525 + 5 x phase.
    void store(StorageSeq& seq) override;
    void restore(StorageSeq& seq) override;

    CycleCost entries[PHASE_COUNT];
};
