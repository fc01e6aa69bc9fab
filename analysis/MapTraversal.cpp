// The walk of one workflow: its states and acts in protocol order, every link leaving each,
// and the merging of what the workflows it starts contribute.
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

#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

namespace {

// A list whose first few items live in place: the records nest as deep as the walks, and items
// on the heap of each would be further lines a deep walk seldom finds in the cache. Its room
// grows and is kept, as a record is reused from walk to walk.
template <class T, uint32_t N> class InlineList {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    InlineList() = default;
    InlineList(const InlineList&) = delete;
    InlineList& operator=(const InlineList&) = delete;
    ~InlineList() {
        if (items != inlineItems)
            delete[] items;
    }
    T* begin() { return items; }
    T* end() { return items + count; }
    const T* begin() const { return items; }
    const T* end() const { return items + count; }
    size_t size() const { return count; }
    bool empty() const { return count == 0; }
    void clear() { count = 0; }
    T& operator[](size_t i) { return items[i]; }
    const T& operator[](size_t i) const { return items[i]; }
    void push_back(const T& item) {
        if (count == room)
            grow();
        items[count++] = item;
    }
    T* insert(T* at, const T& item) {
        const size_t index = size_t(at - items);
        if (count == room)
            grow();
        std::memmove(items + index + 1, items + index, (count - index) * sizeof(T));
        items[index] = item;
        ++count;
        return items + index;
    }

private:
    void grow() {
        T* bigger = new T[size_t(room) * 2];
        std::memcpy(bigger, items, count * sizeof(T));
        if (items != inlineItems)
            delete[] items;
        items = bigger;
        room *= 2;
    }

    T* items{inlineItems};
    uint32_t count{0};
    uint32_t room{N};
    T inlineItems[N];
};

constexpr int16_t KIND_STATE_POINT = 0;
constexpr int16_t KIND_ACT_POINT = 1;
constexpr int16_t ACT_REQUEST = 2;

// The working state of one walk of a workflow.
struct alignas(64) WalkRecord {
    // Fresh fields for a walk of w; the collections keep their room.
    void begin(WfWorkflow& w) {
        link = nullptr;
        targetWorkflow = nullptr;
        targetConditional = nullptr;
        targetIndex = 0;
        isRequest = isRequestOf(&w);
        points = nullptr;
        currentKind = KIND_ACT_POINT;
        markerUp = 0;
        markerPushed = 0;
        returned = 0;
        returnLink = nullptr;
        allReturned = 1;
        depth = 0;
        outgoing = {};
        origins.clear();
    }

    // What every walk touches comes first: the records nest as deep as the walks, and a deep
    // record is seldom in the cache.
    LinkSpan outgoing;
    WfLink* link{nullptr};
    WfWorkflow* targetWorkflow{nullptr};
    WfConditional* targetConditional{nullptr};
    const PointsOfLife* points{nullptr};
    WfLink* returnLink{nullptr};
    int32_t depth{0};
    int16_t targetIndex{0};
    int16_t isRequest{1};
    int16_t currentKind{KIND_ACT_POINT};
    int16_t markerUp{0};
    // Whether the marker that markerUp stands for is on the visited stack: the shortcuts push
    // it only when a link of its acts is followed, as a frame nothing enters leaves no trace.
    int16_t markerPushed{0};
    int16_t returned{0};
    int16_t allReturned{1};
    // Each outgoing link with its origin point, asked once for the whole walk.
    // The facts are the pass's own, null outside a pass.
    struct Outgoing {
        int32_t point;
        WfLink* link;
        const LinkEnds* ends;
    };
    InlineList<Outgoing, 2> origins;
    // Each outgoing link with the position of its point among the points of life, in the order
    // of the positions, links of one position in their order.
    struct Linked {
        int16_t position;
        WfLink* link;
        const LinkEnds* ends;
    };
    InlineList<Linked, 2> linked;
    InlineList<WfLink*, 2> pointLinks;

