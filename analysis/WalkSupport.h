// Helpers shared by the walk over a map, its link target checks and its passes.
#pragma once

#include "model/CycleTime.h"
#include "platform/base/VOrdCollect.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

class WfBusProcess;
class WfComponent;
class WfConditional;
class WfLink;
class WfWorkflow;

// How the walk may save work. The shortcuts (links and components looked up once per pass,
// a visited stack with cheap operations, no walk without computing ahead of each computing
// walk) leave every result as the plain walk gives it. One bound does not: on maps whose
// walk starts the same workflows again and again along ever more paths, a pass that has
// walked more than the budget (walkBudgetPerWorkflow for each workflow of the map, at least
// walkBudgetFloor) walks no workflow a second time; later starts of a workflow it has
// walked take the figures of its last walk.
struct WalkOptions {
    bool shortcuts{true};
    int32_t walkBudgetPerWorkflow{8};
    int32_t walkBudgetFloor{16384};
};
extern WalkOptions walkOptions;

// The flag one pass keeps once a conditional link is entered more than once, has no way
// out or leads straight to another conditional.
extern int16_t conditionalFlag;

// A check of a map without a Primary Workflow: every component is reported unreached.
void reportUnwalkableMap(WfBusProcess& process);

// One pass over a map: while it lives, the links' ends and the links of every component
// are looked up once, and the stack of visited workflows is kept in a form whose every
// operation is cheap. The map must not change meanwhile.
class PassScope {
public:
    explicit PassScope(WfBusProcess& process);
    ~PassScope();
    PassScope(const PassScope&) = delete;
    PassScope& operator=(const PassScope&) = delete;
};

// The states and acts of a workflow's life after a start act, in protocol order.
struct PointsOfLife {
    std::vector<int16_t> items;
    std::vector<int16_t> kinds;
    // BasicActState::isNegativeAt of each.
    std::vector<int16_t> negative;

    // What the walk's frame markers do along the points, from the kinds alone, so that a walk
    // that defers its markers visits only the points that have links. Filled during a pass.
    // Whether the frame of a state's acts is up at each point, and how many times up to each
    // point a frame closed and an act followed an act in an open frame.
    std::vector<int16_t> frameUp;
    std::vector<int32_t> framesClosed;
    std::vector<int32_t> actSteps;
    // The first position of each point number (index * 4 + kind) and the next position of the
    // same number, -1 none; indexed is false when a point's number falls outside the table.
    static constexpr int32_t NUMBERS = 64;
    int16_t firstAt[NUMBERS]{};
    std::vector<int16_t> nextAt;
    bool indexed{false};
};
// QvFSM::statesAndActsAfter, asked once per start act while a pass lasts: the answer is the
// pass's own, and lasts as long as the pass. Outside a pass it is filled into store.
const PointsOfLife& pointsOfLife(int16_t isRequest, int16_t startAct, PointsOfLife& store);

// All passes of one check of a map: the links are looked up once for all of them, and the
// model's visited stack is left as the last pass leaves it when the scope ends, not after
// each pass (every pass starts by clearing it).
class MapScope {
public:
    explicit MapScope(WfBusProcess& process);
    ~MapScope();
    MapScope(const MapScope&) = delete;
    MapScope& operator=(const MapScope&) = delete;
};

// A component of a map as the link, workflow or conditional it is.
struct KindedComponent {
    enum Kind : int16_t { link, workflow, conditional };
    Kind kind;
    // As componentAs gives it for the kind.
    WfComponent* component;
};
// During a pass over process, its links, workflows and conditionals in component order, sorted
// out once per check; null otherwise.
const std::vector<KindedComponent>* passComponents(const WfBusProcess& process);

// Whether the pass may walk the workflow (again); counts the walk.
bool mayWalk(const WfWorkflow& workflow);
// In the compute pass the walk without computing that precedes each computing walk only
// rebuilds flags that the computing walk sets alike; the shortcuts leave it out.
bool walksBeforeComputing();

// Whether the walk pushes a frame marker only once something may enter its frame: a frame
// that stays empty until its marker goes changes nothing. The plain walk pushes every one.
bool walkDefersMarkers();

