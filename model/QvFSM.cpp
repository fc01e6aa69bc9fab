/*
 * Holds the state machines of requests and offers as tables and answers questions about them,
 * mostly by scanning the rows. A row names a state, an act and the state that act leads to: {1, 5,
 * 3} goes from state 1 by act 5 to state 3. A from state of -1 marks a starting act, and the row
 * with act -1 ends the table and must stay last. Some answers further down are fixed lists of
 * numbers, which have to be kept in step with the tables by hand.
 */
#include "model/QvFSM.h"

#include <algorithm>

V_DEFINE_CLASS(QvFSM, VObject)

const Transition requestTransitions[24] = {
    {-1, 0, 0}, {-1, 1, 1}, {0, 2, 1},  {1, 3, 2},  {1, 4, 5}, {1, 5, 3},  {1, 7, 4}, {1, 8, 6},
    {1, 6, 7},  {5, 13, 1}, {5, 12, 1}, {5, 11, 2}, {5, 5, 3}, {5, 7, 4},  {5, 8, 6}, {5, 9, 8},
    {2, 5, 3},  {2, 7, 4},  {2, 8, 6},  {2, 9, 8},  {3, 7, 4}, {3, 10, 2}, {3, 8, 6}, {-1, -1, -1},
};

// Differs from the request table only in state 1: act 6 leads to state 6 instead of 7, and act 9
// is possible there instead of act 8. No offer therefore reaches state 7.
const Transition offerTransitions[24] = {
    {-1, 0, 0}, {-1, 1, 1}, {0, 2, 1},  {1, 3, 2},  {1, 4, 5}, {1, 5, 3},  {1, 7, 4}, {1, 6, 6},
    {1, 9, 8},  {5, 13, 1}, {5, 12, 1}, {5, 11, 2}, {5, 5, 3}, {5, 7, 4},  {5, 8, 6}, {5, 9, 8},
    {2, 5, 3},  {2, 7, 4},  {2, 8, 6},  {2, 9, 8},  {3, 7, 4}, {3, 10, 2}, {3, 8, 6}, {-1, -1, -1},
};

namespace {
const Transition* table(int16_t isRequest) {
    return isRequest ? requestTransitions : offerTransitions;
}

// Results keep the order of the rows and their repeats.
template <class Pick, class Take>
std::vector<int16_t> scan(int16_t isRequest, Pick pick, Take take) {
    std::vector<int16_t> found;
    for (const Transition* row = table(isRequest); row->act != -1; ++row)
        if (pick(*row))
            found.push_back(take(*row));
    return found;
}
} // namespace

// State -1 gives the starting acts, 0 and 1.
std::vector<int16_t> QvFSM::actsLeaving(int16_t isRequest, int16_t state) {
    return scan(
        isRequest, [state](const Transition& r) { return r.from == state; },
        [](const Transition& r) { return r.act; });
}

// An act appears once per row, so state 3 gives 5, 5, 5; callers that need distinct acts must
// filter.
std::vector<int16_t> QvFSM::actsEntering(int16_t isRequest, int16_t state) {
    return scan(
        isRequest, [state](const Transition& r) { return r.to == state; },
        [](const Transition& r) { return r.act; });
}

std::vector<int16_t> QvFSM::statesBefore(int16_t isRequest, int16_t act) {
    return scan(
        isRequest, [act](const Transition& r) { return r.act == act; },
        [](const Transition& r) { return r.from; });
}

int16_t QvFSM::stateAfterAct(int16_t isRequest, int16_t act) {
    // The first row is enough because an act leads to the same state in all its rows of one table.
    // A row that broke this would go unnoticed here.
    for (const Transition* row = table(isRequest); row->act != -1; ++row)
        if (row->act == act)
            return row->to;
    return -1;
}

int16_t QvFSM::isTransition(int16_t isRequest, int16_t state, int16_t act) {
    for (const Transition* row = table(isRequest); row->act != -1; ++row)
        if (row->from == state && row->act == act)
            return 1;
    return 0;
}

