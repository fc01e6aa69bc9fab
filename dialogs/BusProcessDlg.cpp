/*
 * Copies a business process into edit fields, lets the user change them in a modal loop, and
 * copies them back on OK. The constructor does the work in order: build the controls, bring stale
 * figures up to date, show the totals, connect the handlers, then run the loop. The handlers share
 * the process pointer and the controls, and the loop ends when OK or Cancel sets the status and
 * calls endModal. OK stores the text fields before it asks about a change of input model, so
 * answering No to that question does not undo them.
 */
#include "dialogs/BusProcessDlg.h"

#include "dialogs/DialogRun.h"
#include "dialogs/SpinBox.h"
#include "editor/MapView.h"
#include "frame/HelpSystem.h"
#include "frame/KelvoView.h"
#include "model/CycleCost.h"
#include "model/CycleTime.h"
#include "model/WfBusProcess.h"
#include "model/WfWorkflow.h"
#include "platform/base/MessageBoxService.h"
#include "platform/base/Resources.h"
#include "platform/base/VOrdCollect.h"
#include "platform/base/VString.h"
#include "platform/base/WsPrintf.h"
#include "platform/views/VBrush.h"
#include "platform/views/VEditLine.h"
#include "platform/views/VExclusiveGroup.h"
#include "platform/views/VFont.h"
#include "platform/views/VNotifier.h"
#include "platform/views/VPushButton.h"
#include "platform/views/VRadioButton.h"
#include "platform/views/VTextBox.h"

#include <memory>

V_DEFINE_CLASS(BusProcessDlg, VDialog)

namespace {

constexpr int16_t HELP_BUSINESS_PROCESS = 5008;
constexpr int16_t TEXT_LIMIT = 64;
// The date shown and read in the Windows long date layout.
constexpr int16_t LONG_DATE = 1;
// Added to the height of the model group when the window grows to make room for it.
constexpr int16_t ADVANCED_GROW = 20;

enum Id : int16_t {
    NAME_LABEL = 901,
    NAME = 101,
    OWNER = 102,
    DATE = 103,
    VERSION = 104,
    AUTHOR = 121,
    CYCLE_TIME = 907,
    VALUE = 909,
    MODEL_GROUP = 331,
    COMPLETION = 332,
    MINIMUM_PERFORMANCE = 333,
    HELP = 209,
    ADVANCED = 206,
};

enum Text : uint16_t {
    TEXT_ERROR = 7002,
    TEXT_WARNING = 7008,
    TEXT_BAD_DATE = 7050,
    TEXT_TO_MINIMUM_PERFORMANCE = 8027,
    TEXT_TO_COMPLETION = 8028,
    TEXT_NOT_CHANGED = 8029,
    TEXT_CONTINUE = 8030,
    TEXT_SUBTRACTION = 8031,
    TEXT_ADDITION = 8032,
    TEXT_INCONSISTENT = 9905,
};

constexpr uint32_t LIGHT_GREY = 0xFFC0C0C0;

VEditLine* edit(int16_t id, VWindow* parent, VFont* font, const VString& text) {
    auto* e = new VEditLine(id, parent);
    e->setLimit(TEXT_LIMIT);
    e->setFont(font);
    e->putText(text.gets());
    return e;
}

// Returns a copy, so the text outlives the local VString it was read into.
std::string textOf(VEditLine* e) {
    VString s;
    e->getText(&s);
    return s.str();
}

} // namespace

BusProcessDlg::BusProcessDlg() = default;

