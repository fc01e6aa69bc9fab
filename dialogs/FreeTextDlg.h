// The Annotation dialog: the text of an annotated free text of a map, its alignment, border
// and word wrap, and its font. It runs modally inside its constructor and writes its
// changes into the annotation and its shape itself; status() is 1 when the user closed it
// with OK.
#pragma once

#include "platform/views/VDialog.h"

#include <cstdint>

class MapFont;
class MapFreeText;
class MapView;
class VCheckBox;
class VEditBox;
class VExclusiveGroup;
class VFont;
class VPushButton;
class VRadioButton;
class VTextBox;
class WfFreeText;

class FreeTextDlg : public VDialog {
    V_DECLARE_CLASS(FreeTextDlg)
public:
    FreeTextDlg();
    FreeTextDlg(MapView* parent, WfFreeText* text, MapFreeText* shape);
    // Gives the help context back; the fonts go with the window.
    ~FreeTextDlg() override;

    int okClicked(VObject* button);
    int cancelClicked(VObject* button);
    int helpClicked(VObject* button);
    int fontClicked(VObject* button);

    WfFreeText* text{nullptr};
    MapFreeText* shape{nullptr};
    MapView* mapView{nullptr};
    int16_t savedHelpContext{0};
    VFont* editFont{nullptr};
    // What the shape's font becomes on OK.
    MapFont* workingFont{nullptr};
    VTextBox* textLabel{nullptr};
    VEditBox* textEdit{nullptr};
    VExclusiveGroup* alignment{nullptr};
    VRadioButton* left{nullptr};
    VRadioButton* right{nullptr};
    VRadioButton* centred{nullptr};
    VCheckBox* border{nullptr};
    VCheckBox* wordWrap{nullptr};
    VPushButton* fontButton{nullptr};
    VPushButton* okButton{nullptr};
    VPushButton* cancelButton{nullptr};
    VPushButton* helpButton{nullptr};
};
