// The Page Setup dialog of a map: its four margins in inches (0 to 3), whether a border, a
// header and a footer are printed, and the header and footer texts. OK writes them into
// the map, marks it modified when anything changed, makes the margins and switches the
// defaults of new maps and saves them. It runs modally inside its constructor; status() is
// 1 when the user closed it with OK.
#pragma once

#include "platform/views/VDialog.h"

#include <cstdint>
#include <string>

class KelvoModel;
class MapView;
class VCheckBox;
class VControl;
class VEditLine;
class VFont;
class VPushButton;
class VTextBox;
class WfBusProcess;

class PageSetupDlg : public VDialog {
    V_DECLARE_CLASS(PageSetupDlg)
public:
    PageSetupDlg() = default;
    PageSetupDlg(MapView* parent, KelvoModel* model);
    // Gives the help context back; the font goes with the window.
    ~PageSetupDlg() override;

    int okClicked(VObject* button);
    int cancelClicked(VObject* button);
    int helpClicked(VObject* button);

    // A margin as its field shows it: 1.25, 3.00, .50, .05.
    static std::string marginText(float inches);
    // A margin as typed: blanks skipped, reading stops where the number does; no digits 0.
    static float readMargin(const char* text);

    KelvoModel* model{nullptr};
    MapView* mapView{nullptr};
    WfBusProcess* process{nullptr};
    int16_t savedHelpContext{0};
    VFont* dialogFont{nullptr};
    VControl* marginsGroup{nullptr};
    // Top, bottom, left, right, as the fields stand.
    VEditLine* margins[4]{};
    VTextBox* marginLabels[4]{};
    VCheckBox* border{nullptr};
    VCheckBox* header{nullptr};
    VCheckBox* footer{nullptr};
    VEditLine* headerText{nullptr};
    VEditLine* footerText{nullptr};
    VTextBox* headerLabel{nullptr};
    VTextBox* footerLabel{nullptr};
    VPushButton* okButton{nullptr};
    VPushButton* cancelButton{nullptr};
    VPushButton* helpButton{nullptr};
};