    // The outgoing links outside a pass.
    std::vector<WfLink*> ownOutgoing;
    VOrdCollect conditionalLinks;
    PointsOfLife ownPoints;
    CostNEffort alternatives;
};

// The records of the walks under way, one for each level of nesting, kept from walk to walk:
// a map's walks number in the hundreds of thousands. The records live on the heap, as walks
// nest as deep as the map's chains of workflows.
class WalkRecords {
public:
    WalkRecord& take() {
        if (inUse == records.size())
            records.push_back(std::make_unique<WalkRecord>());
        return *records[inUse++];
    }
    void give() { --inUse; }

private:
    std::vector<std::unique_ptr<WalkRecord>> records;
    size_t inUse{0};
};

WalkRecords walkRecords;

// The record of one walk, given back however the walk ends.
class RecordLease {
public:
    explicit RecordLease(WfWorkflow& w) : record(walkRecords.take()) { record.begin(w); }
    ~RecordLease() { walkRecords.give(); }
    RecordLease(const RecordLease&) = delete;
    RecordLease& operator=(const RecordLease&) = delete;
    WalkRecord& record;
};

bool isCheckPass(int16_t compute, int16_t phaseEnd) {
    return !compute && !phaseEnd;
}

bool isPrimary(const WfWorkflow& w) {
    const WfBusProcess* process = processOf(&w);
    return process && process->primaryId == w.id;
}

} // namespace

void WfWorkflow::linksFromPoint(VOrdCollect& links, VOrdCollect& out, int16_t index,
                                int16_t isAct) {
    out.removeAll();
    for (VObject* o : links) {
        auto* link = componentAs<WfLink>(o);
        if (link && originIndexOf(link) == index && originKindOf(link) == isAct)
            out.add(link);
    }
}

void WfWorkflow::mergePath(CostNEffort& into, CostNEffort& from) {
    into.mergeTimes(from, MergeMode::larger);
    into.mergeEfforts(from, MergeMode::sum);
    into.mergeValues(from, MergeMode::sum);
    mergeSpanFlags(into, from);
}

int16_t WfWorkflow::mergeAlternative(CostNEffort& into, CostNEffort& from) {
    into.mergeTimes(from, MergeMode::larger);
    into.mergeEfforts(from, MergeMode::larger);
    return into.mergeValues(from, MergeMode::larger);
}

void WfWorkflow::mergeIntoResults(CostNEffort& from) {
    if (results)
        mergePath(*results, from);
}

void WfWorkflow::passResultsToParent() {
    if (results && contribution)
        contribution->addContribution(*results);
}

