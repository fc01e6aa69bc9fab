/*
 * Gives the analysis a workflow's stored times and amounts, their text forms and a way to file
 * findings, reaching the business process through processOf where one is needed.
 */
#include "analysis/OwnerFigures.h"

#include "model/LinkError.h"
#include "model/WfBusProcess.h"
#include "model/WfWorkflow.h"

#include <cstdio>

WfWorkflow* primaryWorkflowOf(WfBusProcess* process) {
    return process ? process->primaryWorkflow() : nullptr;
}

// The workflow must not be null here, and out needs room for four entries.
void storedTimes(const WfWorkflow* workflow, CycleTime out[4]) {
    workflow->cycleTimes.getPhases(out[0], out[1], out[2], out[3]);
}

void storedValues(const WfWorkflow* workflow, CycleCost out[4]) {
    workflow->values.getPhases(out[0], out[1], out[2], out[3]);
}

// loadPhaseDurations relies on the clamp: 2 days of Completion less 3 days of Negotiation leaves
// zero, not a negative time.
CycleTime differenceOrZero(const CycleTime& a, const CycleTime& b) {
    return a > b ? a - b : CycleTime();
}

std::string timeText(const CycleTime& time) {
    char text[32];
    // Two digits are a minimum width: 120 days, 4 hours and 5 minutes give "120:04:05".
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", int(time.days), int(time.hours),
                  int(time.minutes));
    return text;
}

std::string moneyText(const WfWorkflow* workflow, double amount) {
    VString text;
    // Outside a map there is no money format, so the text stays empty whatever the amount.
    if (WfBusProcess* process = processOf(workflow))
        process->formatMoney(amount, text);
    return text.str();
}

void fileFinding(WfWorkflow* workflow, int16_t code, int16_t markKind,
                 std::initializer_list<std::string> arguments) {
    // Tested before the allocation, so no finding is created without a process to hold it.
    if (!workflow || !processOf(workflow))
        return;
    auto* finding = new LinkError(code, workflow, markKind);
    for (const std::string& argument : arguments)
        finding->addArgument(argument.c_str());
    workflow->addError(finding);
}
