/*
 * Saves and restores an anchor's size after the component's own fields, and finds exception flows
 * through the links its owner knows.
 */
#include "model/WfAnchor.h"

#include "foundation/StorageSeq.h"
#include "model/WfBusProcess.h"

V_DEFINE_ABSTRACT_CLASS(WfAnchor, WfComponent)

void WfAnchor::store(StorageSeq& seq) {
    WfComponent::store(seq);
    seq.add(boxWidth, ID_ANCHOR_WIDTH);
    seq.add(boxHeight, ID_ANCHOR_HEIGHT);
}

void WfAnchor::restore(StorageSeq& seq) {
    WfComponent::restore(seq);
    seq.get(boxWidth, ID_ANCHOR_WIDTH);
    seq.get(boxHeight, ID_ANCHOR_HEIGHT);
}

// The owner supplies the links, entering ones first, so an anchor without an owner answers 0.
int16_t WfAnchor::isExceptionFlow() {
    if (!owner)
        return 0;
    VOrdCollect links;
    owner->linksTo(this, links);
    for (VObject* o : links)
        if (static_cast<WfComponent*>(o)->isExceptionFlow())
            return 1;
    owner->linksFrom(this, links);
    for (VObject* o : links)
        if (static_cast<WfComponent*>(o)->isExceptionFlow())
            return 1;
    return 0;
}