BusProcessDlg::BusProcessDlg(MapView* parent, WfBusProcess* p)
    : VDialog("BUS_PROCESS_DLG", parent), process(p), mapView(parent) {
    // Without a window or a process the controls stay null and no loop is run. The destructor
    // makes the same test before it closes the dialog.
    if (!hwnd() || !process)
        return;
    centerWindow(this);
    dialogFont = new VFont("Helv", 8);
    labelBrush = new VBrush(LIGHT_GREY, LIGHT_GREY);
    nameLabel = new VTextBox(NAME_LABEL, this);
    nameEdit = edit(NAME, this, dialogFont, process->processName);
    ownerEdit = edit(OWNER, this, dialogFont, process->owner);
    dateSpin = new SpinBox(DATE, this);
    versionEdit = edit(VERSION, this, dialogFont, process->processVersion);
    authorEdit = edit(AUTHOR, this, dialogFont, process->mapAuthor);
    cycleTime = new VTextBox(CYCLE_TIME, this);
    value = new VTextBox(VALUE, this);
    modelGroup = new VExclusiveGroup(MODEL_GROUP, this);
    completion = new VRadioButton(COMPLETION, this);
    minimumPerformance = new VRadioButton(MINIMUM_PERFORMANCE, this);
    okButton = new VPushButton(IDOK, this);
    cancelButton = new VPushButton(IDCANCEL, this);
    helpButton = new VPushButton(HELP, this);
    advancedButton = new VPushButton(ADVANCED, this);
    okButton->setDefault(true);

    // The input model can be seen but not changed until advancedClicked enables these three.
    modelGroup->enableBool(false);
    completion->enableBool(false);
    minimumPerformance->enableBool(false);

    dateSpin->setDateForm(LONG_DATE);
    dateSpin->setFont(dialogFont);
    nameLabel->setTextColor(RGB(0, 0, 127));
    nameLabel->setBackground(labelBrush);
    // A process without a valid creation date leaves the spin box as it was constructed.
    Date created = process->creationDate;
    if (created.isValid())
        dateSpin->setDate(int16_t(created.day), int16_t(created.month), int16_t(created.year));

    // Has to come before showTotals, which reads the error count and the totals that the
    // recalculation renews.
    if (process->recalcNeeded)
        recalculate();
    showTotals();
    // Any input model other than 1 is shown as minimum performance, so exactly one of the two
    // buttons is checked.
    completion->check(process->inputModel == 1);
    minimumPerformance->check(process->inputModel != 1);

    // The handlers must be connected before runDialog, since it returns only once the dialog has
    // ended.
    okButton->uponClick(this, &BusProcessDlg::okClicked);
    cancelButton->uponClick(this, &BusProcessDlg::cancelClicked);
    helpButton->uponClick(this, &BusProcessDlg::helpClicked);
    advancedButton->uponClick(this, &BusProcessDlg::advancedClicked);
    dateSpin->blurMethod = &BusProcessDlg::dateLeft;
    dateSpin->blurClient = this;
    savedHelpContext = runDialog(*this, HELP_BUSINESS_PROCESS);
}

BusProcessDlg::~BusProcessDlg() {
    // The fields show in the font, the label on the brush, until the window goes.
    if (process && hwnd())
        closeDialog(*this, savedHelpContext);
    // For a dialog that never opened both pointers are still null, and deleting null does nothing.
    delete dialogFont;
    delete labelBrush;
}

std::string BusProcessDlg::cycleTimeText(uint16_t days, uint16_t hours, uint16_t minutes) {
    return formatText("%u d    %u h    %u m", days, hours, minutes);
}

WfWorkflow* BusProcessDlg::primaryOf(WfBusProcess* p) {
    if (!p)
        return nullptr;
    // The caller frees the list, not the workflows.
    std::unique_ptr<VOrdCollect> workflows(p->newWorkflowList());
    WfWorkflow* primary = nullptr;
    if (workflows)
        for (VObject* o : *workflows)
            if (static_cast<WfWorkflow*>(o)->primary)
                primary = static_cast<WfWorkflow*>(o);
    return primary;
}

// Expects a process. The notice and the prompt need a main window and are skipped when there is no
// map view, but the recalculation runs either way.
void BusProcessDlg::recalculate() {
    KelvoView* main = mapView ? mapView->mainWindow() : nullptr;
    notifier().beginWait();
    if (main)
        main->showCheckingNotice();
    process->checkAndRecalculate(1);
    if (main)
        main->showPrompt(-1);
    notifier().endWait();
}

void BusProcessDlg::showTotals() {
    // Errors are tested first: an inconsistent map gets the same message in both fields, and its
    // totals are never asked for.
    if (process->countErrors() != 0) {
        cycleTime->putText(loadText(TEXT_INCONSISTENT).c_str());
        value->putText(loadText(TEXT_INCONSISTENT).c_str());
        return;
    }
    // A map file may hold no Primary Workflow: then there is nothing to total.
    WfWorkflow* primary = primaryOf(process);
    if (!primary) {
        cycleTime->putText("");
        value->putText("");
        return;
    }
    CycleTime total;
    primary->getTotalCycleTime(total);
    // The total is split into days, hours and minutes for display; 2, 3 and 15 read as "2 d    3 h
    // 15 m".
    uint16_t d = 0, h = 0, m = 0;
    total.get(d, h, m);
    cycleTime->putText(cycleTimeText(d, h, m).c_str());
    CycleCost money;
    primary->getTotalValue(money);
    VString text;
    process->formatMoney(money.value, text);
    value->putText(text.gets());
    update();
}

