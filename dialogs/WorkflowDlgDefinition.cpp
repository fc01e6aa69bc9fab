// The workflow dialog's Definition page: the workflow's name, type, parties, observers, form
// name and texts.
#include "dialogs/WorkflowDlg.h"

#include "model/WfWorkflow.h"
#include "platform/base/VString.h"
#include "platform/views/VBrush.h"
#include "platform/views/VEditBox.h"
#include "platform/views/VEditLine.h"
#include "platform/views/VExclusiveGroup.h"
#include "platform/views/VFont.h"
#include "platform/views/VRadioButton.h"
#include "platform/views/VTextBox.h"
#include "platform/win/WinGdi.h"

namespace {

// Moves the workflow's descriptive data between the model and the Definition page.
// buildDefinitionPage creates the controls and registers them, so that the frame can show and hide
// them together; colourDefinitionPage then sets colours and limits, and loadDefinition fills in
// the texts. commitDefinition writes everything back, when the page is left and again on OK. The
// observers, a list in the model, are edited as one line with commas between them.
constexpr int16_t SHORT_TEXT_LIMIT = 64;
constexpr int16_t LONG_TEXT_LIMIT = 3000;
constexpr uint32_t DARK_BLUE = RGB(0, 0, 127);

} // namespace

void WorkflowDlg::buildDefinitionPage() {
    // Addresses of the members, paired by position with lineIds, so the loop can assign each
    // member as it creates the control. The font belongs to the dialog; the controls are only
    // given a pointer to it.
    VEditLine** lines[] = {&nameEdit, &customerEdit, &performerEdit, &observersEdit, &formNameEdit};
    const int16_t lineIds[] = {102, 103, 104, 105, 112};
    for (int k = 0; k < 5; ++k) {
        *lines[k] = new VEditLine(lineIds[k], this);
        addToPage(*lines[k], PAGE_DEFINITION);
        (*lines[k])->setFont(dialogFont.get());
    }
    conditionsEdit = new VEditBox(110, this);
    associatedTextEdit = new VEditBox(111, this);
    for (VEditBox* box : {conditionsEdit, associatedTextEdit}) {
        addToPage(box, PAGE_DEFINITION);
        box->setFont(dialogFont.get());
    }
    typeGroup = new VExclusiveGroup(908, this);
    requestButton = new VRadioButton(107, typeGroup);
    offerButton = new VRadioButton(108, typeGroup);
    typeGroup->add(requestButton);
    typeGroup->add(offerButton);
    typeGroup->setCurrent(int16_t(0));
    addToPage(offerButton, PAGE_DEFINITION);
    addToPage(requestButton, PAGE_DEFINITION);
    for (int16_t k = 0; k < 8; ++k) {
        // Label k has the id 901 + k. colourDefinitionPage relies on this to turn an id back into
        // an index: 906 gives 5.
        definitionLabels[k] = new VTextBox(int16_t(901 + k), this);
        addToPage(definitionLabels[k], PAGE_DEFINITION);
    }
}

void WorkflowDlg::colourDefinitionPage() {
    // 902, 903, 905 and 906 on light grey; the customer, the performer and the conditions,
    // which the completeness check reports as missing, in dark blue.
    for (int16_t id : {902, 903, 905, 906})
        definitionLabels[id - 901]->setBackground(backgroundBrush);
    for (int16_t id : {902, 903, 906})
        definitionLabels[id - 901]->setTextColor(DARK_BLUE);
    for (VEditLine* line : {nameEdit, customerEdit, performerEdit, observersEdit, formNameEdit})
        line->setLimit(SHORT_TEXT_LIMIT);
    conditionsEdit->setLimit(LONG_TEXT_LIMIT);
    associatedTextEdit->setLimit(LONG_TEXT_LIMIT);
    // Neither type is marked until loadDefinition has looked at the workflow.
    requestButton->check(false);
    offerButton->check(false);
}

void WorkflowDlg::loadDefinition() {
    nameEdit->putText(workflow->labelText(0));
    customerEdit->putText(workflow->customer.gets());
    performerEdit->putText(workflow->performer.gets());
    std::string observers;
    for (int32_t i = 0; i < workflow->observers.count(); ++i) {
        // The comma goes before every entry but the first, so "Ann" and "Bob" become "Ann,Bob". An
        // entry that yields no string still gets its comma and so keeps its place.
        if (i)
            observers += ',';
        if (auto* observer = workflow->observers.at<VString>(i))
            observers += observer->str();
    }
    observersEdit->putText(observers.c_str());
    formNameEdit->putText(workflow->formName.gets());
    conditionsEdit->putText(workflow->conditionsOfSatisfaction.gets());
    associatedTextEdit->putText(workflow->associatedText.gets());
    // Any type other than an offer is shown as a request, so exactly one button ends up checked.
    const bool offer = workflow->type == WORKFLOW_OFFER;
    offerButton->check(offer);
    requestButton->check(!offer);
}

int16_t WorkflowDlg::commitDefinition() {
    // The old type is remembered because remapLinkActs is to run only when the type really
    // changes, and only after the new one is stored.
    const int16_t before = workflow->type;
    workflow->type = offerButton->checked() ? WORKFLOW_OFFER : WORKFLOW_REQUEST;
    if (workflow->type != before)
        workflow->remapLinkActs();
    VString text;
    nameEdit->getText(&text);
    // Must be stored now, since the same text variable is filled with the observers further down.
    workflow->name.puts(text.gets());
    customerEdit->getText(&workflow->customer);
    performerEdit->getText(&workflow->performer);

    // Observers: the text cut at every comma, each piece as it stands (an empty text has
    // none; empty pieces are observers too).
    observersEdit->getText(&text);
    VOrdCollect pieces;
    if (!text.empty()) {
        const std::string& all = text.str();
        size_t from = 0;
        // Each round takes one piece up to the next comma, and the last takes the rest. "Ann,,Bob"
        // gives "Ann", an empty piece and "Bob"; "Ann," gives "Ann" and an empty piece.
        for (;;) {
            size_t comma = all.find(',', from);
            pieces.add(new VString(
                all.substr(from, comma == std::string::npos ? std::string::npos : comma - from)));
            if (comma == std::string::npos)
                break;
            from = comma + 1;
        }
    }
    // The previous observers are freed, then the new strings pass to the workflow's list, which
    // owns them from here on.
    workflow->observers.freeContents();
    for (VObject* piece : pieces)
        workflow->observers.add(piece);
    // Empties the temporary list without freeing the strings, which the workflow now holds.
    pieces.removeAll();

    formNameEdit->getText(&workflow->formName);
    conditionsEdit->getText(&workflow->conditionsOfSatisfaction);
    associatedTextEdit->getText(&workflow->associatedText);
    return 1;
}
