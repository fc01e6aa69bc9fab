/*
 * Wraps the messages of a multi-column list control in typed methods and routes its notifications
 * to bound slots. Requests go through send(), which packs nothing itself: cell() joins column and
 * row, and the code functions translate the wrapper's small numbers into the control's constants.
 * In the other direction notify() finds the slot of a code with slotOf(), asks the control for its
 * current cell and calls the slot with it.
 */
#include "dialogs/MultiColList.h"

#include "platform/mcl/McListBox.h"
#include "platform/views/VBitMap.h"
#include "platform/views/VNotifier.h"
#include "platform/win/Message.h"

V_DEFINE_CLASS(MultiColList, VControl)

namespace {

// The row goes in the low word and the column in the high word, the reverse of the argument order:
// column 2, row 5 gives 0x00020005.
LPARAM cell(int16_t column, int16_t row) {
    return LPARAM(MAKELONG(WORD(row), WORD(column)));
}

// The control's codes of the wrapper's kinds, alignments and cell types (0, 1, 2 ...).
BYTE columnKind(int16_t kind) {
    // Any kind other than 0 and 1 makes a text column.
    return kind == 0 ? MCL_CHECKCOLUMN : kind == 1 ? MCL_EXCLUSIVECOLUMN : MCL_TEXTCOLUMN;
}
BYTE alignmentCode(int16_t alignment) {
    return alignment == 1 ? MCL_CENTER : alignment == 2 ? MCL_RIGHT : MCL_LEFT;
}
BYTE cellTypeCode(int16_t type) {
    // The type is a bit position: 3 gives 1 << 3 = 8. The range test keeps the shift valid, and a
    // type outside 0 to 4 becomes MCL_PLAIN.
    return type >= 0 && type <= 4 ? BYTE(1u << type) : MCL_PLAIN;
}

} // namespace

MultiColList::MultiColList(int16_t id, VWindow* parent) : VControl(id, parent) {}

// Without a window the answer is 0, so queries such as rowCount() and isChecked() then report 0
// and no caller has to test the window first.
LRESULT MultiColList::send(UINT message, WPARAM wParam, LPARAM lParam) {
    return hwnd() ? SendMessage(hwnd(), message, wParam, lParam) : 0;
}

// Returns the address of a member, so the slot stays owned by the list. Null stands for a code
// that has no slot.
VBinding* MultiColList::slotOf(int16_t code) {
    switch (WORD(code)) {
    case MCLN_CELLCHANGE:
        return &cellChangedSlot;
    case MCLN_EDITCHANGE:
        return &editChangedSlot;
    case MCLN_CHECKCHANGE:
        return &checkToggledSlot;
    case MCLN_ACTIVATE:
        return &cellActivatedSlot;
    case MCLN_ROWMOVED:
        return &rowMovedSlot;
    case MCLN_DROPPED:
        return &rowDroppedSlot;
    case MCLN_HSCROLL:
        return &hScrolledSlot;
    case MCLN_VSCROLL:
        return &vScrolledSlot;
    case MCLN_KILLFOCUS:
        return &focusLostSlot;
    case MCLN_SETFOCUS:
        return &focusGainedSlot;
    default:
        return nullptr;
    }
}

int16_t MultiColList::notify(int16_t code) {
    VBinding* slot = slotOf(code);
    // The empty test comes before the cell query, so an unbound notification costs no message to
    // the control.
    if (!slot || slot->empty())
        return 1;
    DWORD at = DWORD(send(MCL_GETCURCELL, 0, 0));
    // The column is in the high word and is passed first, as in currentCell().
    slot->perform(this, uint32_t(HIWORD(at)), uint32_t(LOWORD(at)));
    return 1;
}

void MultiColList::reset() {
    send(MCL_RESETCONTENT, 0, 0);
}

int16_t MultiColList::deleteRow(int16_t row) {
    return int16_t(send(MCL_DELETEROW, WPARAM(row), 0));
}

int16_t MultiColList::setCellType(int16_t column, int16_t row, int16_t type) {
    return int16_t(send(MCL_SETCELLTYPE, cellTypeCode(type), cell(column, row)));
}

int16_t MultiColList::isChecked(int16_t column, int16_t row) {
    return send(MCL_GETCHECK, 0, cell(column, row)) == MCL_CHECKED ? 1 : 0;
}

// Either pointer may be null when the caller wants just one word; the return value still carries
// both.
int32_t MultiColList::dragData(int16_t* low, int16_t* high) {
    DWORD d = DWORD(send(MCL_GETDRAGDATA, 0, 0));
    if (low)
        *low = int16_t(LOWORD(d));
    if (high)
        *high = int16_t(HIWORD(d));
    return int32_t(d);
}

// Without a window both results are 0, which looks the same as the first cell.
void MultiColList::currentCell(int16_t* column, int16_t* row) {
    DWORD at = DWORD(send(MCL_GETCURCELL, 0, 0));
    if (row)
        *row = int16_t(LOWORD(at));
    if (column)
        *column = int16_t(HIWORD(at));
}

