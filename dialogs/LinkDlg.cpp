/*
 * Lets the user pair a row of the origin list with a row of the target list, or pick an origin row
 * alone, and stores the result in the link. The constructor builds the controls, fills the lists
 * from the choices each component offers at its loop position, binds the handlers and then runs
 * the dialog. In the two-list form a click on a valid pair moves connector 0 of the pane, and OK
 * reads the pair back from that connector, not from the list selections. In the origin-only form
 * there is no pane or target list, and the origin list's selection decides.
 */
#include "dialogs/LinkDlg.h"

#include "dialogs/DialogRun.h"
#include "dialogs/LnkRelation.h"
#include "dialogs/MapList.h"
#include "editor/MapColors.h"
#include "editor/MapPort.h"
#include "frame/HelpSystem.h"
#include "model/ActStateTables.h"
#include "model/WfComponent.h"
#include "model/WfLink.h"
#include "model/WfPosition.h"
#include "model/WfWorkflow.h"
#include "platform/base/MessageBoxService.h"
#include "platform/base/Resources.h"
#include "platform/base/VRectangle.h"
#include "platform/base/VString.h"
#include "platform/views/VBrush.h"
#include "platform/views/VComboBox.h"
#include "platform/views/VFont.h"
#include "platform/views/VPen.h"
#include "platform/views/VPushButton.h"
#include "platform/views/VTextBox.h"
#include "platform/win/Controls.h"
#include "platform/win/Message.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

V_DEFINE_CLASS(LinkDlg, VDialog)

namespace {

constexpr int16_t HELP_LINK = 5003;
constexpr int16_t HELP_ORIGIN_LINK = 5010;
// The "Red" entry of the map's colours marks exception acts.
constexpr uint32_t EXCEPTION_COLOUR = 0x7F;

enum Id : int16_t {
    ORIGIN_LABEL = 902,
    ORIGIN_NAME = 110,
    TARGET_LABEL = 903,
    TARGET_NAME = 111,
    ORIGIN_LIST = 112,
    TARGET_LIST = 113,
    HELP = 209,
    STYLE = 210,
    COLOUR = 211,
};

bool contains(const NameList& names, const std::string& text) {
    return std::find(names.begin(), names.end(), text) != names.end();
}

// The kind is checked before the cast, because only a workflow has exception acts of its own; a
// null component or one of another kind gets the list for type 0.
NameList exceptionActsOf(WfComponent* component) {
    if (component && component->kind == KIND_WORKFLOW)
        return exceptionActsFor(static_cast<WfWorkflow*>(component));
    return exceptionActsOfType(0);
}

// An end without a position passes -1 on to the choice tables.
int16_t loopPositionOf(const WfPosition* position) {
    return position ? position->loopPosition : -1;
}

} // namespace

LinkDlg::LinkDlg() = default;

