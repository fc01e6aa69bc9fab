/*
 * Shows one conditional with the link that leads into it and the links that lead out of it, and
 * can reorder the latter. The constructor records where each outgoing link sits among the map's
 * components and gives that index to its row as data. The index travels with the row, so linkOfRow
 * finds the right link even after rows were moved. The nested link dialogs change a link directly,
 * and the matching show or fill method then refreshes the text. Only OK stores the description and
 * hands the old places and the new row order to the business process.
 */
#include "dialogs/CondLinkDlg.h"

#include "dialogs/DialogRun.h"
#include "dialogs/LinkDlg.h"
#include "dialogs/MultiColList.h"
#include "dialogs/TargetLinkDlg.h"
#include "frame/HelpSystem.h"
#include "model/WfBusProcess.h"
#include "model/WfConditional.h"
#include "model/WfLink.h"
#include "platform/base/MessageBoxService.h"
#include "platform/base/Resources.h"
#include "platform/base/VString.h"
#include "platform/views/VEditBox.h"
#include "platform/views/VFont.h"
#include "platform/views/VPushButton.h"
#include "platform/views/VTextBox.h"

#include <string>

V_DEFINE_CLASS(CondLinkDlg, VDialog)

namespace {

constexpr int16_t HELP_CONDITIONAL_LINK = 5005;
constexpr int16_t DECISION_LIMIT = 3000;
constexpr size_t SHOWN_CONDITION = 24;
// The choice of a link end that names the conditional itself.
constexpr int16_t CONDITIONAL_CHOICE = 9999;
// Columns: text, left-aligned, without an in-cell editor, fixed widths in dialog units.
constexpr int16_t TEXT_COLUMN = 2;
constexpr int16_t LEFT = 0;
constexpr int16_t NO_EDITOR = 1;
constexpr int16_t CONDITION_WIDTH = 60;
constexpr int16_t ACTION_WIDTH = 100;

enum Id : int16_t {
    DECISION = 102,
    ORIGIN_NAME = 103,
    TARGET_ROWS = 104,
    ORIGIN_ACT = 105,
    EDIT_ORIGIN = 203,
    EDIT_TARGET = 204,
    HELP = 209,
    ORIGIN_LABEL = 902,
    DESCRIPTION_LABEL = 903,
    ORIGIN_ACT_LABEL = 905,
};

enum Text : uint16_t {
    TEXT_NO_ORIGIN = 4072,
    TEXT_NO_TARGETS = 4073,
    TEXT_CONDITIONAL = 5015,
    TEXT_ERROR = 7002,
    TEXT_CONDITION_COLUMN = 8601,
    TEXT_ACTION_COLUMN = 8602,
};

} // namespace

CondLinkDlg::CondLinkDlg() = default;

