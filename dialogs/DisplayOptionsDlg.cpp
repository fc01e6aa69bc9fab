/*
 * Shows the display choices as radio buttons and check boxes, runs modally and writes them back.
 * The constructor finds the active map, takes the initial state from it or from AppSettings, binds
 * the handlers and stays in runDialog until one of them ends the run. okClicked reads the controls
 * into AppSettings and has the model save them, while cancelClicked changes no setting. The
 * destructor restores the help context that runDialog returned.
 */
#include "dialogs/DisplayOptionsDlg.h"

#include "dialogs/DialogRun.h"
#include "editor/MapView.h"
#include "frame/HelpSystem.h"
#include "frame/KelvoModel.h"
#include "frame/KelvoView.h"
#include "model/AppSettings.h"
#include "model/WfBusProcess.h"
#include "platform/base/MessageBoxService.h"
#include "platform/views/VCheckBox.h"
#include "platform/views/VMdiClient.h"
#include "platform/views/VPushButton.h"
#include "platform/views/VRadioButton.h"

V_DEFINE_CLASS(DisplayOptionsDlg, VDialog)

namespace {

constexpr int16_t HELP_DISPLAY_OPTIONS = 5006;

enum Id : int16_t {
    CONDITIONS_TITLE = 317,
    NAME_TITLE = 318,
    NO_TITLE = 319,
    PER_QUADRANT = 315,
    WORKFLOW_TOTAL = 314,
    BOTH = 324,
    CUSTOMER_PERFORMER = 313,
    PAGE_BREAKS = 308,
    CURRENCY = 105,
    HELP = 209,
};

} // namespace

DisplayOptionsDlg::DisplayOptionsDlg(KelvoView* parent)
    : VDialog("DISPLAY_OPTIONS_DLG", parent), mainWindow(parent) {
    // Without a window no control is created and no run starts; the destructor makes the same
    // test, so it then has no context to restore.
    if (!hwnd())
        return;
    // The cast gives null when the active child is missing or is not a map window, and process
    // then stays null too.
    if (parent && parent->client())
        mapView = dynamic_cast<MapView*>(parent->client()->activeChild());
    process = mapView ? mapView->businessProcess() : nullptr;
    centerWindow(this);
    conditionsTitle = new VRadioButton(CONDITIONS_TITLE, this);
    nameTitle = new VRadioButton(NAME_TITLE, this);
    noTitle = new VRadioButton(NO_TITLE, this);
    perQuadrant = new VRadioButton(PER_QUADRANT, this);
    workflowTotal = new VRadioButton(WORKFLOW_TOTAL, this);
    both = new VRadioButton(BOTH, this);
    customerPerformer = new VCheckBox(CUSTOMER_PERFORMER, this);
    pageBreaks = new VCheckBox(PAGE_BREAKS, this);
    currency = new VCheckBox(CURRENCY, this);
    okButton = new VPushButton(IDOK, this);
    okButton->setDefault(true);
    cancelButton = new VPushButton(IDCANCEL, this);
    helpButton = new VPushButton(HELP, this);
    for (VRadioButton* r : {conditionsTitle, nameTitle, noTitle, perQuadrant, workflowTotal, both})
        r->check(false);

    // Without a map window (its command is offered only with one) the settings stand in.
    const int16_t title = mapView ? mapView->workflowTitle : AppSettings.WorkflowTitle;
    const bool quads = mapView ? mapView->showQuadrants != 0 : AppSettings.ShowQuads != 0;
    const bool total = mapView ? mapView->showTotal != 0 : AppSettings.ShowTotal != 0;
    const bool custPerf =
        mapView ? mapView->showCustomerPerformer != 0 : AppSettings.ShowCustPerf != 0;
    (title == 0 ? conditionsTitle : title == 1 ? nameTitle : noTitle)->check(true);
    // The two switches map to one choice: quads 1 and total 1 check both, quads 0 and total 1
    // check workflowTotal. With both at 0 none of the three is checked.
    if (quads && total)
        both->check(true);
    else if (total)
        workflowTotal->check(true);
    else if (quads)
        perQuadrant->check(true);
    customerPerformer->check(custPerf);
    // Page breaks come from the settings even when a map window is active.
    pageBreaks->check(AppSettings.PageBreaks == 1);
    currency->check(process && process->useCurrency);

    okButton->uponClick(this, &DisplayOptionsDlg::okClicked);
    cancelButton->uponClick(this, &DisplayOptionsDlg::cancelClicked);
    helpButton->uponClick(this, &DisplayOptionsDlg::helpClicked);
    // The call returns only after the modal run has ended, so the control states and handlers must
    // be in place before it.
    savedHelpContext = runDialog(*this, HELP_DISPLAY_OPTIONS);
}

DisplayOptionsDlg::~DisplayOptionsDlg() {
    if (hwnd())
        closeDialog(*this, savedHelpContext);
}

int DisplayOptionsDlg::okClicked(VObject*) {
    AppSettings.ShowCustPerf = customerPerformer->checked() ? 1 : 0;
    // If none of the three buttons is checked, ShowTotal and ShowQuads keep their values, so a
    // state with both off survives OK.
    if (workflowTotal->checked()) {
        AppSettings.ShowTotal = 1;
        AppSettings.ShowQuads = 0;
    } else if (perQuadrant->checked()) {
        AppSettings.ShowTotal = 0;
        AppSettings.ShowQuads = 1;
    } else if (both->checked()) {
        AppSettings.ShowTotal = 1;
        AppSettings.ShowQuads = 1;
    }
    AppSettings.PageBreaks = pageBreaks->checked() ? 1 : 0;
    // Reverses the constructor's choice: 0 for conditions, 1 for the name, 2 for no title. A
    // stored value other than 0 or 1 opens as no title and is written back as 2.
    AppSettings.WorkflowTitle = conditionsTitle->checked() ? 0 : nameTitle->checked() ? 1 : 2;
    const int16_t useCurrency = currency->checked() ? 1 : 0;
    // The currency switch goes to the active map's process as well as to the settings; the fields
    // of mapView are not written here.
    if (process)
        process->useCurrency = useCurrency;
    AppSettings.UseCurrency = useCurrency;
    endModal();
    if (mainWindow && mainWindow->model)
        mainWindow->model->saveDisplaySettings();
    setStatus(1);
    return 1;
}

int DisplayOptionsDlg::cancelClicked(VObject*) {
    setStatus(0);
    endModal();
    return 1;
}

int DisplayOptionsDlg::helpClicked(VObject*) {
    showHelpContext(hwnd(), HELP_DISPLAY_OPTIONS, "dsplyptn", 330);
    return 1;
}
