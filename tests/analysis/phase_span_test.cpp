/*
 * Checks how the point where a subordinate starts and the point where it returns become one span
 * number, and what that number then stands for. The first test asks spanOfPoints for the number,
 * the second compares the request and offer tables of points, and the third turns the numbers into
 * phases, an open mark and a text. 255 means no span, and 8 to 11 are the open spans, which cover
 * no phase. The fixture builds the act and state tables before the tests use them.
 */
#include "analysis/PhaseSpans.h"
#include "model/ActStateTables.h"
#include "model/BasicActState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int16_t ACT = 1;
constexpr int16_t STATE = 0;
// Neither an act nor a state, for a point that names nothing. As a return it still counts as no
// return when its index is -1: from P:Agree that gives 10, while index 5 gives 255.
constexpr int16_t NO_NAME = 2;
constexpr int16_t REQUEST = 1;
constexpr int16_t OFFER = 0;

class PhaseSpans : public ::testing::Test {
protected:
    // Runs once for the whole suite. The catalogs are built after the tables and freed before
    // them, so the teardown is the set-up backwards.
    static void SetUpTestSuite() {
        initActStateTables();
        buildActStateCatalogs();
    }
    static void TearDownTestSuite() {
        freeActStateCatalogs();
        termActStateTables();
    }
};

TEST_F(PhaseSpans, SpanOfOriginAndReturnPoints) {
    struct Case {
        const char* what;
        // An index counts within its own kind: act 3 is P:Agree but state 3 is Acceptance. A
        // return index of -1 stands for a subordinate that does not come back.
        int16_t isRequest, originIsAct, originIndex, returnIsAct, returnIndex, span;
    } cases[] = {
        {"C:Initiate to P:Report Completion", REQUEST, ACT, 1, ACT, 5, 4},
        {"C:Initiate to Satisfied", REQUEST, ACT, 1, STATE, 4, 255},
        {"C:Initiate, no return", REQUEST, ACT, 1, STATE, -1, 9},
        {"Preparation to C:Request", REQUEST, STATE, 0, ACT, 2, 0},
        {"Preparation to P:Agree", REQUEST, STATE, 0, ACT, 3, 255},
        {"S:Activate to Preparation", REQUEST, ACT, 0, STATE, 0, 0},
        {"Negotiation to Performance", REQUEST, STATE, 1, STATE, 2, 1},
        {"Negotiation to C:Declare Satisfaction", REQUEST, STATE, 1, ACT, 7, 6},
        {"P:Agree to P:Report Completion", REQUEST, ACT, 3, ACT, 5, 2},
        {"P:Agree to C:Declare Satisfaction", REQUEST, ACT, 3, ACT, 7, 5},
        {"P:Agree back to C:Request", REQUEST, ACT, 3, ACT, 2, 2},
        {"Acceptance to C:Declare Satisfaction", REQUEST, STATE, 3, ACT, 7, 3},
        {"C:Declare Satisfaction to Acceptance", REQUEST, ACT, 7, STATE, 3, 255},
        {"C:Declare Satisfaction, no return", REQUEST, ACT, 7, STATE, -1, 255},
        {"return names nothing", REQUEST, ACT, 3, NO_NAME, 5, 255},
        {"return names nothing, index -1", REQUEST, ACT, 3, NO_NAME, -1, 10},
        {"origin names nothing", REQUEST, NO_NAME, 3, ACT, 5, 255},
        {"origin without a point", REQUEST, ACT, 4, ACT, 5, 255},
        {"Acceptance, no return", REQUEST, STATE, 3, STATE, -1, 11},
        {"Preparation, no return", REQUEST, STATE, 0, STATE, -1, 8},
        {"P:Offer behaves as C:Request", OFFER, ACT, 2, ACT, 3, 1},
        {"Offer Preparation to P:Offer", OFFER, STATE, 0, ACT, 2, 0},
        {"Offer C:Agree To Offer, no return", OFFER, ACT, 3, STATE, -1, 10},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(
            spanOfPoints(c.isRequest, c.originIsAct, c.originIndex, c.returnIsAct, c.returnIndex),
            c.span)
            << c.what;
    }
}

TEST_F(PhaseSpans, BothTablesPlaceTheSameActsAndStates) {
    const PhaseSpanPoint* request = phaseSpanPoints(REQUEST);
    const PhaseSpanPoint* offer = phaseSpanPoints(OFFER);
    int n = 0;
    // A point of 0 ends a table, so no length is needed. Only the request table steers the loop,
    // which is why the end of the offer table is checked separately below.
    for (; request[n].point != 0; ++n) {
        EXPECT_EQ(request[n].point, offer[n].point);
        EXPECT_EQ(request[n].kind, offer[n].kind);
        EXPECT_EQ(request[n].number, offer[n].number);
    }
    EXPECT_EQ(n, 10);
    EXPECT_EQ(offer[10].point, 0);
}

TEST_F(PhaseSpans, PhasesAndTextsOfEverySpan) {
    struct Case {
        int16_t span;
        std::vector<int16_t> phases;
        bool open;
        const char* text;
    } cases[] = {
        {0, {0}, false, "Preparation"},
        {1, {1}, false, "Negotiation"},
        {2, {2}, false, "Performance"},
        {3, {3}, false, "Acceptance"},
        {4, {1, 2}, false, "Negotiation and Performance"},
        {5, {2, 3}, false, "Performance and Acceptance"},
        {6, {1, 2, 3}, false, "Negotiation, Performance and Acceptance"},
        {7, {}, false, ""},
        {8, {}, true, ""},
        {9, {}, true, ""},
        {10, {}, true, ""},
        {11, {}, true, ""},
        {255, {}, false, ""},
    };
    for (const auto& c : cases) {
        // No phase is numbered -1, so an entry left unwritten stays visible. Three entries are
        // enough for the widest span here, 6, which covers phases 1, 2 and 3.
        int16_t phases[3] = {-1, -1, -1};
        const int16_t n = phasesOfSpan(c.span, phases);
        EXPECT_EQ(std::vector<int16_t>(phases, phases + n), c.phases) << "span " << c.span;
        if (n == 0) {
            EXPECT_EQ(phases[0], -1) << "span " << c.span << " writes nothing";
        }
        EXPECT_EQ(isOpenSpan(c.span), c.open ? 1 : 0) << "span " << c.span;
        EXPECT_EQ(phaseListText(c.span, REQUEST).str(), c.text) << "span " << c.span;
        EXPECT_EQ(phaseListText(c.span, OFFER).str(), c.text) << "span " << c.span;
    }
}

} // namespace
