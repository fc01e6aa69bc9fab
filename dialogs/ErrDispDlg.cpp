/*
 * Lists the findings of a map check and lets the user pick one to go to. The constructor adds one
 * row per finding, shows the first one's details and then runs modally. MapList calls back to
 * measure, erase and draw, and selectRow refreshes the message, the rule text and the help
 * context. A row number is also the index into findings, which findingAt turns into a LinkError
 * for drawing, selecting and choosing. The collection is borrowed and must outlive the dialog, as
 * must a chosen finding's use by the caller.
 */
#include "dialogs/ErrDispDlg.h"

#include "dialogs/ErrDispTitle.h"
#include "dialogs/MapList.h"
#include "editor/MapPort.h"
#include "editor/MapView.h"
#include "frame/HelpSystem.h"
#include "model/LinkError.h"
#include "model/WfComponent.h"
#include "model/WfLink.h"
#include "platform/base/MessageBoxService.h"
#include "platform/base/Resources.h"
#include "platform/base/VOrdCollect.h"
#include "platform/base/VRectangle.h"
#include "platform/base/VString.h"
#include "platform/base/WsPrintf.h"
#include "platform/views/VBitMap.h"
#include "platform/views/VBrush.h"
#include "platform/views/VEditBox.h"
#include "platform/views/VFont.h"
#include "platform/views/VPen.h"
#include "platform/views/VPushButton.h"
#include "platform/views/VTextBox.h"
#include "platform/win/Controls.h"
#include "platform/win/Help.h"
#include "platform/win/Message.h"

#include <memory>

V_DEFINE_CLASS(ErrDispDlg, VDialog)

namespace {

constexpr int16_t HEADER_ID = 901;
constexpr int16_t LIST_ID = 100;
constexpr int16_t MESSAGE_ID = 202;
constexpr int16_t RULE_TEXT_ID = 201;
constexpr int16_t HELP_ID = 209;
// The help topics of the rules follow this number, one per code.
constexpr int16_t RULE_HELP_BASE = 5060;
constexpr int16_t ROW_HEIGHT = 14;
// The mark column: light grey up to x 18, a grey line at 18, the row from 19.
constexpr int16_t MARK_COLUMN = 18;
constexpr int16_t TEXT_LEFT = 19;
constexpr int16_t MARK_SIZE = 12;
constexpr uint32_t LIGHT_GREY = 0xFFC0C0C0;

enum RowText : uint16_t {
    TEXT_BUSINESS_PROCESS = 7303,
    TEXT_LINK_FROM = 7304,
    TEXT_CONDITIONAL_LINK = 7305,
    TEXT_ERROR = 7002,
};

// The brush is local, so the port's previous brush must be put back before it is destroyed.
void fill(MapPort& port, uint32_t colour, int left, int top, int right, int bottom) {
    VBrush brush(colour, colour);
    VBrush* old = port.useBrush(&brush);
    VRectangle r(Corners, left, top, right, bottom);
    port.fillRect(&r);
    port.useBrush(old);
}

} // namespace

ErrDispDlg::ErrDispDlg() = default;

// The help context is saved before the body runs, because selecting the first row already replaces
// it.
ErrDispDlg::ErrDispDlg(MapView* parent, VOrdCollect* list_)
    : VDialog("ERR_DISP_DLG", parent), findings(list_), savedHelpContext(currentHelpContext) {
    if (!hwnd())
        return;
    centerWindow(this);
    dialogFont = new VFont("Helv", 8);
    header = new ErrDispTitle(HEADER_ID, this);
    // The draw methods are bound before rows are added, so the list's callbacks reach this dialog
    // when it has rows to show.
    list = new MapList(LIST_ID, this, 0);
    list->setDrawMethods(this, &ErrDispDlg::measureRow, &ErrDispDlg::drawRow,
                         &ErrDispDlg::eraseList);
    list->uponClick(this, &ErrDispDlg::selectRow, &ErrDispDlg::goToObject);
    // The template's list measured its rows before the measure operation was bound.
    if (list->hwnd())
        SendMessage(list->hwnd(), LB_SETITEMHEIGHT, 0, ROW_HEIGHT);
    message = new VEditBox(MESSAGE_ID, this);
    message->setFont(dialogFont);
    ruleText = new VTextBox(RULE_TEXT_ID, this);
    marks = new VBitMap("ERRMARKS");

    // Rows are appended in collection order and none is skipped, because findingAt uses the row
    // number as the index. Reordering or filtering only the list would tie rows to the wrong
    // findings.
    if (findings)
        for (VObject* o : *findings)
            list->appendString(rowText(static_cast<LinkError*>(o)).c_str());
    if (list->count() > 0) {
        // selectRow writes to message and ruleText, so both controls must exist by now. An empty
        // list leaves them untouched.
        list->selectItem(0);
        selectRow(0);
    }
    goButton = new VPushButton(IDOK, this);
    closeButton = new VPushButton(IDCANCEL, this);
    helpButton = new VPushButton(HELP_ID, this);
    goButton->uponClick(this, &ErrDispDlg::goToObject);
    closeButton->uponClick(this, &ErrDispDlg::closeClicked);
    helpButton->uponClick(this, &ErrDispDlg::helpClicked);
    list->takeFocus();
    setStatus(0);
    modal();
}