int16_t MultiColList::cellText(int16_t column, int16_t row, char* buffer, int16_t size) {
    MCLGETCELLTEXT rec;
    rec.column = WORD(column);
    rec.buffer = buffer;
    // A negative size would turn into a large WORD and let the control write past the buffer, so
    // it is sent as 0.
    rec.size = size > 0 ? WORD(size) : 0;
    // The record can live on the stack because SendMessage returns only after the control has
    // handled it.
    return int16_t(send(MCL_GETCELLTEXT, WPARAM(row), LPARAM(&rec)));
}

int16_t MultiColList::cellTextLength(int16_t column, int16_t row) {
    return int16_t(send(MCL_GETCELLTEXTLEN, 0, cell(column, row)));
}

int32_t MultiColList::rowData(int16_t row) {
    return int32_t(send(MCL_GETROWDATA, WPARAM(row), 0));
}

int16_t MultiColList::setCheckEdit(int16_t on) {
    return int16_t(send(MCL_SETCHECKEDIT, WPARAM(on), 0));
}

int16_t MultiColList::moveRow(int16_t to) {
    return int16_t(send(MCL_MOVEROW, WPARAM(to), 0));
}

int16_t MultiColList::setColumnCount(int16_t n) {
    return int16_t(send(MCL_SETCOLCOUNT, WPARAM(n), 0));
}

int16_t MultiColList::setColumnFormat(int16_t column, const char* title, int16_t kind,
                                      int16_t alignment, int16_t cellType, int16_t fixedWidth,
                                      int16_t width) {
    // All three codes pass through the translating functions, so an out-of-range argument falls
    // back to text, left or plain.
    MCLCOLFORMAT f;
    f.title = title;
    f.kind = columnKind(kind);
    f.alignment = alignmentCode(alignment);
    f.cellType = cellTypeCode(cellType);
    f.fixedWidth = WORD(fixedWidth);
    f.width = WORD(width);
    return send(MCL_SETCOLFORMAT, WPARAM(column), LPARAM(&f)) ? 1 : 0;
}

int16_t MultiColList::setCheck(int16_t column, int16_t row, int16_t on) {
    return int16_t(send(MCL_SETCHECK, on ? 1 : 0, cell(column, row)));
}

int16_t MultiColList::setCurrentCell(int16_t column, int16_t row) {
    return int16_t(send(MCL_SETCURCELL, 0, cell(column, row)));
}

int16_t MultiColList::setCellText(int16_t column, int16_t row, const char* text) {
    MCLSETCELLTEXT rec;
    rec.column = WORD(column);
    rec.text = text;
    return int16_t(send(MCL_SETCELLTEXT, WPARAM(row), LPARAM(&rec)));
}

int32_t MultiColList::setRowData(int16_t row, int32_t data) {
    // Going through uint32_t avoids sign extension where LPARAM is wider than 32 bits: -1 travels
    // as 0xFFFFFFFF and the cast on the way back restores it.
    return int32_t(send(MCL_SETROWDATA, WPARAM(row), LPARAM(uint32_t(data))));
}

int16_t MultiColList::setColumnTitle(int16_t column, const char* title) {
    return int16_t(send(MCL_SETCOLTITLE, WPARAM(column), LPARAM(title)));
}

int16_t MultiColList::rowCount() {
    // One message answers both counts, rows in the low word and columns in the high word.
    return int16_t(LOWORD(DWORD(send(MCL_GETCOUNTS, 0, 0))));
}

int16_t MultiColList::columnCount() {
    return int16_t(HIWORD(DWORD(send(MCL_GETCOUNTS, 0, 0))));
}

int16_t MultiColList::setChoiceList(int16_t column, const char* const* list) {
    return int16_t(send(MCL_SETCHOICELIST, WPARAM(column), LPARAM(list)));
}

int16_t MultiColList::setChoice(int16_t column, int16_t row, int16_t index) {
    return int16_t(send(MCL_SETCHOICE, WPARAM(index), cell(column, row)));
}

int16_t MultiColList::choice(int16_t column, int16_t row) {
    return int16_t(send(MCL_GETCHOICE, 0, cell(column, row)));
}

// The control's answer is only a handle to the drop; the notifier turns it into the result. A 0
// means no drop and is returned without asking the notifier.
int32_t MultiColList::dropResult() {
    LRESULT drop = send(MCL_GETDROPRESULT, 0, 0);
    if (!drop)
        return 0;
    return int32_t(notifier().dragDrop(this, drop));
}

int16_t MultiColList::setPartner(VWindow* other) {
    return int16_t(send(MCL_SETPARTNER, other ? other->hwnd() : 0, 0));
}

int16_t MultiColList::setCheckBitmap(VBitMap* bitmap) {
    return int16_t(send(MCL_SETCHECKBITMAP, bitmap ? bitmap->bitmapHandle() : 0, 0));
}

int16_t MultiColList::setColumnWord(int16_t column, int16_t value) {
    // The uint16_t cast keeps a negative value from spreading into the upper bits: -1 is sent as
    // 0xFFFF.
    return send(MCL_SETCOLWORD, WPARAM(column), LPARAM(uint16_t(value))) ? 1 : 0;
}

void MultiColList::setRedraw(int16_t on) {
    send(WM_SETREDRAW, on ? 1 : 0, 0);
    // Changes made while drawing was off were not painted, so switching it on again has to
    // repaint.
    if (on)
        update();
}
