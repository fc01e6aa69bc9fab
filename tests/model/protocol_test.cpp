/*
 * Checks the workflow protocol tables and the QvFSM queries that read them, with plain numbers for
 * states and acts. Two tables are involved, one for requests and one for offers, and the first
 * argument of a query picks between them: 1 for a request, 0 for an offer. The tests begin with
 * the raw rows, go on to queries that return lists or single answers, and end with those that
 * depend on the act a workflow starts with. The queries are called without an object and share no
 * state between tests, so the tests can run in any order.
 */
#include "model/QvFSM.h"

#include <gtest/gtest.h>

#include <vector>

using V = std::vector<int16_t>;

// The name counts rows from one, while the code indexes from zero, so rows eight and nine are the
// indexes 7 and 8. The failure message adds 1 to agree with the name.
TEST(Protocol, TablesDifferOnlyInRowsEightAndNine) {
    for (int row = 0; row < 24; ++row) {
        const Transition& r = requestTransitions[row];
        const Transition& o = offerTransitions[row];
        const bool same = r.from == o.from && r.act == o.act && r.to == o.to;
        // The comparison works both ways: the other 22 rows must match in all three fields, and
        // rows 7 and 8 must differ in at least one.
        EXPECT_EQ(same, row != 7 && row != 8) << "row " << row + 1;
    }
    // Act 6 is found in both tables but means different things: on a request it is row 8 and leads
    // to state 7, on an offer it is row 7 and leads to state 6. Code that handles act 6 therefore
    // has to know the workflow type.
    EXPECT_EQ(requestTransitions[7].act, 8);
    EXPECT_EQ(requestTransitions[7].to, 6);
    EXPECT_EQ(requestTransitions[8].act, 6);
    EXPECT_EQ(requestTransitions[8].to, 7);
    EXPECT_EQ(offerTransitions[7].act, 6);
    EXPECT_EQ(offerTransitions[7].to, 6);
    EXPECT_EQ(offerTransitions[8].act, 9);
    EXPECT_EQ(offerTransitions[8].to, 8);
    // Acts are numbered from 0, so -1 in the last compared row names no act.
    EXPECT_EQ(requestTransitions[23].act, -1);
}

// The vectors are compared element by element, so the order of the answers counts too. Leaving
// state 1 gives 8 before 6 on a request, just as row 7 comes before row 8 in the table. As a
// state, -1 means that the workflow has not started: acts 0 and 1 leave it, and it is what comes
// before act 1. End states and acts that cause no transition give an empty list.
TEST(Protocol, ListQueries) {
    struct Case {
        const char* what;
        V got, expected;
    } cases[] = {
        {"start acts", QvFSM::actsLeaving(1, -1), {0, 1}},
        {"leaving negotiation (request)", QvFSM::actsLeaving(1, 1), {3, 4, 5, 7, 8, 6}},
        {"leaving negotiation (offer)", QvFSM::actsLeaving(0, 1), {3, 4, 5, 7, 6, 9}},
        {"leaving satisfied", QvFSM::actsLeaving(1, 4), {}},
        {"leaving canceled", QvFSM::actsLeaving(0, 6), {}},
        {"leaving declined", QvFSM::actsLeaving(1, 7), {}},
        {"leaving revoked", QvFSM::actsLeaving(1, 8), {}},
        {"entering declined (offer)", QvFSM::actsEntering(0, 7), {}},
        {"entering declined (request)", QvFSM::actsEntering(1, 7), {6}},
        {"entering negotiation", QvFSM::actsEntering(1, 1), {1, 2, 13, 12}},
        {"entering preparation", QvFSM::actsEntering(1, 0), {0}},
        {"before report completion", QvFSM::statesBefore(1, 5), {1, 5, 2}},
        {"before initiate", QvFSM::statesBefore(0, 1), {-1}},
        {"before comment", QvFSM::statesBefore(1, 14), {}},
    };
    // The queries have already run while the array was being initialised; the loop only compares,
    // and EXPECT lets the remaining cases go on after a mismatch.
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.expected) << c.what;
}

