// What the analysis reads of a workflow and its business process, in one place.
#pragma once

#include "model/CycleCost.h"
#include "model/CycleTime.h"

#include <cstdint>
#include <initializer_list>
#include <string>

class WfWorkflow;
class WfBusProcess;
class WfComponent;

// The business process holding the workflow; null outside a map.
WfBusProcess* processOf(const WfWorkflow* workflow);
// The Primary Workflow of the map, when its id names a workflow.
WfWorkflow* primaryWorkflowOf(WfBusProcess* process);
// 1 Completion entered, 0 Minimum Performance entered; a workflow outside a map has the
// input model of a new map.
int16_t inputModelOf(const WfWorkflow* workflow);
// 1 for a Request, as the protocol queries take it.
int16_t isRequestOf(const WfWorkflow* workflow);
void storedTimes(const WfWorkflow* workflow, CycleTime out[4]);
void storedValues(const WfWorkflow* workflow, CycleCost out[4]);
// One stored entry (0-3), as storedTimes and storedValues give it.
const CycleTime& storedTime(const WfWorkflow* workflow, int16_t entry);
const CycleCost& storedValue(const WfWorkflow* workflow, int16_t entry);
// The stored entry that answers for a phase number of the specified tests (0-3, 4
// Completion) in the workflow's input model; -1 for none.
int16_t storedEntryOfPhase(const WfWorkflow* workflow, int16_t phase);

// a - b, or zero when b is not less than a.
CycleTime differenceOrZero(const CycleTime& a, const CycleTime& b);

// "%02d:%02d:%02d" of days, hours and minutes.
std::string timeText(const CycleTime& time);
// An amount in the money format of the workflow's business process.
std::string moneyText(const WfWorkflow* workflow, double amount);

// Files a finding with its argument texts in the business process of the workflow.
void fileFinding(WfWorkflow* workflow, int16_t code, int16_t markKind,
                 std::initializer_list<std::string> arguments);
