// The workflow protocol: the request and offer transition tables over states 0-8 and
// acts 0-15, and the read-only queries the analysis places links with. Every query takes
// isRequest first: non-zero selects the request table.
#pragma once

#include "platform/base/VObject.h"

#include <cstdint>
#include <vector>

struct Transition {
    int16_t from;
    int16_t act;
    int16_t to;
};

// 23 rows and the end row {-1, -1, -1}; a from state of -1 marks a start act.
extern const Transition requestTransitions[24];
extern const Transition offerTransitions[24];

constexpr int16_t STATE_COUNT = 9;
constexpr int16_t ACT_COUNT = 16;

class QvFSM : public VObject {
    V_DECLARE_CLASS(QvFSM)
public:
    // The acts of the rows leaving the state, in table order (-1: the start acts).
    static std::vector<int16_t> actsLeaving(int16_t isRequest, int16_t state);
    // The acts of the rows entering the state, start rows included.
    static std::vector<int16_t> actsEntering(int16_t isRequest, int16_t state);
    // The from state of every row with the act (-1 for a start act).
    static std::vector<int16_t> statesBefore(int16_t isRequest, int16_t act);
    // The to state of the first row with the act; -1 when it has none.
    static int16_t stateAfterAct(int16_t isRequest, int16_t act);
    static int16_t isTransition(int16_t isRequest, int16_t state, int16_t act);
    // States (kind 0) and acts (kind 1) on the life cycle from the state that startAct
    // enters; returns the count.
    static int16_t statesAndActsAfter(int16_t isRequest, int16_t startAct,
                                      std::vector<int16_t>& items, std::vector<int16_t>& kinds);
    static int16_t isSatisfaction(int16_t isRequest, int16_t isAct, int16_t index);
    // 1 when the point lies before the state the workflow starts in, 2 when an initiating
    // act follows a system activation, else 0.
    static int16_t checkStartPoint(int16_t isRequest, int16_t startAct, int16_t isAct,
                                   int16_t index);
    static int16_t isRefusalAct(int16_t isRequest, int16_t act);
    static int16_t isStartAct(int16_t isRequest, int16_t act);
    // The act that carries the state forward; -1 for a state without one.
    static int16_t primaryActOf(int16_t isRequest, int16_t state);
    static int16_t isFinalState(int16_t isRequest, int16_t state);
};
