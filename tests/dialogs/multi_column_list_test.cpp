// The multi-column list control object: its message wrappers, and the control's
// notifications turned into calls of the bound slots with the list and the current cell.
#include "DialogTestSupport.h"

#include "dialogs/MultiColList.h"
#include "platform/views/VDialog.h"
#include "platform/win/Input.h"
#include "platform/win/Message.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// Slot target for these tests. It derives from VObject so it can be bound to the list's slots, and
// it appends each call, so a test checks the arguments, the number and the order of calls in one
// comparison.
class Recorder : public VObject {
public:
    int called(VObject* list, uint32_t column, uint32_t row) {
        calls.push_back({list, column, row});
        return 1;
    }
    struct Call {
        VObject* list;
        uint32_t column, row;
        // Lets whole vectors of calls be compared; the list is compared by address, so the call
        // must come from that very control.
        bool operator==(const Call&) const = default;
    };
    std::vector<Call> calls;
};

class McListObject : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        dlg = std::make_unique<VDialog>("COND_LINK_DLG", nullptr);
        list = new MultiColList(104, dlg.get());
        // The column count comes first, because a format for a column outside it is refused with
        // 0.
        list->setColumnCount(2);
        list->setColumnFormat(0, "if() Condition", 2, 0, 1, 1, 60);
        list->setColumnFormat(1, "Action", 2, 0, 1, 1, 100);
        dlg->show();
        guitest::pump();
    }
    // The middle of a row's first cell, below the column titles.
    POINT rowPoint(int row) {
        // A fresh device context carries the default font, so the list's own font is selected
        // before measuring. The old one goes back before the context is released.
        HDC dc = GetDC(list->hwnd());
        HGDIOBJ old = SelectObject(dc, HFONT(SendMessage(list->hwnd(), WM_GETFONT, 0, 0)));
        TEXTMETRIC tm{};
        GetTextMetrics(dc, &tm);
        SelectObject(dc, old);
        ReleaseDC(list->hwnd(), dc);
        // The titles take h + 2 pixels and each row takes h. With a text height of 16 and no
        // leading, h is 19, so row 0 has its middle at 30 and row 1 at 49.
        int h = tm.tmHeight + tm.tmExternalLeading + 3;
        return POINT{20, int16_t(h + 2 + row * h + h / 2)};
    }
    std::unique_ptr<VDialog> dlg;
    MultiColList* list{nullptr};
    Recorder recorder;
};

TEST_F(McListObject, RowsAreMadeByTheirDataAndGoWithReset) {
    EXPECT_EQ(list->columnCount(), 2);
    EXPECT_EQ(list->setColumnFormat(2, "none", 2, 0, 1, 1, 10), 0);
    // Writing data past the end makes the row, so rows 0 to 2 come to hold 40, 41 and 42.
    for (int16_t k = 0; k < 3; ++k)
        list->setRowData(k, 40 + k);
    EXPECT_EQ(list->rowCount(), 3);
    EXPECT_EQ(list->rowData(1), 41);
    EXPECT_EQ(list->rowData(3), 0); // beyond the last row
    // The return value is the data the row held before.
    EXPECT_EQ(list->setRowData(1, 7), 41);
    // Text in row 5 also makes the rows between, taking the count from 3 to 6.
    list->setCellText(1, 5, "far");
    EXPECT_EQ(list->rowCount(), 6);
    char buffer[16];
    EXPECT_EQ(list->cellText(1, 5, buffer, sizeof buffer), 3);
    EXPECT_STREQ(buffer, "far");
    EXPECT_EQ(list->cellTextLength(1, 5), 3);
    // Reset drops the rows but keeps the column layout.
    list->reset();
    EXPECT_EQ(list->rowCount(), 0);
    EXPECT_EQ(list->columnCount(), 2);
}

