#include "analysis/WalkSupport.h"

#include "analysis/OwnerFigures.h"
#include "model/BasicActState.h"
#include "model/LinkError.h"
#include "model/QvFSM.h"
#include "model/WfBusProcess.h"
#include "model/WfConditional.h"
#include "model/WfLink.h"
#include "model/WfWorkflow.h"
#include "platform/base/Resources.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

WalkOptions walkOptions;
int16_t conditionalFlag = 0;

namespace {

// The stack of visited workflows with cheap operations. A frame marker opens a frame; marking
// a frame is recorded on the frame and stamped, and an entry's flag is the latest of its own
// and of the marks of the frames it has belonged to since it was pushed. A frame whose marker
// is taken away joins the frame below; entries keep their places, the marker leaves a gap.
// The marks of open frames stay on the stack of open frames, whose top every mark and every
// push touches; a frame's record takes its last mark when it closes. Frames and entries go
// with the entries truncated away.
class VisitedPath {
public:
    void clear() {
        items.clear();
        frames.assign(1, Frame{});
        open.assign(1, OpenFrame{});
        std::fill(topOf.begin(), topOf.end(), -1);
        live = 0;
        clock = 0;
    }
    void push(int16_t workflowId, int16_t onPath) {
        Item item;
        item.workflowId = workflowId;
        item.onPath = onPath;
        item.stamp = ++clock;
        if (workflowId == 0) {
            item.frame = int32_t(frames.size());
            Frame frame;
            frame.parent = -1 - int32_t(open.size());
            frame.marker = int32_t(items.size());
            frames.push_back(frame);
            open.push_back(OpenFrame{item.frame, 0, 0});
        } else {
            item.frame = open.back().frame;
            int32_t& top = topSlot(workflowId);
            item.previous = top;
            top = int32_t(items.size());
        }
        items.push_back(item);
        ++live;
    }
    int32_t height() const { return live; }
    void truncate(int32_t depth) {
        if (depth < 0)
            depth = 0;
        while (live > depth && !items.empty()) {
            const Item& top = items.back();
            if (top.workflowId != 0) {
                --live;
                topOf[uint16_t(top.workflowId)] = top.previous;
            } else if (!isGone(top)) {
                --live;
                open.pop_back();
            }
            items.pop_back();
        }
        while (!items.empty() && items.back().workflowId == 0 && isGone(items.back()))
            items.pop_back();
        while (frames.size() > 1 && frames.back().marker >= int32_t(items.size()))
            frames.pop_back();
    }
    void mark(int16_t onPath) {
        OpenFrame& f = open.back();
        f.onPath = onPath;
        f.stamp = ++clock;
    }
    void popMarker() {
        if (open.size() < 2)
            return;
        const OpenFrame closing = open.back();
        open.pop_back();
        Frame& f = frames[size_t(closing.frame)];
        f.onPath = closing.onPath;
        f.stamp = closing.stamp;
        f.parent = open.back().frame;
        --live;
    }
    int16_t isOnPath(int16_t workflowId) {
        const size_t slot = uint16_t(workflowId);
        if (slot >= topOf.size() || topOf[slot] < 0)
            return 0;
        return effective(items[size_t(topOf[slot])]) ? 1 : 0;
    }
    // The entries as the model's stack holds them.
    void copyTo(VisitedStack& stack) {
        stack.clear();
        for (const Item& item : items) {
            if (item.workflowId != 0)
                stack.push(item.workflowId, effective(item));
            else if (!isGone(item))
                stack.push(0, 0);
        }
    }

private:
    struct Item {
        int16_t workflowId{0};
        int16_t onPath{0};
        uint32_t stamp{0};
        int32_t frame{0};
        // The entry of the same workflow below, -1 none.
        int32_t previous{-1};
    };
    // A frame's mark while it is open stands on the stack of open frames instead.
    struct Frame {
        int16_t onPath{0};
        uint32_t stamp{0};
        // The frame below that a closed frame joined; an open frame's place on the stack of
        // open frames as -1 - place.
        int32_t parent{-1};
        int32_t marker{-1};
    };
    struct OpenFrame {
        int32_t frame{0};
        int16_t onPath{0};
        uint32_t stamp{0};
    };

