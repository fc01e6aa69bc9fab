// What a link's target means to the walk: a conditional's alternatives, a workflow started
// from a point of W, an exception, a loop back into W, a return to W's parent, or the
// workflow that runs after W.
#include "analysis/AnalysisTexts.h"
#include "analysis/CostNEffort.h"
#include "analysis/OwnerFigures.h"
#include "analysis/WalkSupport.h"
#include "model/LinkError.h"
#include "model/QvFSM.h"
#include "model/WfBusProcess.h"
#include "model/WfConditional.h"
#include "model/WfLink.h"
#include "model/WfWorkflow.h"

namespace {

constexpr int16_t KIND_STATE_POINT = 0;

// Warnings tied to this test are filed only in the pass that neither computes nor works out phase
// ends, so that the other passes do not repeat them.
bool isCheckPass(int16_t compute, int16_t phaseEnd) {
    return !compute && !phaseEnd;
}

// The acts that may start a workflow: S:Activate, Initiate and Agree.
bool isStartingAct(int16_t act) {
    return act == StartAct::activate || act == StartAct::initiate || act == StartAct::agree;
}

// The state a workflow is in at one of its points.
int16_t stateAt(const WfWorkflow& w, int16_t isAct, int16_t index) {
    // An act counts as the state it leads to, so that act points and state points can be compared
    // alike.
    return isAct ? QvFSM::stateAfterAct(isRequestOf(&w), index) : index;
}

// Finding 36 for a link into w that does not fit the state w is in.
void addMisfitFinding(WfLink* link, const WfWorkflow& w, int16_t state, int16_t namesAct,
                      int16_t index) {
    const std::string stateName = pointName(&w, 0, state);
    const std::string text =
        namesAct
            ? filledText(TEXT_ACT_NOT_VALID, {w.name.str(), stateName, pointName(&w, 1, index)})
            : filledText(TEXT_STATE_RETURN, {w.name.str(), stateName, stateName});
    addPendingFinding(link, Finding::returnTakesNoValidAct, {text});
}

} // namespace

int16_t WfWorkflow::checkConditional(WfConditional* k, VOrdCollect& outgoing) {
    // The frame marker goes up before the checks, and no path through this method takes it down:
    // the caller pops it, after a failure as well as after the alternatives.
    pushVisited(0, 0);
    k->unreached = 0;
    std::string point;
    if (WfLink* in = incomingLinkOf(k))
        point = pointName(this, originKindOf(in), originIndexOf(in));
    const std::string own = name.str();

    if (owner && linksToCountOf(*owner, k) > 1) {
        fileComponentFinding(this, k, Finding::conditionalWithSeveralInputs, MARK_ERROR,
                             {point, own});
        conditionalFlag = 1;
    }
    if (outgoing.empty()) {
        fileComponentFinding(this, k, Finding::conditionalWithoutOutputs, MARK_ERROR, {point, own});
        conditionalFlag = 1;
    }
    for (VObject* o : outgoing) {
        auto* link = componentAs<WfLink>(o);
        if (link && targetIsConditionalOf(link)) {
            fileComponentFinding(this, k, Finding::conditionalToConditional, MARK_ERROR,
                                 {point, own});
            conditionalFlag = 1;
        }
    }
    return conditionalFlag;
}

// Treats a link that leaves before satisfaction as a loop, a start of another workflow or an
// exception, and files a finding for what remains. The returned flag tells what this walk made of
// the link; reached is set but never cleared here, and keeps a link accepted once from being
// reported later.
void WfWorkflow::visitTarget(WfLink* link, int16_t fromAct, int16_t compute, int32_t* depth,
                             int16_t phaseEnd) {
    const LinkEnds& ends = endsOf(link);
    WfWorkflow* t = ends.targetWorkflow;
    if (!t)
        return;
    const int16_t g = ends.targetIndex;
    const int16_t namesAct = ends.targetKind != KIND_STATE_POINT;
    const int16_t targetNegative = ends.targetNegative;

    CycleTime entry;
    if (phaseEnd)
        elapsedToPoint(entry, fromAct, currentOriginIsAct, currentOriginIndex);

    const bool self = t == this;
    if (self) {
        const int16_t s = stateAt(*this, currentOriginIsAct, currentOriginIndex);
        // A loop that names an act needs that act to be possible in state s; one that names a
        // state must name s itself.
        if (namesAct) {
            if (QvFSM::isTransition(isRequestOf(this), s, g))
                link->returned = 1;
            else if (!link->reached)
                addMisfitFinding(link, *this, s, 1, g);
        } else if (g == s) {
            link->returned = 1;
        } else {
            addMisfitFinding(link, *this, s, 0, g);
        }
    }

    if (t != parentWorkflow && !self && !t->onWalk && namesAct && isStartingAct(g)) {
        if (isVisitedOnPathNow(t) && !inNegativePoint) {
            fileNamedFinding(this, t, Finding::initiatedTwice, MARK_ERROR, t);
        } else {
            // Raised before the walk because the started workflow accepts a return only while its
            // parent awaits one, and lowers the flag when it returns.
            awaitingReturn = 1;
            t->parentWorkflow = this;
            *depth = visitedHeight();
            const bool walk = mayWalk(*t);
            const bool walkFirst = walk && (!compute || walksBeforeComputing());
            if (inNegativePoint) {
                // An exception path may start a workflow that the normal path starts too; it
                // is walked only the first time the pass reaches it this way.
                if (t->unreached && walkFirst) {
                    t->walkLinks(0, CycleTime(), g, phaseEnd, entry);
                    truncateVisitedTo(*depth);
                }
            } else if (walkFirst) {
                t->walkLinks(0, CycleTime(), g, phaseEnd, entry);
            }
            link->returned = 1;
            // The computing walk starts afresh. The flag is raised again, as the first walk may
            // have lowered it, and the visited stack is cut back to its earlier height so that the
            // first walk's visits do not look like a second start.
            if (compute && walk) {
                t->loadPhaseDurations();
                awaitingReturn = 1;
                truncateVisitedTo(*depth);
                t->walkLinks(1, CycleTime(), g, phaseEnd, entry);
            }
        }
    }

    if (!self && (targetNegative || inNegativePoint)) {
        if (!namesAct && isCheckPass(compute, phaseEnd))
            fileNamedFinding(this, link, Finding::exceptionTakesNoAct, MARK_WARNING, t);
        link->returned = 1;
    }
    if (link->returned)
        link->reached = 1;

    // Exception links and links from a negative point are exempt. For the others the first
    // matching reason is filed, so a link gets at most one of the three.
    if (!self && !link->reached && !inNegativePoint && !targetNegative) {
        if (t == parentWorkflow)
            addNamedPendingFinding(link, Finding::returnNotFromSatisfied, this);
        else if (t->onWalk)
            addNamedPendingFinding(link, Finding::onlyExceptionLinksAllowed, this, t);
        else if (!namesAct || !isStartingAct(g))
            addNamedPendingFinding(link, Finding::startedImproperly, t);
    }
}

