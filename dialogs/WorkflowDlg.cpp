// The workflow dialog's frame: its construction from the joined templates, the page list,
// showing and hiding the pages, switching with each page's check and commit, OK, Cancel
// and Help.
#include "dialogs/WorkflowDlg.h"

#include "dialogs/DialogTexts.h"
#include "dialogs/LoopControl.h"
#include "dialogs/MapCheckBox.h"
#include "dialogs/MapCombo.h"
#include "dialogs/MapList.h"
#include "dialogs/SpinBox.h"
#include "dialogs/WorkflowRows.h"
#include "editor/MapFont.h"
#include "editor/MapLoop.h"
#include "editor/MapPort.h"
#include "editor/MapView.h"
#include "frame/HelpSystem.h"
#include "model/WfWorkflow.h"
#include "platform/base/MessageBoxService.h"
#include "platform/base/VString.h"
#include "platform/views/VBitMap.h"
#include "platform/views/VBrush.h"
#include "platform/views/VEditBox.h"
#include "platform/views/VEditLine.h"
#include "platform/views/VExclusiveGroup.h"
#include "platform/views/VFont.h"
#include "platform/views/VPen.h"
#include "platform/views/VPushButton.h"
#include "platform/views/VRadioButton.h"
#include "platform/views/VTextBox.h"
#include "platform/win/Input.h"
#include "platform/win/Message.h"
#include "platform/win/Paint.h"

// Runs the frame around the four pages of the workflow dialog. The constructor builds each page's
// controls, loads them from the workflow, hides the pages not asked for, attaches the handlers and
// then runs the modal loop. The page list numbers its rows like WorkflowPage, so a click goes
// through pageSelected to switchPage, which checks and writes the page being left before hiding it
// and entering the next. What is visible follows from pageControls together with isApplicable and
// hidesOnLeave. OK checks the times and values first and writes all pages only when both pass.
V_DEFINE_CLASS(WorkflowDlg, MapDlg)

namespace {

constexpr uint32_t LIGHT_GRAY = RGB(192, 192, 192);
constexpr const char* MODULE = "wrkflwdl";
constexpr int16_t HELP_LINE = 755;
constexpr int16_t TEMPLATE_COUNT = 5;
// The page pictures' size and the height of a page list row.
constexpr int16_t PICTURE_WIDTH = 80;
constexpr int16_t PICTURE_HEIGHT = 52;
constexpr int16_t PAGE_ITEM_HEIGHT = 52;
constexpr int16_t PAGE_HELP[WORKFLOW_PAGE_COUNT] = {HELP_WORKFLOW_DEFINITION,
                                                    HELP_WORKFLOW_CYCLE_TIMES, HELP_WORKFLOW_VALUES,
                                                    HELP_WORKFLOW_STYLES};
// The order must follow WorkflowPage: buildPageList appends these texts in turn, and the resulting
// row number is used directly as the page number.
constexpr uint16_t PAGE_TEXTS[WORKFLOW_PAGE_COUNT] = {TEXT_PAGE_DEFINITION, TEXT_PAGE_CYCLE_TIMES,
                                                      TEXT_PAGE_VALUES, TEXT_PAGE_STYLES};

// The pages that share the one loopPreview control; hidesOnLeave asks this to keep it on screen
// between them.
bool isPreviewPage(int16_t page) {
    return page == PAGE_CYCLE_TIMES || page == PAGE_VALUES || page == PAGE_STYLES;
}

// The hourglass while a page is switched; the cursor it replaced afterwards.
class WaitCursor {
public:
    // SetCursor returns the cursor it replaces, which the destructor puts back. Being tied to
    // scope, this also covers the early returns in switchPage when a page refuses to be left.
    WaitCursor() : previous(SetCursor(LoadCursor(0, IDC_WAIT))) {}
    ~WaitCursor() { SetCursor(previous); }
    // A copy would restore the cursor a second time when it went out of scope, so copying is ruled
    // out.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    HCURSOR previous;
};

} // namespace

WorkflowDlg::WorkflowDlg() = default;