    // A marker is gone once its frame has closed.
    bool isGone(const Item& marker) const { return frames[size_t(marker.frame)].parent >= 0; }

    int32_t& topSlot(int16_t workflowId) {
        const size_t slot = uint16_t(workflowId);
        if (slot >= topOf.size())
            topOf.resize(slot + 1, -1);
        return topOf[slot];
    }

    // The latest of the entry's own flag and of the marks of its frames: a closed frame's
    // record is folded into the frames that joined it as the chain is followed, so that
    // chains stay short.
    int16_t effective(const Item& item) {
        int16_t value = item.onPath;
        uint32_t stamp = item.stamp;
        int32_t frame = item.frame;
        for (;;) {
            Frame& f = frames[size_t(frame)];
            if (f.parent < 0) {
                const OpenFrame& o = open[size_t(-1 - f.parent)];
                return o.stamp > stamp ? o.onPath : value;
            }
            const Frame& below = frames[size_t(f.parent)];
            if (below.parent >= 0) {
                if (below.stamp > f.stamp) {
                    f.onPath = below.onPath;
                    f.stamp = below.stamp;
                }
                f.parent = below.parent;
            }
            if (f.stamp > stamp) {
                value = f.onPath;
                stamp = f.stamp;
            }
            frame = f.parent;
        }
    }

    std::vector<Item> items;
    std::vector<Frame> frames{Frame{}};
    std::vector<OpenFrame> open{OpenFrame{}};
    // The topmost entry of each workflow, by its id as an unsigned number; -1 none.
    std::vector<int32_t> topOf;
    int32_t live{0};
    uint32_t clock{0};
};

// The links leaving or entering each component: the links of a component id stand together
// in one array, in component order.
struct LinksById {
    struct Range {
        uint32_t first{0};
        uint32_t count{0};
    };
    std::vector<Range> ranges; // by component id as an unsigned number
    std::vector<WfLink*> links;
    // What the model answers about each of links, when it is kept in their order.
    const LinkEnds* ends{nullptr};