// Yes-or-no queries answer 1 or 0, and queries for a state or an act answer -1 when there is none,
// because 0 is a valid number for both. In isSatisfaction the second argument tells whether the
// third is an act (1) or a state (0): act 7 and state 4 both count as satisfaction, whereas act 4
// and state 7 do not.
TEST(Protocol, SingleAnswers) {
    struct Case {
        const char* what;
        int16_t got, expected;
    } cases[] = {
        {"after comment C", QvFSM::stateAfterAct(1, 14), -1},
        {"after comment P", QvFSM::stateAfterAct(0, 15), -1},
        {"after decline (request)", QvFSM::stateAfterAct(1, 6), 7},
        {"after decline offer", QvFSM::stateAfterAct(0, 6), 6},
        {"after agree", QvFSM::stateAfterAct(1, 3), 2},
        {"cancel in negotiation (request)", QvFSM::isTransition(1, 1, 8), 1},
        {"cancel in negotiation (offer)", QvFSM::isTransition(0, 1, 8), 0},
        {"act 6 in negotiation (request)", QvFSM::isTransition(1, 1, 6), 1},
        {"act 6 in negotiation (offer)", QvFSM::isTransition(0, 1, 6), 1},
        {"satisfaction act", QvFSM::isSatisfaction(1, 1, 7), 1},
        {"satisfaction state", QvFSM::isSatisfaction(0, 0, 4), 1},
        {"act 4 is no satisfaction", QvFSM::isSatisfaction(1, 1, 4), 0},
        {"state 7 is no satisfaction", QvFSM::isSatisfaction(1, 0, 7), 0},
        {"refusal 12", QvFSM::isRefusalAct(1, 12), 1},
        {"refusal 11", QvFSM::isRefusalAct(0, 11), 0},
        {"start 1", QvFSM::isStartAct(0, 1), 1},
        {"start 2", QvFSM::isStartAct(1, 2), 0},
        {"primary of 0", QvFSM::primaryActOf(1, 0), 2},
        {"primary of 5", QvFSM::primaryActOf(0, 5), 11},
        {"primary of 4", QvFSM::primaryActOf(1, 4), -1},
        {"final 7", QvFSM::isFinalState(1, 7), 1},
        {"final 5", QvFSM::isFinalState(1, 5), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.expected) << c.what;
}

// The answer comes in two parallel vectors: items holds the numbers, and kinds says at the same
// index whether the number is a state (0) or an act (1). A state comes first, followed by the acts
// that enter it. The number alone is ambiguous, so both vectors have to be read together.
TEST(Protocol, StatesAndActsAfterAStart) {
    V items, kinds;
    // Act 14 changes no state and so cannot start a workflow; the result is a count of 0 and empty
    // vectors.
    EXPECT_EQ(QvFSM::statesAndActsAfter(1, 14, items, kinds), 0);
    EXPECT_TRUE(items.empty());

    // Activation: everything from Preparation on, without Initiate.
    int16_t n = QvFSM::statesAndActsAfter(1, 0, items, kinds);
    // The vectors are reused from call to call, so the count equals the size only if earlier
    // contents are replaced and not appended to.
    EXPECT_EQ(n, int16_t(items.size()));
    EXPECT_EQ(items[0], 0);
    EXPECT_EQ(kinds[0], 0);
    EXPECT_EQ(items[1], 0);
    EXPECT_EQ(kinds[1], 1);
    // Number 1 is allowed as a state here; it is excluded only as an act, hence the test of both
    // vectors.
    for (size_t k = 0; k < items.size(); ++k)
        EXPECT_FALSE(kinds[k] == 1 && items[k] == 1);

    // Agree: starts in Performance and never lists Negotiation (countered).
    QvFSM::statesAndActsAfter(1, 3, items, kinds);
    EXPECT_EQ(items[0], 2);
    EXPECT_EQ(kinds[0], 0);
    for (size_t k = 0; k < items.size(); ++k) {
        EXPECT_FALSE(kinds[k] == 0 && items[k] == 5);
        if (kinds[k] == 1) {
            for (int16_t excluded : {0, 1, 2, 4, 11, 12, 13})
                EXPECT_NE(items[k], excluded);
        }
    }
    // Each act once: act 5 enters Acceptance from three states.
    int fives = 0;
    // Without the removal of repeats, act 5 would be listed once for each of the three states it
    // can leave, namely 1, 5 and 2.
    for (size_t k = 0; k < items.size(); ++k)
        fives += kinds[k] == 1 && items[k] == 5;
    EXPECT_EQ(fives, 1);

    // Initiate, on a request: states 1..8 and their entering acts but 0 and 2.
    QvFSM::statesAndActsAfter(1, 1, items, kinds);
    // Read with expectedKinds, this is state 1 with acts 1, 13, 12, then state 2 with acts 3, 11,
    // 10, and so on up to state 8 with act 9. ListQueries gives 1, 2, 13, 12 as the acts entering
    // state 1; act 2 is missing here because it follows an activation, not an initiation.
    V expectedItems{1, 1, 13, 12, 2, 3, 11, 10, 3, 5, 4, 7, 5, 4, 6, 8, 7, 6, 8, 9};
    V expectedKinds{0, 1, 1, 1, 0, 1, 1, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1};
    EXPECT_EQ(items, expectedItems);
    EXPECT_EQ(kinds, expectedKinds);
}

// Tells where a state or act lies relative to the act that starts the workflow: 1 means before the
// start, 0 means at or after it, and 2 marks act 1 in a workflow started by act 0. A start act
// without a row also gives 0, so 0 alone does not prove that the start act was valid. The cases
// run on the request table only.
TEST(Protocol, StartPoints) {
    struct Case {
        int16_t startAct, isAct, index, expected;
    } cases[] = {
        {0, 1, 1, 2},  // Initiate after an activation
        {0, 1, 2, 0},  // Request after an activation
        {0, 0, 0, 0},  // Preparation after an activation
        {1, 0, 0, 1},  // Preparation before an initiated workflow
        {1, 1, 2, 1},  // Request before it
        {1, 1, 3, 0},  // Agree after it
        {1, 0, 1, 0},  // Negotiation is where it starts
        {3, 0, 0, 1},  // Preparation before an agreed workflow
        {3, 0, 1, 1},  // Negotiation
        {3, 0, 5, 1},  // Negotiation (countered)
        {3, 1, 11, 1}, // Agree To Counteroffer enters Performance from before
        {3, 1, 4, 1},  // Counteroffer leads to state 5
        {3, 0, 2, 0},  // Performance itself
        {3, 1, 5, 0},  // Report Completion
        {14, 0, 0, 0}, // a start act without a row
    };
    for (const auto& c : cases)
        EXPECT_EQ(QvFSM::checkStartPoint(1, c.startAct, c.isAct, c.index), c.expected)
            << c.startAct << " " << c.isAct << " " << c.index;
}
