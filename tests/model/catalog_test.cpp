/*
 * Checks the act and state tables, and the request and offer catalogs built from them, against
 * literal names and codes. The suite builds them once and its tests only read them. The calls
 * number the two types differently: choice lists take 1 for request and 2 for offer, codeOfName
 * and exceptionActsOfType take 0 and 1, and the catalog entry lookups take 1 for request and 0 for
 * offer.
 */
#include "model/ActStateTables.h"
#include "model/BasicActState.h"

#include <gtest/gtest.h>

class Catalogs : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The tables come first because the catalogs are built from their definitions; teardown
        // goes the opposite way.
        initActStateTables();
        buildActStateCatalogs();
    }
    static void TearDownTestSuite() {
        freeActStateCatalogs();
        termActStateTables();
    }
};

TEST_F(Catalogs, DefinitionNamesComeFromTheStringTable) {
    EXPECT_STREQ(requestActDefinitions[2].name, "C:Request");
    EXPECT_STREQ(offerActDefinitions[12].name, "P:CounterOffer");
    // The request and offer tables spell this act with a different capital letter, and names are
    // compared exactly, so the two spellings are not interchangeable.
    EXPECT_STREQ(requestActDefinitions[4].name, "P:Counteroffer");
    EXPECT_STREQ(offerStateDefinitions[5].name, "Negotiation (countered)");
    // A zeroed entry follows the last definition: acts run from 0 to 15 and states from 0 to 8.
    EXPECT_EQ(requestActDefinitions[16].nameId, 0);
    EXPECT_EQ(offerStateDefinitions[9].code, 0);
    EXPECT_EQ(offerStateDefinitions[8].code, 1308);
}

