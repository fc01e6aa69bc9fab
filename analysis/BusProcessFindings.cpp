// The business process's findings counts, and Compute All Phases over its workflows.
#include "model/LinkError.h"
#include "model/WfBusProcess.h"
#include "model/WfWorkflow.h"

namespace {

constexpr int16_t ERROR_MARK = MARK_ERROR;

} // namespace

// The tally goes first because countErrors recognises a list by its address and change count, and
// a new list could come to lie at the old address.
void WfBusProcess::clearErrors() {
    errorTally = ErrorTally{};
    if (!findings)
        return;
    findings->freeContents();
    delete findings;
    findings = nullptr;
}

// Objects in the list that are not a LinkError count neither here nor in countWarnings.
int16_t WfBusProcess::countErrors() {
    if (!findings)
        return 0;
    // Counted again only when the findings changed other than by addError.
    if (errorTally.list == findings && errorTally.changes == findings->changes())
        return errorTally.errors;
    int16_t n = 0;
    for (VObject* o : *findings) {
        if (auto* finding = dynamic_cast<LinkError*>(o); finding && finding->markKind == ERROR_MARK)
            ++n;
    }
    errorTally = ErrorTally{findings, findings->changes(), n};
    return n;
}

// Any mark other than the error mark counts as a warning, and the count is taken afresh on each
// call.
int16_t WfBusProcess::countWarnings() {
    if (!findings)
        return 0;
    int16_t n = 0;
    for (VObject* o : *findings) {
        if (auto* finding = dynamic_cast<LinkError*>(o); finding && finding->markKind != ERROR_MARK)
            ++n;
    }
    return n;
}

// A failure does not stop the loop, so the remaining workflows are still computed; a map without
// workflows gives 1.
int16_t WfBusProcess::computeAllPhases() {
    int16_t all = 1;
    for (VObject* o : components) {
        if (auto* workflow = componentAs<WfWorkflow>(o); workflow && !workflow->computeAllPhases())
            all = 0;
    }
    return all;
}
