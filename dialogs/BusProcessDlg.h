// The Business Process Summary Information dialog: the name, owner, creation date, process
// version and map author of a map, the computed totals of its Primary Workflow, and behind
// "Advanced" the change between the two input models. It runs modally inside its
// constructor and writes its changes into the business process itself; status() is 1 when
// the user closed it with OK.
#pragma once

#include "platform/views/VDialog.h"

#include <cstdint>
#include <string>

class MapView;
class SpinBox;
class VBrush;
class VEditLine;
class VExclusiveGroup;
class VFont;
class VPushButton;
class VRadioButton;
class VTextBox;
class WfBusProcess;
class WfWorkflow;

class BusProcessDlg : public VDialog {
    V_DECLARE_CLASS(BusProcessDlg)
public:
    BusProcessDlg();
    BusProcessDlg(MapView* parent, WfBusProcess* process);
    // Gives the help context back; the font and the brush go with the window.
    ~BusProcessDlg() override;

    int okClicked(VObject* button);
    int cancelClicked(VObject* button);
    int helpClicked(VObject* button);
    int advancedClicked(VObject* button);
    int dateLeft(VObject* spin);

    // "2 d    3 h    15 m".
    static std::string cycleTimeText(uint16_t days, uint16_t hours, uint16_t minutes);
    // The last workflow of the map marked primary; null when there is none.
    static WfWorkflow* primaryOf(WfBusProcess* process);

    WfBusProcess* process{nullptr};
    MapView* mapView{nullptr};
    int16_t savedHelpContext{0};
    VFont* dialogFont{nullptr};
    VBrush* labelBrush{nullptr};
    VTextBox* nameLabel{nullptr};
    VEditLine* nameEdit{nullptr};
    VEditLine* ownerEdit{nullptr};
    SpinBox* dateSpin{nullptr};
    VEditLine* versionEdit{nullptr};
    VEditLine* authorEdit{nullptr};
    VTextBox* cycleTime{nullptr};
    VTextBox* value{nullptr};
    VExclusiveGroup* modelGroup{nullptr};
    VRadioButton* completion{nullptr};
    VRadioButton* minimumPerformance{nullptr};
    VPushButton* okButton{nullptr};
    VPushButton* cancelButton{nullptr};
    VPushButton* helpButton{nullptr};
    VPushButton* advancedButton{nullptr};

private:
    void recalculate();
    void showTotals();
};
