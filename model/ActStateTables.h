// The names, stored codes and roles of the acts and states of both workflow types, and the
// name lists built from them: exception acts and the choices offered for a link's ends.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class WfComponent;
class WfWorkflow;

struct ActStateDefinition {
    int16_t nameId;
    int16_t code;
    char name[100];
    uint8_t role;    // 1 customer, 2 performer, 3 system; 0 for a state
    uint8_t outcome; // 1 normal, 2 negative
    uint8_t kind;    // 1 initiating act, 2 customer's act, 3 performer's act, 4 state
};

// Record i is act or state number i; each table ends with an all-zero record.
extern ActStateDefinition requestActDefinitions[17];
extern ActStateDefinition requestStateDefinitions[10];
extern ActStateDefinition offerActDefinitions[17];
extern ActStateDefinition offerStateDefinitions[10];

struct LegacyActCode {
    int16_t oldCode;
    int16_t currentCode;
};
// Codes of older map files and what they are now; ended by a zero pair.
extern const LegacyActCode legacyActCodes[9];

// No act or state, where a code is expected.
constexpr int16_t NO_ACT_CODE = 999;

// How a link records the workflow at one of its ends.
enum WorkflowTypeCode : int16_t {
    TYPE_CODE_NONE = 0,
    TYPE_CODE_REQUEST = 1,
    TYPE_CODE_OFFER = 2,
};

// Loop positions 0-4 of a workflow loop.
constexpr int16_t LOOP_POSITION_COUNT = 5;

using NameList = std::vector<std::string>;

// Loads the names of the four definition tables from the string table.
void initActStateTables();
void termActStateTables();

// Translates a code of an older map file; other codes stay.
int16_t currentActCode(int16_t code);

// Lookups by type code (1 request, 2 offer): any other type code or position gives an
// empty list.
NameList originChoices(int16_t typeCode, int16_t position);
NameList targetChoices(int16_t typeCode, int16_t position);
// The index in the choice list (type code, position) of the act or state with the code;
// 0 when nothing matches or typeCode is 0.
int16_t choiceIndexOfCode(int16_t typeCode, int16_t position, int16_t code, int16_t isOrigin);

// The exception acts of a workflow type (0 request, anything else offer).
NameList exceptionActsOfType(int16_t type);
// Whether the name is one of the request type's exception acts, whatever the type of the
// workflow the name belongs to.
int16_t isExceptionAct(const char* name);

// The definition table of a workflow type (0 request, anything else offer).
const ActStateDefinition* actDefinitionsOfType(int16_t type);
const ActStateDefinition* stateDefinitionsOfType(int16_t type);
// The code of the first act, then state, of the type whose name equals name; 999 when none.
int16_t codeOfName(int16_t type, const char* name);

// Lookups by workflow: a type of 1 is an offer, anything else a request, unless said.
// The state's name; empty outside states 0-8.
std::string stateNameFor(const WfWorkflow* workflow, int16_t state);
const ActStateDefinition* stateDefinitionsFor(const WfWorkflow* workflow);
const ActStateDefinition* actDefinitionsFor(const WfWorkflow* workflow);
NameList exceptionActsFor(const WfWorkflow* workflow);
// For loop positions 0-4 the list of the workflow's type (an offer whenever the type is not
// 0); at any other position three empty names as origins, and the component's own label
// as the one target.
NameList originChoicesFor(WfComponent* component, int16_t position);
NameList targetChoicesFor(WfComponent* component, int16_t position);
// The stored code of entry index of the end's choice list; 999 unless the component is a
// workflow and the entry names one of its type's acts or states.
int16_t actCodeAt(WfComponent* component, int16_t position, int16_t index, int16_t isOrigin);
// 1 request workflow, 2 offer workflow, 0 any other component or none.
int16_t workflowTypeCodeOf(const WfComponent* component);
