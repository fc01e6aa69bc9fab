// The Defaults dialog: what new maps and workflows start with (the workflow type, the fonts
// of workflows and of annotated text, the map directory, the map author and the input
// model). OK writes them into the application model and the settings record and saves the
// default and font groups of the settings file; open maps are not changed.
#pragma once

#include "dialogs/MapDlg.h"

#include <cstdint>
#include <memory>

class KelvoModel;
class KelvoView;
class MapFont;
class VEditLine;
class VExclusiveGroup;
class VFont;
class VPushButton;
class VRadioButton;
class VString;
class VTextBox;

class DefaultsDlg : public MapDlg {
    V_DECLARE_CLASS(DefaultsDlg)
public:
    DefaultsDlg();
    DefaultsDlg(KelvoView* parent, KelvoModel* model);
    ~DefaultsDlg() override;

    int okClicked();
    int cancelClicked();
    int helpClicked();
    int workflowFontClicked();
    int textFontClicked();

    // "Arial 10 Bold Italic": the face, the size, and the words of the style.
    static void describeFont(const VFont* font, VString& out);

    MapFont* workingWorkflowFont() const { return workflowFont.get(); }
    MapFont* workingTextFont() const { return textFont.get(); }

    KelvoView* mainView{nullptr};
    KelvoModel* model{nullptr};
    int16_t savedHelpContext{0};
    std::unique_ptr<VFont> fieldFont;
    std::unique_ptr<MapFont> workflowFont;
    std::unique_ptr<MapFont> textFont;
    int16_t workflowFontChanged{0};
    int16_t textFontChanged{0};

    VExclusiveGroup* typeGroup{nullptr};
    VRadioButton* requestButton{nullptr};
    VRadioButton* offerButton{nullptr};
    VTextBox* workflowFontText{nullptr};
    VTextBox* textFontText{nullptr};
    VPushButton* workflowFontButton{nullptr};
    VPushButton* textFontButton{nullptr};
    VEditLine* pathEdit{nullptr};
    VEditLine* authorEdit{nullptr};
    VExclusiveGroup* modelGroup{nullptr};
    VRadioButton* completionButton{nullptr};
    VRadioButton* minimumButton{nullptr};
    VPushButton* okButton{nullptr};
    VPushButton* cancelButton{nullptr};
    VPushButton* helpButton{nullptr};

private:
    // Runs the font selection on one working font; 1 when it changed.
    int16_t chooseFont(MapFont* font, VTextBox* description, int16_t context);
    bool opened{false};
};
