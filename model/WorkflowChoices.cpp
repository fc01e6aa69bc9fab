// The act and state lookups that start from a workflow or a link end's component.
#include "model/ActStateTables.h"
#include "model/WfWorkflow.h"

namespace {
// Only type 1 answers 1; a null workflow and any other type count as a request.
int16_t typeOf(const WfWorkflow* workflow) {
    return workflow && workflow->type == WORKFLOW_OFFER ? 1 : 0;
}

// The choice lists tell only request (0) from anything else.
int16_t choiceTypeCode(const WfComponent* component) {
    auto* workflow = componentAs<WfWorkflow>(component);
    return workflow && workflow->type != 0 ? TYPE_CODE_OFFER : TYPE_CODE_REQUEST;
}

// Keeps a negative or too large position from reaching the choice tables.
bool onLoop(int16_t position) {
    return position >= 0 && position < LOOP_POSITION_COUNT;
}
} // namespace

// The state indexes the table directly, so it is checked first: 0 to 8 give a name, anything else
// an empty text.
std::string stateNameFor(const WfWorkflow* workflow, int16_t state) {
    if (state < 0 || state >= 9)
        return {};
    return stateDefinitionsFor(workflow)[state].name;
}

const ActStateDefinition* stateDefinitionsFor(const WfWorkflow* workflow) {
    return stateDefinitionsOfType(typeOf(workflow));
}

const ActStateDefinition* actDefinitionsFor(const WfWorkflow* workflow) {
    return actDefinitionsOfType(typeOf(workflow));
}

NameList exceptionActsFor(const WfWorkflow* workflow) {
    return exceptionActsOfType(typeOf(workflow));
}

// Off the loop the tables are not consulted, and the list does not depend on the component's type.
NameList originChoicesFor(WfComponent* component, int16_t position) {
    if (!component)
        return {};
    if (onLoop(position))
        return originChoices(choiceTypeCode(component), position);
    return NameList(3);
}

// Off the loop the component's own label is the single choice, so index 0 is the one valid index
// there.
NameList targetChoicesFor(WfComponent* component, int16_t position) {
    if (!component)
        return {};
    if (onLoop(position))
        return targetChoices(choiceTypeCode(component), position);
    return NameList{component->labelText(1)};
}

// Finds the code by way of the displayed name: it rebuilds the same list the choice functions
// give, takes the name at index and looks that name up for the workflow's type. An index must
// therefore come from the list of the same component, position and end.
int16_t actCodeAt(WfComponent* component, int16_t position, int16_t index, int16_t isOrigin) {
    auto* workflow = componentAs<WfWorkflow>(component);
    if (!workflow)
        return NO_ACT_CODE;
    const NameList list =
        isOrigin ? originChoicesFor(component, position) : targetChoicesFor(component, position);
    if (index < 0 || size_t(index) >= list.size())
        return NO_ACT_CODE;
    return codeOfName(workflow->type == 0 ? 0 : 1, list[size_t(index)].c_str());
}

// A component that is no workflow gets its own code here, whereas choiceTypeCode treats it as a
// request.
int16_t workflowTypeCodeOf(const WfComponent* component) {
    auto* workflow = componentAs<WfWorkflow>(component);
    if (!workflow)
        return TYPE_CODE_NONE;
    return workflow->type == 0 ? TYPE_CODE_REQUEST : TYPE_CODE_OFFER;
}
