// Structural questions about a map and the edits that touch several components at once.
#include "foundation/AppError.h"
#include "model/WfBusProcess.h"
#include "model/WfConditional.h"
#include "model/WfLink.h"
#include "model/WfWorkflow.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <memory>
#include <set>
#include <unordered_map>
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

// How many components hold each 16-bit id, and the held ids as bits, so that the next free
// id is found by words rather than one id at a time.
class HeldIds {
public:
    static constexpr size_t ID_COUNT = 65536;

    void take(int16_t id) {
        if (holders[uint16_t(id)]++ == 0) {
            uint64_t& word = bits[uint16_t(id) / 64];
            word |= uint64_t(1) << (uint16_t(id) % 64);
            if (word == ~uint64_t(0))
                fullWords[uint16_t(id) / 4096] |= uint64_t(1) << (uint16_t(id) / 64 % 64);
        }
    }
    void release(int16_t id) {
        if (holders[uint16_t(id)] > 0 && --holders[uint16_t(id)] == 0) {
            bits[uint16_t(id) / 64] &= ~(uint64_t(1) << (uint16_t(id) % 64));
            fullWords[uint16_t(id) / 4096] &= ~(uint64_t(1) << (uint16_t(id) / 64 % 64));
        }
    }
    bool holds(int16_t id) const { return holders[uint16_t(id)] > 0; }
    // The first candidate from this one on whose 16-bit id nobody holds, counting up as the
    // ids wrap; past the last id when every id is held. Words of 64 held ids are skipped by
    // a summary of the full ones: a paste renumbers each component past every id held.
    int32_t nextFree(int32_t candidate) const {
        const uint32_t start = uint16_t(candidate);
        for (uint32_t step = 0; step < ID_COUNT + 64;) {
            const uint32_t at = (start + step) % ID_COUNT;
            const uint32_t word = at / 64;
            if (at % 64 == 0) {
                // Whole words from here on: jump over the full ones of this summary word.
                const uint64_t open = ~fullWords[word / 64] >> (word % 64);
                if (!open) {
                    step += (64 - word % 64) * 64;
                    continue;
                }
                if (!(open & 1)) {
                    step += uint32_t(std::countr_zero(open)) * 64;
                    continue;
                }
            }
            const uint64_t free = ~bits[word] >> (at % 64);
            if (free) {
                const uint32_t skip = step + uint32_t(std::countr_zero(free));
                if (skip < ID_COUNT)
                    return candidate + int32_t(skip);
                break;
            }
            step += 64 - at % 64;
        }
        return LAST_COMPONENT_ID + 1;
    }

private:
    std::vector<uint32_t> holders = std::vector<uint32_t>(ID_COUNT);
    std::vector<uint64_t> bits = std::vector<uint64_t>(ID_COUNT / 64);
    // One bit per word of `bits` that every id of it is held.
    std::vector<uint64_t> fullWords = std::vector<uint64_t>(ID_COUNT / 64 / 64);
};

// The pasted links by the ids their ends name now, kept as the ends are pointed at new ids.
class LinkEnds {
public:
    void add(WfLink* link) {
        byOrigin[link->originId].push_back(link);
        byTarget[link->targetId].push_back(link);
    }
    // Every link whose end names from names to instead.
    void repoint(int16_t from, int16_t to) {
        move(byOrigin, from, to, [to](WfLink* link) { link->setOriginId(to); });
        move(byTarget, from, to, [to](WfLink* link) { link->setTargetId(to); });
    }
    // The links with an end that names the id.
    std::vector<WfLink*> touching(int16_t id) const {
        std::vector<WfLink*> found;
        for (const auto* ends : {&byOrigin, &byTarget})
            if (auto it = ends->find(id); it != ends->end())
                found.insert(found.end(), it->second.begin(), it->second.end());
        return found;
    }

private:
    using Ends = std::unordered_map<int16_t, std::vector<WfLink*>>;
    template <class Set> static void move(Ends& ends, int16_t from, int16_t to, Set set) {
        auto it = ends.find(from);
        if (it == ends.end() || from == to)
            return;
        std::vector<WfLink*> links = std::move(it->second);
        ends.erase(it);
        for (WfLink* link : links)
            set(link);
        std::vector<WfLink*>& there = ends[to];
        there.insert(there.end(), links.begin(), links.end());
    }
    Ends byOrigin;
    Ends byTarget;
};