WorkflowDlg::WorkflowDlg(MapView* parent, WfWorkflow* edited, MapLoop* loop, int16_t page)
    : MapDlg("WORKFLOW_DLG0", parent, TEMPLATE_COUNT), workflow(edited), loopShape(loop) {
    // The map's process is preferred; without a map window the workflow's owner is used, and with
    // neither the pointer stays null.
    businessProcess = parent ? parent->businessProcess() : (edited ? edited->owner : nullptr);
    dialogFont = std::make_unique<VFont>("Helv", 8);
    const MapFont* shapeFont = loop ? loop->getFont() : nullptr;
    if (!shapeFont && loop)
        shapeFont = loop->fallbackFont(true);
    // The dialog gets its own MapFont with the same attributes, kept apart from the shape's font.
    // The sources are tried in order: the loop's font, its fallback font, then a default MapFont
    // when there is no loop or neither font exists.
    loopFont = shapeFont ? std::make_unique<MapFont>(shapeFont->face(), shapeFont->pointSize(),
                                                     shapeFont->bold(), shapeFont->italic(),
                                                     shapeFont->underline(), shapeFont->strikeOut())
                         : std::make_unique<MapFont>();
    backgroundBrush = new VBrush(LIGHT_GRAY, LIGHT_GRAY);
    if (parent) {
        // Realised once on the map window, as the shape's own font is.
        MapPort port(parent);
        port.open();
        port.useFont(loopFont.get());
        port.close();
        port.useFont(nullptr);
    }
    // Without a window or a workflow no control is created and the modal loop is not entered. The
    // destructor makes the same test, because only a dialog that got past this point has saved a
    // help context.
    if (!hwnd() || !workflow)
        return;

    buildDefinitionPage();
    buildCycleTimesPage();
    CycleTime times[4];
    workflow->cycleTimes.getPhases(times[0], times[1], times[2], times[3]);
    workCycleTimes.setPhases(times[0], times[1], times[2], times[3]);
    loadCycleTimes();
    showCycleTimes(nullptr);
    buildValuesPage();
    buildStylesPage();
    CycleCost values[4];
    workflow->values.getPhases(values[0], values[1], values[2], values[3]);
    workCycleCosts.setPhases(values[0], values[1], values[2], values[3]);
    loadValues();
    showValues(nullptr, -1);

    // A start page that is none of the four opens on the Definition page, selected.
    currentPage = page >= PAGE_CYCLE_TIMES && page <= PAGE_STYLES ? page : int16_t(PAGE_DEFINITION);
    // currentPage is set before this call, so if selecting the start row reaches pageSelected,
    // switchPage sees the same page and returns at once.
    buildPageList(currentPage);
    okButton = new VPushButton(IDOK, this);
    okButton->setDefault(true);
    cancelButton = new VPushButton(IDCANCEL, this);
    helpButton = new VPushButton(209, this);
    // Has to exist before prepareStartPage, whose showPage calls end in repaintPageArea; that
    // method does nothing while the frame is null.
    pageFrame = new VTextBox(909, this);

    colourDefinitionPage();
    loadStyles();
    loadDefinition();
    prepareStartPage();
    // Attached after the loads, so that filling the controls above does not call the handlers set
    // here.
    bindControls();
    for (MapCombo* combo : valueCombos)
        combo->setLimit(14);
    // Returns once okClicked or cancelClicked has ended the modal loop. Every control, text and
    // handler must therefore be ready by now; a line added after this one would run only when the
    // dialog has closed.
    runModal();
}

WorkflowDlg::~WorkflowDlg() {
    // Puts back the help context that prepareStartPage saved.
    if (hwnd() && workflow)
        setHelpContext(savedHelpContext);
    // The page lists only refer to the controls, so they are emptied without freeing what they
    // hold.
    for (VOrdCollect& page : pageControls)
        page.removeAll();
    // One brush is shared by the page list, the Definition labels and the computed texts. Each
    // control still pointing to it is detached first, so that none keeps a pointer to the brush
    // deleted below.
    if (pageList && pageList->getBackground() == backgroundBrush)
        pageList->setBackground(nullptr);
    for (VTextBox* label : definitionLabels)
        if (label && label->getBackground() == backgroundBrush)
            label->setBackground(nullptr);
    for (VTextBox** texts : {timeComputedTexts, valueComputedTexts})
        for (int16_t row = 0; row < WORKFLOW_ROW_COUNT; ++row)
            if (texts[row] && texts[row]->getBackground() == backgroundBrush)
                texts[row]->setBackground(nullptr);
    if (valueLabels[ROW_ACCEPTANCE])
        valueLabels[ROW_ACCEPTANCE]->setBackground(nullptr);
    delete backgroundBrush;
}

