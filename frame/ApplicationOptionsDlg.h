// The Preferences dialog: where the tool bar sits, whether drawing tools stay selected after
// use and whether the status line shows. It runs modally inside its constructor; OK writes
// the settings, lays the main window out again and saves the display settings.
#pragma once

#include "platform/views/VDialog.h"

#include <cstdint>

class KelvoView;
class VCheckBox;
class VComboBox;
class VFont;
class VPushButton;

class ApplicationOptionsDlg : public VDialog {
    V_DECLARE_CLASS(ApplicationOptionsDlg)
public:
    ApplicationOptionsDlg() = default;
    explicit ApplicationOptionsDlg(KelvoView* mainWindow);
    // Gives the help context back; the list's font goes with the window.
    ~ApplicationOptionsDlg() override;

    int okClicked(VObject* button);
    int cancelClicked(VObject* button);
    int helpClicked(VObject* button);

    KelvoView* mainWindow{nullptr};
    VComboBox* placement{nullptr};
    VCheckBox* keepTools{nullptr};
    VCheckBox* showStatusBar{nullptr};
    VPushButton* okButton{nullptr};
    VPushButton* cancelButton{nullptr};
    VPushButton* helpButton{nullptr};
    VFont* listFont{nullptr};
    int16_t oldHelpContext{0};
};
