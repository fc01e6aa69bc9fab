/*
 * Fills the dialog from AppSettings, runs it and, on OK, copies the controls back. The whole life
 * of the dialog passes inside the constructor, so controls, initial values and handlers must be in
 * place before runDialog(). okClicked() changes the settings first, because both the new layout of
 * the main window and the saving work from them; cancelClicked() leaves them alone.
 */
#include "frame/ApplicationOptionsDlg.h"

#include "dialogs/DialogRun.h"
#include "frame/HelpSystem.h"
#include "frame/KelvoModel.h"
#include "frame/KelvoView.h"
#include "model/AppSettings.h"
#include "platform/base/MessageBoxService.h"
#include "platform/base/Resources.h"
#include "platform/views/VCheckBox.h"
#include "platform/views/VComboBox.h"
#include "platform/views/VFont.h"
#include "platform/views/VPushButton.h"
#include "platform/win/Message.h"
#include "platform/win/Paint.h"

V_DEFINE_CLASS(ApplicationOptionsDlg, VDialog)

namespace {

constexpr int16_t HELP_PREFERENCES = 5057;
constexpr int16_t PLACEMENT_ID = 309;
constexpr int16_t KEEP_TOOLS_ID = 320;
constexpr int16_t STATUS_BAR_ID = 301;
constexpr int16_t HELP_ID = 209;
// The placements by their settings value: Off, Top, Bottom, Left, Right.
constexpr uint16_t PLACEMENT_TEXTS[5] = {8105, 8100, 8101, 8102, 8103};

} // namespace

ApplicationOptionsDlg::ApplicationOptionsDlg(KelvoView* main)
    : VDialog("APPL_OPTIONS_DLG", main), mainWindow(main) {
    if (!hwnd())
        return;
    centerWindow(this);
    placement = new VComboBox(PLACEMENT_ID, this);
    keepTools = new VCheckBox(KEEP_TOOLS_ID, this);
    showStatusBar = new VCheckBox(STATUS_BAR_ID, this);
    okButton = new VPushButton(IDOK, this);
    cancelButton = new VPushButton(IDCANCEL, this);
    helpButton = new VPushButton(HELP_ID, this);
    listFont = new VFont("Helv", 8);

    for (uint16_t id : PLACEMENT_TEXTS)
        placement->appendString(loadText(id).c_str());
    placement->setFont(listFont);
    // The texts were appended in the order of the settings values, so the value is also the list
    // index: 2 selects the third text, Bottom. A value outside 0 to 4 gives -1 instead of a wrong
    // entry.
    placement->selectItem(AppSettings.IconBar >= 0 && AppSettings.IconBar <= 4 ? AppSettings.IconBar
                                                                               : -1);
    keepTools->check(AppSettings.KeepTools != 0);
    showStatusBar->check(AppSettings.StatusBar == 1);
    okButton->setDefault(true);

    okButton->uponClick(this, &ApplicationOptionsDlg::okClicked);
    cancelButton->uponClick(this, &ApplicationOptionsDlg::cancelClicked);
    helpButton->uponClick(this, &ApplicationOptionsDlg::helpClicked);
    // Runs the dialog, so this comes last. The previous help context is kept for closeDialog() in
    // the destructor.
    oldHelpContext = runDialog(*this, HELP_PREFERENCES);
}

ApplicationOptionsDlg::~ApplicationOptionsDlg() {
    // The combo box shows its texts in the font until the window goes.
    if (hwnd())
        closeDialog(*this, oldHelpContext);
    delete listFont;
}

int ApplicationOptionsDlg::okClicked(VObject*) {
    int16_t selected = placement->selectedItem();
    // No selection counts as 0, Off.
    AppSettings.IconBar = selected < 0 ? 0 : selected;
    AppSettings.KeepTools = keepTools->checked() ? 1 : 0;
    AppSettings.StatusBar = showStatusBar->checked() ? 1 : 0;
    endModal();
    if (mainWindow && mainWindow->hwnd()) {
        // Paints what is still pending before redrawing is switched off, so that the two layout
        // changes below appear as one.
        UpdateWindow(mainWindow->hwnd());
        SendMessage(mainWindow->hwnd(), WM_SETREDRAW, 0, 0);
        mainWindow->layoutBars(AppSettings.IconBar, AppSettings.IconBarRes);
        mainWindow->statusBarSettingChanged();
        SendMessage(mainWindow->hwnd(), WM_SETREDRAW, 1, 0);
    }
    if (mainWindow && mainWindow->model)
        mainWindow->model->saveDisplaySettings();
    // Status 1 tells the creator of the dialog that the settings were taken over; Cancel leaves 0.
    setStatus(1);
    return 1;
}

int ApplicationOptionsDlg::cancelClicked(VObject*) {
    setStatus(0);
    endModal();
    return 1;
}

int ApplicationOptionsDlg::helpClicked(VObject*) {
    showHelpContext(hwnd(), HELP_PREFERENCES, "apploptn", __LINE__);
    return 1;
}