CondLinkDlg::CondLinkDlg(VWindow* parent, WfConditional* c)
    : VDialog("COND_LINK_DLG", parent), conditional(c) {
    if (!hwnd() || !conditional)
        return;
    // May be null; then linkSlots stays empty and the dialog acts as if there were no outgoing
    // links.
    businessProcess = conditional->owner;
    centerWindow(this);
    // As many slots as the conditional has outgoing links.
    if (businessProcess) {
        // Two passes: the first only counts, so that the array has its full size before the second
        // writes through the bare pointer, which carries no length.
        VOrdCollect counted;
        businessProcess->linksFrom(conditional, counted);
        linkSlots.assign(size_t(counted.count()), 0);
        businessProcess->linksFromWithSlots(conditional, outgoingLinks, linkSlots.data());
    }
    incomingLink = conditional->incomingLink();

    originName = new VTextBox(ORIGIN_NAME, this);
    originAct = new VTextBox(ORIGIN_ACT, this);
    editOriginButton = new VPushButton(EDIT_ORIGIN, this);
    decisionEdit = new VEditBox(DECISION, this);
    targetRows = new MultiColList(TARGET_ROWS, this);
    editTargetButton = new VPushButton(EDIT_TARGET, this);
    okButton = new VPushButton(IDOK, this);
    okButton->setDefault(true);
    cancelButton = new VPushButton(IDCANCEL, this);
    helpButton = new VPushButton(HELP, this);
    originLabel = new VTextBox(ORIGIN_LABEL, this);
    descriptionLabel = new VTextBox(DESCRIPTION_LABEL, this);
    originActLabel = new VTextBox(ORIGIN_ACT_LABEL, this);

    decisionEdit->setLimit(DECISION_LIMIT);
    dialogFont = new VFont("Helv", 8);
    originName->setFont(dialogFont);
    originAct->setFont(dialogFont);
    decisionEdit->setFont(dialogFont);
    targetRows->setFont(dialogFont);

    targetRows->setColumnCount(2);
    targetRows->setColumnFormat(0, loadText(TEXT_CONDITION_COLUMN).c_str(), TEXT_COLUMN, LEFT,
                                NO_EDITOR, 1, CONDITION_WIDTH);
    targetRows->setColumnFormat(1, loadText(TEXT_ACTION_COLUMN).c_str(), TEXT_COLUMN, LEFT,
                                NO_EDITOR, 1, ACTION_WIDTH);
    decisionEdit->putText(conditional->decision.gets());
    showOrigin();
    showOriginAct();
    targetRows->reset();
    // Must precede fillTargetRows, which finds its links through this data. With slots 4, 9 and
    // 12, row 1 carries 9.
    for (size_t k = 0; k < linkSlots.size(); ++k)
        targetRows->setRowData(int16_t(k), linkSlots[k]);
    fillTargetRows();

    editOriginButton->uponClick(this, &CondLinkDlg::editOrigin);
    editTargetButton->uponClick(this, &CondLinkDlg::editTarget);
    okButton->uponClick(this, &CondLinkDlg::okClicked);
    cancelButton->uponClick(this, &CondLinkDlg::cancelClicked);
    helpButton->uponClick(this, &CondLinkDlg::helpClicked);
    targetRows->cellActivatedSlot.set(this, &CondLinkDlg::rowActivated);
    savedHelpContext = runDialog(*this, HELP_CONDITIONAL_LINK);
}

// With no conditional the constructor left before it built anything, so there is nothing to undo.
CondLinkDlg::~CondLinkDlg() {
    if (!conditional)
        return;
    outgoingLinks.removeAll();
    closeDialog(*this, savedHelpContext);
    delete dialogFont;
}

// A null condition gives an empty text. One of 24 characters is kept whole, and one of 25 loses
// its last.
std::string CondLinkDlg::shownCondition(const char* condition) {
    std::string text = condition ? condition : "";
    return text.size() > SHOWN_CONDITION ? text.substr(0, SHOWN_CONDITION) : text;
}

void CondLinkDlg::showOrigin() {
    if (!incomingLink) {
        originName->putText(loadText(TEXT_NO_ORIGIN).c_str());
        editOriginButton->enableBool(false);
        return;
    }
    WfComponent* origin = incomingLink->originComponent();
    if (!origin) {
        // A map file can hold a link whose origin is gone: there is nothing to edit.
        originName->putText("");
        editOriginButton->enableBool(false);
        return;
    }
    // The name stays empty and its label is greyed, but the edit button remains usable: editOrigin
    // opens a different dialog for this case.
    if (origin->kind == KIND_CONDITIONAL) {
        originName->putText("");
        originLabel->enableBool(false);
        return;
    }
    // The incoming link's target end names the conditional itself.
    const std::string label = conditional->labelText(1);
    if (incomingLink->targetText.str() != label) {
        incomingLink->setRecalcNeeded(1);
        incomingLink->targetText.puts(label.c_str());
    }
    if (incomingLink->targetChoice != CONDITIONAL_CHOICE) {
        incomingLink->setRecalcNeeded(1);
        incomingLink->targetChoice = CONDITIONAL_CHOICE;
    }
    // Both labels come back from the call, but only the origin's is shown.
    VString originText, targetText;
    incomingLink->getEndLabels(originText, targetText);
    originName->putText(originText.gets());
}

void CondLinkDlg::showOriginAct() {
    if (!incomingLink) {
        originAct->putText("");
        return;
    }
    WfComponent* origin = incomingLink->originComponent();
    if (origin && origin->kind == KIND_CONDITIONAL) {
        originAct->putText("");
        originActLabel->enableBool(false);
        return;
    }
    // The act text is stored in the link itself, so it can be shown even when the origin component
    // is gone.
    originAct->putText(incomingLink->originText.gets());
}

// Goes from row to component index to component. A row out of range, an index that holds no
// component and a component of another kind all give null, so callers must test the result.
WfLink* CondLinkDlg::linkOfRow(int16_t row) const {
    if (!businessProcess || row < 0 || row >= targetRows->rowCount())
        return nullptr;
    VObject* o = businessProcess->components.idAt(targetRows->rowData(row));
    auto* c = dynamic_cast<WfComponent*>(o);
    return c && c->kind == KIND_LINK ? static_cast<WfLink*>(c) : nullptr;
}

