// One workflow loop of a map: a conversation of four phases between a customer and a
// performer, of type request or offer, with its texts, observers, entered cycle times and
// values, quadrant styles, and the fields the analysis keeps its results in.
#pragma once

#include "model/CycleCost.h"
#include "model/CycleTime.h"
#include "model/WfAnchor.h"
#include "model/WfCycleCost.h"
#include "model/WfCycleTime.h"
#include "platform/base/VOrdCollect.h"

#include <cstdint>
#include <memory>
#include <vector>

class CostNEffort;
class LinkError;
class WfConditional;
class WfLink;

enum WorkflowType : int16_t {
    WORKFLOW_REQUEST = 0,
    WORKFLOW_OFFER = 1,
};

constexpr int16_t SEQ_WORKFLOW = 1005;
constexpr int16_t ID_WF_PRIMARY = 3700;
constexpr int16_t ID_WF_TYPE = 3701;
constexpr int16_t ID_WF_CUSTOMER = 3702;
constexpr int16_t ID_WF_PERFORMER = 3705;
constexpr int16_t ID_WF_LEGACY_OBSERVER = 3710;
constexpr int16_t ID_WF_LEGACY_FORM_NAME = 3715;
constexpr int16_t ID_WF_ASSOCIATED_TEXT = 3720;
constexpr int16_t ID_WF_CONDITIONS = 3725;
constexpr int16_t ID_WF_COLOUR_BASE = 3740;     // + 5 x quadrant
constexpr int16_t ID_WF_LINE_STYLE_BASE = 3760; // + 5 x quadrant
constexpr int16_t ID_WF_LEGACY_NEGOTIATION = 3780;
constexpr int16_t ID_WF_LEGACY_PERFORMANCE = 3785;
constexpr int16_t ID_WF_OBSERVERS = 4770;
constexpr int16_t ID_WF_OBSERVER = 2045;
constexpr int16_t ID_WF_FORM_NAME = 4715;
constexpr int16_t ID_WF_CYCLE_TIMES = 4720;
constexpr int16_t ID_WF_VALUES = 4721;

constexpr int16_t WORKFLOW_WIDTH = 120;
constexpr int16_t WORKFLOW_HEIGHT = 60;
constexpr int16_t PRIMARY_WIDTH = 160;
constexpr int16_t PRIMARY_HEIGHT = 80;
constexpr int PHASE_DURATION_SLOTS = 8;

// An entry of the analysis walk's stack: a workflow, or (id 0) the marker of a group of
// alternative paths.
struct VisitedEntry {
    int16_t workflowId{0};
    int16_t onPath{0};
};

// The walk's stack of visited workflows; it owns its entries, position 0 is the bottom.
class VisitedStack {
public:
    void push(int16_t workflowId, int16_t onPath = 0);
    // The top entry, taken off; null when empty.
    std::unique_ptr<VisitedEntry> pop();
    int32_t depth() const { return int32_t(entries.size()); }
    bool empty() const { return entries.empty(); }
    VisitedEntry* at(int32_t position) const;
    VisitedEntry* top() const { return entries.empty() ? nullptr : entries.back().get(); }
    void clear() { entries.clear(); }

private:
    friend class WfWorkflow;
    std::vector<std::unique_ptr<VisitedEntry>> entries;
};

extern VisitedStack visitedWorkflows;

class WfWorkflow : public WfAnchor {
    V_DECLARE_CLASS(WfWorkflow)
public:
    WfWorkflow* asWorkflow() override { return this; }
    // Members only: restore fills the fields.
    WfWorkflow() : WfAnchor("", KIND_WORKFLOW) {}
    // The owner is set when the business process takes the workflow in.
    explicit WfWorkflow(WfBusProcess* owner);
    WfWorkflow(const char* name, WfBusProcess* owner);
    ~WfWorkflow() override;
    WfWorkflow(const WfWorkflow&) = delete;
    WfWorkflow& operator=(const WfWorkflow&) = delete;

    // The fields of a new workflow (type from the settings, 120 x 60, texts empty).
    void reset() override;

    void store(StorageSeq& seq) override;
    void restore(StorageSeq& seq) override;

    // The name, whatever the placeholder; always 1.
    int16_t getLabel(VString& out, int16_t placeholder) override;
    int16_t isDeletable() override { return primary ? 0 : 1; }
    // Blank name (finding 26) and empty customer, performer or conditions (finding 19).
    int16_t hasMissingInfo(VString& text, int16_t report) override;
    WfBusProcess* setOwner(WfBusProcess* process) override;

