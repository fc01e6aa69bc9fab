// One pass over a map from its Primary Workflow: fresh analysis fields, the walk, and the
// report of what the walk did not reach.
#include "analysis/AnalysisTexts.h"
#include "analysis/CostNEffort.h"
#include "analysis/OwnerFigures.h"
#include "analysis/WalkSupport.h"
#include "model/BasicActState.h"
#include "model/LinkError.h"
#include "model/QvFSM.h"
#include "model/WfBusProcess.h"
#include "model/WfConditional.h"
#include "model/WfLink.h"
#include "model/WfWorkflow.h"

#include <cctype>

namespace {

// Both pointers are nulled after the delete because analyze tests results before it reads the
// totals, and a pass that computes nothing leaves them null.
void deleteAccumulators(WfWorkflow& w) {
    delete w.results;
    w.results = nullptr;
    delete w.contribution;
    w.contribution = nullptr;
}

// The map's links, workflows and conditionals in component order, each to its own visit; a
// pass has them sorted out already.
template <class OnLink, class OnWorkflow, class OnConditional>
void eachComponent(WfBusProcess& process, OnLink onLink, OnWorkflow onWorkflow,
                   OnConditional onConditional) {
    // With a list from passComponents the recorded kind alone decides the cast, and nothing checks
    // the class again, so a component filed under the wrong kind would be misread here.
    if (const std::vector<KindedComponent>* known = passComponents(process)) {
        for (const KindedComponent& c : *known) {
            switch (c.kind) {
            case KindedComponent::link:
                onLink(static_cast<WfLink*>(c.component));
                break;
            case KindedComponent::workflow:
                onWorkflow(static_cast<WfWorkflow*>(c.component));
                break;
            case KindedComponent::conditional:
                onConditional(static_cast<WfConditional*>(c.component));
                break;
            }
        }
        return;
    }
    // Without such a list each component is tested by class in turn; one that is none of the three
    // kinds is skipped.
    for (VObject* o : process.components) {
        if (auto* link = componentAs<WfLink>(o))
            onLink(link);
        else if (auto* w = componentAs<WfWorkflow>(o))
            onWorkflow(w);
        else if (auto* k = componentAs<WfConditional>(o))
            onConditional(k);
    }
}

// The phase-end pass follows a compute pass over the same map, so it clears the walk marks but
// keeps the accumulators and the pending findings. The other passes start without either, and only
// a compute pass creates new accumulators. Links start as not reached and workflows and
// conditionals as unreached, so what the walk never touches still carries these marks when the
// report reads them.
void resetForPass(WfBusProcess& process, WfWorkflow* primary, int16_t compute, int16_t phaseEnd) {
    auto onLink = [&](WfLink* link) {
        link->reached = 0;
        link->returned = 0;
        if (!phaseEnd && !link->pendingFindings.empty())
            link->pendingFindings.freeContents();
    };
    auto onWorkflow = [&](WfWorkflow* w) {
        w->awaitingReturn = 0;
        w->unreached = 1;
        w->inNegativePoint = 0;
        w->onWalk = 0;
        w->parentWorkflow = nullptr;
        w->startAct = StartAct::none;
        if (!phaseEnd) {
            deleteAccumulators(*w);
            if (compute) {
                // results knows its workflow and can read the entered figures from it;
                // contribution has no owner, so its lookups of spans and entered figures come back
                // empty.
                w->results = new CostNEffort(w);
                w->contribution = new CostNEffort(nullptr);
            }
        }
    };
    eachComponent(process, onLink, onWorkflow, [](WfConditional* k) { k->unreached = 1; });
    // Null when the map has no Primary Workflow to start from, as in reportUnwalkableMap.
    if (primary) {
        primary->startTime = CycleTime();
        primary->endTime = CycleTime();
    }
}

bool isUnreachedAnchor(WfComponent* c) {
    auto* anchor = componentAs<WfAnchor>(c);
    return anchor && anchor->unreached;
}

// A missing end gives an empty text rather than no argument, so the later arguments of a finding
// keep their positions.
std::string labelOf(WfComponent* c) {
    return c ? std::string(c->labelText(1)) : std::string();
}

// The finding is handed to the process and not deleted here; clearErrors frees the contents of the
// findings list.
void file(WfBusProcess& process, WfComponent* component, int16_t code, int16_t markKind,
          std::initializer_list<std::string> arguments) {
    auto* finding = new LinkError(code, component, markKind);
    for (const std::string& argument : arguments)
        finding->addArgument(argument.c_str());
    process.addError(finding);
}

// A finding held on the link says more than the general one, so it goes first and suppresses the
// rest. Only a check pass goes on to the general findings; the other passes file nothing for a
// link without a pending finding.
void reportUnreachedLink(WfBusProcess& process, WfLink& link, bool checkPass) {
    if (!link.pendingFindings.empty()) {
        // Removing the finding from the link's collection matters: the caller frees what remains
        // there, and would otherwise free a finding that the process now holds.
        auto* first = dynamic_cast<LinkError*>(link.pendingFindings.removeAt(0));
        if (first)
            process.addError(first);
        return;
    }
    if (!checkPass)
        return;
    WfComponent* origin = originOf(&link);
    WfComponent* target = targetOf(&link);
    // An unreached anchor at either end already explains the unreached link, so this is only a
    // warning. When both ends are unreached, the source is the one named.
    const bool originUnreached = isUnreachedAnchor(origin);
    if (originUnreached || isUnreachedAnchor(target)) {
        file(process, &link, Finding::linkOfIsolated, MARK_WARNING,
             {labelOf(origin), labelOf(target),
              analysisText(originUnreached ? TEXT_SOURCE : TEXT_DESTINATION)});
    } else {
        file(process, &link, Finding::linkUnreached, MARK_ERROR,
             {labelOf(origin), labelOf(target)});
    }
}

std::string capitalised(std::string text) {
    // The cast keeps letters with negative char values out of toupper, whose behaviour is
    // undefined for them.
    if (!text.empty())
        text[0] = char(std::toupper(static_cast<unsigned char>(text[0])));
    return text;
}

// Finding 42: entered figures of phases that lie before the state the workflow starts in.
void checkRedundantEntries(WfWorkflow& w) {
    // The number of leading phases that the start act skips: initiate skips phase 0, agree skips
    // phases 0 and 1. Any other start act, including none for a workflow that was given no start,
    // leaves nothing to test.
    int16_t tested;
    if (w.startAct == StartAct::initiate)
        tested = 1;
    else if (w.startAct == StartAct::agree)
        tested = 2;
    else
        return;
    CycleTime t[4];
    CycleCost v[4];
    storedTimes(&w, t);
    storedValues(&w, v);
    bool anyTime = false;
    bool anyValue = false;
    std::string phases;
    int16_t named = 0;
    for (int16_t k = 0; k < tested; ++k) {
        const bool hasTime = !t[k].isZero();
        const bool hasValue = !v[k].isZero();
        anyTime = anyTime || hasTime;
        anyValue = anyValue || hasValue;
        if (hasTime || hasValue) {
            if (named++ > 0)
                phases += " and ";
            phases += pointName(&w, 0, k);
        }
    }
    if (!anyTime && !anyValue)
        return;
    std::string what;
    if (anyTime && anyValue)
        what = analysisText(TEXT_CYCLE_TIME) + " " + analysisText(TEXT_AND) + " " +
               analysisText(TEXT_VALUE);
    else
        what = analysisText(anyTime ? TEXT_CYCLE_TIME : TEXT_VALUE);
    // A time entered for phase 0 alone takes the singular; a time and a value for it, or times for
    // phases 0 and 1, take the plural.
    const bool plural = (anyTime && anyValue) || named > 1;
    phases += " " + analysisText(plural ? TEXT_ARE : TEXT_IS);
    const int16_t startState = QvFSM::stateAfterAct(isRequestOf(&w), w.startAct);
    fileComponentFinding(&w, &w, Finding::enteredBeforeStart, MARK_WARNING,
                         {capitalised(what), phases, pointName(&w, 0, startState)});
}

// Must come after the walk, or directly after the reset when nothing can be walked, since it
// judges by the marks alone.
void reportWhatWasLeft(WfBusProcess& process, int16_t compute, int16_t phaseEnd) {
    const bool checkPass = !compute && !phaseEnd;
    eachComponent(
        process,
        [&](WfLink* link) {
            if (!link->reached)
                reportUnreachedLink(process, *link, checkPass);
            // This runs for reached links too, so findings still pending on them are dropped
            // without being filed.
            if (!link->pendingFindings.empty())
                link->pendingFindings.freeContents();
        },
        [&](WfWorkflow* w) {
            if (checkPass && w->unreached)
                file(process, w, Finding::isolatedWorkflow, MARK_WARNING, {w->name.str()});
            else if (compute)
                checkRedundantEntries(*w);
        },
        [&](WfConditional* k) {
            // Not limited to the check pass, unlike the report of isolated workflows.
            if (k->unreached)
                file(process, k, Finding::isolatedConditional, MARK_ERROR, {});
        });
}

} // namespace