// Leaves in the collection, in their order, the elements that keep says to keep.
template <class Keep> void keepOnly(VOrdCollect& list, Keep keep) {
    std::vector<VObject*> kept;
    for (VObject* o : list)
        if (keep(o))
            kept.push_back(o);
    list.removeAll();
    for (VObject* o : kept)
        list.add(o);
}
} // namespace

int16_t WfBusProcess::linksFrom(WfComponent* component, VOrdCollect& out) const {
    out.removeAll();
    if (!component)
        return 0;
    for (VObject* o : components)
        if (auto* link = componentAs<WfLink>(o); link && link->originId == component->id)
            out.add(link);
    return out.empty() ? 0 : 1;
}

int16_t WfBusProcess::linksTo(WfComponent* component, VOrdCollect& out) const {
    out.removeAll();
    if (!component)
        return 0;
    for (VObject* o : components)
        if (auto* link = componentAs<WfLink>(o); link && link->targetId == component->id)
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
    // The same components with the same ids: the index stays as it is.
    const bool inStep = componentIndex.followed(components);
    for (int16_t k = 0; k < n; ++k)
        components.replaceAt(slots[k], moved[size_t(k)]);
    if (inStep)
        componentIndex.caughtUp(components);
}

int16_t WfBusProcess::renumberPasted(VOrdCollect& pasted) {
    int32_t maxId = lastId;
    HeldIds held;
    for (VObject* o : components)
        held.take(static_cast<WfComponent*>(o)->id);
    LinkEnds ends;
    for (VObject* o : pasted) {
        held.take(static_cast<WfComponent*>(o)->id);
        if (auto* link = componentAs<WfLink>(o))
            ends.add(link);
    }
    std::vector<WfComponent*> refused;
    for (VObject* o : pasted) {
        auto* c = static_cast<WfComponent*>(o);
        const int16_t old = c->id;
        int32_t candidate = int32_t(old) + lastId + 1;
        if (candidate <= LAST_COMPONENT_ID && held.holds(int16_t(candidate)))
            candidate = held.nextFree(candidate);
        // Past the last 16-bit id the component cannot come in; it keeps its old id, which
        // no new id takes, until it leaves below.
        if (candidate > LAST_COMPONENT_ID || candidate <= 0) {
            refused.push_back(c);
            continue;
        }
        held.release(old);
        c->id = int16_t(candidate);
        held.take(c->id);
        maxId = std::max(maxId, candidate);
        if (c->kind != KIND_WORKFLOW && c->kind != KIND_CONDITIONAL)
            continue;
        ends.repoint(old, c->id);
    }
    if (!refused.empty()) {
        AppError::report(MSG_NO_MORE_IDS, "wfbusprc", 1520);
        // A link into a component that stays out cannot come either.
        std::set<WfComponent*> leaving(refused.begin(), refused.end());
        for (WfComponent* r : refused) {
            if (r->kind != KIND_WORKFLOW && r->kind != KIND_CONDITIONAL)
                continue;
            for (WfLink* link : ends.touching(r->id))
                leaving.insert(link);
        }
        keepOnly(pasted, [&](VObject* o) { return !leaving.count(static_cast<WfComponent*>(o)); });
        for (WfComponent* c : leaving)
            c->free();
    }
    if (!pasted.empty())
        lastId = int16_t(maxId);
    return 1;
}

int16_t WfBusProcess::pasteComponents(VOrdCollect& pasted) {
    std::vector<bool> ids(HeldIds::ID_COUNT);
    for (VObject* o : pasted) {
        auto* c = static_cast<WfComponent*>(o);
        ids[uint16_t(c->id)] = true;
        if (auto* w = componentAs<WfWorkflow>(c))
            w->primary = 0;
    }
    // Links whose ends were not copied, dropped from the last one back.
    std::vector<WfLink*> dropped;
    for (int32_t i = pasted.count(); i-- > 0;) {
        auto* link = pasted.at<WfLink>(i);
        if (link && (!ids[uint16_t(link->originId)] || !ids[uint16_t(link->targetId)]))
            dropped.push_back(link);
    }
    if (!dropped.empty()) {
        const std::set<VObject*> gone(dropped.begin(), dropped.end());
        keepOnly(pasted, [&](VObject* o) { return !gone.count(o); });
        for (WfLink* link : dropped)
            link->free();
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
