/*
 * Runs a modal dialog over one link and writes the edits back into it only on OK. The constructor
 * makes the controls, fills them from the link, binds the clicks and the drawing, and then stays
 * in the dialog until it is closed, so its caller finds the outcome ready. Whether the target
 * takes acts decides if the target list is filled and stored or disabled. Style, colour and row
 * painting are shared with LinkDlg.
 */
#include "dialogs/TargetLinkDlg.h"

#include "dialogs/DialogRun.h"
#include "dialogs/LinkDlg.h"
#include "dialogs/MapList.h"
#include "frame/HelpSystem.h"
#include "model/ActStateTables.h"
#include "model/WfComponent.h"
#include "model/WfLink.h"
#include "model/WfPosition.h"
#include "platform/base/MessageBoxService.h"
#include "platform/base/Resources.h"
#include "platform/base/VString.h"
#include "platform/views/VBrush.h"
#include "platform/views/VComboBox.h"
#include "platform/views/VEditLine.h"
#include "platform/views/VFont.h"
#include "platform/views/VPushButton.h"
#include "platform/views/VTextBox.h"
#include "platform/win/Message.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

V_DEFINE_CLASS(TargetLinkDlg, VDialog)

namespace {

constexpr int16_t HELP_TARGET_LINK = 5004;
constexpr uint16_t TEXT_ORIGIN_LINK_CAPTION = 4076;
constexpr int16_t CONDITION_LIMIT = 64;
constexpr uint32_t LIGHT_GREY = 0xFFC0C0C0;
constexpr uint32_t DARK_BLUE = 0x007F0000;

enum Id : int16_t {
    TARGET_NAME = 111,
    CONDITION = 112,
    TARGET_LIST = 113,
    HELP = 209,
    STYLE = 210,
    COLOUR = 211,
    TARGET_LABEL = 903,
    CONDITION_LABEL = 906,
    ACT_LABEL = 907,
};

// An index out of range gives an empty text; the VString that textAt returns is owned here and
// freed on leaving.
std::string rowTextOf(MapList* list, long row) {
    if (!list || row < 0 || row >= list->count())
        return "";
    std::unique_ptr<VString> text(list->textAt(int16_t(row)));
    return text->str();
}

} // namespace

TargetLinkDlg::TargetLinkDlg() = default;

TargetLinkDlg::TargetLinkDlg(VWindow* parent, WfLink* l, int16_t, int16_t originTitle)
    : VDialog("TARGET_LINK_DLG", parent), link(l) {
    // Without a window or a link nothing is built and the control pointers stay null.
    if (!hwnd() || !link)
        return;
    centerWindow(this);
    if (originTitle)
        setTitle(loadText(TEXT_ORIGIN_LINK_CAPTION).c_str());
    // Plain pointers borrowed from the link, which must outlive the dialog.
    originPosition = link->originPosition.get();
    targetPosition = link->targetPosition.get();
    originComponent = link->originComponent();
    targetComponent = link->targetComponent();

    targetName = new VTextBox(TARGET_NAME, this);
    conditionEdit = new VEditLine(CONDITION, this);
    okButton = new VPushButton(IDOK, this);
    okButton->setDefault(true);
    cancelButton = new VPushButton(IDCANCEL, this);
    helpButton = new VPushButton(HELP, this);
    targetLabel = new VTextBox(TARGET_LABEL, this);
    conditionLabel = new VTextBox(CONDITION_LABEL, this);
    actLabel = new VTextBox(ACT_LABEL, this);
    styleCombo = new VComboBox(STYLE, this);
    colorCombo = new VComboBox(COLOUR, this);
    targetList = new MapList(TARGET_LIST, this, 1);

    dialogFont = new VFont("Helv", 8);
    styleCombo->setFont(dialogFont);
    colorCombo->setFont(dialogFont);
    targetName->setFont(dialogFont);
    conditionEdit->setFont(dialogFont);
    fillStyleAndColor();
    backgroundBrush = new VBrush(LIGHT_GREY, LIGHT_GREY);
    conditionLabel->setBackground(backgroundBrush);
    conditionLabel->setTextColor(DARK_BLUE);
    conditionEdit->setLimit(CONDITION_LIMIT);

    VString originText, targetText;
    link->getEndLabels(originText, targetText);
    if (!targetTakesActs()) {
        targetLabel->enableBool(false);
        targetName->putText("");
        targetName->enableBool(false);
    } else {
        targetName->putText(targetText.gets());
    }
    conditionEdit->putText(link->condition.gets());
    fillTargetList(targetList);
    // Comes after the list is filled, because it needs the count. A stored choice of 5 in a list
    // of 3 rows selects -1, no row.
    targetList->selectItem(link->targetChoice < targetList->count() ? link->targetChoice : -1);

    targetList->uponClick(this, &TargetLinkDlg::triggeredActClicked);
    okButton->uponClick(this, &TargetLinkDlg::okClicked);
    cancelButton->uponClick(this, &TargetLinkDlg::cancelClicked);
    helpButton->uponClick(this, &TargetLinkDlg::helpClicked);
    targetList->setDrawMethods(this, &TargetLinkDlg::measureRow, &TargetLinkDlg::drawRow, nullptr);
    LinkDlg::rowHeight(targetList);
    // Blocks until the dialog closes, so every control, value and binding must be in place above
    // it.
    savedHelpContext = runDialog(*this, HELP_TARGET_LINK);
}

