/*
 * Holds the fixed records of the acts and states of both workflow types and translates between
 * their codes, their names and their places in the choice lists. initActStateTables copies the
 * names into the records and must run before any lookup that returns or compares names. The choice
 * lists store only record numbers, which are turned into names on each call. A stored code goes
 * the other way: it is first brought up to date, then found in the tables, then matched by name
 * against the list.
 */
#include "model/ActStateTables.h"

#include "model/ModelText.h"

#include <cstring>

// The choice lists refer to these records by position, so inserting or reordering one silently
// changes what they offer. A(8), for example, is the record with code 1008. The zero record at the
// end stops the searches, which have no other bound.
ActStateDefinition requestActDefinitions[17] = {
    {2021, 1000, "", 3, 1, 1}, {2022, 1001, "", 1, 1, 1}, {2023, 1002, "", 1, 1, 2},
    {2024, 1003, "", 2, 1, 3}, {2025, 1004, "", 2, 1, 3}, {2026, 1005, "", 2, 1, 3},
    {2027, 1006, "", 2, 2, 3}, {2028, 1007, "", 1, 1, 2}, {2029, 1008, "", 1, 2, 2},
    {2030, 1009, "", 2, 2, 3}, {2031, 1010, "", 1, 1, 2}, {2032, 1011, "", 1, 1, 2},
    {2033, 1012, "", 1, 1, 2}, {2034, 1013, "", 1, 1, 2}, {2035, 1014, "", 1, 1, 2},
    {2036, 1015, "", 2, 1, 3}, {0, 0, "", 0, 0, 0},
};

ActStateDefinition requestStateDefinitions[10] = {
    {2010, 1100, "", 0, 1, 4}, {2011, 1101, "", 0, 1, 4}, {2012, 1102, "", 0, 1, 4},
    {2013, 1103, "", 0, 1, 4}, {2014, 1104, "", 0, 1, 4}, {2015, 1105, "", 0, 1, 4},
    {2016, 1106, "", 0, 2, 4}, {2017, 1107, "", 0, 2, 4}, {2018, 1108, "", 0, 2, 4},
    {0, 0, "", 0, 0, 0},
};

// The same index can have another role than in the request table: act 1 belongs to role 1 there
// and to role 2 here. An index therefore means nothing without its type.
ActStateDefinition offerActDefinitions[17] = {
    {2121, 1200, "", 3, 1, 1}, {2122, 1201, "", 2, 1, 1}, {2123, 1202, "", 2, 1, 3},
    {2124, 1203, "", 1, 1, 2}, {2125, 1204, "", 1, 1, 2}, {2126, 1205, "", 2, 1, 3},
    {2127, 1206, "", 1, 2, 2}, {2128, 1207, "", 1, 1, 2}, {2129, 1208, "", 1, 2, 2},
    {2130, 1209, "", 2, 2, 3}, {2131, 1210, "", 1, 1, 2}, {2132, 1211, "", 2, 1, 3},
    {2133, 1212, "", 2, 1, 3}, {2134, 1213, "", 2, 1, 3}, {2135, 1214, "", 1, 1, 2},
    {2136, 1215, "", 2, 1, 3}, {0, 0, "", 0, 0, 0},
};

ActStateDefinition offerStateDefinitions[10] = {
    {2100, 1300, "", 0, 1, 4}, {2101, 1301, "", 0, 1, 4}, {2102, 1302, "", 0, 1, 4},
    {2103, 1303, "", 0, 1, 4}, {2104, 1304, "", 0, 1, 4}, {2105, 1305, "", 0, 1, 4},
    {2106, 1306, "", 0, 2, 4}, {2107, 1307, "", 0, 2, 4}, {2108, 1308, "", 0, 2, 4},
    {0, 0, "", 0, 0, 0},
};

// No old code here is also a code in the four tables, so translating a current code leaves it
// alone and translating twice does no harm.
const LegacyActCode legacyActCodes[9] = {
    {1050, 1002}, {1051, 1000}, {1052, 1004}, {1053, 1001}, {1250, 1202},
    {1251, 1200}, {1252, 1204}, {1253, 1201}, {0, 0},
};

