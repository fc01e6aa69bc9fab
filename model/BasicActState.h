// One entry of an act and state catalog: a named act or state of one workflow type, with
// who takes it and whether its outcome is negative.
#pragma once

#include "platform/base/VObject.h"
#include "platform/base/VOrdCollect.h"
#include "platform/base/VString.h"

#include <cstdint>

class BasicActState : public VObject {
    V_DECLARE_CLASS(BasicActState)
public:
    BasicActState() = default;

    // The catalog entry of the act or state; null outside acts 0-15 and states 0-8.
    static BasicActState* entryAt(int16_t isRequest, int16_t isAct, int16_t index);
    // Copies; empty, or 0, for an index outside the catalog.
    static VString nameAt(int16_t isRequest, int16_t isAct, int16_t index);
    static int16_t isNegativeAt(int16_t isRequest, int16_t isAct, int16_t index);
    // Over the request catalog, then the offer catalog; 0 when no entry has the name.
    static int16_t isNegativeName(const char* name);
    // 1 act, 0 state, 2 when no entry has the name.
    static int16_t kindOfName(const char* name);

    VString name;
    int16_t index{0};
    int16_t isState{0};
    int16_t type{0};
    int16_t negative{0};
    int16_t role{0};
    int16_t kind{0};
};

// Acts 0-15 at positions 0-15, states 0-8 at 16-24; each catalog owns its entries.
extern VOrdCollect requestActStateCatalog;
extern VOrdCollect offerActStateCatalog;
constexpr int16_t CATALOG_STATE_BASE = 16;

void buildActStateCatalogs();
void freeActStateCatalogs();

// The first entry of the catalog with the name, and whether it is an act; null when none
// (isAct then unchanged).
BasicActState* findActStateEntry(const char* name, int16_t isRequest, int16_t& isAct);
BasicActState* actStateEntryAt(int16_t isRequest, int16_t isAct, int16_t index);
