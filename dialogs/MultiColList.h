// A dialog's multi-column list ("mclistbox" of the controls library) as a control object:
// one operation per message of the control, and the control's notifications turned into
// calls of member operations of client objects, one slot per notification code.
#pragma once

#include "platform/views/VBinding.h"
#include "platform/views/VControl.h"

#include <cstdint>

class VBitMap;

class MultiColList : public VControl {
    V_DECLARE_CLASS(MultiColList)
public:
    MultiColList() = default;
    // Takes over the dialog's control of that id; every slot empty.
    MultiColList(int16_t id, VWindow* parent);

    // Each slot is called with the list, the current cell's column and its row.
    VBinding cellChangedSlot;   // 0x101 the current cell moved
    VBinding editChangedSlot;   // 0x100 the in-cell editor's text or choice changed
    VBinding checkToggledSlot;  // 0x200 a check cell changed state
    VBinding cellActivatedSlot; // 0x300 a cell without editor was activated
    VBinding rowMovedSlot;      // 0x400 a row was dragged to another place
    VBinding rowDroppedSlot;    // 0x401 a drag ended with a drop
    VBinding hScrolledSlot;     // 0x600
    VBinding vScrolledSlot;     // 0x601
    VBinding focusLostSlot;     // 0x500
    VBinding focusGainedSlot;   // 0x501

    // Calls the slot of the code; 1 in every case.
    int16_t notify(int16_t code) override;
    int16_t winType() override { return 5; }
    // Removes all rows; the columns stay.
    void reset() override;

    int16_t deleteRow(int16_t row);
    // type 0 to 4: cell types 1, 2, 4, 8, 16.
    int16_t setCellType(int16_t column, int16_t row, int16_t type);
    int16_t isChecked(int16_t column, int16_t row);
    // The two words of the drag record while a row is dragged; 0 otherwise.
    int32_t dragData(int16_t* low, int16_t* high);
    // The current cell, or the last current one while none is.
    void currentCell(int16_t* column, int16_t* row);
    int16_t cellText(int16_t column, int16_t row, char* buffer, int16_t size);
    int16_t cellTextLength(int16_t column, int16_t row);
    int32_t rowData(int16_t row);
    int16_t setCheckEdit(int16_t on);
    int16_t moveRow(int16_t to);
    int16_t setColumnCount(int16_t n);
    // kind 0 check, 1 exclusive check, 2 text; alignment 0 left, 1 centre, 2 right;
    // cellType 0 to 4; width in dialog units. 1 when the column exists.
    int16_t setColumnFormat(int16_t column, const char* title, int16_t kind, int16_t alignment,
                            int16_t cellType, int16_t fixedWidth, int16_t width);
    int16_t setCheck(int16_t column, int16_t row, int16_t on);
    int16_t setCurrentCell(int16_t column, int16_t row);
    int16_t setCellText(int16_t column, int16_t row, const char* text);
    // The previous data of the row.
    int32_t setRowData(int16_t row, int32_t data);
    int16_t setColumnTitle(int16_t column, const char* title);
    int16_t rowCount();
    int16_t columnCount();
    int16_t setChoiceList(int16_t column, const char* const* list);
    int16_t setChoice(int16_t column, int16_t row, int16_t index);
    int16_t choice(int16_t column, int16_t row);
    int32_t dropResult();
    int16_t setPartner(VWindow* other);
    int16_t setCheckBitmap(VBitMap* bitmap);
    int16_t setColumnWord(int16_t column, int16_t value);
    void setRedraw(int16_t on);

private:
    LRESULT send(UINT message, WPARAM wParam, LPARAM lParam);
    VBinding* slotOf(int16_t code);
};
