// The dialog of a link that leaves a conditional link: its condition, the act or state of
// the target workflow it triggers, its line style and colour. It runs modally inside its
// constructor and writes its changes into the link itself; status() is 1 when the user
// closed it with OK.
#pragma once

#include "platform/views/VDialog.h"

#include <cstdint>

class MapList;
class VBrush;
class VComboBox;
class VEditLine;
class VFont;
class VPushButton;
class VTextBox;
class WfComponent;
class WfLink;
class WfPosition;

class TargetLinkDlg : public VDialog {
    V_DECLARE_CLASS(TargetLinkDlg)
public:
    TargetLinkDlg();
    // parent: the map window or the conditional link dialog; flag has no effect; with
    // originTitle the caption is "Origin Link Definition".
    TargetLinkDlg(VWindow* parent, WfLink* link, int16_t flag, int16_t originTitle);
    // Gives the help context back; the font and the brush go with the window.
    ~TargetLinkDlg() override;

    void fillTargetList(MapList* list);
    int16_t isTargetChoice(const char* text, WfComponent* component) const;
    static int16_t isExceptionChoice(const char* text, WfComponent* component);
    void fillStyleAndColor();

    int measureRow(MapList* list, long row);
    int drawRow(MapList* list, long row, long flags);
    int triggeredActClicked(long row);
    int okClicked(VObject* button);
    int cancelClicked(VObject* button);
    int helpClicked(VObject* button);

    WfLink* link{nullptr};
    WfPosition* originPosition{nullptr};
    WfPosition* targetPosition{nullptr};
    WfComponent* originComponent{nullptr};
    WfComponent* targetComponent{nullptr};
    VFont* dialogFont{nullptr};
    int16_t savedHelpContext{0};
    VBrush* backgroundBrush{nullptr};
    VTextBox* targetName{nullptr};
    VEditLine* conditionEdit{nullptr};
    VPushButton* okButton{nullptr};
    VPushButton* cancelButton{nullptr};
    VPushButton* helpButton{nullptr};
    VTextBox* targetLabel{nullptr};
    VTextBox* conditionLabel{nullptr};
    VTextBox* actLabel{nullptr};
    VComboBox* styleCombo{nullptr};
    VComboBox* colorCombo{nullptr};
    MapList* targetList{nullptr};

private:
    // The target takes an act: a workflow (a conditional or a missing one takes none).
    bool targetTakesActs() const;
};
