// The four-page workflow dialog: Definition, Cycle Times, Values and Styles, chosen in a list
// of pictures. It runs modally inside its constructor and writes its changes into the model
// itself; status() is 1 when the user closed it with OK. Leaving a page writes that page;
// Cancel does not undo what a page left has written.
#pragma once

#include "dialogs/MapDlg.h"
#include "model/WfCycleCost.h"
#include "model/WfCycleTime.h"
#include "platform/base/VOrdCollect.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class LoopControl;
class MapCheckBox;
class MapCombo;
class MapFont;
class MapList;
class MapLoop;
class MapView;
class SpinBox;
class VBitMap;
class VBrush;
class VEditBox;
class VEditLine;
class VExclusiveGroup;
class VFont;
class VPushButton;
class VRadioButton;
class VString;
class VTextBox;
class VWindow;
class WfBusProcess;
class WfWorkflow;

// The pages, as the page list numbers them.
enum WorkflowPage : int16_t {
    PAGE_DEFINITION = 0,
    PAGE_CYCLE_TIMES = 1,
    PAGE_VALUES = 2,
    PAGE_STYLES = 3,
};
constexpr int16_t WORKFLOW_PAGE_COUNT = 4;

// The phases the Cycle Times and Values pages show, one row each; the third phase is
// entered as Completion or as Minimum Performance by the map's input model.
enum WorkflowPhaseRow : int16_t {
    ROW_PREPARATION = 0,
    ROW_NEGOTIATION = 1,
    ROW_COMPLETION = 2,
    ROW_MINIMUM_PERFORMANCE = 3,
    ROW_ACCEPTANCE = 4,
};
constexpr int16_t WORKFLOW_ROW_COUNT = 5;

class WorkflowDlg : public MapDlg {
    V_DECLARE_CLASS(WorkflowDlg)
public:
    WorkflowDlg();
    WorkflowDlg(MapView* parent, WfWorkflow* workflow, MapLoop* loop, int16_t page);
    ~WorkflowDlg() override;

    // The frame.
    void switchPage(int16_t page);
    int pageSelected(int16_t index);
    void showPage(int16_t page, int16_t show, int16_t otherPage, int16_t freeze);
    void hideInapplicable(int16_t page);
    int16_t isApplicable(int16_t page, VWindow* control);
    int16_t hidesOnLeave(int16_t fromPage, int16_t toPage, VWindow* control);
    void addToPage(VWindow* control, int16_t page);
    int measurePageItem(MapList* list, long index);
    int drawPageItem(MapList* list, long index, long flags);
    int okClicked();
    int cancelClicked();
    int helpClicked();

    // Definition.
    int16_t commitDefinition();

    // Cycle Times.
    void loadCycleTimes();
    int showCycleTimes(VObject* control);
    int16_t readCycleTimes(int16_t live);
    int16_t validateCycleTimes(VWindow*& badControl);
    int16_t checkTimeField(SpinBox* spin, int16_t& days, int16_t& hours, int16_t& minutes,
                           int16_t& errorKind);
    int timeFocusGained(VObject* control);
    int timeFocusLost(VObject* control);
    int timeComputedClicked(VObject* checkBox);
    int completionTimeComputedClicked(VObject* checkBox);

    // Values.
    void loadValues();
    int showValues(VObject* control, long listIndex);
    int16_t readValues(int16_t live, VObject* field, long listIndex);
    int16_t validateValues(int16_t onOk, VWindow*& badControl);
    int16_t checkValueField(MapCombo* combo, double& value, int16_t& unit, int16_t& errorKind);
    // "12.5 /d": the number and its unit (0 fixed, 1 per day, 2 per hour); 1 when it reads.
    static int16_t parseValue(const char* text, double& value, int16_t& unit);
    // "%.2lf%s" with " /day", " /hr" or nothing, whatever the locale.
    static void formatValue(VString& out, double value, int16_t unit);
    int valueDropDown(MapCombo* combo);
    int valueFocusGained(MapCombo* combo);
    int valueFocusLost(MapCombo* combo);
    int valueCheckFocusGained(MapCheckBox* checkBox);
    int valueCheckFocusLost(MapCheckBox* checkBox);
    int valueComputedClicked(VObject* checkBox);
    int completionValueComputedClicked(VObject* checkBox);

    // Styles.
    void loadStyles();
    int16_t commitStyles();
    void fillStyleCombo(MapCombo* combo);
    void fillColorCombo(MapCombo* combo);
    int styleFocusGained(MapCombo* combo, long index);
    int styleFocusLost(MapCombo* combo, long index);
    int lineStyleSelected(MapCombo* combo, long index);
    int colorSelected(MapCombo* combo, long index);
    int fontClicked();