void WorkflowDlg::buildPageList(int16_t startPage) {
    pageList = new MapList(101, this, 0);
    pageList->setBackground(backgroundBrush);
    int16_t x, y, width, height;
    pageList->getRel(&x, &y, &width, &height);
    // Room for the four rows.
    pageList->resize(width, int16_t(4 * PAGE_ITEM_HEIGHT + 2 * GetSystemMetrics(SM_CYBORDER)));
    // The list leaves its rows to the dialog: measurePageItem gives their height and drawPageItem
    // paints them.
    pageList->setDrawMethods(this, &WorkflowDlg::measurePageItem, &WorkflowDlg::drawPageItem,
                             nullptr);
    pageList->uponClick(this, &WorkflowDlg::pageSelected);
    for (uint16_t id : PAGE_TEXTS)
        pageList->appendString(dialogText(id).c_str());
    pageList->selectItem(startPage);
}

// Brings the freshly built dialog to the state a page switch would leave: the other three pages
// are hidden and the start page loses the controls that do not apply. Each case saves the help
// context returned by its first setHelpContext call; enterPage ignores that result later, so the
// outer context survives until the destructor.
void WorkflowDlg::prepareStartPage() {
    switch (currentPage) {
    case PAGE_CYCLE_TIMES:
        clearPreview();
        savedHelpContext = setHelpContext(HELP_WORKFLOW_CYCLE_TIMES);
        for (int16_t row = ROW_PREPARATION; row <= ROW_MINIMUM_PERFORMANCE; ++row) {
            timeLabels[row]->show();
            timeLabels[row]->enableBool(true);
        }
        hideInapplicable(PAGE_CYCLE_TIMES);
        // The third argument names the page that stays. It lets hidesOnLeave spare the loop
        // preview when both pages use it.
        for (int16_t other : {PAGE_DEFINITION, PAGE_STYLES, PAGE_VALUES})
            showPage(other, 0, PAGE_CYCLE_TIMES, 0);
        timeSpins[0]->takeFocus();
        break;
    case PAGE_VALUES:
        clearPreview();
        savedHelpContext = setHelpContext(HELP_WORKFLOW_VALUES);
        hideInapplicable(PAGE_VALUES);
        for (int16_t other : {PAGE_DEFINITION, PAGE_CYCLE_TIMES, PAGE_STYLES})
            showPage(other, 0, PAGE_VALUES, 0);
        break;
    case PAGE_STYLES:
        // Gives all quadrants the same plain starting state; update then redraws the preview with
        // it.
        for (int16_t q = 0; q < LOOP_QUADRANTS; ++q) {
            loopPreview->quadrantWidth[q] = 0;
            loopPreview->quadrantHatched[q] = 0;
            loopPreview->quadrantArrow[q] = 1;
        }
        loopPreview->update();
        savedHelpContext = setHelpContext(HELP_WORKFLOW_STYLES);
        for (int16_t other : {PAGE_DEFINITION, PAGE_CYCLE_TIMES, PAGE_VALUES})
            showPage(other, 0, PAGE_STYLES, 0);
        styleCombos[0]->takeFocus();
        break;
    default:
        savedHelpContext = setHelpContext(HELP_WORKFLOW_DEFINITION);
        for (int16_t other : {PAGE_CYCLE_TIMES, PAGE_STYLES, PAGE_VALUES})
            showPage(other, 0, PAGE_DEFINITION, 0);
        nameEdit->takeFocus();
        break;
    }
}