// With no walk after the reset, each link and conditional still carries its unreached mark, and
// the two zeros make this a check pass, so workflows are reported as well. Accumulators of an
// earlier pass are deleted on the way.
void reportUnwalkableMap(WfBusProcess& process) {
    resetForPass(process, nullptr, 0, 0);
    clearVisited();
    conditionalFlag = 0;
    process.checkAllNames();
    reportWhatWasLeft(process, 0, 0);
}

int16_t WfWorkflow::countSatisfactionLinks() {
    if (!owner)
        return 0;
    VOrdCollect links;
    linksFromOf(*owner, this, links);
    int16_t n = 0;
    for (VObject* o : links) {
        auto* link = componentAs<WfLink>(o);
        if (link &&
            QvFSM::isSatisfaction(isRequestOf(this), originKindOf(link), originIndexOf(link)))
            ++n;
    }
    return n;
}

// Runs one pass from this workflow: (0, 0) checks, (1, 0) computes, (0, 1) is the phase-end pass
// that reuses the computed accumulators. The result is 1 only when the process holds no error at
// all, so errors filed before this pass count too.
int16_t WfWorkflow::analyze(int16_t compute, int16_t phaseEnd) {
    WfBusProcess* process = owner;
    if (!process)
        return 0;
    // Lives to the end of the method, so the reset, the walk and the report all run inside it.
    PassScope scope(*process);
    resetForPass(*process, this, compute, phaseEnd);
    clearVisited();
    conditionalFlag = 0;
    if (!compute && !phaseEnd)
        process->checkAllNames();

    // The walk is skipped here, and with it the report; otherwise every component would be listed
    // as unreached on top of the one real finding.
    if (countSatisfactionLinks() > 0) {
        fileComponentFinding(this, this, Finding::primaryGoesOnAfterSatisfaction, MARK_ERROR,
                             {name.str()});
    } else {
        walkLinks(compute, CycleTime(), StartAct::activate, phaseEnd, CycleTime());
        reportWhatWasLeft(*process, compute, phaseEnd);
    }

    // The check and phase-end passes leave the process totals as the last compute pass set them.
    if (compute && results) {
        process->computedTotalTime = results->totalTime;
        process->computedTotalValue = results->totalValue;
    }
    return process->countErrors() == 0 ? 1 : 0;
}