    int16_t isNameBlank();
    // Hands the finding to the business process, which owns it from then on (without an
    // owner it is deleted).
    void addError(LinkError* finding);
    // 1 for a request (type 0), 0 for an offer: the protocol tables' selector.
    int16_t isRequest() const { return type == WORKFLOW_REQUEST ? 1 : 0; }

    static void markVisitedFrame(int16_t onPath);
    static int16_t isVisitedOnPath(const WfWorkflow* workflow);
    static void truncateVisited(int32_t depth);
    static void popVisitedMarker();

    // Filled by the analysis.
    int16_t getPhaseCycleTimes(CycleTime times[4], int16_t flags[4]);
    int16_t getPhaseValues(CycleCost phaseValues[4], int16_t flags[4]);
    int16_t getAdditionalValue(CycleCost& out);
    int16_t getTotalCycleTime(CycleTime& out);
    int16_t getTotalValue(CycleCost& out);
    void elapsedToPoint(CycleTime& out, int16_t fromAct, int16_t isAct, int16_t index);
    int16_t computeAllPhases();
    int16_t convertInputModel(int16_t toCompletion);
    int16_t convertSpecifiedInputModel(int16_t toCompletion);
    int16_t remapLinkActs();
    // The analysis walk of one workflow and what it asks of the links it follows.
    void walkLinks(int16_t compute, CycleTime fromTime, int16_t fromAct, int16_t phaseEnd,
                   const CycleTime& enteredAt);
    static void linksFromPoint(VOrdCollect& links, VOrdCollect& out, int16_t index, int16_t isAct);
    static void mergePath(CostNEffort& into, CostNEffort& from);
    static int16_t mergeAlternative(CostNEffort& into, CostNEffort& from);
    void mergeIntoResults(CostNEffort& from);
    void passResultsToParent();
    int16_t checkConditional(WfConditional* k, VOrdCollect& outgoing);
    void visitTarget(WfLink* link, int16_t fromAct, int16_t compute, int32_t* depth,
                     int16_t phaseEnd);
    int16_t checkReturnLink(WfLink* link);
    void visitSuccessor(WfLink* link, int16_t originIndex, int16_t compute, CycleTime fromTime,
                        int16_t fromAct, int32_t* depth, int16_t phaseEnd, const CycleTime& endsAt);
    void loadPhaseDurations();
    void recordReturnDuration(WfWorkflow* parent, int16_t returnIndex, CycleTime duration);
    void elapsedDuration(CycleTime& out, int16_t fromAct);
    // One pass over the map from this, the Primary Workflow; 1 when it left no error.
    int16_t analyze(int16_t compute, int16_t phaseEnd);
    int16_t countSatisfactionLinks();
    // Releases an accumulator; installed by the analysis, which makes them.
    static void (*deleteAccumulator)(CostNEffort*);

    int16_t primary{0};
    int16_t type{WORKFLOW_REQUEST};
    VString customer;
    VString performer;
    VString associatedText;
    VString conditionsOfSatisfaction;
    VString legacyObserver;
    CycleTime legacyNegotiationTime;
    CycleTime legacyPerformanceTime;
    int32_t phaseColours[PHASE_COUNT]{};
    int16_t phaseLineStyles[PHASE_COUNT]{};
    // Owns its strings.
    VOrdCollect observers;
    WfCycleTime cycleTimes;
    WfCycleCost values;
    VString formName;
    CycleTime phaseDurations[PHASE_DURATION_SLOTS];
    // What a walk reads and writes of every workflow it passes lies together, at the end:
    // a map's walks visit far more workflows than the caches hold.
    CostNEffort* results{nullptr};
    CostNEffort* contribution{nullptr};
    int16_t awaitingReturn{0};
    int16_t inNegativePoint{0};
    int16_t currentOriginIndex{0};
    int16_t currentOriginIsAct{0};
    WfWorkflow* parentWorkflow{nullptr};
    int16_t onWalk{0};
    int16_t startAct{-1};
    CycleTime startTime;
    CycleTime endTime;

private:
    void releaseAccumulators();
};

// 1 when the text holds nothing but blanks, tabs, carriage returns and line feeds.
int16_t isBlankText(const char* text);