// Fills two parallel lists: kind 0 marks an item as a state, 1 as an act. It goes through the
// state numbers from the one after startAct up to 8, not along the transitions, and puts after
// each state the acts that lead into it.
int16_t QvFSM::statesAndActsAfter(int16_t isRequest, int16_t startAct, std::vector<int16_t>& items,
                                  std::vector<int16_t>& kinds) {
    items.clear();
    kinds.clear();
    const int16_t s = stateAfterAct(isRequest, startAct);
    std::vector<int16_t> excluded;
    int16_t skipped = -1;
    // Start act 0 leaves out act 1, the other way to start; any other start act leaves out acts 0
    // and 2.
    if (startAct == 0) {
        excluded = {1};
    } else {
        excluded = {0, 2};
        // For a request started by act 3, the lists open with state 2, acts 3 and 10, then state 3
        // and act 5. State 5 is passed over along with act 4, which leads into it.
        if (startAct == 3) {
            excluded.insert(excluded.end(), {1, 4, 11, 12, 13});
            skipped = 5;
        }
    }
    auto has = [](const std::vector<int16_t>& v, int16_t x) {
        return std::find(v.begin(), v.end(), x) != v.end();
    };
    // Compared unsigned, so a start act without a row (-1) lists nothing.
    for (uint16_t state = uint16_t(s); state <= 8; ++state) {
        if (int16_t(state) != skipped) {
            items.push_back(int16_t(state));
            kinds.push_back(0);
        }
        for (int16_t act : actsEntering(isRequest, int16_t(state))) {
            if (has(excluded, act))
                continue;
            bool listed = false;
            // Acts and states share numbers, so the kind must match too: state 6, already listed,
            // must not keep act 6 out.
            for (size_t k = 0; k < items.size(); ++k)
                if (kinds[k] == 1 && items[k] == act)
                    listed = true;
            if (listed)
                continue;
            items.push_back(act);
            kinds.push_back(1);
        }
    }
    return int16_t(items.size());
}

int16_t QvFSM::isSatisfaction(int16_t, int16_t isAct, int16_t index) {
    return isAct ? index == 7 : index == 4;
}

int16_t QvFSM::checkStartPoint(int16_t isRequest, int16_t startAct, int16_t isAct, int16_t index) {
    const int16_t startState = stateAfterAct(isRequest, startAct);
    // An act is judged by the state it leads to, a state by itself.
    const int16_t p = isAct ? stateAfterAct(isRequest, index) : index;
    auto isPointAct = [&](int16_t act) { return isAct && index == act; };
    switch (startState) {
    case 0:
        return isPointAct(1) ? 2 : 0;
    case 1:
        // Acts 1, 2, 12 and 13 all lead to state 1, so p alone cannot single out act 2.
        return (p == 0 || isPointAct(2)) ? 1 : 0;
    case 2:
        // Act 11 needs its own test, since acts 3 and 10 lead to state 2 as well.
        return (p == 0 || p == 1 || p == 5 || (p == 2 && isPointAct(11))) ? 1 : 0;
    default:
        return 0;
    }
}

// Separate from the negative flag of the catalogs: a change to one does not reach the other.
int16_t QvFSM::isRefusalAct(int16_t, int16_t act) {
    switch (act) {
    case 6:
    case 8:
    case 9:
    case 10:
    case 12:
    case 13:
        return 1;
    default:
        return 0;
    }
}

int16_t QvFSM::isStartAct(int16_t, int16_t act) {
    return act == 0 || act == 1;
}

// Taken in turn from state 0, these acts lead through states 1, 2 and 3 to state 4; from state 5,
// act 11 leads to state 2. The final states have none and give -1.
int16_t QvFSM::primaryActOf(int16_t, int16_t state) {
    switch (state) {
    case 0:
        return 2;
    case 1:
        return 3;
    case 2:
        return 5;
    case 3:
        return 7;
    case 5:
        return 11;
    default:
        return -1;
    }
}

int16_t QvFSM::isFinalState(int16_t, int16_t state) {
    // These are the states that no row of either table leaves. Adding a row that starts from one
    // of them means changing this test too.
    return state == 4 || state == 6 || state == 7 || state == 8;
}