namespace {

// A list entry names an act (isState 0) or a state of the list's workflow type.
struct ListEntry {
    int16_t isState;
    int16_t index;
};
using EntryList = std::vector<ListEntry>;

constexpr ListEntry A(int16_t i) {
    return {0, i};
}
constexpr ListEntry S(int16_t i) {
    return {1, i};
}

// The origin and target lists of a type hold the same names.
const EntryList requestChoiceLists[LOOP_POSITION_COUNT] = {
    {A(0), S(0)},
    {A(1), A(2), A(8), A(12), A(4), A(13), S(1), S(5)},
    {A(3), A(6), A(8), A(10), A(11), S(2)},
    {A(5), A(9), A(8), S(3)},
    {A(7), A(8), S(4), S(6), S(8), S(7)},
};

// The order differs from the request lists, and so do the indexes: at position 1, act 4 has index
// 4 for a request but 5 for an offer. Position 4 has no state 7 here.
const EntryList offerChoiceLists[LOOP_POSITION_COUNT] = {
    {A(0), S(0)},
    {A(1), A(2), A(8), A(12), A(13), A(4), S(1), S(5)},
    {A(3), A(6), A(8), A(10), A(11), S(2)},
    {A(5), A(9), A(8), S(3)},
    {A(7), A(8), S(4), S(6), S(8)},
};

// Both types' exception acts are the same act numbers.
const EntryList exceptionActList = {A(8), A(6), A(9), A(4), A(10), A(11), A(12), A(13)};

void loadNames(ActStateDefinition* table) {
    for (ActStateDefinition* d = table; d->nameId != 0; ++d) {
        const VString text = modelText(d->nameId);
        std::strncpy(d->name, text.gets(), sizeof d->name - 1);
        // strncpy writes no terminator when the text fills the space, so the last byte is set by
        // hand. Longer names are cut to 99 characters.
        d->name[sizeof d->name - 1] = 0;
    }
}

// Indexes are used unchecked, so entries must stay within 0 to 15 for acts and 0 to 8 for states.
// The names are copied, and a list already returned does not follow later changes to the tables.
NameList namesOf(int16_t type, const EntryList& entries) {
    const ActStateDefinition* acts = actDefinitionsOfType(type);
    const ActStateDefinition* states = stateDefinitionsOfType(type);
    NameList names;
    for (const ListEntry& e : entries)
        names.emplace_back(e.isState ? states[e.index].name : acts[e.index].name);
    return names;
}

// Type codes are one higher than types: 1 becomes type 0 and 2 becomes type 1. The position is
// checked first because it indexes the arrays directly.
NameList choices(int16_t typeCode, int16_t position) {
    if (position < 0 || position >= LOOP_POSITION_COUNT)
        return {};
    if (typeCode == TYPE_CODE_REQUEST)
        return namesOf(0, requestChoiceLists[position]);
    if (typeCode == TYPE_CODE_OFFER)
        return namesOf(1, offerChoiceLists[position]);
    return {};
}

// Code 0 is the end mark and can never be found; asking for it gives null.
const ActStateDefinition* withCode(const ActStateDefinition* table, int16_t code) {
    for (const ActStateDefinition* d = table; d->code != 0; ++d)
        if (d->code == code)
            return d;
    return nullptr;
}

} // namespace

void initActStateTables() {
    loadNames(requestActDefinitions);
    loadNames(requestStateDefinitions);
    loadNames(offerActDefinitions);
    loadNames(offerStateDefinitions);
}

// The tables are static arrays with the names stored inside them, so there is nothing to release.
void termActStateTables() {}

const ActStateDefinition* actDefinitionsOfType(int16_t type) {
    return type == 0 ? requestActDefinitions : offerActDefinitions;
}

const ActStateDefinition* stateDefinitionsOfType(int16_t type) {
    return type == 0 ? requestStateDefinitions : offerStateDefinitions;
}

int16_t currentActCode(int16_t code) {
    for (const LegacyActCode* p = legacyActCodes; p->oldCode != 0; ++p)
        if (p->oldCode == code)
            return p->currentCode;
    return code;
}

NameList originChoices(int16_t typeCode, int16_t position) {
    return choices(typeCode, position);
}

NameList targetChoices(int16_t typeCode, int16_t position) {
    return choices(typeCode, position);
}

// With type code 2, position 1 and code 1252, the code becomes 1204, which is offer act 4, and the
// result is 5. A result of 0 is ambiguous: it is the first entry, or no match, or an empty list.
int16_t choiceIndexOfCode(int16_t typeCode, int16_t position, int16_t code, int16_t isOrigin) {
    if (typeCode == TYPE_CODE_NONE)
        return 0;
    const int16_t type = typeCode == TYPE_CODE_REQUEST ? 0 : 1;
    const int16_t wanted = currentActCode(code);
    const ActStateDefinition* d = withCode(actDefinitionsOfType(type), wanted);
    // Act and state codes do not overlap, so the states are searched only when no act has the
    // code.
    if (!d)
        d = withCode(stateDefinitionsOfType(type), wanted);
    if (!d)
        return 0;
    const NameList list =
        isOrigin ? originChoices(typeCode, position) : targetChoices(typeCode, position);
    // The lists carry names without codes, so the match is by text, and the first of two equal
    // names wins.
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == d->name)
            return int16_t(i);
    return 0;
}

NameList exceptionActsOfType(int16_t type) {
    return namesOf(type == 0 ? 0 : 1, exceptionActList);
}

int16_t isExceptionAct(const char* name) {
    if (!name || !*name)
        return 0;
    for (const std::string& act : exceptionActsOfType(0))
        if (act == name)
            return 1;
    return 0;
}

// Acts are searched before states, so a name found in both gives the act's code. The comparison is
// exact, including case, and a null or empty name gives NO_ACT_CODE.
int16_t codeOfName(int16_t type, const char* name) {
    if (!name || !*name)
        return NO_ACT_CODE;
    for (const ActStateDefinition* d = actDefinitionsOfType(type); d->code != 0; ++d)
        if (std::strcmp(d->name, name) == 0)
            return d->code;
    for (const ActStateDefinition* d = stateDefinitionsOfType(type); d->code != 0; ++d)
        if (std::strcmp(d->name, name) == 0)
            return d->code;
    return NO_ACT_CODE;
}