    LinkSpan of(int16_t id) const {
        const size_t slot = uint16_t(id);
        if (slot >= ranges.size())
            return {};
        const Range r = ranges[slot];
        LinkSpan span{links.data() + r.first, links.data() + r.first + r.count};
        if (ends)
            span.ends = ends + r.first;
        return span;
    }
    // Grouped by the id endOf gives each link, each group in the order of links.
    template <class End> void build(const std::vector<WfLink*>& all, End endOf) {
        size_t size = 0;
        for (WfLink* link : all)
            size = std::max(size, size_t(uint16_t(endOf(link))) + 1);
        ranges.assign(size, Range{});
        for (WfLink* link : all)
            ++ranges[uint16_t(endOf(link))].count;
        uint32_t next = 0;
        for (Range& r : ranges) {
            r.first = next;
            next += r.count;
            r.count = 0;
        }
        links.resize(all.size());
        for (WfLink* link : all) {
            Range& r = ranges[uint16_t(endOf(link))];
            links[r.first + r.count++] = link;
        }
    }
};

// What the model answers about a map's links, for as long as the map stays as it is.
struct MapFacts {
    WfBusProcess* process{nullptr};
    // What the model answers about each link, by the links' walkSlot. The slots follow the
    // links leaving each component.
    std::vector<LinkEnds> links;
    // By component id, as the model's link queries match them.
    LinksById from;
    LinksById to;
    std::vector<KindedComponent> components;
    int64_t workflows{0};
};

// The states and acts after each start act, by workflow type, for start acts of the catalogs'
// range; others are kept apart.
constexpr int16_t KNOWN_START_ACTS = 16;

struct PassIndex {
    std::shared_ptr<const MapFacts> map;
    WfBusProcess* process{nullptr};
    const MapFacts* facts{nullptr};
    const LinksById* from{nullptr};
    const LinksById* to{nullptr};
    std::unique_ptr<VisitedPath> visited;
    PointsOfLife points[2][KNOWN_START_ACTS];
    bool pointsKnown[2][KNOWN_START_ACTS]{};
    std::map<std::pair<bool, int16_t>, PointsOfLife> otherPoints;
    int64_t walks{0};
    int64_t budget{0};
};

PassIndex* pass = nullptr;

// A visited stack kept from pass to pass with its room, and the stack of the last pass of a
// check, which is copied into the model's stack only when the check ends: the next pass
// starts by clearing it, so only the copy of the last pass is ever seen.
std::unique_ptr<VisitedPath> spareVisited;
std::unique_ptr<VisitedPath> unsettledVisited;

void dropUnsettledVisited() {
    if (unsettledVisited && !spareVisited)
        spareVisited = std::move(unsettledVisited);
    unsettledVisited.reset();
}

// The model's stack as the last pass left it.
void settleVisited() {
    if (unsettledVisited)
        unsettledVisited->copyTo(visitedWorkflows);
    dropUnsettledVisited();
}
// Kept by a MapScope over all passes of one check.
std::shared_ptr<const MapFacts> keptFacts;

const LinkEnds* factsOf(const WfLink* link) {
    if (!pass)
        return nullptr;
    const size_t slot = size_t(uint32_t(link->walkSlot));
    const std::vector<LinkEnds>& links = pass->facts->links;
    return slot < links.size() && links[slot].link == link ? &links[slot] : nullptr;
}

std::shared_ptr<const MapFacts> buildFacts(WfBusProcess& process) {
    auto index = std::make_shared<MapFacts>();
    index->process = &process;
    // A component by id (as an unsigned number) is the first one holding it, as the model
    // looks it up. One look at each component: a map's components number in the tens of
    // thousands.
    std::vector<WfComponent*> byId;
    std::vector<WfLink*> links;
    for (VObject* o : process.components) {
        auto* c = static_cast<WfComponent*>(o);
        if (!c)
            continue;
        if (c->kind == KIND_WORKFLOW)
            ++index->workflows;
        const size_t slot = uint16_t(c->id);
        if (slot >= byId.size())
            byId.resize(std::max(slot + 1, byId.size() * 2), nullptr);
        if (!byId[slot])
            byId[slot] = c;
        if (auto* link = c->asLink()) {
            links.push_back(link);
            index->components.push_back({KindedComponent::link, link});
        } else if (auto* w = c->asWorkflow()) {
            index->components.push_back({KindedComponent::workflow, w});
        } else if (auto* k = c->asConditional()) {
            index->components.push_back({KindedComponent::conditional, k});
        }
    }
    auto component = [&](int16_t id) -> WfComponent* {
        const size_t slot = uint16_t(id);
        return slot < byId.size() ? byId[slot] : nullptr;
    };
    index->from.build(links, [](const WfLink* link) { return link->originId; });
    index->to.build(links, [](const WfLink* link) { return link->targetId; });
    index->links.reserve(links.size());
    // What the catalogs answer about a link text, asked once for each text of the map: a map
    // has a handful of texts on many links, and each question searches the catalogs by name.
    struct TextFacts {
        int16_t kind{2};
        int16_t negative{0};
        int16_t index[2]{-2, -2}; // by workflow type; -2 not asked yet
    };
    std::unordered_map<std::string_view, TextFacts> texts;
    auto factsOfText = [&](const char* text) -> TextFacts& {
        auto [at, added] = texts.try_emplace(std::string_view(text));
        if (added) {
            at->second.kind = BasicActState::kindOfName(text);
            at->second.negative = BasicActState::isNegativeName(text) ? 1 : 0;
        }
        return at->second;
    };
    auto indexOfText = [&](int16_t type, const char* text) {
        int16_t& known = factsOfText(text).index[type == 0 ? 0 : 1];
        if (known == -2)
            known = actStateIndexOfName(type, text);
        return known;
    };
    // The facts of the links leaving one component stand together, as a walk asks them.
    for (WfLink* link : index->from.links) {
        LinkEnds facts;
        facts.link = link;
        const char* originText = link->originText.gets();
        const char* targetText = link->targetText.gets();
        if (link->owner == &process) {
            facts.origin = component(link->originId);
            facts.target = component(link->targetId);
            if (auto* w = componentAs<WfWorkflow>(facts.origin)) {
                facts.originIndex = indexOfText(w->type, originText);
            } else if (facts.origin && facts.origin->kind == KIND_CONDITIONAL) {
                // A link leaving a conditional stands for the one link that brings the path in.
                const LinkSpan in = index->to.of(facts.origin->id);
                auto* from =
                    in.size() == 1 ? componentAs<WfWorkflow>(component(in[0]->originId)) : nullptr;
                if (from)
                    facts.originIndex = indexOfText(from->type, in[0]->originText.gets());
            }
            if (auto* w = componentAs<WfWorkflow>(facts.target))
                facts.targetIndex = indexOfText(w->type, targetText);
        } else {
            facts.origin = link->originComponent();
            facts.target = link->targetComponent();
            facts.originIndex = link->originActStateIndex();
            facts.targetIndex = link->targetActStateIndex();
        }
        facts.originKind = factsOfText(originText).kind;
        const TextFacts& target = factsOfText(targetText);
        facts.targetKind = target.kind;
        facts.targetNegative = target.negative;
        facts.targetWorkflow = componentAs<WfWorkflow>(facts.target);
        facts.targetConditional = componentAs<WfConditional>(facts.target);
        link->walkSlot = int32_t(index->links.size());
        index->links.push_back(facts);
    }
    index->from.ends = index->links.data();
    return index;
}

} // namespace

