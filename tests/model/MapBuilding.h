// Small helpers that build maps in code for the model tests.
#pragma once

#include "model/WfBusProcess.h"
#include "model/WfConditional.h"
#include "model/WfFreeText.h"
#include "model/WfLink.h"
#include "model/WfWorkflow.h"

inline WfWorkflow* addWorkflow(WfBusProcess& p, const char* name, int16_t type = 0) {
    auto* w = new WfWorkflow(name, &p);
    w->type = type;
    p.addComponent(w);
    return w;
}

inline WfConditional* addConditional(WfBusProcess& p) {
    auto* c = new WfConditional;
    p.addComponent(c);
    return c;
}

// A new link of the map connected from the origin's loop position to the target's.
inline WfLink* addLink(WfBusProcess& p, WfComponent* origin, int16_t originPos, WfComponent* target,
                       int16_t targetPos) {
    auto* l = new WfLink(&p);
    l->connect(origin, new WfPosition(END_ORIGIN, 0, originPos), target,
               new WfPosition(END_TARGET, 0, targetPos), RELINK_ORIGIN, 1);
    return l;
}
