// The Display Options dialog: the title a loop carries, whether cycle times and values show
// per quadrant, as a total or both, customer and performer, page breaks and currency
// formatting. It opens with the state of the active map window; OK writes the settings,
// saves the display settings and sets the active map's currency switch. It runs modally
// inside its constructor; status() is 1 when the user closed it with OK.
#pragma once

#include "platform/views/VDialog.h"

#include <cstdint>

class KelvoView;
class MapView;
class VCheckBox;
class VPushButton;
class VRadioButton;
class WfBusProcess;

class DisplayOptionsDlg : public VDialog {
    V_DECLARE_CLASS(DisplayOptionsDlg)
public:
    DisplayOptionsDlg() = default;
    explicit DisplayOptionsDlg(KelvoView* parent);
    // Gives the help context back.
    ~DisplayOptionsDlg() override;

    int okClicked(VObject* button);
    int cancelClicked(VObject* button);
    int helpClicked(VObject* button);

    KelvoView* mainWindow{nullptr};
    MapView* mapView{nullptr};
    WfBusProcess* process{nullptr};
    int16_t savedHelpContext{0};
    VRadioButton* conditionsTitle{nullptr};
    VRadioButton* nameTitle{nullptr};
    VRadioButton* noTitle{nullptr};
    VRadioButton* perQuadrant{nullptr};
    VRadioButton* workflowTotal{nullptr};
    VRadioButton* both{nullptr};
    VCheckBox* customerPerformer{nullptr};
    VCheckBox* pageBreaks{nullptr};
    VCheckBox* currency{nullptr};
    VPushButton* okButton{nullptr};
    VPushButton* cancelButton{nullptr};
    VPushButton* helpButton{nullptr};
};
