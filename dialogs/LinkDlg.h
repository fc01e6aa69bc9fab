// The link dialog: which act or state of the origin workflow triggers which act or state of
// the target, and the link's line style and colour. Two forms: two lists joined by the
// connector pane for a link between workflows, or the origin's list alone for a link into a
// conditional. It runs modally inside its constructor and writes its changes into the link
// itself; status() is 1 when the user closed it with OK.
#pragma once

#include "platform/views/VDialog.h"

#include <cstdint>
#include <string>

class LnkRelation;
class MapList;
class VComboBox;
class VFont;
class VPushButton;
class VTextBox;
class WfComponent;
class WfLink;
class WfPosition;

class LinkDlg : public VDialog {
    V_DECLARE_CLASS(LinkDlg)
public:
    LinkDlg();
    // parent: the map window, or the conditional link dialog.
    LinkDlg(VWindow* parent, WfLink* link, int16_t originOnly);
    // Gives the help context back; the font goes with the window.
    ~LinkDlg() override;

    void fillChoices(MapList* list, WfComponent* component, WfPosition* position);
    int16_t isValidChoice(const char* text, WfComponent* component) const;
    static int16_t isExceptionChoice(const char* text, WfComponent* component);

    int measureRow(MapList* list, long row);
    int drawRow(MapList* list, long row, long flags);
    int originRowClicked(long row);
    int targetRowClicked(long row);
    int triggerActClicked(long row);
    int okClicked(VObject* button);
    int cancelClicked(VObject* button);
    int helpClicked(VObject* button);

    // The line style and colour lists of the link dialogs: every style and colour of the
    // map's tables by index, the link's selected (none for an index outside them).
    static void fillStyleAndColor(VComboBox* style, VComboBox* colour, const WfLink* link);
    // The selections into the link; an unselected list keeps the stored index.
    static void storeStyleAndColor(VComboBox* style, VComboBox* colour, WfLink* link);
    // A row's text and background colours by the draw flags, whether the row's text is a
    // valid choice and an exception act; the contrast test compares the whole colour values
    // or only their low 16 bits.
    static void rowColours(long flags, bool valid, bool exception, bool lowWordContrast,
                           uint32_t& fg, uint32_t& bg);
    // fg, or bg with its colour bits inverted where the two are too alike to read.
    static uint32_t contrastColour(uint32_t fg, uint32_t bg, bool lowWordContrast);
    // Sets the list's rows to the height of "A" in the rows' font.
    static int16_t rowHeight(MapList* list);
    // Fills the row and writes its text; the port is the list's.
    static void paintRow(MapList* list, const std::string& text, uint32_t fg, uint32_t bg);

    WfLink* link{nullptr};
    WfPosition* originPosition{nullptr};
    WfPosition* targetPosition{nullptr};
    WfComponent* originComponent{nullptr};
    WfComponent* targetComponent{nullptr};
    int16_t originOnly{0};
    VTextBox* originLabel{nullptr};
    VTextBox* originName{nullptr};
    VTextBox* targetLabel{nullptr};
    VTextBox* targetName{nullptr};
    VPushButton* okButton{nullptr};
    VPushButton* cancelButton{nullptr};
    VPushButton* helpButton{nullptr};
    VComboBox* styleCombo{nullptr};
    VComboBox* colorCombo{nullptr};
    MapList* originList{nullptr};
    MapList* targetList{nullptr};
    LnkRelation* relationPane{nullptr};
    VFont* dialogFont{nullptr};
    int16_t savedHelpContext{0};

private:
    // Whether text is a valid choice of the origin end (or else of the target end).
    bool validAtEnd(const std::string& text, bool originEnd) const;
    uint32_t connectorColour(const std::string& originText, const std::string& targetText) const;
    // A row of the list's text; empty for a row it does not have.
    static std::string rowTextOf(MapList* list, int16_t row);
    // A click chose the connector's pair; until then OK writes the link back as it was.
    bool pairChosen{false};
};