// The stack of workflows entered on the current pass.
void pushVisited(int16_t workflowId, int16_t onPath);
int32_t visitedHeight();
void truncateVisitedTo(int32_t depth);
void markVisited(int16_t onPath);
void popVisitedFrameMarker();
int16_t isVisitedOnPathNow(const WfWorkflow* workflow);
void clearVisited();

// What a link's ends name, as the model answers it.
struct LinkEnds {
    // The link asked about.
    WfLink* link{nullptr};
    WfComponent* origin{nullptr};
    WfComponent* target{nullptr};
    // The target as a workflow or a conditional, else null.
    WfWorkflow* targetWorkflow{nullptr};
    WfConditional* targetConditional{nullptr};
    int16_t originIndex{-1};
    int16_t targetIndex{-1};
    // 1 when the link's text names an act, 0 a state, 2 nothing.
    int16_t originKind{2};
    int16_t targetKind{2};
    int16_t targetNegative{0};
};
// All of it at once: during a pass the pass's own answer, which lasts as long as the pass;
// outside a pass the model's, which lasts until the next call.
const LinkEnds& endsOf(WfLink* link);
WfComponent* originOf(WfLink* link);
WfComponent* targetOf(WfLink* link);
int16_t originIndexOf(WfLink* link);
int16_t targetIndexOf(WfLink* link);
// 1 when the link's text names an act, 0 a state, 2 nothing.
int16_t originKindOf(WfLink* link);
int16_t targetKindOf(WfLink* link);
int16_t isTargetNegativeOf(WfLink* link);
int16_t targetIsConditionalOf(WfLink* link);
// Ascending by origin act or state index, links of one index in their order.
void sortByOrigin(VOrdCollect& links);
// Whether the plain walk's order of a workflow's links, which sortByOrigin gives them, is
// needed: the shortcuts take the links of each point in their order without it.
bool walkSortsLinks();
// The link's target when it is a workflow, else null.
WfWorkflow* targetWorkflowOf(WfLink* link);
// Links in a row, as the pass keeps them.
struct LinkSpan {
    WfLink* const* first{nullptr};
    WfLink* const* last{nullptr};
    WfLink* const* begin() const { return first; }
    WfLink* const* end() const { return last; }
    size_t size() const { return size_t(last - first); }
    bool empty() const { return first == last; }
    // The facts beside the links hold them too, and are read next.
    WfLink* operator[](size_t i) const { return ends ? ends[i].link : first[i]; }
    // What endsOf answers for each link, when the pass keeps it beside them.
    const LinkEnds* ends{nullptr};
    const LinkEnds& endsAt(size_t i) const { return ends ? ends[i] : endsOf(first[i]); }
};
// The links leaving a workflow in the order its walk takes them: during a pass over its map
// the pass's own list, which lasts as long as the pass; otherwise filled into store.
LinkSpan walkedLinksFrom(WfBusProcess& process, WfComponent* component,
                         std::vector<WfLink*>& store);
// The links leaving and entering a component, in component order.
void linksFromOf(WfBusProcess& process, WfComponent* component, VOrdCollect& out);
int32_t linksToCountOf(WfBusProcess& process, WfComponent* component);
WfLink* incomingLinkOf(WfConditional* conditional);

// A finding kept on the link until the pass ends with the link unreached.
void addPendingFinding(WfLink* link, int16_t code, std::initializer_list<std::string> arguments);
// The same with the names of one or two workflows as the arguments. Out of line: the walk's
// frames nest as deep as the map, and these keep their texts off them.
void addNamedPendingFinding(WfLink* link, int16_t code, const WfWorkflow* first,
                            const WfWorkflow* second = nullptr);
void fileNamedFinding(WfWorkflow* workflow, WfComponent* component, int16_t code, int16_t markKind,
                      const WfWorkflow* named);
// A finding filed at once on a component of the map of workflow.
void fileComponentFinding(WfWorkflow* workflow, WfComponent* component, int16_t code,
                          int16_t markKind, std::initializer_list<std::string> arguments);

// The name of an act (isAct non-zero) or state in the catalog of the workflow's type.
std::string pointName(const WfWorkflow* workflow, int16_t isAct, int16_t index);
// A string-table text with its %s places filled in order.
std::string filledText(uint16_t id, std::initializer_list<std::string> arguments);
