// The four phase cycle times of a workflow as the user entered them (or Compute All Phases
// left them): Preparation, Negotiation, entry 2 (Minimum Performance or Completion by the
// map's input model) and Acceptance.
#pragma once

#include "foundation/WfStorableObject.h"
#include "model/CycleTime.h"

constexpr int PHASE_COUNT = 4;
constexpr int16_t ID_CYCLE_TIME_BASE = 4500;

class WfCycleTime : public WfStorableObject {
    V_DECLARE_CLASS(WfCycleTime)
public:
    WfCycleTime() = default;

    void setPhases(const CycleTime& preparation, const CycleTime& negotiation,
                   const CycleTime& entry2, const CycleTime& acceptance);
    void getPhases(CycleTime& preparation, CycleTime& negotiation, CycleTime& entry2,
                   CycleTime& acceptance) const;

    // Each entry in a nested sequence of id 4500 + 5 x phase.
    void store(StorageSeq& seq) override;
    void restore(StorageSeq& seq) override;

    CycleTime entries[PHASE_COUNT];
};