namespace {

// A return to the parent Q by a link (or an alternative) of W's satisfaction point.
void recordReturn(WfWorkflow& w, WfWorkflow& q, WfLink& link, int16_t compute,
                  const CycleTime& startTime, int16_t startAct) {
    if (compute && !w.inNegativePoint) {
        CycleTime duration;
        w.elapsedDuration(duration, startAct);
        duration = duration + startTime;
        w.recordReturnDuration(&q, targetIndexOf(&link), duration);
        if (w.contribution)
            w.contribution->setSpanFlag(q.currentOriginIsAct, q.currentOriginIndex,
                                        targetKindOf(&link), targetIndexOf(&link), 1);
        // The walk without computing that the shortcuts leave out would have marked it.
        if (!walksBeforeComputing())
            link.reached = 1;
    } else {
        link.reached = 1;
        link.returned = 1;
    }
}

[[gnu::noinline]] void handleAlternatives(WfWorkflow& w, WalkRecord& rec, WfConditional& k,
                                          int16_t startAct, int16_t compute, int16_t phaseEnd) {
    WfBusProcess* process = processOf(&w);
    linksFromOf(*process, &k, rec.conditionalLinks);
    if (w.checkConditional(&k, rec.conditionalLinks) == 1) {
        popVisitedFrameMarker();
        return;
    }
    rec.alternatives.owner = &w;
    rec.alternatives.reset();
    for (VObject* o : rec.conditionalLinks) {
        auto* alt = componentAs<WfLink>(o);
        if (!alt)
            continue;
        alt->returned = 0;
        WfWorkflow* t = targetWorkflowOf(alt);
        if (t) {
            w.visitTarget(alt, startAct, compute, &rec.depth, phaseEnd);
            if (compute && !w.inNegativePoint && alt->reached && t->contribution) {
                const int16_t outcome =
                    WfWorkflow::mergeAlternative(rec.alternatives, *t->contribution);
                mergeAlternativeFlags(rec.alternatives, *t->contribution, outcome);
            }
        }
        rec.allReturned = rec.allReturned && alt->reached;
        markVisited(0);
    }
    if (compute && !w.inNegativePoint)
        w.mergeIntoResults(rec.alternatives);
    markVisited(1);
    popVisitedFrameMarker();
    rec.link->reached = rec.allReturned;
    rec.link->returned = rec.allReturned;
    rec.allReturned = 1;
}

void handleSatisfaction(WfWorkflow& w, WalkRecord& rec, const CycleTime& startTime,
                        int16_t startAct, int16_t compute, int16_t phaseEnd) {
    WfWorkflow* q = w.parentWorkflow;
    rec.returnLink = nullptr;
    for (WfLink* back : rec.pointLinks) {
        if (!q || targetOf(back) != q)
            continue;
        if (q->inNegativePoint || !q->awaitingReturn || !w.checkReturnLink(back)) {
            back->returned = 0;
        } else if (isTargetNegativeOf(back)) {
            if (targetKindOf(back) == KIND_STATE_POINT) {
                if (isCheckPass(compute, phaseEnd))
                    fileNamedFinding(&w, back, Finding::exceptionTakesNoAct, MARK_WARNING, q);
            } else {
                back->returned = 1;
            }
        } else {
            recordReturn(w, *q, *back, compute, startTime, startAct);
            q->awaitingReturn = 0;
            rec.returned = 1;
            rec.returnLink = back;
        }
    }

    if (rec.returned == 1) {
        for (WfLink* other : rec.pointLinks) {
            if (other != rec.returnLink && !other->returned && !other->reached)
                addNamedPendingFinding(other, Finding::redundantAfterReturn, &w);
        }
        return;
    }

    WfBusProcess* process = processOf(&w);
    if (WfConditional* k = rec.targetConditional) {
        // Alternatives after satisfaction: whichever runs, it runs after W in W's parent.
        linksFromOf(*process, k, rec.conditionalLinks);
        if (w.checkConditional(k, rec.conditionalLinks) == 1) {
            popVisitedFrameMarker();
            return;
        }
        rec.alternatives.owner = q;
        rec.alternatives.reset();
        // What all returned would be in the walk without computing, which counts a normal
        // return as returned; the shortcuts leave that walk out but not what it leaves behind.
        bool allReturnedUncomputed = true;
        for (VObject* o : rec.conditionalLinks) {
            auto* alt = componentAs<WfLink>(o);
            if (!alt)
                continue;
            alt->returned = 0;
            bool normalReturn = false;
            WfWorkflow* t = targetWorkflowOf(alt);
            if (t && t == q) {
                if (!q->inNegativePoint && w.checkReturnLink(alt)) {
                    if (isTargetNegativeOf(alt)) {
                        if (targetKindOf(alt) != KIND_STATE_POINT)
                            alt->returned = 1;
                        else if (isCheckPass(compute, phaseEnd))
                            fileNamedFinding(&w, alt, Finding::exceptionTakesNoAct, MARK_WARNING,
                                             q);
                    } else {
                        recordReturn(w, *q, *alt, compute, startTime, startAct);
                        normalReturn = true;
                    }
                } else {
                    alt->returned = 0;
                }
            } else if (t) {
                w.visitSuccessor(alt, w.currentOriginIndex, compute, startTime, startAct,
                                 &rec.depth, phaseEnd, w.endTime);
                if (compute && t->contribution) {
                    const int16_t outcome =
                        WfWorkflow::mergeAlternative(rec.alternatives, *t->contribution);
                    mergeAlternativeFlags(rec.alternatives, *t->contribution, outcome);
                }
            }
            rec.allReturned = rec.allReturned && alt->returned;
            allReturnedUncomputed = allReturnedUncomputed && (alt->returned || normalReturn);
            markVisited(0);
        }
        if (compute && !w.inNegativePoint && w.contribution)
            WfWorkflow::mergePath(*w.contribution, rec.alternatives);
        if (q)
            q->awaitingReturn = 0;
        markVisited(1);
        popVisitedFrameMarker();
        if (!rec.link->reached)
            rec.link->reached =
                compute && !walksBeforeComputing() ? allReturnedUncomputed : rec.allReturned;
        rec.link->returned = rec.allReturned;
        rec.allReturned = 1;
        return;
    }

    WfWorkflow* t = rec.targetWorkflow;
    if (!t)
        return;
    w.visitSuccessor(rec.link, w.currentOriginIndex, compute, startTime, startAct, &rec.depth,
                     phaseEnd, w.endTime);
    if (compute && !w.inNegativePoint && w.contribution && t->contribution)
        WfWorkflow::mergePath(*w.contribution, *t->contribution);
}

// known is what endsOf answers for the link, when the caller has it at hand.
void handleLink(WfWorkflow& w, WalkRecord& rec, WfLink* link, const LinkEnds* known,
                const CycleTime& startTime, int16_t startAct, int16_t compute, int16_t phaseEnd) {
    rec.link = link;
    link->returned = 0;
    const LinkEnds& ends = known ? *known : endsOf(link);
    WfWorkflow* targetWorkflow = rec.targetWorkflow = ends.targetWorkflow;
    WfConditional* targetConditional = rec.targetConditional = ends.targetConditional;
    rec.targetIndex = targetConditional ? 0 : ends.targetIndex;
    w.currentOriginIndex = ends.originIndex;
    w.currentOriginIsAct = ends.originKind;

    // A link to nothing, or to what is neither a workflow nor a conditional, is left
    // unreached for the pass to report.
    if (!targetWorkflow && !targetConditional)
        return;
    if (QvFSM::isSatisfaction(rec.isRequest, w.currentOriginIsAct, w.currentOriginIndex)) {
        handleSatisfaction(w, rec, startTime, startAct, compute, phaseEnd);
        return;
    }
    if (targetConditional) {
        handleAlternatives(w, rec, *targetConditional, startAct, compute, phaseEnd);
        return;
    }
    w.visitTarget(link, startAct, compute, &rec.depth, phaseEnd);
    if (compute && !w.inNegativePoint && link->returned && targetWorkflow->contribution)
        w.mergeIntoResults(*targetWorkflow->contribution);
}

// The points of life that have links, in order, with what the frame markers of the points
// between did: a deferred marker is pushed only at a point with links, and the marks of a frame
// that nothing entered since the last mark change nothing, so only the last mark between two
// such points counts (a closed frame's last mark is its 1).
void walkLinkedPoints(WfWorkflow& w, WalkRecord& rec, const CycleTime& fromTime, int16_t fromAct,
                      int16_t compute, int16_t phaseEnd) {
    const PointsOfLife& points = *rec.points;
    rec.linked.clear();
    for (const auto& [point, link, ends] : rec.origins) {
        if (point < 0 || point >= PointsOfLife::NUMBERS)
            continue;
        for (int16_t p = points.firstAt[point]; p >= 0; p = points.nextAt[size_t(p)]) {
            // Into place after every entry of its position or before.
            auto at = rec.linked.end();
            while (at != rec.linked.begin() && (at - 1)->position > p)
                --at;
            rec.linked.insert(at, {p, link, ends});
        }
    }
    int32_t closed = 0;
    int32_t steps = 0;
    for (size_t i = 0; i < rec.linked.size();) {
        const int16_t p = rec.linked[i].position;
        if (rec.markerPushed) {
            if (points.framesClosed[size_t(p)] != closed) {
                markVisited(1);
                popVisitedFrameMarker();
                rec.markerPushed = 0;
            } else if (points.actSteps[size_t(p)] != steps) {
                markVisited(0);
            }
        }
        closed = points.framesClosed[size_t(p)];
        steps = points.actSteps[size_t(p)];
        rec.markerUp = points.frameUp[size_t(p)];
        w.inNegativePoint = points.negative[size_t(p)];
        rec.pointLinks.clear();
        const size_t first = i;
        for (; i < rec.linked.size() && rec.linked[i].position == p; ++i)
            rec.pointLinks.push_back(rec.linked[i].link);
        if (rec.markerUp && !rec.markerPushed) {
            pushVisited(0, 0);
            rec.markerPushed = 1;
        }
        for (size_t k = first; k < i; ++k)
            handleLink(w, rec, rec.linked[k].link, rec.linked[k].ends, fromTime, fromAct, compute,
                       phaseEnd);
    }
    // The last point leaves its flag; a frame still up closes as the walk ends.
    if (!points.negative.empty())
        w.inNegativePoint = points.negative.back();
}

// Findings 39 and 25 for links that leave a point the workflow never passes.
[[gnu::noinline]] void checkStartPoints(WfWorkflow& w, WalkRecord& rec, int16_t startAct) {
    for (size_t i = 0; i < rec.outgoing.size(); ++i) {
        WfLink* link = rec.outgoing[i];
        if (link->reached)
            continue;
        const LinkEnds& ends = rec.outgoing.endsAt(i);
        const int16_t isAct = ends.originKind;
        const int16_t index = ends.originIndex;
        const int16_t where = QvFSM::checkStartPoint(rec.isRequest, startAct, isAct, index);
        if (where == 1) {
            addPendingFinding(
                link, Finding::linkBeforeStartingAct,
                {w.name.str(), pointName(&w, 1, startAct), pointName(&w, isAct, index)});
        } else if (where == 2) {
            const std::string requestAct = pointName(&w, 1, ACT_REQUEST);
            const std::string text =
                isPrimary(w) ? filledText(TEXT_PRIMARY_ACTIVATED, {requestAct})
                             : filledText(TEXT_WORKFLOW_ACTIVATED, {w.name.str(), requestAct});
            addPendingFinding(link, Finding::initiateOfActivatedWorkflow, {text});
        }
    }
}

// The end of a computing walk: the workflow's own entered figures, its checks and totals,
// and its charge to its parent. Apart from the walk, whose frames nest as deep as the map.
[[gnu::noinline]] void finishComputing(WfWorkflow& w, int16_t fromAct) {
    // A workflow that charges a parent takes its own entered times into its results.
    w.results->finishComputing(w.contribution != nullptr, fromAct);
    w.passResultsToParent();
}

} // namespace

