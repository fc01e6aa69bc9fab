// The workflow dialog's Styles page: each phase's line style and colour on the loop, shown
// at once in the loop preview, and the font of the loop's labels.
#include "dialogs/WorkflowDlg.h"

#include "dialogs/DialogTexts.h"
#include "dialogs/LFontSelect.h"
#include "dialogs/LoopControl.h"
#include "dialogs/MapCombo.h"
#include "editor/MapColors.h"
#include "editor/MapFont.h"
#include "editor/MapLoop.h"
#include "frame/HelpSystem.h"
#include "model/WfWorkflow.h"
#include "platform/views/VFont.h"
#include "platform/views/VPushButton.h"
#include "platform/views/VTextBox.h"

namespace {

// Both limits go to LFontSelect in fontClicked as the smallest and largest point size.
constexpr int16_t SMALLEST_POINTS = 4;
constexpr int16_t LARGEST_POINTS = 72;

// Tells whether an index names an entry of a list of count entries. With a count of 16, 0 and 15
// pass while -1 and 16 do not.
bool inTable(int32_t index, int16_t count) {
    return index >= 0 && index < count;
}

} // namespace

// Needs dialogFont and loopPreview to exist already. The preview is created by
// buildCycleTimesPage, so that page has to be built before this one.
void WorkflowDlg::buildStylesPage() {
    for (int16_t k = 0; k < 8; ++k) {
        // Ids 301 to 304 become the style combos of phases 0 to 3 and 305 to 308 their colour
        // combos: k = 5 makes id 306 and stores it in colorCombos[1].
        MapCombo* combo = new MapCombo(int16_t(301 + k), this);
        (k < 4 ? styleCombos[k] : colorCombos[k - 4]) = combo;
        addToPage(combo, PAGE_STYLES);
        combo->setFont(dialogFont.get());
    }
    for (int16_t k = 0; k < 12; ++k) {
        styleLabels[k] = new VTextBox(int16_t(910 + k), this);
        addToPage(styleLabels[k], PAGE_STYLES);
        if (k >= 4 && k < 8) // 914 to 917, "Style And Color:"
            styleLabels[k]->setFont(dialogFont.get());
    }
    fontButton = new VPushButton(203, this);
    addToPage(fontButton, PAGE_STYLES);
    addToPage(loopPreview, PAGE_STYLES);
}

// Each name is inserted at its own table index, so a list position is also the style number. The
// other methods store and compare selectedItem() without translating it, and a sorted or reordered
// list would break that. fillColorCombo keeps the same rule for colours.
void WorkflowDlg::fillStyleCombo(MapCombo* combo) {
    for (int16_t k = 0; k < MAP_LINE_STYLE_COUNT; ++k)
        combo->insertString(dialogText(uint16_t(mapLineStyleNames[k])).c_str(), k);
}

void WorkflowDlg::fillColorCombo(MapCombo* combo) {
    for (int16_t k = 0; k < MAP_COLOR_COUNT; ++k)
        combo->insertString(dialogText(uint16_t(mapColorNames[k])).c_str(), k);
}

// Fills the combos from the workflow and keeps the values as loaded, because commitStyles needs
// them to put back what the lists cannot show.
void WorkflowDlg::loadStyles() {
    for (int16_t q = 0; q < 4; ++q) {
        fillStyleCombo(styleCombos[q]);
        fillColorCombo(colorCombos[q]);
        loadedStyles[q] = workflow->phaseLineStyles[q];
        loadedColors[q] = workflow->phaseColours[q];
        // Cleared on each load, so that an entry counts as chosen only once lineStyleSelected or
        // colorSelected has run for it.
        styleChosen[q] = colorChosen[q] = false;
        // An index the list does not hold shows the entry the map draws it with.
        int16_t style = loadedStyles[q];
        // The colour index is the low 16 bits of the stored value: 0x20003 gives index 3.
        int16_t color = int16_t(loadedColors[q] & 0xFFFF);
        styleCombos[q]->selectItem(inTable(style, MAP_LINE_STYLE_COUNT) ? style : int16_t(0));
        colorCombos[q]->selectItem(inTable(color, MAP_COLOR_COUNT) ? color : int16_t(0));
        // The preview receives the loaded index itself, not the entry 0 that the combo falls back
        // to.
        loopPreview->setQuadrant(q, color, style, 0, 1, 0);
    }
}

