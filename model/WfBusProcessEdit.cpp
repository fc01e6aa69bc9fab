// Structural questions about a map and the edits that touch several components at once.
#include "foundation/AppError.h"
#include "model/WfBusProcess.h"
#include "model/WfConditional.h"
#include "model/WfLink.h"
#include "model/WfWorkflow.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

namespace {
constexpr int16_t MSG_NO_MORE_IDS = 2046;
constexpr int16_t COMPLETION_POSITION = 4;

bool holdsId(const VOrdCollect& list, int16_t wanted) {
    for (VObject* o : list)
        if (static_cast<WfComponent*>(o)->id == wanted)
            return true;
    return false;
}

void appendOnce(VOrdCollect& out, WfComponent* c) {
    if (c && !holdsId(out, c->id))
        out.add(c);
}
} // namespace

int16_t WfBusProcess::linksFrom(WfComponent* component, VOrdCollect& out) const {
    out.removeAll();
    if (!component)
        return 0;
    for (VObject* o : components)
        if (auto* link = dynamic_cast<WfLink*>(o); link && link->originId == component->id)
            out.add(link);
    return out.empty() ? 0 : 1;
}

int16_t WfBusProcess::linksTo(WfComponent* component, VOrdCollect& out) const {
    out.removeAll();
    if (!component)
        return 0;
    for (VObject* o : components)
        if (auto* link = dynamic_cast<WfLink*>(o); link && link->targetId == component->id)
            out.add(link);
    return out.empty() ? 0 : 1;
}

int16_t WfBusProcess::linksFromWithSlots(WfComponent* component, VOrdCollect& out,
                                         int16_t* slots) const {
    const int16_t found = linksFrom(component, out);
    if (slots)
        for (int32_t k = 0; k < out.count(); ++k)
            slots[k] = int16_t(components.indexOf(out.idAt(k)));
    return found;
}

void WfBusProcess::reorderComponents(const int16_t* slots, const int16_t* order, int16_t n) {
    if (!slots || !order || n <= 0)
        return;
    // Only a true rearrangement of the same places is carried out: anything else would
    // lose or duplicate components.
    std::vector<int16_t> a(slots, slots + n), b(order, order + n);
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    if (a != b || std::adjacent_find(a.begin(), a.end()) != a.end() || a.front() < 0 ||
        a.back() >= components.count())
        return;
    std::vector<VObject*> moved;
    for (int16_t k = 0; k < n; ++k)
        moved.push_back(components.idAt(order[k]));
    for (int16_t k = 0; k < n; ++k)
        components.replaceAt(slots[k], moved[size_t(k)]);
}

int16_t WfBusProcess::renumberPasted(VOrdCollect& pasted) {
    int32_t maxId = lastId;
    auto held = [&](int32_t candidate) {
        return componentById(int16_t(candidate)) || holdsId(pasted, int16_t(candidate));
    };
    std::vector<WfComponent*> refused;
    for (VObject* o : pasted) {
        auto* c = static_cast<WfComponent*>(o);
        const int16_t old = c->id;
        int32_t candidate = int32_t(old) + lastId + 1;
        while (candidate <= LAST_COMPONENT_ID && held(candidate))
            ++candidate;
        // Past the last 16-bit id the component cannot come in; it keeps its old id, which
        // no new id takes, until it leaves below.
        if (candidate > LAST_COMPONENT_ID || candidate <= 0) {
            refused.push_back(c);
            continue;
        }
        c->id = int16_t(candidate);
        maxId = std::max(maxId, candidate);
        if (c->kind != KIND_WORKFLOW && c->kind != KIND_CONDITIONAL)
            continue;
        for (VObject* lo : pasted) {
            if (auto* link = dynamic_cast<WfLink*>(lo)) {
                if (link->originId == old)
                    link->setOriginId(c->id);
                if (link->targetId == old)
                    link->setTargetId(c->id);
            }
        }
    }
    if (!refused.empty()) {
        AppError::report(MSG_NO_MORE_IDS, "wfbusprc", 1520);
        // A link into a component that stays out cannot come either.
        std::set<WfComponent*> leaving(refused.begin(), refused.end());
        for (WfComponent* r : refused) {
            if (r->kind != KIND_WORKFLOW && r->kind != KIND_CONDITIONAL)
                continue;
            for (VObject* o : pasted)
                if (auto* link = dynamic_cast<WfLink*>(o);
                    link && (link->originId == r->id || link->targetId == r->id))
                    leaving.insert(link);
        }
        for (WfComponent* c : leaving) {
            pasted.remove(c);
            c->free();
        }
    }
    if (!pasted.empty())
        lastId = int16_t(maxId);
    return 1;
}

