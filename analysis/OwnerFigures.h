// What the analysis reads of a workflow and its business process, in one place.
#pragma once

#include "model/CycleCost.h"
#include "model/CycleTime.h"
#include "model/WfBusProcess.h"
#include "model/WfWorkflow.h"

#include <cstdint>
#include <initializer_list>
#include <string>

class WfComponent;

// The questions the analysis asks most are inline: it asks them by the million.

// The business process holding the workflow; null outside a map.
inline WfBusProcess* processOf(const WfWorkflow* workflow) {
    return workflow ? workflow->owner : nullptr;
}
// The Primary Workflow of the map, when its id names a workflow.
WfWorkflow* primaryWorkflowOf(WfBusProcess* process);
// 1 Completion entered, 0 Minimum Performance entered; a workflow outside a map has the
// input model of a new map.
inline int16_t inputModelOf(const WfWorkflow* workflow) {
    const WfBusProcess* process = processOf(workflow);
    if (!process)
        return 1;
    return process->inputModel != 0 ? 1 : 0;
}
// 1 for a Request, as the protocol queries take it.
inline int16_t isRequestOf(const WfWorkflow* workflow) {
    return workflow ? workflow->isRequest() : 1;
}
void storedTimes(const WfWorkflow* workflow, CycleTime out[4]);
void storedValues(const WfWorkflow* workflow, CycleCost out[4]);
// One stored entry (0-3), as storedTimes and storedValues give it.
inline const CycleTime& storedTime(const WfWorkflow* workflow, int16_t entry) {
    return workflow->cycleTimes.entries[entry];
}
inline const CycleCost& storedValue(const WfWorkflow* workflow, int16_t entry) {
    return workflow->values.entries[entry];
}
// The stored entry that answers for a phase number of the specified tests (0-3, 4
// Completion) in the workflow's input model; -1 for none.
inline int16_t storedEntryOfPhase(const WfWorkflow* workflow, int16_t phase) {
    switch (phase) {
    case 0:
    case 1:
    case 3:
        return phase;
    case 2:
        return inputModelOf(workflow) == 0 ? 2 : -1;
    case 4:
        return inputModelOf(workflow) == 1 ? 2 : -1;
    default:
        return -1;
    }
}

// a - b, or zero when b is not less than a.
CycleTime differenceOrZero(const CycleTime& a, const CycleTime& b);

// "%02d:%02d:%02d" of days, hours and minutes.
std::string timeText(const CycleTime& time);
// An amount in the money format of the workflow's business process.
std::string moneyText(const WfWorkflow* workflow, double amount);

// Files a finding with its argument texts in the business process of the workflow.
void fileFinding(WfWorkflow* workflow, int16_t code, int16_t markKind,
                 std::initializer_list<std::string> arguments);