void CondLinkDlg::fillTargetRows() {
    if (linkSlots.empty()) {
        // The message occupies row 0 although there is no link behind it; rowActivated and
        // editTarget test linkSlots so that this row opens nothing.
        targetRows->setCellText(0, 0, loadText(TEXT_NO_TARGETS).c_str());
        editTargetButton->enableBool(false);
        return;
    }
    for (int16_t k = 0; k < int16_t(linkSlots.size()); ++k) {
        WfLink* l = linkOfRow(k);
        // A row whose link cannot be found is passed over and keeps the cells it had.
        if (!l)
            continue;
        targetRows->setCellText(0, k, shownCondition(l->condition.gets()).c_str());
        WfComponent* target = l->targetComponent();
        // A missing target shows the error word and a conditional shows a fixed text. Otherwise
        // the target's label and the link's text are joined by a colon: "Review" and "C:Agree"
        // give "Review:C:Agree".
        std::string action;
        if (!target)
            action = loadText(TEXT_ERROR);
        else if (target->kind == KIND_CONDITIONAL)
            action = loadText(TEXT_CONDITIONAL);
        else
            action = std::string(target->labelText(1)) + ":" + l->targetText.str();
        targetRows->setCellText(1, k, action.c_str());
    }
}

int CondLinkDlg::rowActivated(VObject*, uint32_t, uint32_t) {
    if (!linkSlots.empty())
        editTarget(nullptr);
    return 1;
}

int CondLinkDlg::editTarget(VObject*) {
    if (linkSlots.empty())
        return 1;
    // The cell is remembered so that the selection can be put back after the rows are refilled.
    int16_t column = 0, row = 0;
    targetRows->currentCell(&column, &row);
    WfLink* l = linkOfRow(row);
    if (!l)
        return 1;
    TargetLinkDlg dialog(this, l, 0, 0);
    // The nested dialog has already closed when its constructor returns, so its status can be read
    // at once. Anything but 1 leaves the rows alone.
    if (dialog.status() == 1) {
        fillTargetRows();
        targetRows->setCurrentCell(column, row);
    }
    return 1;
}

int CondLinkDlg::editOrigin(VObject*) {
    if (!incomingLink)
        return 1;
    // An origin that is missing takes the LinkDlg branch, as an ordinary workflow does.
    WfComponent* origin = incomingLink->originComponent();
    int16_t ok = 0;
    if (origin && origin->kind == KIND_CONDITIONAL) {
        // The last argument is 1 for the incoming link, where editTarget passes 0 for an outgoing
        // one.
        TargetLinkDlg dialog(this, incomingLink, 0, 1);
        ok = dialog.status();
    } else {
        LinkDlg dialog(this, incomingLink, 1);
        ok = dialog.status();
    }
    if (ok == 1) {
        showOrigin();
        showOriginAct();
    }
    return 1;
}

int CondLinkDlg::okClicked(VObject*) {
    // OK empties the conditional's name whatever it held; the typed description goes into
    // decision.
    conditional->name.puts("");
    VString decision;
    decisionEdit->getText(&decision);
    conditional->decision.puts(decision.gets());
    if (!linkSlots.empty() && businessProcess) {
        // Every place the outgoing links held, filled in the order of the rows.
        std::vector<int16_t> order(linkSlots.size());
        // With slots 4, 9, 12 and the third row dragged to the top, the order reads 12, 4, 9: the
        // link from place 12 moves to 4, the one from 4 to 9, and the one from 9 to 12.
        for (size_t k = 0; k < order.size(); ++k)
            order[k] = int16_t(targetRows->rowData(int16_t(k)));
        // The row data still names the places from before the move, so no row may be looked up
        // after this call. The dialog ends right away.
        businessProcess->reorderComponents(linkSlots.data(), order.data(),
                                           int16_t(linkSlots.size()));
    }
    setStatus(1);
    endModal();
    return 1;
}

int CondLinkDlg::cancelClicked(VObject*) {
    // The order of the rows is dropped, because only okClicked passes it on.
    setStatus(0);
    endModal();
    return 1;
}

int CondLinkDlg::helpClicked(VObject*) {
    showHelpContext(hwnd(), HELP_CONDITIONAL_LINK, "cndlnkdl", 440);
    return 1;
}