void WorkflowDlg::bindControls() {
    okButton->uponClick(this, &WorkflowDlg::okClicked);
    cancelButton->uponClick(this, &WorkflowDlg::cancelClicked);
    helpButton->uponClick(this, &WorkflowDlg::helpClicked);
    fontButton->uponClick(this, &WorkflowDlg::fontClicked);
    for (int16_t row = 0; row < WORKFLOW_ROW_COUNT; ++row) {
        // The spin boxes and value combos are stored in their own order, so a row reaches them
        // through workflowRows. Check boxes, labels and computed texts are indexed by the row
        // itself.
        SpinBox* spin = timeSpins[workflowRows[row].spinIndex];
        spin->focusMethod = &WorkflowDlg::timeFocusGained;
        spin->focusClient = this;
        spin->blurMethod = &WorkflowDlg::timeFocusLost;
        spin->blurClient = this;
        // Typing and both spin directions lead to the same method, so the times shown are
        // refreshed however the number changes.
        for (VMethod* m : {&spin->changeMethod, &spin->spunUpMethod, &spin->spunDownMethod})
            *m = &WorkflowDlg::showCycleTimes;
        spin->changeClient = spin->spunUpClient = spin->spunDownClient = this;
        MapCheckBox* timeCheck = timeComputedChecks[row];
        timeCheck->focusMethod = &WorkflowDlg::timeFocusGained;
        timeCheck->focusClient = this;
        timeCheck->blurMethod = &WorkflowDlg::timeFocusLost;
        timeCheck->blurClient = this;
        // Completion has its own handler on this page and on Values; the other four rows share
        // one.
        timeCheck->uponClick(this, row == ROW_COMPLETION
                                       ? VMethod(&WorkflowDlg::completionTimeComputedClicked)
                                       : VMethod(&WorkflowDlg::timeComputedClicked));

        MapCombo* combo = valueCombos[workflowRows[row].comboIndex];
        combo->focusMethod = &WorkflowDlg::valueFocusGained;
        combo->focusClient = this;
        combo->blurMethod = &WorkflowDlg::valueFocusLost;
        combo->blurClient = this;
        combo->dropMethod = &WorkflowDlg::valueDropDown;
        combo->dropClient = this;
        combo->editMethod = &WorkflowDlg::showValues;
        combo->editClient = this;
        combo->uponClick(this, &WorkflowDlg::showValues);
        MapCheckBox* valueCheck = valueComputedChecks[row];
        valueCheck->focusMethod = &WorkflowDlg::valueCheckFocusGained;
        valueCheck->focusClient = this;
        valueCheck->blurMethod = &WorkflowDlg::valueCheckFocusLost;
        valueCheck->blurClient = this;
        valueCheck->uponClick(this, row == ROW_COMPLETION
                                        ? VMethod(&WorkflowDlg::completionValueComputedClicked)
                                        : VMethod(&WorkflowDlg::valueComputedClicked));
    }
    // The line style and colour combos of a quadrant share their focus handlers but report a
    // selection to different methods.
    for (int16_t q = 0; q < 4; ++q) {
        for (MapCombo* combo : {styleCombos[q], colorCombos[q]}) {
            combo->focusMethod = &WorkflowDlg::styleFocusGained;
            combo->focusClient = this;
            combo->blurMethod = &WorkflowDlg::styleFocusLost;
            combo->blurClient = this;
        }
        styleCombos[q]->uponClick(this, &WorkflowDlg::lineStyleSelected);
        colorCombos[q]->uponClick(this, &WorkflowDlg::colorSelected);
    }
}

// ---- page mechanics

void WorkflowDlg::addToPage(VWindow* control, int16_t page) {
    // A null control or an unknown page is ignored. A control that is not registered here is not
    // touched by showPage or hideInapplicable.
    if (control && page >= 0 && page < WORKFLOW_PAGE_COUNT)
        pageControls[page].add(control);
}

// Leaving Values for Styles keeps the preview visible, which avoids hiding and showing it again;
// leaving Values for Definition hides it. Every other control is hidden.
int16_t WorkflowDlg::hidesOnLeave(int16_t fromPage, int16_t toPage, VWindow* control) {
    if (control == loopPreview && isPreviewPage(fromPage) && isPreviewPage(toPage))
        return 0;
    return 1;
}