PassScope::PassScope(WfBusProcess& process) {
    delete pass;
    pass = nullptr;
    if (!walkOptions.shortcuts)
        return;
    auto index = std::make_unique<PassIndex>();
    index->map = keptFacts && keptFacts->process == &process ? keptFacts : buildFacts(process);
    index->process = &process;
    index->facts = index->map.get();
    index->from = &index->map->from;
    index->to = &index->map->to;
    index->visited = spareVisited ? std::move(spareVisited) : std::make_unique<VisitedPath>();
    index->visited->clear();
    index->budget = std::max<int64_t>(walkOptions.walkBudgetFloor,
                                      walkOptions.walkBudgetPerWorkflow * index->map->workflows);
    pass = index.release();
}

MapScope::MapScope(WfBusProcess& process) {
    if (walkOptions.shortcuts)
        keptFacts = buildFacts(process);
}

MapScope::~MapScope() {
    keptFacts.reset();
    settleVisited();
}

PassScope::~PassScope() {
    if (pass) {
        dropUnsettledVisited();
        if (keptFacts && keptFacts->process == pass->process) {
            unsettledVisited = std::move(pass->visited);
        } else {
            pass->visited->copyTo(visitedWorkflows);
            if (!spareVisited)
                spareVisited = std::move(pass->visited);
        }
    }
    delete pass;
    pass = nullptr;
}

const std::vector<KindedComponent>* passComponents(const WfBusProcess& process) {
    return pass && pass->process == &process ? &pass->map->components : nullptr;
}

bool mayWalk(const WfWorkflow& workflow) {
    if (!pass)
        return true;
    // A first walk always happens; walking again is what the budget bounds.
    if (workflow.unreached || pass->walks < pass->budget) {
        ++pass->walks;
        return true;
    }
    return false;
}

namespace {

void askPointsOfLife(int16_t isRequest, int16_t startAct, PointsOfLife& out) {
    QvFSM::statesAndActsAfter(isRequest, startAct, out.items, out.kinds);
    out.negative.clear();
    for (size_t p = 0; p < out.items.size(); ++p)
        out.negative.push_back(BasicActState::isNegativeAt(isRequest, out.kinds[p], out.items[p]));
}

// The markers' course along the points as the walk takes them: it starts at an act point
// with no frame up.
void indexPointsOfLife(PointsOfLife& out) {
    constexpr int16_t STATE_POINT = 0;
    constexpr int16_t ACT_POINT = 1;
    const size_t n = out.items.size();
    out.frameUp.assign(n, 0);
    out.framesClosed.assign(n, 0);
    out.actSteps.assign(n, 0);
    out.nextAt.assign(n, -1);
    std::fill(std::begin(out.firstAt), std::end(out.firstAt), int16_t(-1));
    out.indexed = n < size_t(INT16_MAX);
    int16_t current = ACT_POINT;
    int16_t up = 0;
    int32_t closed = 0;
    int32_t steps = 0;
    for (size_t p = 0; p < n; ++p) {
        const int16_t kind = out.kinds[p];
        if (current == STATE_POINT && kind == ACT_POINT) {
            up = 1;
        } else if (current == ACT_POINT && up) {
            if (kind == ACT_POINT) {
                ++steps;
            } else {
                ++closed;
                up = 0;
            }
        }
        current = kind;
        out.frameUp[p] = up;
        out.framesClosed[p] = closed;
        out.actSteps[p] = steps;
    }
    for (size_t p = n; p-- > 0;) {
        const int32_t number = int32_t(out.items[p]) * 4 + out.kinds[p];
        if (number < 0 || number >= PointsOfLife::NUMBERS) {
            out.indexed = false;
            continue;
        }
        out.nextAt[p] = out.firstAt[number];
        out.firstAt[number] = int16_t(p);
    }
}

void askIndexedPointsOfLife(int16_t isRequest, int16_t startAct, PointsOfLife& out) {
    askPointsOfLife(isRequest, startAct, out);
    indexPointsOfLife(out);
}

} // namespace