// Judges a return by the state the parent is in at the point whose link it is following. A link
// naming an act passes if that act is possible in the state, one naming a state only if it is the
// same state. Without a parent the answer is 0.
int16_t WfWorkflow::checkReturnLink(WfLink* link) {
    WfWorkflow* q = parentWorkflow;
    if (!q)
        return 0;
    const int16_t s = stateAt(*q, q->currentOriginIsAct, q->currentOriginIndex);
    const int16_t g = targetIndexOf(link);
    if (targetKindOf(link) != KIND_STATE_POINT) {
        const int16_t valid = QvFSM::isTransition(isRequestOf(q), s, g);
        if (!valid && !link->reached)
            addMisfitFinding(link, *q, s, 1, g);
        return valid;
    }
    if (g == s)
        return 1;
    addMisfitFinding(link, *q, s, 0, g);
    return 0;
}

// The successor takes this workflow's place under the parent, so that it makes the return the
// parent waits for. That is why it gets the same parent, and why the parent is made to await a
// return again before each walk.
void WfWorkflow::visitSuccessor(WfLink* link, int16_t /*originIndex*/, int16_t compute,
                                CycleTime fromTime, int16_t fromAct, int32_t* depth,
                                int16_t phaseEnd, const CycleTime& endsAt) {
    const LinkEnds& ends = endsOf(link);
    WfWorkflow* t = ends.targetWorkflow;
    if (!t)
        return;
    WfWorkflow* p = parentWorkflow;
    const int16_t g = ends.targetIndex;
    const int16_t namesAct = ends.targetKind != KIND_STATE_POINT;
    const int16_t targetNegative = ends.targetNegative;

    // A workflow whose walk is still under way cannot be started here: walking it again would nest
    // the walk in itself.
    if (t->onWalk) {
        link->returned = 0;
        if (!link->reached)
            addNamedPendingFinding(link, Finding::onlyExceptionLinksAllowed, this, t);
    } else if (namesAct) {
        if (isStartingAct(g)) {
            if (isVisitedOnPathNow(t)) {
                fileNamedFinding(this, t, Finding::initiatedTwice, MARK_ERROR, t);
            } else {
                // The successor runs after W inside W's parent, starting where W ends.
                t->parentWorkflow = p;
                if (p)
                    p->awaitingReturn = 1;
                *depth = visitedHeight();
                const bool walk = mayWalk(*t);
                if (walk && (!compute || walksBeforeComputing()))
                    t->walkLinks(0, CycleTime(), g, phaseEnd, endsAt);
                link->returned = 1;
                if (compute && walk) {
                    t->loadPhaseDurations();
                    CycleTime d;
                    // The successor starts where this workflow ends: with fromTime 5 and an
                    // elapsed duration of 3 it is walked from 8, whereas visitTarget starts its
                    // walks from zero.
                    elapsedDuration(d, fromAct);
                    if (p)
                        p->awaitingReturn = 1;
                    truncateVisitedTo(*depth);
                    t->walkLinks(1, d + fromTime, g, phaseEnd, endsAt);
                }
            }
            // While the parent is at a negative point the link counts as returned even if the
            // successor was not walked.
            if (p && p->inNegativePoint)
                link->returned = 1;
        } else {
            link->returned = 0;
            if (!link->reached)
                addNamedPendingFinding(link, Finding::startedImproperly, t);
        }
    } else if (isCheckPass(compute, phaseEnd)) {
        fileNamedFinding(this, link, Finding::exceptionTakesNoAct, MARK_WARNING, t);
    }

    // This follows the branches above because they may have put returned to 0: an exception link
    // that names an act counts as returned all the same.
    if (targetNegative && namesAct)
        link->returned = 1;
    if (link->returned)
        link->reached = 1;
}