// Decides whether a control may be seen on its page under the current input model and check boxes.
// A row's entry field gives way when its figure is computed, and of Completion and Minimum
// Performance only the one the model uses keeps its field and check box. Definition and Styles
// have no such rules, so everything on them applies.
int16_t WorkflowDlg::isApplicable(int16_t page, VWindow* control) {
    if (page != PAGE_CYCLE_TIMES && page != PAGE_VALUES)
        return 1;
    const bool times = page == PAGE_CYCLE_TIMES;
    // These two helpers let one set of rules serve both pages, choosing spin boxes or combos and
    // the matching check boxes.
    auto field = [&](int16_t row) -> VWindow* {
        return times ? static_cast<VWindow*>(timeSpins[workflowRows[row].spinIndex])
                     : static_cast<VWindow*>(valueCombos[workflowRows[row].comboIndex]);
    };
    auto computed = [&](int16_t row) {
        return (times ? timeComputedChecks[row] : valueComputedChecks[row])->checked();
    };
    VWindow* completionText =
        times ? timeComputedTexts[ROW_COMPLETION] : valueComputedTexts[ROW_COMPLETION];
    VWindow* completionCheck =
        times ? timeComputedChecks[ROW_COMPLETION] : valueComputedChecks[ROW_COMPLETION];
    VWindow* minimumCheck = times ? timeComputedChecks[ROW_MINIMUM_PERFORMANCE]
                                  : valueComputedChecks[ROW_MINIMUM_PERFORMANCE];
    if (completionEntered()) {
        if (control == field(ROW_MINIMUM_PERFORMANCE) || control == minimumCheck)
            return 0;
        // The Completion field and its computed text exclude each other: with the box checked the
        // field yields 0 and the text 1, unchecked the reverse.
        if (control == field(ROW_COMPLETION))
            return computed(ROW_COMPLETION) ? 0 : 1;
        if (control == completionText)
            return computed(ROW_COMPLETION) ? 1 : 0;
    } else {
        if (control == field(ROW_COMPLETION) || control == completionCheck)
            return 0;
        if (control == field(ROW_MINIMUM_PERFORMANCE))
            return computed(ROW_MINIMUM_PERFORMANCE) ? 0 : 1;
    }
    // Reached for controls the third-phase rules did not settle. With Negotiation checked as
    // computed, for instance, its field is refused while its check box falls through to 1, so the
    // user can still clear it.
    for (int16_t row : {ROW_PREPARATION, ROW_NEGOTIATION, ROW_ACCEPTANCE})
        if (control == field(row))
            return computed(row) ? 0 : 1;
    return 1;
}

// Shows or hides all registered controls of a page. When hiding, otherPage is the page that takes
// over; when showing, it is not used, which is why enterPage passes -1. With freeze set, drawing
// is held back until all controls have changed, so the user sees one repaint and not a row of
// single steps.
void WorkflowDlg::showPage(int16_t page, int16_t show, int16_t otherPage, int16_t freeze) {
    if (page < 0 || page >= WORKFLOW_PAGE_COUNT)
        return;
    if (freeze) {
        // Pending painting is finished first, since WM_SETREDRAW with 0 stops the window from
        // drawing until it is sent again with 1.
        UpdateWindow(hwnd());
        SendMessage(hwnd(), WM_SETREDRAW, 0, 0);
    }
    for (VObject* item : pageControls[page]) {
        auto* control = static_cast<VWindow*>(item);
        if (show) {
            // Controls that do not apply are left as they are, so those hidden when the page was
            // left stay hidden.
            if (isApplicable(page, control)) {
                control->enableBool(true);
                control->show();
            }
        } else if (hidesOnLeave(page, otherPage, control)) {
            control->hide();
            control->enableBool(false);
        }
    }
    // The loop may just have enabled the preview along with the rest; it only displays and must
    // not take input.
    loopPreview->enableBool(false);
    if (freeze)
        SendMessage(hwnd(), WM_SETREDRAW, 1, 0);
    // Turning redrawing back on does not paint what changed meanwhile, so the area is invalidated
    // explicitly.
    repaintPageArea();
}

// Used for the start page, whose controls were not put through the test that showPage makes before
// showing.
void WorkflowDlg::hideInapplicable(int16_t page) {
    if (page < 0 || page >= WORKFLOW_PAGE_COUNT)
        return;
    for (VObject* item : pageControls[page]) {
        auto* control = static_cast<VWindow*>(item);
        if (!isApplicable(page, control)) {
            control->hide();
            control->enableBool(false);
        }
    }
    loopPreview->enableBool(false);
}