const PointsOfLife& pointsOfLife(int16_t isRequest, int16_t startAct, PointsOfLife& store) {
    if (!pass) {
        askPointsOfLife(isRequest, startAct, store);
        return store;
    }
    if (startAct >= 0 && startAct < KNOWN_START_ACTS) {
        const int type = isRequest != 0 ? 1 : 0;
        PointsOfLife& known = pass->points[type][startAct];
        if (!pass->pointsKnown[type][startAct]) {
            askIndexedPointsOfLife(isRequest, startAct, known);
            pass->pointsKnown[type][startAct] = true;
        }
        return known;
    }
    auto [known, added] = pass->otherPoints.try_emplace(std::make_pair(isRequest != 0, startAct));
    if (added)
        askIndexedPointsOfLife(isRequest, startAct, known->second);
    return known->second;
}

bool walkDefersMarkers() {
    return pass != nullptr;
}

bool walksBeforeComputing() {
    return pass == nullptr;
}

void pushVisited(int16_t workflowId, int16_t onPath) {
    if (pass) {
        pass->visited->push(workflowId, onPath);
        return;
    }
    settleVisited();
    visitedWorkflows.push(workflowId, onPath);
}

int32_t visitedHeight() {
    if (pass)
        return pass->visited->height();
    settleVisited();
    return visitedWorkflows.depth();
}

void truncateVisitedTo(int32_t depth) {
    if (pass) {
        pass->visited->truncate(depth);
        return;
    }
    settleVisited();
    WfWorkflow::truncateVisited(depth);
}

void markVisited(int16_t onPath) {
    if (pass) {
        pass->visited->mark(onPath);
        return;
    }
    settleVisited();
    WfWorkflow::markVisitedFrame(onPath);
}

void popVisitedFrameMarker() {
    if (pass) {
        pass->visited->popMarker();
        return;
    }
    settleVisited();
    WfWorkflow::popVisitedMarker();
}

int16_t isVisitedOnPathNow(const WfWorkflow* workflow) {
    if (!workflow)
        return 0;
    if (pass)
        return pass->visited->isOnPath(workflow->id);
    settleVisited();
    return WfWorkflow::isVisitedOnPath(workflow);
}

void clearVisited() {
    dropUnsettledVisited();
    if (pass)
        pass->visited->clear();
    visitedWorkflows.clear();
}

const LinkEnds& endsOf(WfLink* link) {
    if (const LinkEnds* f = factsOf(link))
        return *f;
    static LinkEnds asked;
    asked.link = link;
    asked.origin = link->originComponent();
    asked.target = link->targetComponent();
    asked.targetWorkflow = componentAs<WfWorkflow>(asked.target);
    asked.targetConditional = componentAs<WfConditional>(asked.target);
    asked.originIndex = link->originActStateIndex();
    asked.targetIndex = link->targetActStateIndex();
    asked.originKind = BasicActState::kindOfName(link->originText.gets());
    asked.targetKind = BasicActState::kindOfName(link->targetText.gets());
    asked.targetNegative = link->isTargetNegative();
    return asked;
}

WfComponent* originOf(WfLink* link) {
    const LinkEnds* f = factsOf(link);
    return f ? f->origin : link->originComponent();
}

