// The twelve phase spans of a parent workflow during which a subordinate workflow may run,
// and the table that places an act or state of a loop on one of its five phase points.
#pragma once

#include "platform/base/VString.h"

#include <cstdint>

// Span numbers, the index into every span array of the accumulator.
namespace PhaseSpan {
constexpr int16_t preparation = 0;
constexpr int16_t negotiation = 1;
constexpr int16_t minimumPerformance = 2;
constexpr int16_t acceptance = 3;
constexpr int16_t completion = 4;
constexpr int16_t performanceAndAcceptance = 5;
constexpr int16_t negotiationToAcceptance = 6;
constexpr int16_t unused = 7;
constexpr int16_t openFromPreparation = 8;
constexpr int16_t openFromAcceptance = 11;
constexpr int16_t count = 12;
constexpr int16_t none = 255;
} // namespace PhaseSpan

// One place of an act (kind 1) or a state (kind 0) on the life cycle: points 1 to 4 are the
// starts of the four phases, 5 is satisfaction; point 0 ends a table.
struct PhaseSpanPoint {
    int16_t point;
    int16_t kind;
    int16_t number;
};

extern const PhaseSpanPoint requestPhaseSpanPoints[11];
extern const PhaseSpanPoint offerPhaseSpanPoints[11];

// The table of a workflow type; isRequest is 1 for a Request.
const PhaseSpanPoint* phaseSpanPoints(int16_t isRequest);

// The span from an origin point to a return point (return index -1: the origin's open span),
// or PhaseSpan::none.
int16_t spanOfPoints(int16_t isRequest, int16_t originIsAct, int16_t originIndex,
                     int16_t returnIsAct, int16_t returnIndex);

// Writes the phases (0-3) of the span in ascending order; the number written.
int16_t phasesOfSpan(int16_t span, int16_t phases[3]);

// 1 for the spans of subordinates that never return (8-11).
int16_t isOpenSpan(int16_t span);

// The state names of the span's phases: "Negotiation, Performance and Acceptance".
VString phaseListText(int16_t span, int16_t isRequest);
