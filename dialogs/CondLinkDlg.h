// The conditional link dialog: the conditional's description, where its incoming link comes
// from, and its outgoing links with their conditions and targets in a list whose rows can
// be dragged into another order; the link dialogs of the incoming and of any outgoing link
// open from here. OK gives the outgoing links the order of the rows. It runs modally inside
// its constructor; status() is 1 when the user closed it with OK.
#pragma once

#include "platform/base/VOrdCollect.h"
#include "platform/views/VDialog.h"

#include <cstdint>
#include <vector>

class MultiColList;
class VEditBox;
class VFont;
class VPushButton;
class VTextBox;
class WfBusProcess;
class WfConditional;
class WfLink;

class CondLinkDlg : public VDialog {
    V_DECLARE_CLASS(CondLinkDlg)
public:
    CondLinkDlg();
    CondLinkDlg(VWindow* parent, WfConditional* conditional);
    // Gives the help context back; the links stay, the font goes with the window.
    ~CondLinkDlg() override;

    void showOrigin();
    void showOriginAct();
    void fillTargetRows();

    int editOrigin(VObject* button);
    int editTarget(VObject* button);
    int rowActivated(VObject* list, uint32_t column, uint32_t row);
    int okClicked(VObject* button);
    int cancelClicked(VObject* button);
    int helpClicked(VObject* button);

    // A condition as its row shows it: the first 24 characters.
    static std::string shownCondition(const char* condition);

    WfConditional* conditional{nullptr};
    WfLink* incomingLink{nullptr};
    VOrdCollect outgoingLinks;
    WfBusProcess* businessProcess{nullptr};
    // The component index of each outgoing link, one per link.
    std::vector<int16_t> linkSlots;
    VTextBox* originName{nullptr};
    VTextBox* originAct{nullptr};
    VPushButton* editOriginButton{nullptr};
    VEditBox* decisionEdit{nullptr};
    MultiColList* targetRows{nullptr};
    VPushButton* editTargetButton{nullptr};
    VPushButton* okButton{nullptr};
    VPushButton* cancelButton{nullptr};
    VPushButton* helpButton{nullptr};
    VTextBox* originLabel{nullptr};
    VTextBox* descriptionLabel{nullptr};
    VTextBox* originActLabel{nullptr};
    VFont* dialogFont{nullptr};
    int16_t savedHelpContext{0};

private:
    // The outgoing link of a row, found by the row's data; null when it is none.
    WfLink* linkOfRow(int16_t row) const;
};
