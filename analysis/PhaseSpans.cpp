#include "analysis/PhaseSpans.h"

#include "analysis/AnalysisTexts.h"
#include "model/BasicActState.h"

namespace {

constexpr int16_t ACT = 1;
constexpr int16_t STATE = 0;

int16_t openSpanOf(int16_t originPoint) {
    switch (originPoint) {
    case 1:
        return 8;
    case 2:
        return 9;
    case 3:
        return 10;
    case 4:
        return 11;
    default:
        return PhaseSpan::none;
    }
}

// Only the upper bound of the return point counts: a return that lies before the origin
// falls under the origin's first rule.
int16_t closedSpanOf(int16_t o, int16_t r) {
    if (o == 1 && r <= 2)
        return 0;
    if (o == 2 && r <= 3)
        return 1;
    if (o == 2 && r == 4)
        return 4;
    if (o == 2 && r == 5)
        return 6;
    if (o == 3 && r <= 4)
        return 2;
    if (o == 3 && r == 5)
        return 5;
    if (o == 4 && r <= 5)
        return 3;
    return PhaseSpan::none;
}

} // namespace

// The two workflow types place their acts and states alike; each keeps its own table so that
// either can change alone.
const PhaseSpanPoint requestPhaseSpanPoints[11] = {
    {1, ACT, 0},   // S:Activate
    {1, STATE, 0}, // Preparation
    {2, ACT, 2},   // C:Request
    {2, ACT, 1},   // C:Initiate
    {2, STATE, 1}, // Negotiation
    {3, ACT, 3},   // P:Agree
    {3, STATE, 2}, // Performance
    {4, ACT, 5},   // P:Report Completion
    {4, STATE, 3}, // Acceptance
    {5, ACT, 7},   // C:Declare Satisfaction
    {0, 0, 0},
};
const PhaseSpanPoint offerPhaseSpanPoints[11] = {
    {1, ACT, 0},   // S:Activate
    {1, STATE, 0}, // Preparation
    {2, ACT, 2},   // P:Offer
    {2, ACT, 1},   // P:Initiate
    {2, STATE, 1}, // Negotiation
    {3, ACT, 3},   // C:Agree To Offer
    {3, STATE, 2}, // Performance
    {4, ACT, 5},   // P:Report Completion
    {4, STATE, 3}, // Acceptance
    {5, ACT, 7},   // C:Declare Satisfaction
    {0, 0, 0},
};

const PhaseSpanPoint* phaseSpanPoints(int16_t isRequest) {
    return isRequest ? requestPhaseSpanPoints : offerPhaseSpanPoints;
}

namespace {

constexpr int16_t pointNumbers = 8;

// The point of the first entry of a table that names an act or state: 0 for none.
struct PointLookup {
    int16_t points[2][2][pointNumbers]{};

    explicit PointLookup(const PhaseSpanPoint* const tables[2]) {
        for (int t = 0; t < 2; ++t) {
            for (const PhaseSpanPoint* e = tables[t]; e->point != 0; ++e) {
                int16_t& slot = points[t][e->kind][e->number];
                if (slot == 0)
                    slot = e->point;
            }
        }
    }
    int16_t pointOf(int16_t isRequest, int16_t kind, int16_t number) const {
        if (kind < 0 || kind > 1 || number < 0 || number >= pointNumbers)
            return 0;
        return points[isRequest ? 1 : 0][kind][number];
    }
};

// The analysis asks for spans on every walk: a lookup instead of a scan of the tables.
const PointLookup& pointLookup() {
    static const PhaseSpanPoint* const tables[2] = {offerPhaseSpanPoints, requestPhaseSpanPoints};
    static const PointLookup lookup(tables);
    return lookup;
}

} // namespace

int16_t spanOfPoints(int16_t isRequest, int16_t originIsAct, int16_t originIndex,
                     int16_t returnIsAct, int16_t returnIndex) {
    const PointLookup& lookup = pointLookup();
    const int16_t origin = lookup.pointOf(isRequest, originIsAct, originIndex);
    const int16_t back = lookup.pointOf(isRequest, returnIsAct, returnIndex);
    if (origin != 0 && back != 0)
        return closedSpanOf(origin, back);
    if (origin != 0 && returnIndex == -1)
        return openSpanOf(origin);
    return PhaseSpan::none;
}

int16_t phasesOfSpan(int16_t span, int16_t phases[3]) {
    int16_t n = 0;
    if (span == 0)
        phases[n++] = 0;
    if (span == 1 || span == 4 || span == 6)
        phases[n++] = 1;
    if (span == 2 || span == 4 || span == 5 || span == 6)
        phases[n++] = 2;
    if (span == 3 || span == 5 || span == 6)
        phases[n++] = 3;
    return n;
}

int16_t isOpenSpan(int16_t span) {
    return span >= 8 && span <= 11 ? 1 : 0;
}

VString phaseListText(int16_t span, int16_t isRequest) {
    int16_t phases[3];
    const int16_t n = phasesOfSpan(span, phases);
    VString text;
    for (int16_t i = 0; i < n; ++i) {
        if (i == n - 1 && n >= 2) {
            text.concat(" ");
            text.concat(analysisText(TEXT_AND).c_str());
            text.concat(" ");
        } else if (i > 0) {
            text.concat(", ");
        }
        text.concat(BasicActState::nameAt(isRequest, 0, phases[i]).gets());
    }
    return text;
}
