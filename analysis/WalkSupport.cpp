#include "analysis/WalkSupport.h"

#include "analysis/OwnerFigures.h"
#include "model/BasicActState.h"
#include "model/LinkError.h"
#include "model/WfBusProcess.h"
#include "model/WfLink.h"
#include "model/WfWorkflow.h"
#include "platform/base/Resources.h"

int16_t conditionalFlag = 0;

void pushVisited(int16_t workflowId, int16_t onPath) {
    visitedWorkflows.push(workflowId, onPath);
}

int16_t visitedHeight() {
    return visitedWorkflows.depth();
}

void clearVisited() {
    visitedWorkflows.clear();
}

int16_t originKindOf(WfLink* link) {
    return BasicActState::kindOfName(link->originText.gets());
}

int16_t targetKindOf(WfLink* link) {
    return BasicActState::kindOfName(link->targetText.gets());
}

WfWorkflow* targetWorkflowOf(WfLink* link) {
    return dynamic_cast<WfWorkflow*>(link->targetComponent());
}

void addPendingFinding(WfLink* link, int16_t code, std::initializer_list<std::string> arguments) {
    auto* finding = new LinkError(code, link, MARK_ERROR);
    for (const std::string& argument : arguments)
        finding->addArgument(argument.c_str());
    link->pendingFindings.add(finding);
}

void fileComponentFinding(WfWorkflow* workflow, WfComponent* component, int16_t code,
                          int16_t markKind, std::initializer_list<std::string> arguments) {
    WfBusProcess* process = processOf(workflow);
    if (!process)
        return;
    auto* finding = new LinkError(code, component, markKind);
    for (const std::string& argument : arguments)
        finding->addArgument(argument.c_str());
    process->addError(finding);
}

std::string pointName(const WfWorkflow* workflow, int16_t isAct, int16_t index) {
    return BasicActState::nameAt(isRequestOf(workflow), isAct ? 1 : 0, index).str();
}

std::string filledText(uint16_t id, std::initializer_list<std::string> arguments) {
    // The formatted texts stay within the 1023 characters a finding text may have.
    constexpr size_t LIMIT = 1023;
    const std::string pattern = loadText(id);
    std::string out;
    auto next = arguments.begin();
    for (size_t i = 0; i < pattern.size() && out.size() < LIMIT; ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 's') {
            if (next != arguments.end())
                out += *next++;
            ++i;
        } else if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == '%') {
            out += '%';
            ++i;
        } else {
            out += pattern[i];
        }
    }
    if (out.size() > LIMIT)
        out.resize(LIMIT);
    return out;
}