ErrDispDlg::~ErrDispDlg() {
    // This also undoes the contexts selectRow set while the user moved through the list.
    setHelpContext(savedHelpContext);
    // The list draws with the font and the marks until the window goes.
    if (hwnd())
        DestroyWindow(hwnd());
    delete dialogFont;
    delete marks;
}

// The table is indexed by the code itself, so it must reach index LINK_ERROR_CODES. A code of 0, a
// negative one or one above the limit gives 0, which selectRow shows as empty text.
uint16_t ErrDispDlg::ruleTextId(int16_t code) {
    return code >= 1 && code <= LINK_ERROR_CODES ? linkErrorRuleTextIds[code] : 0;
}

// A null finding and a finding without a component both read as the business process itself.
std::string ErrDispDlg::rowText(const LinkError* finding) {
    WfComponent* c = finding ? finding->component : nullptr;
    if (!c)
        return loadText(TEXT_BUSINESS_PROCESS);
    switch (c->kind) {
    case KIND_WORKFLOW:
        return c->labelText(0);
    // The kind is what justifies the static cast to WfLink here.
    case KIND_LINK: {
        // A map file can hold a link whose origin is gone.
        WfComponent* origin = static_cast<WfLink*>(c)->originComponent();
        std::string from = !origin                            ? loadText(TEXT_ERROR)
                           : origin->kind == KIND_WORKFLOW    ? std::string(origin->labelText(0))
                           : origin->kind == KIND_CONDITIONAL ? loadText(TEXT_CONDITIONAL_LINK)
                                                              : loadText(TEXT_ERROR);
        // The loaded string is a format that takes the origin's description as its argument.
        return formatText(loadText(TEXT_LINK_FROM).c_str(), from);
    }
    case KIND_CONDITIONAL:
        return loadText(TEXT_CONDITIONAL_LINK);
    // An unknown kind gives an empty label, but the row is still added, which keeps rows and
    // findings in step.
    default:
        return "";
    }
}

// A negative row or one past the end gives null, so callers must test the result before using it.
LinkError* ErrDispDlg::findingAt(long row) const {
    if (!findings || row < 0 || row >= findings->count())
        return nullptr;
    return static_cast<LinkError*>(findings->idAt(int32_t(row)));
}

int ErrDispDlg::measureRow(MapList* l, long) {
    if (l)
        l->itemHeight = ROW_HEIGHT;
    return 1;
}

// Paints the list's ground in the same two columns as the rows, so the mark column and its line
// also continue where there are no rows.
int ErrDispDlg::eraseList(MapList* l) {
    MapPort port(l);
    if (!port.open())
        return 0;
    int16_t w = 0, h = 0;
    l->sizeOfImage(&w, &h);
    fill(port, LIGHT_GREY, 0, 0, MARK_COLUMN, h + 1);
    fill(port, 0xFFFFFF, TEXT_LEFT, 0, w, h + 1);
    VPen line(RGB(127, 127, 127), 0);
    VPen* old = port.usePen(&line);
    port.moveTo(MARK_COLUMN, 0);
    port.lineTo(MARK_COLUMN, int16_t(h + 1));
    port.usePen(old);
    port.close();
    return 1;
}