int16_t WfBusProcess::pasteComponents(VOrdCollect& pasted) {
    std::set<int16_t> ids;
    for (VObject* o : pasted) {
        auto* c = static_cast<WfComponent*>(o);
        ids.insert(c->id);
        if (auto* w = dynamic_cast<WfWorkflow*>(c))
            w->primary = 0;
    }
    for (int32_t i = pasted.count(); i-- > 0;) {
        auto* link = pasted.at<WfLink>(i);
        if (link && (!ids.count(link->originId) || !ids.count(link->targetId))) {
            pasted.removeAt(i);
            link->free();
        }
    }
    renumberPasted(pasted);
    for (int32_t i = 0; i < pasted.count();) {
        auto* c = pasted.at<WfComponent>(i);
        if (addComponentWithId(c, c->id)) {
            ++i;
            continue;
        }
        // Refused by the map (reported there): it is nobody's, so it goes.
        pasted.removeAt(i);
        c->setOwner(nullptr);
        c->free();
    }
    return 1;
}

int16_t WfBusProcess::collectSubordinates(WfComponent* from, VOrdCollect& out, int16_t parentId,
                                          int16_t rootId) const {
    if (!from)
        return 0;
    // Depth first, as a recursion would go, but on a stack of our own: a long chain of
    // links in a map must not run the program out of stack.
    struct Level {
        WfComponent* from;
        int16_t parentId;
        VOrdCollect links;
        int32_t next{0};
    };
    std::vector<std::unique_ptr<Level>> levels;
    auto enter = [&](WfComponent* c, int16_t parent) {
        auto level = std::make_unique<Level>();
        level->from = c;
        level->parentId = parent;
        linksFrom(c, level->links);
        levels.push_back(std::move(level));
    };
    enter(from, parentId);
    int16_t addedHere = 0;
    while (!levels.empty()) {
        Level& level = *levels.back();
        if (level.next >= level.links.count()) {
            levels.pop_back();
            continue;
        }
        auto* link = level.links.at<WfLink>(level.next++);
        WfComponent* target = link->targetComponent();
        if (!target)
            continue;
        const int16_t t = target->id;
        const int16_t fromId = level.from->id;
        if (t == level.parentId || t == fromId || t == rootId || t == primaryId)
            continue;
        if (fromId == rootId && link->originPosition &&
            link->originPosition->loopPosition == COMPLETION_POSITION)
            continue;
        if (holdsId(out, t))
            continue;
        out.add(target);
        if (levels.size() == 1)
            addedHere = 1;
        enter(target, fromId);
    }
    return addedHere;
}

int16_t WfBusProcess::setCollapsed(WfWorkflow* workflow, int16_t collapse) {
    if (!workflow || workflow->collapsed == collapse)
        return 0;
    VOrdCollect subordinates;
    if (!collectSubordinates(workflow, subordinates, workflow->id, workflow->id))
        return 0;
    workflow->collapsed = collapse;
    VOrdCollect links;
    for (VObject* o : subordinates) {
        auto* s = static_cast<WfComponent*>(o);
        s->hidden = collapse;
        linksFrom(s, links);
        for (VObject* l : links)
            static_cast<WfComponent*>(l)->hidden = collapse;
        linksTo(s, links);
        for (VObject* l : links)
            static_cast<WfComponent*>(l)->hidden = collapse;
    }
    return 1;
}

void WfBusProcess::expandAll() {
    for (int32_t i = 0; i < components.count(); ++i)
        if (auto* w = components.at<WfWorkflow>(i); w && w->collapsed)
            setCollapsed(w, 0);
}

int16_t WfBusProcess::linkedWorkflows(WfWorkflow* workflow, VOrdCollect& out) const {
    if (!workflow)
        return out.empty() ? 0 : 1;
    VOrdCollect leaving, further;
    linksFrom(workflow, leaving);
    for (VObject* o : leaving) {
        WfComponent* target = static_cast<WfLink*>(o)->targetComponent();
        if (!target)
            continue;
        if (target->kind == KIND_WORKFLOW) {
            appendOnce(out, target);
        } else if (target->kind == KIND_CONDITIONAL) {
            linksFrom(target, further);
            for (VObject* f : further) {
                WfComponent* reached = static_cast<WfLink*>(f)->targetComponent();
                if (reached && reached->kind == KIND_WORKFLOW)
                    appendOnce(out, reached);
            }
        }
    }
    predecessorWorkflows(workflow, out);
    return out.empty() ? 0 : 1;
}

int16_t WfBusProcess::predecessorWorkflows(WfWorkflow* workflow, VOrdCollect& out) const {
    if (!workflow)
        return out.empty() ? 0 : 1;
    VOrdCollect entering, further;
    linksTo(workflow, entering);
    for (VObject* o : entering) {
        WfComponent* origin = static_cast<WfLink*>(o)->originComponent();
        if (!origin)
            continue;
        if (origin->kind == KIND_WORKFLOW) {
            appendOnce(out, origin);
        } else if (origin->kind == KIND_CONDITIONAL) {
            linksTo(origin, further);
            for (VObject* f : further) {
                WfComponent* from = static_cast<WfLink*>(f)->originComponent();
                if (from && from->kind == KIND_WORKFLOW)
                    appendOnce(out, from);
            }
        }
    }
    return out.empty() ? 0 : 1;
}