WfComponent* targetOf(WfLink* link) {
    const LinkEnds* f = factsOf(link);
    return f ? f->target : link->targetComponent();
}

int16_t originIndexOf(WfLink* link) {
    const LinkEnds* f = factsOf(link);
    return f ? f->originIndex : link->originActStateIndex();
}

int16_t targetIndexOf(WfLink* link) {
    const LinkEnds* f = factsOf(link);
    return f ? f->targetIndex : link->targetActStateIndex();
}

int16_t originKindOf(WfLink* link) {
    const LinkEnds* f = factsOf(link);
    return f ? f->originKind : BasicActState::kindOfName(link->originText.gets());
}

int16_t targetKindOf(WfLink* link) {
    const LinkEnds* f = factsOf(link);
    return f ? f->targetKind : BasicActState::kindOfName(link->targetText.gets());
}

int16_t isTargetNegativeOf(WfLink* link) {
    const LinkEnds* f = factsOf(link);
    return f ? f->targetNegative : link->isTargetNegative();
}

int16_t targetIsConditionalOf(WfLink* link) {
    WfComponent* target = targetOf(link);
    return target && target->kind == KIND_CONDITIONAL ? 1 : 0;
}

void sortByOrigin(VOrdCollect& links) {
    if (!pass) {
        links.sort();
        return;
    }
    // Kept from call to call: every walk sorts its links.
    static std::vector<WfLink*> sorted;
    sorted.clear();
    for (VObject* o : links)
        sorted.push_back(componentAs<WfLink>(o));
    std::stable_sort(sorted.begin(), sorted.end(), [](WfLink* a, WfLink* b) {
        return a && b && originIndexOf(a) - originIndexOf(b) < 0;
    });
    links.removeAll();
    for (WfLink* link : sorted)
        links.add(link);
}

bool walkSortsLinks() {
    return pass == nullptr;
}

WfWorkflow* targetWorkflowOf(WfLink* link) {
    return componentAs<WfWorkflow>(targetOf(link));
}

void linksFromOf(WfBusProcess& process, WfComponent* component, VOrdCollect& out) {
    if (!pass || pass->process != &process || !component) {
        process.linksFrom(component, out);
        return;
    }
    out.removeAll();
    for (WfLink* link : pass->from->of(component->id))
        out.add(link);
}

LinkSpan walkedLinksFrom(WfBusProcess& process, WfComponent* component,
                         std::vector<WfLink*>& store) {
    if (pass && pass->process == &process && component)
        return pass->from->of(component->id);
    VOrdCollect links;
    process.linksFrom(component, links);
    if (walkSortsLinks())
        sortByOrigin(links);
    store.clear();
    for (VObject* o : links) {
        if (auto* link = componentAs<WfLink>(o))
            store.push_back(link);
    }
    return {store.data(), store.data() + store.size()};
}

int32_t linksToCountOf(WfBusProcess& process, WfComponent* component) {
    if (!pass || pass->process != &process || !component) {
        VOrdCollect in;
        process.linksTo(component, in);
        return in.count();
    }
    return int32_t(pass->to->of(component->id).size());
}

WfLink* incomingLinkOf(WfConditional* conditional) {
    if (!pass || !conditional)
        return conditional ? conditional->incomingLink() : nullptr;
    const LinkSpan in = pass->to->of(conditional->id);
    return in.empty() ? nullptr : in[0];
}

void addPendingFinding(WfLink* link, int16_t code, std::initializer_list<std::string> arguments) {
    auto* finding = new LinkError(code, link, MARK_ERROR);
    for (const std::string& argument : arguments)
        finding->addArgument(argument.c_str());
    link->pendingFindings.add(finding);
}

[[gnu::noinline]] void addNamedPendingFinding(WfLink* link, int16_t code, const WfWorkflow* first,
                                              const WfWorkflow* second) {
    if (second)
        addPendingFinding(link, code, {first->name.str(), second->name.str()});
    else
        addPendingFinding(link, code, {first->name.str()});
}

[[gnu::noinline]] void fileNamedFinding(WfWorkflow* workflow, WfComponent* component, int16_t code,
                                        int16_t markKind, const WfWorkflow* named) {
    fileComponentFinding(workflow, component, code, markKind, {named->name.str()});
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