    int16_t shownPage() const { return currentPage; }
    // How many page pictures the dialog has loaded (each once).
    size_t loadedPageBitmaps() const { return pageBitmaps.size(); }
    MapFont* editedLoopFont() const { return loopFont.get(); }

    WfWorkflow* workflow{nullptr};
    VBrush* backgroundBrush{nullptr};
    MapLoop* loopShape{nullptr};
    WfCycleTime workCycleTimes;
    WfCycleCost workCycleCosts;
    int16_t currentPage{PAGE_DEFINITION};
    VOrdCollect pageControls[WORKFLOW_PAGE_COUNT];
    MapList* pageList{nullptr};
    VExclusiveGroup* typeGroup{nullptr};
    VEditLine* nameEdit{nullptr};
    VEditLine* customerEdit{nullptr};
    VEditLine* performerEdit{nullptr};
    VEditLine* observersEdit{nullptr};
    VEditLine* formNameEdit{nullptr};
    VEditBox* conditionsEdit{nullptr};
    VEditBox* associatedTextEdit{nullptr};
    VPushButton* okButton{nullptr};
    VPushButton* cancelButton{nullptr};
    VPushButton* helpButton{nullptr};
    VPushButton* fontButton{nullptr};
    VRadioButton* requestButton{nullptr};
    VRadioButton* offerButton{nullptr};
    SpinBox* timeSpins[WORKFLOW_ROW_COUNT]{};
    VTextBox* timeLabels[WORKFLOW_ROW_COUNT]{};
    VTextBox* timeNoteFrame{nullptr};
    VTextBox* timeNoteText{nullptr};
    VTextBox* timeComputedTexts[WORKFLOW_ROW_COUNT]{};
    VTextBox* timeLines[4]{};
    MapCheckBox* timeComputedChecks[WORKFLOW_ROW_COUNT]{};
    VTextBox* valueLabels[WORKFLOW_ROW_COUNT]{};
    VTextBox* valueNoteFrame{nullptr};
    VTextBox* valueNoteText{nullptr};
    VTextBox* valueComputedTexts[WORKFLOW_ROW_COUNT]{};
    VTextBox* valueLines[4]{};
    MapCheckBox* valueComputedChecks[WORKFLOW_ROW_COUNT]{};
    LoopControl* loopPreview{nullptr};
    MapCombo* styleCombos[4]{};
    MapCombo* colorCombos[4]{};
    MapCombo* valueCombos[WORKFLOW_ROW_COUNT]{};
    VTextBox* definitionLabels[8]{};
    VTextBox* pageFrame{nullptr};
    VTextBox* styleLabels[12]{};
    WfBusProcess* businessProcess{nullptr};
    // Owned; they live as long as the dialog, whichever way it ends.
    std::unique_ptr<VFont> dialogFont;
    int16_t savedHelpContext{0};
    std::unique_ptr<MapFont> loopFont;

private:
    void buildDefinitionPage();
    void colourDefinitionPage();
    void loadDefinition();
    void buildCycleTimesPage();
    void buildValuesPage();
    void buildStylesPage();
    void buildPageList(int16_t startPage);
    void prepareStartPage();
    void bindControls();
    // The page shown becomes page (its list row selected) without writing the one left:
    // OK refused by a page's check goes there.
    void showRefusedPage(int16_t page, VWindow* badControl);
    void enterPage(int16_t page);
    void clearPreview();
    void previewFromCombos();
    void repaintPageArea();

    // The rows entered by the input model, in the order Preparation, Negotiation, third
    // phase, Acceptance.
    bool completionEntered() const;
    void enteredRows(int16_t rows[4]) const;
    int16_t timeRowOf(VObject* control) const;
    int16_t valueRowOf(VObject* control) const;
    const char* noteFor(int16_t row, bool values) const;
    void highlightRow(int16_t row);
    void unhighlightRow(int16_t row);
    int16_t quadrantOf(MapCombo* combo) const;
    void repaintGrown(VWindow* control);
    void showComputed(VTextBox* text, int16_t flag, const VString& figure);

    // The page pictures, loaded once.
    VBitMap* pageBitmap(const std::string& name);
    std::map<std::string, std::unique_ptr<VBitMap>> pageBitmaps;
    // Indexes the map holds that the lists do not: shown as entry 0, stored back unchanged
    // unless the user chooses another entry.
    int32_t loadedColors[4]{};
    int16_t loadedStyles[4]{};
    bool colorChosen[4]{};
    bool styleChosen[4]{};
};