void WorkflowDlg::repaintPageArea() {
    if (!pageFrame)
        return;
    VRectangle area;
    pageFrame->getRel(&area);
    // Keeps the frame's own edge out of the area that is erased and redrawn.
    area.inset(2, 2);
    update(&area, true);
    // Paints at once, without waiting for the message loop to get to the paint message.
    UpdateWindow(hwnd());
}

void WorkflowDlg::clearPreview() {
    for (int16_t q = 0; q < LOOP_QUADRANTS; ++q)
        loopPreview->clearQuadrant(q);
}

int WorkflowDlg::pageSelected(int16_t index) {
    switchPage(index);
    return 1;
}

// Order matters here: the old page is checked and written while its controls are still shown, and
// currentPage changes only after the new page is entered. A refusal leaves the old page in place
// with nothing hidden. Choosing the current page or an invalid index does nothing.
void WorkflowDlg::switchPage(int16_t newPage) {
    if (newPage == currentPage || newPage < 0 || newPage >= WORKFLOW_PAGE_COUNT)
        return;
    WaitCursor wait;
    VWindow* bad = nullptr;
    // By now the list has already marked the row the user clicked, so a refusal must move the mark
    // back to the page that remains and lead the user to the offending control.
    auto stay = [&] {
        pageList->selectItem(currentPage);
        if (bad)
            bad->takeFocus();
    };
    switch (currentPage) {
    case PAGE_DEFINITION:
        commitDefinition();
        break;
    case PAGE_CYCLE_TIMES:
        if (!validateCycleTimes(bad) || !readCycleTimes(0)) {
            stay();
            return;
        }
        break;
    case PAGE_VALUES: {
        int16_t checked = validateValues(0, bad);
        // A result of 0 refuses the switch. On 1 the values are read, and a failed read refuses
        // too; any other result leaves the page without reading them.
        if (checked == 0 || (checked == 1 && !readValues(0, nullptr, -1))) {
            stay();
            return;
        }
        break;
    }
    default:
        commitStyles();
        break;
    }
    showPage(currentPage, 0, newPage, 1);
    enterPage(newPage);
    currentPage = newPage;
    if (pageList->selectedItem() != currentPage)
        pageList->selectItem(currentPage);
}

// Shows the page, sets its help context and gives it the focus. It does not set currentPage; both
// callers do that afterwards, having used the old value to hide the previous page.
void WorkflowDlg::enterPage(int16_t page) {
    switch (page) {
    case PAGE_DEFINITION:
        showPage(PAGE_DEFINITION, 1, -1, 1);
        setHelpContext(HELP_WORKFLOW_DEFINITION);
        nameEdit->takeFocus();
        break;
    case PAGE_CYCLE_TIMES:
        clearPreview();
        showPage(PAGE_CYCLE_TIMES, 1, -1, 1);
        setHelpContext(HELP_WORKFLOW_CYCLE_TIMES);
        for (int16_t row = ROW_PREPARATION; row <= ROW_MINIMUM_PERFORMANCE; ++row) {
            timeLabels[row]->show();
            timeLabels[row]->enableBool(true);
        }
        // The check box takes the focus and not the field beside it, because the field is hidden
        // when Preparation is computed while the box always applies. Values does the same.
        timeComputedChecks[ROW_PREPARATION]->takeFocus();
        break;
    case PAGE_VALUES:
        clearPreview();
        // Runs while the page is still hidden, so its figures are refreshed before showPage
        // reveals them.
        showValues(nullptr, -1);
        showPage(PAGE_VALUES, 1, -1, 1);
        setHelpContext(HELP_WORKFLOW_VALUES);
        valueComputedChecks[ROW_PREPARATION]->takeFocus();
        break;
    default:
        previewFromCombos();
        showPage(PAGE_STYLES, 1, -1, 1);
        setHelpContext(HELP_WORKFLOW_STYLES);
        styleCombos[0]->takeFocus();
        break;
    }
}

void WorkflowDlg::showRefusedPage(int16_t page, VWindow* badControl) {
    // When the refused page is already showing, only the list row and the focus are set. OK
    // pressed on Styles with a bad time goes from page 3 to page 1 here.
    if (page != currentPage) {
        WaitCursor wait;
        showPage(currentPage, 0, page, 1);
        enterPage(page);
        currentPage = page;
    }
    pageList->selectItem(page);
    if (badControl)
        badControl->takeFocus();
}