LinkDlg::LinkDlg(VWindow* parent, WfLink* l, int16_t originOnlyForm)
    : VDialog(originOnlyForm ? "SRC_LINK_DLG" : "LINK_DLG", parent), link(l),
      originOnly(originOnlyForm ? 1 : 0) {
    // Without a window or a link nothing is built, so the control pointers stay null and the
    // dialog does not run.
    if (!hwnd() || !link)
        return;
    centerWindow(this);
    originPosition = link->originPosition.get();
    targetPosition = link->targetPosition.get();
    originComponent = link->originComponent();
    targetComponent = link->targetComponent();

    originLabel = new VTextBox(ORIGIN_LABEL, this);
    originName = new VTextBox(ORIGIN_NAME, this);
    targetLabel = new VTextBox(TARGET_LABEL, this);
    originList = new MapList(ORIGIN_LIST, this, 1);
    if (!originOnly) {
        targetName = new VTextBox(TARGET_NAME, this);
        targetList = new MapList(TARGET_LIST, this, 1);
    }
    okButton = new VPushButton(IDOK, this);
    okButton->setDefault(true);
    cancelButton = new VPushButton(IDCANCEL, this);
    helpButton = new VPushButton(HELP, this);
    styleCombo = new VComboBox(STYLE, this);
    colorCombo = new VComboBox(COLOUR, this);

    dialogFont = new VFont("Helv", 8);
    styleCombo->setFont(dialogFont);
    colorCombo->setFont(dialogFont);
    originName->setFont(dialogFont);
    originList->setFont(dialogFont);
    if (!originOnly) {
        targetList->setFont(dialogFont);
        targetName->setFont(dialogFont);
    }
    fillStyleAndColor(styleCombo, colorCombo, link);

    if (!originOnly && originList->hwnd() && targetList->hwnd()) {
        int16_t x1, y1, w1, h1, x2, y2, w2, h2;
        originList->getRel(&x1, &y1, &w1, &h1);
        targetList->getRel(&x2, &y2, &w2, &h2);
        // The pane fills the gap between the lists, from the top of the origin list to the bottom
        // of the target list. With the origin list at x 10 and 100 wide and the target list at x
        // 150, it starts at 110 and is 40 wide. Overlapping lists give a width of 0 instead of a
        // negative one.
        relationPane = new LnkRelation(
            VFrame(x1 + w1, y1, std::max(0, x2 - (x1 + w1)), std::max(0, y2 + h2 - y1)), this);
        relationPane->show();
    }

    VString originText, targetText;
    link->getEndLabels(originText, targetText);
    originName->putText(originText.gets());

    fillChoices(originList, originComponent, originPosition);
    // A stored choice past the end of the list, such as 5 in a list of 4 rows, selects nothing.
    originList->selectItem(link->originChoice < originList->count() ? link->originChoice : -1);
    originList->setDrawMethods(this, &LinkDlg::measureRow, &LinkDlg::drawRow, nullptr);
    rowHeight(originList);
    if (originOnly) {
        originList->uponClick(this, &LinkDlg::triggerActClicked);
        // OK waits for a valid choice of the act or state that triggers the link.
        triggerActClicked(originList->selectedItem());
    } else {
        targetName->putText(targetText.gets());
        fillChoices(targetList, targetComponent, targetPosition);
        // A target list with a single row has that row selected whatever the link stores; in an
        // empty one row 0 fails the next test and nothing is selected.
        const int16_t targetRow = targetList->count() <= 1 ? 0 : link->targetChoice;
        targetList->selectItem(targetRow < targetList->count() ? targetRow : -1);
        // This becomes connector 0, the one the click handlers replace and okClicked reads, so it
        // has to exist before the dialog runs.
        if (relationPane)
            relationPane->addConnector(link->originChoice, link->targetChoice,
                                       connectorColour(rowTextOf(originList, link->originChoice),
                                                       rowTextOf(targetList, link->targetChoice)),
                                       0);
        originList->uponClick(this, &LinkDlg::originRowClicked);
        targetList->uponClick(this, &LinkDlg::targetRowClicked);
        targetList->setDrawMethods(this, &LinkDlg::measureRow, &LinkDlg::drawRow, nullptr);
        rowHeight(targetList);
    }
    okButton->uponClick(this, &LinkDlg::okClicked);
    cancelButton->uponClick(this, &LinkDlg::cancelClicked);
    helpButton->uponClick(this, &LinkDlg::helpClicked);
    // The dialog runs within this call, so every control, selection and handler has to be in place
    // before it.
    savedHelpContext = runDialog(*this, originOnly ? HELP_ORIGIN_LINK : HELP_LINK);
}

// Without a link the constructor stopped before running the dialog, so there is no help context to
// give back and no font to delete.
LinkDlg::~LinkDlg() {
    if (!link)
        return;
    // The lists and combo boxes show in the font until the window goes.
    closeDialog(*this, savedHelpContext);
    delete dialogFont;
}