// The result is ignored here, so leaving the field is never blocked. okClicked validates again and
// refuses a bad date.
int BusProcessDlg::dateLeft(VObject*) {
    dateSpin->validate();
    return 1;
}

int BusProcessDlg::advancedClicked(VObject*) {
    modelGroup->enableBool(true);
    completion->enableBool(true);
    minimumPerformance->enableBool(true);
    // Disabling the button keeps the window from growing a second time.
    advancedButton->enableBool(false);
    int16_t x = 0, y = 0, w = 0, h = 0, gx = 0, gy = 0, gw = 0, gh = 0;
    getAbs(&x, &y, &w, &h);
    modelGroup->getRel(&gx, &gy, &gw, &gh);
    // Only the height changes: a window 300 high with a group 60 high becomes 300 + 60 + 20 = 380.
    resize(w, int16_t(h + gh + ADVANCED_GROW));
    nameEdit->takeFocus();
    return 1;
}

int BusProcessDlg::okClicked(VObject*) {
    // Checked before anything is stored, so a bad date leaves the process untouched and the dialog
    // open.
    if (!dateSpin->validate()) {
        showMessageBox(hwnd(), loadText(TEXT_BAD_DATE).c_str(), loadText(TEXT_ERROR).c_str(),
                       MB_OK | MB_ICONEXCLAMATION);
        dateSpin->takeFocus();
        return 1;
    }
    int16_t day = 0, month = 0, year = 0;
    dateSpin->getDate(day, month, year);
    // The spin box gives day, month, year, while the date takes year, month, day.
    process->creationDate.set(uint16_t(year), uint16_t(month), uint16_t(day));
    process->processName.puts(textOf(nameEdit).c_str());
    process->owner.puts(textOf(ownerEdit).c_str());
    process->processVersion.puts(textOf(versionEdit).c_str());
    process->mapAuthor.puts(textOf(authorEdit).c_str());

    // Stays -1 unless the checked button differs from the current model. Model 0 with completion
    // checked gives 1, model 1 with minimum performance checked gives 0, and any other pairing
    // asks nothing.
    int16_t newModel = -1;
    std::string question;
    if (completion->checked() && process->inputModel == 0) {
        newModel = 1;
        question = loadText(TEXT_TO_COMPLETION) +
                   formatText(loadText(TEXT_CONTINUE).c_str(), loadText(TEXT_ADDITION));
    } else if (minimumPerformance->checked() && process->inputModel == 1) {
        newModel = 0;
        question = loadText(TEXT_TO_MINIMUM_PERFORMANCE) +
                   formatText(loadText(TEXT_CONTINUE).c_str(), loadText(TEXT_SUBTRACTION));
    }
    if (newModel >= 0 && showMessageBox(hwnd(), question.c_str(), loadText(TEXT_WARNING).c_str(),
                                        MB_YESNO | MB_ICONQUESTION) == IDYES) {
        // Pending changes are worked out under the old model first, so that the switch starts from
        // current figures.
        if (process->recalcNeeded)
            recalculate();
        notifier().beginWait();
        const int16_t changed = process->setInputModel(newModel);
        notifier().endWait();
        // A result of zero means the model was not switched. The user is told, and the dialog
        // still closes with status 1 because the other fields are already stored.
        if (!changed)
            showMessageBox(hwnd(), loadText(TEXT_NOT_CHANGED).c_str(), loadText(TEXT_ERROR).c_str(),
                           MB_OK | MB_ICONEXCLAMATION);
    }
    setStatus(1);
    endModal();
    return 1;
}

int BusProcessDlg::cancelClicked(VObject*) {
    setStatus(0);
    endModal();
    return 1;
}

int BusProcessDlg::helpClicked(VObject*) {
    showHelpContext(hwnd(), HELP_BUSINESS_PROCESS, "bsprcssd", 464);
    return 1;
}