TEST_F(McListObject, TheCurrentCellIsReadAndSetAsColumnAndRow) {
    // Starting from -1 proves that the call writes both values, even for a list without rows.
    int16_t column = -1, row = -1;
    list->currentCell(&column, &row);
    EXPECT_EQ(column, 0);
    EXPECT_EQ(row, 0);
    // Makes rows 0 to 2, so that the cell at column 1, row 2 exists.
    list->setRowData(2, 1);
    EXPECT_EQ(list->setCurrentCell(1, 2), 1);
    list->currentCell(&column, &row);
    EXPECT_EQ(column, 1);
    EXPECT_EQ(row, 2);
    EXPECT_EQ(list->setCurrentCell(2, 0), 0);
}

TEST_F(McListObject, AHalfBoundSlotCallsNothingAndTheAnswerIsOne) {
    // A slot needs both an object and a method; each half is tried alone.
    list->cellActivatedSlot.set(&recorder, nullptr);
    EXPECT_EQ(list->notify(0x300), 1);
    list->cellActivatedSlot.set(nullptr, &Recorder::called);
    EXPECT_EQ(list->notify(0x300), 1);
    EXPECT_EQ(list->notify(0x800), 1); // no slot takes it
    EXPECT_TRUE(recorder.calls.empty());
}

TEST_F(McListObject, ADoubleClickCallsTheActivationSlotWithTheCurrentCell) {
    list->setRowData(0, 10);
    list->setRowData(1, 11);
    list->cellActivatedSlot.set(&recorder, &Recorder::called);
    // A second recorder keeps the cell changes apart from the activations.
    Recorder moves;
    list->cellChangedSlot.set(&moves, &Recorder::called);
    POINT p = rowPoint(1);
    guitest::doubleClick(list->hwnd(), p.x, p.y);
    guitest::pump();
    EXPECT_EQ(recorder.calls, (std::vector<Recorder::Call>{{list, 0, 1}}));
    // The current cell goes from row 0 to row 1 once, so the double click reports one change, not
    // one for each press.
    EXPECT_EQ(moves.calls, (std::vector<Recorder::Call>{{list, 0, 1}}));
}

TEST_F(McListObject, ADraggedRowKeepsItsDataAndTheSlotsHearOfIt) {
    list->setRowData(0, 10);
    list->setRowData(1, 11);
    Recorder moved, dropped;
    list->rowMovedSlot.set(&moved, &Recorder::called);
    list->rowDroppedSlot.set(&dropped, &Recorder::called);
    POINT from = rowPoint(1), to = rowPoint(0);
    guitest::mouseDown(list->hwnd(), from.x, from.y);
    // Four pixels above the middle of row 0, with the left button reported as held, so row 1 lands
    // before row 0.
    guitest::mouseMove(list->hwnd(), from.x, to.y - 4, MK_LBUTTON);
    guitest::mouseUp(list->hwnd(), from.x, to.y - 4);
    guitest::pump();
    EXPECT_EQ(list->rowData(0), 11);
    EXPECT_EQ(list->rowData(1), 10);
    // The slot is given the row's new position, 0, not the 1 it was dragged from.
    EXPECT_EQ(moved.calls, (std::vector<Recorder::Call>{{list, 0, 0}}));
    EXPECT_EQ(dropped.calls.size(), 1u);
    EXPECT_NE(list->dropResult(), 0);
}

TEST_F(McListObject, TheWrapperTranslatesKindsAndCellTypes) {
    EXPECT_EQ(list->setColumnFormat(0, nullptr, 0, 1, 0, 0, 0), 1); // a check column
    // No row was made beforehand, yet the mark at column 0, row 0 reads back.
    list->setCheck(0, 0, 1);
    EXPECT_EQ(list->isChecked(0, 0), 1);
    list->setCheck(0, 0, 0);
    EXPECT_EQ(list->isChecked(0, 0), 0);
    // The null entry ends the list, as no count is passed; index 1 is therefore "b".
    const char* choices[] = {"a", "b", nullptr};
    list->setChoiceList(1, choices);
    list->setChoice(1, 0, 1);
    EXPECT_EQ(list->choice(1, 0), 1);
    EXPECT_EQ(list->setCellType(1, 0, 2), 1);
    EXPECT_EQ(list->setColumnWord(1, -1), 1);
    EXPECT_EQ(list->setColumnWord(5, 1), 0);
    EXPECT_EQ(list->winType(), 5);
}

} // namespace