TargetLinkDlg::~TargetLinkDlg() {
    if (!link)
        return;
    // The saved help context goes back first; the font and brush belong to this object and are
    // deleted after.
    closeDialog(*this, savedHelpContext);
    delete dialogFont;
    delete backgroundBrush;
}

bool TargetLinkDlg::targetTakesActs() const {
    // A link from a file may point at a component that is gone.
    return targetComponent && targetComponent->kind != KIND_CONDITIONAL;
}

void TargetLinkDlg::fillStyleAndColor() {
    LinkDlg::fillStyleAndColor(styleCombo, colorCombo, link);
}

void TargetLinkDlg::fillTargetList(MapList* list) {
    if (!targetTakesActs()) {
        list->enableBool(false);
        actLabel->enableBool(false);
        return;
    }
    NameList names =
        targetChoicesFor(targetComponent, targetPosition ? targetPosition->loopPosition : -1);
    // The array holds pointers into names, which must therefore stay alive and unchanged until
    // insertList returns; the null ends the array.
    std::vector<const char*> texts;
    for (const std::string& n : names)
        texts.push_back(n.c_str());
    texts.push_back(nullptr);
    list->insertList(texts.data());
}

// Builds the choices anew and looks for an exact, case-sensitive match, so the answer follows the
// target as it is now. Drawing and clicking both ask it.
int16_t TargetLinkDlg::isTargetChoice(const char* text, WfComponent* component) const {
    if (!text || !component)
        return 0;
    NameList names =
        targetChoicesFor(component, targetPosition ? targetPosition->loopPosition : -1);
    return std::find(names.begin(), names.end(), std::string(text)) != names.end() ? 1 : 0;
}

int16_t TargetLinkDlg::isExceptionChoice(const char* text, WfComponent* component) {
    return LinkDlg::isExceptionChoice(text, component);
}

int TargetLinkDlg::measureRow(MapList* list, long) {
    if (list)
        list->itemHeight = LinkDlg::rowHeight(list);
    return 1;
}

int TargetLinkDlg::drawRow(MapList* list, long row, long flags) {
    if (!list || row < 0 || row >= list->count())
        return 0;
    const std::string text = rowTextOf(list, row);
    uint32_t fg = 0, bg = 0;
    // Fills in both colours from the state flags and from whether the text is a choice or an
    // exception of the target.
    LinkDlg::rowColours(flags, isTargetChoice(text.c_str(), targetComponent) != 0,
                        isExceptionChoice(text.c_str(), targetComponent) != 0, true, fg, bg);
    LinkDlg::paintRow(list, text, fg, bg);
    return 1;
}

int TargetLinkDlg::triggeredActClicked(long row) {
    // OK is available only while the clicked row holds a valid choice; a negative row fails the
    // first test and its text is not fetched.
    okButton->enable(row >= 0 &&
                     isTargetChoice(rowTextOf(targetList, row).c_str(), targetComponent));
    return 1;
}

int TargetLinkDlg::okClicked(VObject*) {
    VString condition;
    conditionEdit->getText(&condition);
    link->condition.puts(condition.gets());
    const int16_t row = targetList->selectedItem();
    // Without a row the stored act or state stays.
    if (targetTakesActs() && row >= 0) {
        // Text and row are each compared before they are overwritten, since either may differ
        // alone: the same text at row 3 instead of 2 still calls for a recalculation.
        const std::string text = rowTextOf(targetList, row);
        if (text != link->targetText.str())
            link->setRecalcNeeded(1);
        link->targetText.puts(text.c_str());
        if (row != link->targetChoice)
            link->setRecalcNeeded(1);
        link->targetChoice = row;
    }
    LinkDlg::storeStyleAndColor(styleCombo, colorCombo, link);
    // The status is set before the modal loop is told to end, since it is read afterwards.
    setStatus(1);
    endModal();
    return 1;
}

int TargetLinkDlg::cancelClicked(VObject*) {
    // Nothing needs undoing: edits live in the controls until OK.
    setStatus(0);
    endModal();
    return 1;
}

int TargetLinkDlg::helpClicked(VObject*) {
    showHelpContext(hwnd(), HELP_TARGET_LINK, "trgtlnkd", 497);
    return 1;
}