TEST_F(Catalogs, ChoiceListsByPosition) {
    // Each expected list is complete and in order, acts before states. Types other than 1 and 2,
    // and positions outside 0 to 4, give an empty list.
    struct Case {
        int16_t typeCode, position;
        NameList expected;
    } cases[] = {
        {1, 0, {"S:Activate", "Preparation"}},
        {1,
         1,
         {"C:Initiate", "C:Request", "C:Cancel", "C:Counter", "P:Counteroffer",
          "C:Decline Counteroffer", "Negotiation", "Negotiation (countered)"}},
        {2,
         1,
         {"P:Initiate", "P:Offer", "C:Cancel", "P:CounterOffer", "P:Decline Counter", "C:Counter",
          "Negotiation", "Negotiation (countered)"}},
        {1,
         2,
         {"P:Agree", "P:Decline", "C:Cancel", "C:Decline To Accept", "C:Agree To Counteroffer",
          "Performance"}},
        {2,
         2,
         {"C:Agree To Offer", "C:Decline Offer", "C:Cancel", "C:Decline To Accept",
          "P:Agree To Counter", "Performance"}},
        {2, 3, {"P:Report Completion", "P:Revoke", "C:Cancel", "Acceptance"}},
        {1,
         4,
         {"C:Declare Satisfaction", "C:Cancel", "Satisfied", "Canceled", "Revoked", "Declined"}},
        // The offer completion list has no Declined.
        {2, 4, {"C:Declare Satisfaction", "C:Cancel", "Satisfied", "Canceled", "Revoked"}},
        {1, 5, {}},
        {0, 1, {}},
        {3, 1, {}},
        {2, -1, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(originChoices(c.typeCode, c.position), c.expected)
            << c.typeCode << "/" << c.position;
        // Both ends of a link offer the same choices, so one expected list serves both calls.
        EXPECT_EQ(targetChoices(c.typeCode, c.position), c.expected)
            << c.typeCode << "/" << c.position;
    }
}

TEST_F(Catalogs, ExceptionLists) {
    EXPECT_EQ(
        exceptionActsOfType(0),
        (NameList{"C:Cancel", "P:Decline", "P:Revoke", "P:Counteroffer", "C:Decline To Accept",
                  "C:Agree To Counteroffer", "C:Counter", "C:Decline Counteroffer"}));
    EXPECT_EQ(
        exceptionActsOfType(1),
        (NameList{"C:Cancel", "C:Decline Offer", "P:Revoke", "C:Counter", "C:Decline To Accept",
                  "P:Agree To Counter", "P:CounterOffer", "P:Decline Counter"}));
    EXPECT_EQ(isExceptionAct("P:Decline"), 1);
    // Only the request list is consulted.
    EXPECT_EQ(isExceptionAct("C:Decline Offer"), 0);
    // Case matters, and an empty name matches nothing.
    EXPECT_EQ(isExceptionAct("p:decline"), 0);
    EXPECT_EQ(isExceptionAct(""), 0);
}

TEST_F(Catalogs, ChoiceIndexOfAStoredCode) {
    // The expected value is a zero-based index into the choice list. For type 1 at position 1, the
    // old code 1050 becomes 1002, C:Request, which is second in that list and so gives 1. A code
    // that is not in the list gives 0, the same as the first choice.
    struct Case {
        int16_t typeCode, position, code, isOrigin, expected;
    } cases[] = {
        {1, 1, 1050, 1, 1},                     // an older file's code for C:Request
        {1, 1, 1002, 0, 1}, {2, 1, 1250, 1, 1}, // an older file's P:Offer
        {1, 4, 1107, 1, 5},                     // Declined
        {2, 4, 1307, 1, 0},                     // not offered on an offer
        {1, 2, 1102, 0, 5},                     // Performance
        {1, 1, 4242, 1, 0}, {0, 1, 1002, 1, 0}, {1, 9, 1002, 1, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(choiceIndexOfCode(c.typeCode, c.position, c.code, c.isOrigin), c.expected)
            << c.typeCode << "/" << c.position << "/" << c.code;
}

TEST_F(Catalogs, LegacyCodesAndNameCodes) {
    // The old codes do not map by a fixed offset: 1050 becomes 1002 but 1051 becomes 1000. Codes
    // that are not old ones, 0 included, pass through unchanged.
    struct Case {
        int16_t oldCode, current;
    } cases[] = {{1050, 1002}, {1051, 1000}, {1052, 1004}, {1053, 1001}, {1250, 1202},
                 {1251, 1200}, {1252, 1204}, {1253, 1201}, {1003, 1003}, {0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(currentActCode(c.oldCode), c.current);
    EXPECT_EQ(codeOfName(0, "C:Request"), 1002);
    EXPECT_EQ(codeOfName(1, "Satisfied"), 1304);
    // Only the table of the given type is searched, so a request act is not found among the
    // offers.
    EXPECT_EQ(codeOfName(1, "C:Request"), NO_ACT_CODE);
    EXPECT_EQ(codeOfName(0, ""), NO_ACT_CODE);
}

TEST_F(Catalogs, CatalogEntries) {
    // Sixteen acts and nine states make 25 entries in each catalog.
    ASSERT_EQ(requestActStateCatalog.count(), 25);
    ASSERT_EQ(offerActStateCatalog.count(), 25);
    // The arguments are request or offer, act or state, and the index within that group. The
    // entry's own type field runs the other way from the first argument: 0 for request, 1 for
    // offer.
    BasicActState* e = BasicActState::entryAt(1, 1, 8);
    ASSERT_NE(e, nullptr);
    EXPECT_STREQ(e->name.gets(), "C:Cancel");
    EXPECT_EQ(e->negative, 1);
    EXPECT_EQ(e->role, 1);
    EXPECT_EQ(e->kind, 2);
    EXPECT_EQ(e->type, 0);
    e = BasicActState::entryAt(0, 1, 0);
    EXPECT_EQ(e->role, 0); // system
    EXPECT_EQ(e->type, 1);
    e = BasicActState::entryAt(0, 0, 7);
    EXPECT_STREQ(e->name.gets(), "Declined");
    EXPECT_EQ(e->isState, 1);
    EXPECT_EQ(e->role, 3);
    EXPECT_EQ(e->kind, 4);
    // States are filed under their index plus CATALOG_STATE_BASE, which keeps them apart from acts
    // with the same index.
    EXPECT_EQ(offerActStateCatalog.idAt(CATALOG_STATE_BASE + 7), e);
    EXPECT_EQ(BasicActState::entryAt(1, 1, 16), nullptr);
    EXPECT_EQ(BasicActState::entryAt(1, 0, 9), nullptr);
    EXPECT_EQ(BasicActState::entryAt(1, 0, -1), nullptr);
    EXPECT_STREQ(BasicActState::nameAt(0, 1, 2).gets(), "P:Offer");
    // Past the end, nameAt gives an empty string and isNegativeAt gives 0, while entryAt gives
    // null and has to be tested.
    EXPECT_STREQ(BasicActState::nameAt(0, 1, 99).gets(), "");
    EXPECT_EQ(BasicActState::isNegativeAt(1, 0, 6), 1);
    EXPECT_EQ(BasicActState::isNegativeAt(1, 0, 60), 0);
}

TEST_F(Catalogs, NameQueries) {
    // Here kind is 0 for a state, 1 for an act and 2 for a name found in neither group. Names of
    // both types are known, so both spellings of the counteroffer count as acts.
    struct Case {
        const char* name;
        int16_t kind, negative;
    } cases[] = {
        {"Satisfied", 0, 0},      {"P:Agree", 1, 0},         {"Nothing", 2, 0},
        {"Canceled", 0, 1},       {"C:Decline Offer", 1, 1}, {"P:Counteroffer", 1, 0},
        {"P:CounterOffer", 1, 0}, {"p:agree", 2, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BasicActState::kindOfName(c.name), c.kind) << c.name;
        EXPECT_EQ(BasicActState::isNegativeName(c.name), c.negative) << c.name;
    }
    // Starts at a value the lookup would not write, which shows that a failed search leaves the
    // variable untouched.
    int16_t isAct = 7;
    EXPECT_EQ(findActStateEntry("C:Decline Offer", 1, isAct), nullptr);
    EXPECT_EQ(isAct, 7);
    BasicActState* e = findActStateEntry("C:Decline Offer", 0, isAct);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(isAct, 1);
    EXPECT_EQ(e->index, 6);
    e = findActStateEntry("Acceptance", 0, isAct);
    EXPECT_EQ(isAct, 0);
    EXPECT_EQ(e->index, 3);
    // Looking up by name and by index leads to the same object, not to a copy.
    EXPECT_EQ(actStateEntryAt(0, 0, 3), e);
}
