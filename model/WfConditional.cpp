/*
 * Implements the branching element of a map, a fixed-size box that stores a decision besides its
 * anchor data. It holds no links of its own but asks the owning map for them each time, so without
 * an owner it finds none.
 */
#include "model/WfConditional.h"

#include "foundation/StorageSeq.h"
#include "model/WfBusProcess.h"
#include "model/WfLink.h"

V_DEFINE_CLASS(WfConditional, WfAnchor)

WfConditional::WfConditional(const char* n) : WfAnchor(n, KIND_CONDITIONAL) {
    boxWidth = CONDITIONAL_SIZE;
    boxHeight = CONDITIONAL_SIZE;
}

void WfConditional::store(StorageSeq& seq) {
    seq.ownId = SEQ_CONDITIONAL;
    WfAnchor::store(seq);
    seq.add(decision, ID_CONDITIONAL_DECISION);
}

void WfConditional::restore(StorageSeq& seq) {
    WfAnchor::restore(seq);
    // Set again after the base restore, which may have read another kind from the sequence.
    kind = KIND_CONDITIONAL;
    seq.get(decision, ID_CONDITIONAL_DECISION);
}

WfLink* WfConditional::incomingLink() {
    if (!owner)
        return nullptr;
    VOrdCollect links;
    owner->linksTo(this, links);
    return links.at<WfLink>(0);
}

// One leaving link without a condition is enough for 1; with no leaving links the result is 0.
int16_t WfConditional::hasMissingInfo(VString&, int16_t) {
    if (!owner)
        return 0;
    VOrdCollect links;
    owner->linksFrom(this, links);
    for (VObject* o : links)
        if (static_cast<WfLink*>(o)->condition.empty())
            return 1;
    return 0;
}