// Names are appended in table order because the link's style and colour serve directly as row
// numbers, here and in storeStyleAndColor.
void LinkDlg::fillStyleAndColor(VComboBox* style, VComboBox* colour, const WfLink* l) {
    for (int16_t id : mapLineStyleNames)
        style->appendString(loadText(UINT(id)).c_str());
    for (int16_t id : mapColorNames)
        colour->appendString(loadText(UINT(id)).c_str());
    const bool styleKnown = l->lineStyle >= 0 && l->lineStyle < MAP_LINE_STYLE_COUNT;
    const bool colourKnown = l->colour >= 0 && l->colour < MAP_COLOR_COUNT;
    style->selectItem(styleKnown ? l->lineStyle : -1);
    colour->selectItem(colourKnown ? int16_t(l->colour) : -1);
}

void LinkDlg::storeStyleAndColor(VComboBox* style, VComboBox* colour, WfLink* l) {
    if (int16_t s = style->selectedItem(); s >= 0)
        l->lineStyle = s;
    if (int16_t c = colour->selectedItem(); c >= 0)
        l->colour = int32_t(c);
}

void LinkDlg::fillChoices(MapList* list, WfComponent* component, WfPosition* position) {
    if (!list || !component)
        return;
    // The position, not the component, tells which end is being filled, so a component at both
    // ends of a link can still offer different choices in each list.
    const bool originEnd = position == originPosition;
    NameList names = originEnd ? originChoicesFor(component, loopPositionOf(position))
                               : targetChoicesFor(component, loopPositionOf(position));
    std::vector<const char*> texts;
    // The pointers borrow the strings held in names, so names must stay alive and unchanged until
    // insertList returns; the null entry marks the end of the array.
    for (const std::string& n : names)
        texts.push_back(n.c_str());
    texts.push_back(nullptr);
    list->insertList(texts.data());
}

// Looks the text up in the same choices fillChoices takes for that end, computed afresh on each
// call. An end without a component has no valid choices.
bool LinkDlg::validAtEnd(const std::string& text, bool originEnd) const {
    if (originEnd)
        return originComponent &&
               contains(originChoicesFor(originComponent, loopPositionOf(originPosition)), text);
    return targetComponent &&
           contains(targetChoicesFor(targetComponent, loopPositionOf(targetPosition)), text);
}

// Finds the end by comparing component with the link's two components; one that is neither, or a
// null argument, gives 0.
int16_t LinkDlg::isValidChoice(const char* text, WfComponent* component) const {
    if (!text || !component)
        return 0;
    if (component == originComponent)
        return validAtEnd(text, true) ? 1 : 0;
    if (component == targetComponent)
        return validAtEnd(text, false) ? 1 : 0;
    return 0;
}

int16_t LinkDlg::isExceptionChoice(const char* text, WfComponent* component) {
    return text && contains(exceptionActsOf(component), text) ? 1 : 0;
}

// One exception act at either end is enough to colour the whole connector; otherwise it is black
// (0).
uint32_t LinkDlg::connectorColour(const std::string& originText,
                                  const std::string& targetText) const {
    return isExceptionChoice(originText.c_str(), originComponent) ||
                   isExceptionChoice(targetText.c_str(), targetComponent)
               ? EXCEPTION_COLOUR
               : 0;
}

std::string LinkDlg::rowTextOf(MapList* list, int16_t row) {
    if (!list || row < 0 || row >= list->count())
        return "";
    // The VString from textAt belongs to the caller, so it is held here until its text is copied
    // out.
    std::unique_ptr<VString> text(list->textAt(row));
    return text->str();
}

// Measures with the same Helv 8 that paintRow writes in and LnkRelation::paint measures with,
// which keeps the connector's ends level with the rows. If the port cannot be opened the height
// stays 0 and the list keeps its row height.
int16_t LinkDlg::rowHeight(MapList* list) {
    if (!list || !list->hwnd())
        return 0;
    MapPort port(list);
    int16_t h = 0;
    if (port.open()) {
        VFont font("Helv", 8);
        VFont* old = port.useFont(&font);
        port.textSize("A", nullptr, &h);
        port.useFont(old);
        port.close();
    }
    // The template's list measured its rows before the measure operation was bound.
    if (h > 0)
        SendMessage(list->hwnd(), LB_SETITEMHEIGHT, 0, h);
    return h;
}

