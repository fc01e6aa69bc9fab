// Helpers shared by the walk over a map, its link target checks and its passes.
#pragma once

#include "model/CycleTime.h"
#include "platform/base/VOrdCollect.h"

#include <cstdint>
#include <initializer_list>
#include <string>

class WfBusProcess;
class WfComponent;
class WfLink;
class WfWorkflow;

// The flag one pass keeps once a conditional link is entered more than once, has no way
// out or leads straight to another conditional.
extern int16_t conditionalFlag;

// A check of a map without a Primary Workflow: every component is reported unreached.
void reportUnwalkableMap(WfBusProcess& process);

// The stack of workflows entered on the current pass.
void pushVisited(int16_t workflowId, int16_t onPath);
int16_t visitedHeight();
void clearVisited();

// 1 when the link's text names an act, 0 a state, 2 nothing.
int16_t originKindOf(WfLink* link);
int16_t targetKindOf(WfLink* link);

// The link's target when it is a workflow, else null.
WfWorkflow* targetWorkflowOf(WfLink* link);

// A finding kept on the link until the pass ends with the link unreached.
void addPendingFinding(WfLink* link, int16_t code, std::initializer_list<std::string> arguments);
// A finding filed at once on a component of the map of workflow.
void fileComponentFinding(WfWorkflow* workflow, WfComponent* component, int16_t code,
                          int16_t markKind, std::initializer_list<std::string> arguments);

// The name of an act (isAct non-zero) or state in the catalog of the workflow's type.
std::string pointName(const WfWorkflow* workflow, int16_t isAct, int16_t index);
// A string-table text with its %s places filled in order.
std::string filledText(uint16_t id, std::initializer_list<std::string> arguments);
