// The Consistency Errors dialog: one owner-drawn row per finding of a map with its mark,
// its rule's number and the component concerned; below the list the selected finding's
// message and the text of its rule. "Go to Object" ends it with the selected finding
// chosen for the map window. It runs modally inside its constructor; status() is 1 when
// the user went to an object.
#pragma once

#include "platform/views/VDialog.h"

#include <cstdint>
#include <string>

class ErrDispTitle;
class LinkError;
class MapList;
class MapView;
class VBitMap;
class VEditBox;
class VFont;
class VOrdCollect;
class VPushButton;
class VTextBox;

class ErrDispDlg : public VDialog {
    V_DECLARE_CLASS(ErrDispDlg)
public:
    ErrDispDlg();
    ErrDispDlg(MapView* parent, VOrdCollect* findings);
    // Gives back the help context that was current when the dialog opened.
    ~ErrDispDlg() override;

    // The list's operations and the buttons'.
    int measureRow(MapList* list, long row);
    int drawRow(MapList* list, long row, long flags);
    int eraseList(MapList* list);
    int selectRow(long row);
    int goToObject();
    int closeClicked();
    int helpClicked();

    // A finding's row in the list: the component it concerns.
    static std::string rowText(const LinkError* finding);
    // The string id of a rule's text; 0 for a code without one.
    static uint16_t ruleTextId(int16_t code);

    // The finding chosen with Go to Object; null when none.
    LinkError* chosen{nullptr};

    VOrdCollect* findings{nullptr};
    int16_t savedHelpContext{0};
    VBitMap* marks{nullptr};
    VFont* dialogFont{nullptr};
    ErrDispTitle* header{nullptr};
    MapList* list{nullptr};
    VEditBox* message{nullptr};
    VTextBox* ruleText{nullptr};
    VPushButton* goButton{nullptr};
    VPushButton* closeButton{nullptr};
    VPushButton* helpButton{nullptr};

private:
    LinkError* findingAt(long row) const;
};