int LinkDlg::measureRow(MapList* list, long) {
    if (list)
        list->itemHeight = rowHeight(list);
    return 1;
}

// Works in layers: the disabled, selected or normal colours first, then grey text for an invalid
// choice or the exception colour for a valid one, and the contrast test last because it needs the
// final pair. An invalid exception act therefore shows grey, not red.
void LinkDlg::rowColours(long flags, bool valid, bool exception, bool lowWordContrast, uint32_t& fg,
                         uint32_t& bg) {
    const bool selected = flags & MAPLIST_SELECTED;
    if (flags & MAPLIST_DISABLED) {
        fg = MapList::grayTextColor();
        bg = selected ? MapList::highlightColor() : MapList::windowColor();
    } else if (selected) {
        fg = MapList::highlightTextColor();
        bg = MapList::highlightColor();
    } else {
        fg = MapList::windowTextColor();
        bg = MapList::windowColor();
    }
    if (!valid) {
        fg = MapList::grayTextColor();
        bg = selected ? MapList::highlightColor() : MapList::windowColor();
    } else if (exception) {
        fg = selected ? MapList::inverseHighlightColor() : EXCEPTION_COLOUR;
    }
    fg = contrastColour(fg, bg, lowWordContrast);
}

// Compares the colours as plain numbers, not by brightness. 0x808080 on 0x808085 differs by 5, so
// the text becomes 0x7F7F7A; 0x7F on black differs by 127 and is kept. With lowWordContrast the
// top colour byte is ignored, so 0x7F0000 on black counts as alike and turns into 0xFFFFFF.
uint32_t LinkDlg::contrastColour(uint32_t fg, uint32_t bg, bool lowWordContrast) {
    // The whole values are widened to 64 bits so that their difference cannot overflow.
    const bool alike = lowWordContrast
                           ? std::abs(int16_t(uint16_t(fg)) - int16_t(uint16_t(bg))) <= 15
                           : std::abs(int64_t(int32_t(fg)) - int64_t(int32_t(bg))) < 16;
    return alike ? bg ^ 0x00FFFFFF : fg;
}

void LinkDlg::paintRow(MapList* list, const std::string& text, uint32_t fg, uint32_t bg) {
    MapPort port(list);
    if (!port.open())
        return;
    VFont font("Helv", 8);
    VFont* oldFont = port.useFont(&font);
    VPen pen(fg, 0);
    VBrush brush(bg, bg);
    VPen* oldPen = port.usePen(&pen);
    VBrush* oldBrush = port.useBrush(&brush);
    VRectangle row(CornerDim, list->drawLeft, list->drawTop, list->drawWidth, list->drawHeight);
    port.fillRect(&row);
    // The text is written without a background of its own, so the row's fill shows behind it.
    port.enableBkColor(false);
    port.wrtText(text.c_str(), 0, list->drawTop);
    // The pen, brush and font are locals that are destroyed before the port, so the port gets its
    // old ones back first.
    port.usePen(oldPen);
    port.useBrush(oldBrush);
    port.useFont(oldFont);
    port.close();
}

int LinkDlg::drawRow(MapList* list, long row, long flags) {
    // A request for no row (an empty list's focus) draws nothing.
    if (!list || row < 0 || row >= list->count())
        return 0;
    const bool originEnd = list == originList;
    const std::string text = rowTextOf(list, int16_t(row));
    // Scrolling makes the list draw rows, so taking the top row here lets the connector's end
    // follow its row. The origin-only form has no pane.
    if (relationPane) {
        (originEnd ? relationPane->originTop : relationPane->targetTop) = list->topIndex();
        relationPane->update();
    }
    WfComponent* component = originEnd ? originComponent : targetComponent;
    uint32_t fg = 0, bg = 0;
    rowColours(flags, validAtEnd(text, originEnd), isExceptionChoice(text.c_str(), component),
               false, fg, bg);
    paintRow(list, text, fg, bg);
    return 1;
}