int16_t WorkflowDlg::commitStyles() {
    for (int16_t q = 0; q < 4; ++q) {
        int16_t style = styleCombos[q]->selectedItem();
        int16_t color = colorCombos[q]->selectedItem();
        // What the list could not show goes back as it came, unless another entry was chosen.
        bool keepStyle = !styleChosen[q] && !inTable(loadedStyles[q], MAP_LINE_STYLE_COUNT);
        bool keepColor =
            !colorChosen[q] && !inTable(int16_t(loadedColors[q] & 0xFFFF), MAP_COLOR_COUNT);
        // Take a loaded style of -1, which the combo shows as entry 0. Left alone, -1 is written
        // back; if the user picks entry 0, styleChosen is set and 0 is written. A negative
        // selectedItem() also keeps the loaded value.
        workflow->phaseLineStyles[q] = keepStyle || style < 0 ? loadedStyles[q] : style;
        workflow->phaseColours[q] = keepColor || color < 0 ? loadedColors[q] : int32_t(color);
    }
    if (loopShape)
        loopShape->setFont(loopFont.get());
    return 1;
}

void WorkflowDlg::previewFromCombos() {
    for (int16_t q = 0; q < 4; ++q) {
        int16_t style = styleCombos[q]->selectedItem();
        int16_t color = colorCombos[q]->selectedItem();
        loopPreview->setQuadrant(q, color < 0 ? 0 : color, style < 0 ? 0 : style, 0, 1, 0);
    }
}

// Anything not found among the first three phases counts as phase 3, so the result is a valid
// index into the four-element arrays without a further check.
int16_t WorkflowDlg::quadrantOf(MapCombo* combo) const {
    for (int16_t q = 0; q < 3; ++q)
        if (combo == styleCombos[q] || combo == colorCombos[q])
            return q;
    return 3;
}

int WorkflowDlg::styleFocusGained(MapCombo* combo, long) {
    int16_t q = quadrantOf(combo);
    if (!loopPreview->quadrantHatched[q])
        loopPreview->quadrantHatched[q] = 1;
    loopPreview->update();
    return 1;
}

int WorkflowDlg::styleFocusLost(MapCombo* combo, long) {
    loopPreview->quadrantHatched[quadrantOf(combo)] = 0;
    loopPreview->update();
    return 1;
}

// The choice is recorded even when the index equals the one shown. Picking the fallback entry on
// purpose must replace an unlisted style, and commitStyles can tell that from an untouched combo
// by this flag alone. Only the preview changes here; the workflow is written in commitStyles.
int WorkflowDlg::lineStyleSelected(MapCombo* combo, long index) {
    int16_t q = quadrantOf(combo);
    styleChosen[q] = true;
    if (loopPreview->quadrantStyle[q] != index)
        loopPreview->quadrantStyle[q] = int16_t(index);
    loopPreview->update();
    return 1;
}

int WorkflowDlg::colorSelected(MapCombo* combo, long index) {
    int16_t q = quadrantOf(combo);
    colorChosen[q] = true;
    if (loopPreview->quadrantColor[q] != index)
        loopPreview->quadrantColor[q] = int16_t(index);
    loopPreview->update();
    return 1;
}

int WorkflowDlg::fontClicked() {
    setHelpContext(HELP_LOOP_FONT);
    VFont* font = loopFont.get();
    // The braces below end the life of the font dialog object before the help context returns to
    // the Styles page.
    int16_t result = 0;
    { LFontSelect select(&font, &result, this, SMALLEST_POINTS, LARGEST_POINTS); }
    setHelpContext(HELP_WORKFLOW_STYLES);
    return 1;
}