// Draws from finding and list text together: the mark and code come from the finding, the label
// from the row's string. The background starts at TEXT_LEFT, so a selected row's highlight leaves
// the mark column alone.
int ErrDispDlg::drawRow(MapList* l, long row, long flags) {
    LinkError* finding = findingAt(row);
    if (!l || !finding)
        return 0;
    const bool selected = flags & MAPLIST_SELECTED;
    const uint32_t background = selected ? MapList::highlightColor() : MapList::windowColor();
    const uint32_t text = selected ? MapList::highlightTextColor() : MapList::windowTextColor();
    std::unique_ptr<VString> label(l->textAt(int16_t(row)));
    MapPort port(l);
    if (!port.open())
        return 0;
    const int x = l->drawLeft, y = l->drawTop, width = l->drawWidth, height = l->drawHeight;
    VFont font("Helv", 8);
    VPen pen(text, 0);
    VBrush brush(background, background);
    VFont* oldFont = port.useFont(&font);
    VPen* oldPen = port.usePen(&pen);
    VBrush* oldBrush = port.useBrush(&brush);
    port.enableBkColor(false);
    VRectangle textArea(CornerDim, x + TEXT_LEFT, y, width, height);
    port.fillRect(&textArea);

    // Columns are measured in widths of "W" in the row font, so the font must be selected first.
    // With w at 8 the code box runs from x + 21 to x + 37 and the label starts at x + 45, where
    // ErrDispTitle puts its heading.
    int16_t w = 0;
    port.textSize("W", &w, nullptr);
    // Marks outside warning, error and information have no cell of the picture.
    if (marks && marks->isValid() && finding->markKind >= MARK_WARNING &&
        finding->markKind <= MARK_INFORMATION) {
        // The picture is a strip of 12-pixel cells indexed by markKind. The target spans x + 2 to
        // x + 14 and y + 1 to y + 13, which fits the 18-pixel column and the 14-pixel row.
        VRectangle cell(CornerDim, finding->markKind * MARK_SIZE, 0, MARK_SIZE, MARK_SIZE);
        VRectangle at(CornerDim, x + 2, y + 1, MARK_SIZE, MARK_SIZE);
        port.stretchBitMapPart(marks, &cell, &at);
    }
    // DT_NOPREFIX keeps an ampersand in a workflow's label visible instead of turning it into an
    // underline.
    const UINT format = DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX;
    std::string code = formatText("%d", finding->code);
    VRectangle codeBox(CornerDim, x + 21, y, 2 * w, height);
    port.textInRect(code.c_str(), &codeBox, format);
    VRectangle labelBox(Corners, x + 3 * w + 21, y, x + width, y + height);
    port.textInRect(label->gets(), &labelBox, format);
    if (flags & MAPLIST_FOCUSED)
        port.drawFocusRect(&textArea);
    // The pen, font and brush are locals, so the old ones go back before the port closes and the
    // locals are destroyed.
    port.usePen(oldPen);
    port.useFont(oldFont);
    port.useBrush(oldBrush);
    port.close();
    return 1;
}

int ErrDispDlg::selectRow(long row) {
    LinkError* finding = findingAt(row);
    if (!finding)
        return 0;
    // The message string belongs to this method and is freed when it returns.
    std::unique_ptr<VString> text(finding->getMessage());
    message->putText(text->gets());
    // Each rule has its own topic: code 3 makes 5063 current, and helpClicked opens whatever is
    // current.
    setHelpContext(int16_t(RULE_HELP_BASE + finding->code));
    const uint16_t rule = ruleTextId(finding->code);
    // A code without a rule text clears the box, so the previous finding's rule does not stay on
    // show.
    ruleText->putText(rule ? loadText(rule).c_str() : "");
    return 1;
}

// Serves both the button and the list's second operation. With no valid row selected, chosen is
// null although the status is 1, so the caller must test the pointer too.
int ErrDispDlg::goToObject() {
    chosen = list ? findingAt(list->selectedItem()) : nullptr;
    setStatus(1);
    endModal();
    return 1;
}

// Clearing chosen keeps a closed dialog from reporting a finding.
int ErrDispDlg::closeClicked() {
    chosen = nullptr;
    setStatus(0);
    endModal();
    return 1;
}

// Opens the topic of the finding last selected, since selectRow left its context current.
int ErrDispDlg::helpClicked() {
    // A help file that cannot be opened is not reported here.
    WinHelp(hwnd(), HELP_FILE, HELP_CONTEXT, DWORD(int32_t(currentHelpContext)));
    return 1;
}