// Moves the connector only when a target row is selected and both texts are valid. Otherwise the
// earlier pair stays, and OK stores that: with rows 2 and 3 joined, a click on a grey origin row 4
// leaves 2 and 3 as the result.
int LinkDlg::originRowClicked(long row) {
    const std::string originText = rowTextOf(originList, int16_t(row));
    const int16_t targetRow = targetList->selectedItem();
    const std::string targetText = rowTextOf(targetList, targetRow);
    if (!relationPane || targetRow < 0 || !validAtEnd(originText, true) ||
        !validAtEnd(targetText, false))
        return 1;
    relationPane->setConnector(0, int16_t(row), targetRow, connectorColour(originText, targetText),
                               0);
    relationPane->originTop = originList->topIndex();
    relationPane->update();
    // From here on OK takes the connector's pair instead of the link's stored one.
    pairChosen = true;
    return 1;
}

// Mirror of originRowClicked: the clicked row is the target and the origin comes from its list's
// selection, under the same conditions.
int LinkDlg::targetRowClicked(long row) {
    const std::string targetText = rowTextOf(targetList, int16_t(row));
    const int16_t originRow = originList->selectedItem();
    const std::string originText = rowTextOf(originList, originRow);
    if (!relationPane || originRow < 0 || !validAtEnd(originText, true) ||
        !validAtEnd(targetText, false))
        return 1;
    relationPane->targetTop = targetList->topIndex();
    relationPane->update();
    relationPane->setConnector(0, originRow, int16_t(row), connectorColour(originText, targetText),
                               0);
    pairChosen = true;
    return 1;
}

// The constructor also calls this with the initial selection; row -1, for no selection, disables
// OK.
int LinkDlg::triggerActClicked(long row) {
    okButton->enable(row >= 0 && validAtEnd(rowTextOf(originList, int16_t(row)), true));
    return 1;
}

int LinkDlg::okClicked(VObject*) {
    // Without a chosen pair the link keeps its own texts and choices.
    std::string originText = link->originText.str();
    std::string targetText = link->targetText.str();
    int16_t originRow = link->originChoice, targetRow = link->targetChoice;
    if (originOnly) {
        const int16_t selected = originList->selectedItem();
        if (selected >= 0) {
            originRow = selected;
            originText = rowTextOf(originList, selected);
        }
    } else if (pairChosen && relationPane) {
        // The connector holds the last valid pair, while a list's selection may since have moved
        // to an invalid row.
        relationPane->connectorAt(0, &originRow, &targetRow, nullptr, nullptr);
        originText = rowTextOf(originList, originRow);
        targetText = rowTextOf(targetList, targetRow);
    }
    // Each comparison has to come before the store that overwrites the old value. Text and row are
    // compared separately, so the same text at another row still asks for a recalculation, while a
    // change of style or colour alone does not.
    if (originText != link->originText.str())
        link->setRecalcNeeded(1);
    link->originText.puts(originText.c_str());
    // The flow kind follows from the origin text, so it is set again whenever that text is stored.
    link->flowKind = WfLink::isStateName(originText.c_str());
    if (link->originChoice != originRow)
        link->setRecalcNeeded(1);
    link->originChoice = originRow;
    if (!originOnly) {
        if (targetText != link->targetText.str())
            link->setRecalcNeeded(1);
        link->targetText.puts(targetText.c_str());
        if (link->targetChoice != targetRow)
            link->setRecalcNeeded(1);
        link->targetChoice = targetRow;
    }
    storeStyleAndColor(styleCombo, colorCombo, link);
    setStatus(1);
    endModal();
    return 1;
}

int LinkDlg::cancelClicked(VObject*) {
    setStatus(0);
    endModal();
    return 1;
}

int LinkDlg::helpClicked(VObject*) {
    showHelpContext(hwnd(), originOnly ? HELP_ORIGIN_LINK : HELP_LINK, "linkdlg", 656);
    return 1;
}
