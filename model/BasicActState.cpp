/*
 * Builds one catalog of acts and states per workflow type from the definition tables and answers
 * lookups by position or by name. fill() puts the acts first and the states after them, and
 * entryAt() computes positions from that order, so the two must change together. Lookups by name
 * find nothing until buildActStateCatalogs() has run.
 */
#include "model/BasicActState.h"

#include "model/ActStateTables.h"

#include <cstring>

V_DEFINE_CLASS(BasicActState, VObject)

VOrdCollect requestActStateCatalog;
VOrdCollect offerActStateCatalog;

namespace {

// Gives the entries back at the end of the run; declared after the catalogs, so it goes
// first.
struct CatalogRelease {
    ~CatalogRelease() { freeActStateCatalogs(); }
} catalogRelease;

VOrdCollect& catalog(int16_t isRequest) {
    return isRequest ? requestActStateCatalog : offerActStateCatalog;
}

void fill(VOrdCollect& into, int16_t type) {
    // Emptying first lets a rebuild replace the entries instead of doubling them; pointers to the
    // old entries must not be kept across it.
    into.freeContents();
    const ActStateDefinition* acts = actDefinitionsOfType(type);
    // A row with name id 0 ends the table. The row number is also the position in the catalog, so
    // the first state lands at CATALOG_STATE_BASE only after exactly 16 acts.
    for (int16_t i = 0; acts[i].nameId != 0; ++i) {
        auto* e = new BasicActState;
        e->index = i;
        e->isState = 0;
        e->type = type;
        e->negative = acts[i].outcome == 2;
        // Role 3 of the table becomes 0, 1 stays 1 and anything else becomes 2, which leaves 3
        // free to mark the states below.
        e->role = acts[i].role == 3 ? 0 : acts[i].role == 1 ? 1 : 2;
        e->kind = acts[i].kind;
        e->name.puts(acts[i].name);
        into.add(e);
    }
    const ActStateDefinition* states = stateDefinitionsOfType(type);
    for (int16_t i = 0; states[i].nameId != 0; ++i) {
        auto* e = new BasicActState;
        e->index = i;
        e->isState = 1;
        e->type = type;
        e->negative = states[i].outcome == 2;
        e->role = 3;
        e->kind = states[i].kind;
        e->name.puts(states[i].name);
        into.add(e);
    }
}

// The request catalog wins when both hold the name, so the answer then describes the request
// entry.
BasicActState* firstNamed(const char* name) {
    int16_t isAct = 0;
    if (BasicActState* e = findActStateEntry(name, 1, isAct))
        return e;
    return findActStateEntry(name, 0, isAct);
}

} // namespace

void buildActStateCatalogs() {
    // The stored type is 0 for requests and 1 for offers, the reverse of the isRequest flag the
    // lookups take.
    fill(requestActStateCatalog, 0);
    fill(offerActStateCatalog, 1);
}

void freeActStateCatalogs() {
    requestActStateCatalog.freeContents();
    offerActStateCatalog.freeContents();
}

BasicActState* BasicActState::entryAt(int16_t isRequest, int16_t isAct, int16_t index) {
    const int16_t limit = isAct ? CATALOG_STATE_BASE : 9;
    // Both bounds matter because acts and states share one list: act 16 would otherwise give state
    // 0, and state -1 would give act 15.
    if (index < 0 || index >= limit)
        return nullptr;
    // The catalogs hold nothing but their entries.
    return static_cast<BasicActState*>(
        catalog(isRequest).idAt(isAct ? index : CATALOG_STATE_BASE + index));
}

VString BasicActState::nameAt(int16_t isRequest, int16_t isAct, int16_t index) {
    BasicActState* e = entryAt(isRequest, isAct, index);
    return e ? e->name : VString();
}

int16_t BasicActState::isNegativeAt(int16_t isRequest, int16_t isAct, int16_t index) {
    BasicActState* e = entryAt(isRequest, isAct, index);
    return e ? e->negative : 0;
}

int16_t BasicActState::isNegativeName(const char* name) {
    BasicActState* e = firstNamed(name);
    return e ? e->negative : 0;
}

int16_t BasicActState::kindOfName(const char* name) {
    BasicActState* e = firstNamed(name);
    if (!e)
        return 2;
    return e->isState ? 0 : 1;
}

BasicActState* findActStateEntry(const char* name, int16_t isRequest, int16_t& isAct) {
    if (!name)
        return nullptr;
    // The acts come first in the list, so a name shared by an act and a state gives the act. Case
    // counts in the comparison.
    for (VObject* obj : catalog(isRequest)) {
        auto* e = static_cast<BasicActState*>(obj);
        if (std::strcmp(e->name.gets(), name) == 0) {
            isAct = e->isState ? 0 : 1;
            return e;
        }
    }
    return nullptr;
}

BasicActState* actStateEntryAt(int16_t isRequest, int16_t isAct, int16_t index) {
    return BasicActState::entryAt(isRequest, isAct, index);
}