// ---- the page list

int WorkflowDlg::measurePageItem(MapList* list, long) {
    if (list)
        list->itemHeight = PAGE_ITEM_HEIGHT;
    return 1;
}

VBitMap* WorkflowDlg::pageBitmap(const std::string& name) {
    // The first request for a name creates its slot. A picture that fails to load keeps its
    // invalid slot, so it is not tried again, and null tells drawPageItem to leave the picture
    // out.
    std::unique_ptr<VBitMap>& slot = pageBitmaps[name];
    if (!slot)
        slot = std::make_unique<VBitMap>(name.c_str());
    return slot->isValid() ? slot.get() : nullptr;
}

int WorkflowDlg::drawPageItem(MapList* list, long index, long flags) {
    if (!list)
        return 0;
    MapPort port(list);
    if (!port.open())
        return 0;
    VPen* oldPen = port.pen();
    VFont* oldFont = port.font();
    // A row that does not exist (65535 in an empty list) has no text and no picture.
    std::unique_ptr<VString> text(
        list->textAt(index >= 0 && index < list->count() ? int16_t(index) : int16_t(-1)));
    std::string caption = text->str();
    std::string picture;
    // The list text carries caption and picture name, separated by the first comma. "Abc, PIC"
    // gives the caption "Abc" and the picture "PIC", or "PIC_S" when selected; without a comma
    // only the caption is drawn.
    if (size_t comma = caption.find(','); comma != std::string::npos) {
        picture = caption.substr(comma + 1);
        caption.resize(comma);
        picture.erase(0, picture.find_first_not_of(' '));
    }
    const bool selected = flags & MAPLIST_SELECTED;
    if (!picture.empty()) {
        if (selected)
            picture += "_S";
        if (VBitMap* bitmap = pageBitmap(picture)) {
            // Centred across the row: a row 100 wide puts the 80 wide picture 10 from the list's
            // edge. The picture is as tall as the row, so the caption, aligned to the bottom and
            // drawn later without a background, lies over its lower part.
            VRectangle at(CornerDim, (list->drawWidth - PICTURE_WIDTH) / 2, list->drawTop,
                          PICTURE_WIDTH, PICTURE_HEIGHT);
            port.stretchBitMap(bitmap, &at);
        }
    }
    VPen pen(selected ? RGB(255, 255, 255) : RGB(0, 0, 0));
    VFont small("Helv", 6);
    port.usePen(&pen);
    port.useFont(&small);
    port.enableBkColor(false);
    VRectangle item(CornerDim, list->drawLeft, list->drawTop, list->drawWidth, list->drawHeight);
    port.textInRect(caption.c_str(), &item, DT_CENTER | DT_BOTTOM | DT_SINGLELINE | DT_NOPREFIX);
    if (flags & MAPLIST_FOCUSED)
        port.drawFocusRect(&item);
    // The pen and the font are locals that end with this method, so the port must get its former
    // ones back before then.
    port.usePen(oldPen);
    port.useFont(oldFont);
    port.close();
    return 1;
}

// ---- OK, Cancel and Help

int WorkflowDlg::okClicked() {
    // Both checks come before the first write, so a refusal here writes nothing. After them all
    // four pages are written, including those never opened, whose controls still hold what was
    // loaded.
    VWindow* bad = nullptr;
    if (!validateCycleTimes(bad)) {
        showRefusedPage(PAGE_CYCLE_TIMES, bad);
        return 1;
    }
    if (validateValues(1, bad) <= 0) {
        showRefusedPage(PAGE_VALUES, bad);
        return 1;
    }
    commitDefinition();
    readCycleTimes(0);
    readValues(0, nullptr, -1);
    commitStyles();
    // Set before the modal loop ends, so that the status is in place when runModal returns.
    setStatus(1);
    endModal();
    return 1;
}

int WorkflowDlg::cancelClicked() {
    // Calls none of the commit or read methods, so whatever was typed on the page now showing is
    // dropped.
    setStatus(0);
    endModal();
    return 1;
}

int WorkflowDlg::helpClicked() {
    // The context follows the page, since prepareStartPage and enterPage set it each time one is
    // shown.
    openHelp(currentHelpContext, MODULE, HELP_LINE);
    return 1;
}