void WfWorkflow::walkLinks(int16_t compute, CycleTime fromTime, int16_t fromAct, int16_t phaseEnd,
                           const CycleTime& enteredAt) {
    WfBusProcess* process = processOf(this);
    if (!process)
        return;
    const RecordLease lease(*this);
    WalkRecord& rec = lease.record;
    // The walk of the phase ends changes no figures: the phase times it asks for stay.
    const CostNEffort::PhaseTimesKept keptPhases(phaseEnd && !compute ? results : nullptr);

    unreached = 0;
    onWalk = 1;
    // The earliest of S:Activate, Initiate and Agree through which the workflow is entered
    // stays its start act.
    if (startAct == StartAct::none || startAct == StartAct::agree ||
        (startAct == StartAct::initiate && fromAct == StartAct::activate))
        startAct = fromAct;

    if (phaseEnd) {
        startTime = enteredAt;
        endTime = startTime + (results ? results->totalTime : CycleTime());
    }
    pushVisited(id, 1);
    rec.outgoing = walkedLinksFrom(*process, this, rec.ownOutgoing);
    if (compute && results && contribution) {
        results->reset();
        contribution->resetAndDetach();
        contribution->owner = parentWorkflow;
    }

    if (!rec.outgoing.empty()) {
        // The points that have links, as far as their numbers fit in a mask. The links
        // themselves are asked for soon after: they are fetched meanwhile.
        uint64_t pointsWithLinks = 0;
        for (size_t i = 0; i < rec.outgoing.size(); ++i) {
            WfLink* link = rec.outgoing[i];
            __builtin_prefetch(&link->reached);
            const LinkEnds& ends = rec.outgoing.endsAt(i);
            const int32_t point = int32_t(ends.originIndex) * 4 + ends.originKind;
            rec.origins.push_back({point, link, rec.outgoing.ends ? &ends : nullptr});
            if (point >= 0 && point < 64)
                pointsWithLinks |= uint64_t(1) << point;
        }
        if (!phaseEnd)
            checkStartPoints(*this, rec, fromAct);
        // The links of one point keep their order in the outgoing links, and the walk takes
        // them point by point.
        rec.points = &pointsOfLife(rec.isRequest, fromAct, rec.ownPoints);
        const bool deferMarkers = walkDefersMarkers();

        if (deferMarkers && rec.points->indexed) {
            walkLinkedPoints(*this, rec, fromTime, fromAct, compute, phaseEnd);
        } else {
            for (size_t p = 0; p < rec.points->items.size(); ++p) {
                const int16_t index = rec.points->items[p];
                const int16_t kind = rec.points->kinds[p];
                // Workflows started from one act are off the path of the next act of the state.
                if (rec.currentKind == KIND_STATE_POINT && kind == KIND_ACT_POINT) {
                    if (!rec.markerUp && !deferMarkers) {
                        pushVisited(0, 0);
                        rec.markerPushed = 1;
                    }
                    rec.markerUp = 1;
                } else if (rec.currentKind == KIND_ACT_POINT && rec.markerUp) {
                    if (kind == KIND_ACT_POINT) {
                        if (rec.markerPushed)
                            markVisited(0);
                    } else {
                        if (rec.markerPushed) {
                            markVisited(1);
                            popVisitedFrameMarker();
                        }
                        rec.markerUp = 0;
                        rec.markerPushed = 0;
                    }
                }
                rec.currentKind = kind;
                inNegativePoint = rec.points->negative[p];
                const int32_t wanted = int32_t(index) * 4 + kind;
                if (wanted >= 0 && wanted < 64 && !(pointsWithLinks & (uint64_t(1) << wanted)))
                    continue;
                rec.pointLinks.clear();
                for (const auto& [point, link, ends] : rec.origins) {
                    if (point == wanted)
                        rec.pointLinks.push_back(link);
                }
                if (rec.markerUp && !rec.markerPushed && !rec.pointLinks.empty()) {
                    pushVisited(0, 0);
                    rec.markerPushed = 1;
                }
                for (WfLink* link : rec.pointLinks)
                    handleLink(*this, rec, link, nullptr, fromTime, fromAct, compute, phaseEnd);
            }
        }
        if (rec.markerPushed) {
            markVisited(1);
            popVisitedFrameMarker();
        }
    }

    if (compute && results)
        finishComputing(*this, fromAct);
    if (phaseEnd) {
        endTime = startTime + (results ? results->totalTime : CycleTime());
        if (results)
            results->checkPhaseEnds();
    }
    onWalk = 0;
}
