// The controls library's multi-column list: its message numbers and records, rows made by
// setting their cells or data, the current cell, check and choice cells, the notifications
// of clicks, keys and focus in Win16 packing, rows dragged to another place with their data,
// and the in-cell editor.
#include "GuiFixture.h"

#include "platform/base/VirtualKeys.h"
#include "platform/mcl/McListBox.h"
#include "platform/win/Controls.h"
#include "platform/win/Input.h"
#include "platform/win/Paint.h"
#include "platform/win/ScrollBar.h"
#include "platform/win/WinGdi.h"

#include <cstddef>
#include <string>

namespace {

using Codes = std::vector<WORD>;

// The codes of the list's notifications that its parent received, in order.
Codes notified(HWND list) {
    Codes out;
    // In Win16 packing wParam is the control's id, here the 104 given in SetUp, and lParam holds
    // the window in its low word and the code in its high word.
    for (const Logged& l : messageLog())
        if (l.message == WM_COMMAND && LOWORD(DWORD(l.lParam)) == list && l.wParam == 104)
            out.push_back(HIWORD(DWORD(l.lParam)));
    return out;
}

// Packs a cell as the list's messages take it in lParam, with the row in the low word and the
// column in the high word: at(2, 1) is 0x00010002. MCL_GETCURCELL answers in the same form.
LPARAM at(int row, int column) {
    return LPARAM(MAKELONG(WORD(row), WORD(column)));
}

// Gives each test a list with two columns and no rows inside a recording parent. The helpers wrap
// the list's messages, and yOf turns a row into a mouse position, so tests can work on the list
// both by message and by input.
class McList : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        registerMcListBox(0);
        parent = make("Recorder", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300);
        font = CreateFont(-11, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
        // The 0x3A is the sum of four MS_ styles, MS_DRAG among them; the record test below checks
        // the sum. The id 104 is what notified() looks for.
        list = make(MCLISTBOX_CLASS, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | 0x3A, 10, 10,
                    300, 200, parent, 104);
        SendMessage(list, WM_SETFONT, font, 0);
        HDC dc = GetDC(list);
        HGDIOBJ old = SelectObject(dc, font);
        TEXTMETRIC tm{};
        GetTextMetrics(dc, &tm);
        SelectObject(dc, old);
        ReleaseDC(list, dc);
        // The tests aim their clicks with this height, so it has to agree with the height the list
        // gives its rows. It is measured with the font the list was just given; with another font
        // the clicks would land in wrong rows.
        rowHeight = tm.tmHeight + tm.tmExternalLeading + 3;
        SendMessage(list, MCL_SETCOLCOUNT, 2, 0);
        guitest::pump();
        // Creating the windows leaves messages in the log, and the tests compare whole sequences
        // of notifications.
        messageLog().clear();
    }
    void TearDown() override {
        // WM_SETFONT leaves the font with its creator, so it is deleted here, after the base class
        // has finished its own teardown.
        GuiTest::TearDown();
        DeleteObject(font);
    }
    // The row travels in wParam, while the column and the text travel in the record. A row beyond
    // the last is added, along with those before it.
    void setText(int row, int column, const char* text) {
        MCLSETCELLTEXT rec;
        rec.column = WORD(column);
        rec.text = text;
        SendMessage(list, MCL_SETCELLTEXT, WPARAM(row), LPARAM(&rec));
    }
    std::string text(int row, int column) {
        // The "?" tells a message that wrote nothing from one that wrote an empty text. Texts
        // longer than 63 characters would come back cut.
        char buffer[64] = "?";
        MCLGETCELLTEXT rec;
        rec.column = WORD(column);
        rec.buffer = buffer;
        rec.size = sizeof buffer;
        SendMessage(list, MCL_GETCELLTEXT, WPARAM(row), LPARAM(&rec));
        return buffer;
    }
    // Rows with the data 100, 101 ... and the texts "r0", "r1" ... in column 0.
    void fill(int n) {
        for (int k = 0; k < n; ++k) {
            // Setting the data adds the row, as k is always one beyond the last row of a list that
            // started empty.
            SendMessage(list, MCL_SETROWDATA, WPARAM(k), LPARAM(100 + k));
            setText(k, 0, ("r" + std::to_string(k)).c_str());
        }
    }
    // The middle of a cell in the list's client area (no column titles).
    int yOf(int row) const { return row * rowHeight + rowHeight / 2; }
    // MCL_GETCOUNTS answers the rows in the low word and the columns in the high word.
    int16_t rows() { return int16_t(LOWORD(DWORD(SendMessage(list, MCL_GETCOUNTS, 0, 0)))); }
    // A row beyond the last answers 0, so 0 alone does not prove that the row exists.
    DWORD data(int row) { return DWORD(SendMessage(list, MCL_GETROWDATA, WPARAM(row), 0)); }

    HWND parent{0};
    HWND list{0};
    HFONT font{0};
    int rowHeight{0};
};

struct MessageNumber {
    const char* name;
    UINT message;
    int offset;
};

class Numbers : public ::testing::TestWithParam<MessageNumber> {};

TEST_P(Numbers, EachMessageHasItsNumberAboveWmUser) {
    EXPECT_EQ(GetParam().message, WM_USER + GetParam().offset);
}

// The offsets are written out because they have a gap: 20 is not in the table, so the position of
// an entry does not give its number.
INSTANTIATE_TEST_SUITE_P(Table, Numbers,
                         ::testing::Values(MessageNumber{"DELETEROW", MCL_DELETEROW, 1},
                                           MessageNumber{"SETCELLTYPE", MCL_SETCELLTYPE, 2},
                                           MessageNumber{"GETCHECK", MCL_GETCHECK, 3},
                                           MessageNumber{"GETDRAGDATA", MCL_GETDRAGDATA, 4},
                                           MessageNumber{"GETCURCELL", MCL_GETCURCELL, 5},
                                           MessageNumber{"GETCELLTEXT", MCL_GETCELLTEXT, 6},
                                           MessageNumber{"GETCELLTEXTLEN", MCL_GETCELLTEXTLEN, 7},
                                           MessageNumber{"GETROWDATA", MCL_GETROWDATA, 8},
                                           MessageNumber{"SETCHECKEDIT", MCL_SETCHECKEDIT, 9},
                                           MessageNumber{"MOVEROW", MCL_MOVEROW, 10},
                                           MessageNumber{"SETCOLCOUNT", MCL_SETCOLCOUNT, 11},
                                           MessageNumber{"SETCOLFORMAT", MCL_SETCOLFORMAT, 12},
                                           MessageNumber{"SETCHECK", MCL_SETCHECK, 13},
                                           MessageNumber{"SETCURCELL", MCL_SETCURCELL, 14},
                                           MessageNumber{"SETCELLTEXT", MCL_SETCELLTEXT, 15},
                                           MessageNumber{"SETROWDATA", MCL_SETROWDATA, 16},
                                           MessageNumber{"RESETCONTENT", MCL_RESETCONTENT, 17},
                                           MessageNumber{"SETCOLTITLE", MCL_SETCOLTITLE, 18},
                                           MessageNumber{"GETCOUNTS", MCL_GETCOUNTS, 19},
                                           MessageNumber{"SETCHOICELIST", MCL_SETCHOICELIST, 21},
                                           MessageNumber{"SETCHOICE", MCL_SETCHOICE, 22},
                                           MessageNumber{"GETCHOICE", MCL_GETCHOICE, 23},
                                           MessageNumber{"GETDROPRESULT", MCL_GETDROPRESULT, 24},
                                           MessageNumber{"SETPARTNER", MCL_SETPARTNER, 25},
                                           MessageNumber{"SETCHECKBITMAP", MCL_SETCHECKBITMAP, 26},
                                           MessageNumber{"SETCOLWORD", MCL_SETCOLWORD, 27}),
                         [](const auto& info) { return std::string(info.param.name); });

// The layout is checked relative to the pointer's size, as sizeof(LPCSTR) depends on the platform.
// Reordering the fields or changing a width makes this fail.
TEST(McListRecords, TheColumnRecordHoldsItsFieldsInOrderWithTheirWidths) {
    EXPECT_EQ(offsetof(MCLCOLFORMAT, title), 0u);
    EXPECT_EQ(offsetof(MCLCOLFORMAT, kind), sizeof(LPCSTR));
    EXPECT_EQ(offsetof(MCLCOLFORMAT, alignment), offsetof(MCLCOLFORMAT, kind) + 1);
    EXPECT_EQ(offsetof(MCLCOLFORMAT, cellType), offsetof(MCLCOLFORMAT, kind) + 2);
    // Only the order is checked from here on, which leaves room for padding between the one-byte
    // and the two-byte fields.
    EXPECT_LT(offsetof(MCLCOLFORMAT, cellType), offsetof(MCLCOLFORMAT, fixedWidth));
    EXPECT_LT(offsetof(MCLCOLFORMAT, fixedWidth), offsetof(MCLCOLFORMAT, width));
    EXPECT_EQ(sizeof(MCLCOLFORMAT::kind), 1u);
    EXPECT_EQ(sizeof(MCLCOLFORMAT::alignment), 1u);
    EXPECT_EQ(sizeof(MCLCOLFORMAT::cellType), 1u);
    EXPECT_EQ(sizeof(MCLCOLFORMAT::fixedWidth), 2u);
    EXPECT_EQ(sizeof(MCLCOLFORMAT::width), 2u);
    // This is the value that the McList fixture passes as a plain number.
    EXPECT_EQ(MS_DRAG | MS_NOHIDESEL | MS_INVERTSEL | MS_NOROWLINES, 0x3Au);
}

TEST_F(McList, RowsComeWithTheirCellsOrDataAndGoWithReset) {
    EXPECT_EQ(SendMessage(list, MCL_GETCOUNTS, 0, 0), LPARAM(MAKELONG(0, 2)));
    // Writing to row 2 of an empty list makes rows 0, 1 and 2; the two before it have empty cells.
    setText(2, 1, "third");
    EXPECT_EQ(rows(), 3);
    EXPECT_EQ(text(2, 1), "third");
    EXPECT_EQ(text(0, 1), "");
    EXPECT_EQ(SendMessage(list, MCL_GETCELLTEXTLEN, 0, at(2, 1)), 5);
    // The answer is the data the row had before. Row 4 is new, so that is 0, and the list grows
    // from three rows to five.
    EXPECT_EQ(SendMessage(list, MCL_SETROWDATA, 4, 77), 0);
    EXPECT_EQ(rows(), 5);
    EXPECT_EQ(SendMessage(list, MCL_SETROWDATA, 4, 78), 77); // the previous data
    EXPECT_EQ(data(4), 78u);
    EXPECT_EQ(data(5), 0u); // a row beyond the last
    SendMessage(list, MCL_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessage(list, MCL_GETCOUNTS, 0, 0), LPARAM(MAKELONG(0, 2))); // columns stay
    // Deleting from an empty list must leave the count at 0. rows() is signed, so a count that
    // went below zero would show as -1.
    SendMessage(list, MCL_DELETEROW, 0, 0);
    EXPECT_EQ(rows(), 0);
}

TEST_F(McList, CellTextIsCopiedIntoTheBufferWithinItsSize) {
    setText(0, 0, "Condition text");
    char buffer[6] = "xxxxx";
    MCLGETCELLTEXT rec;
    rec.column = 0;
    rec.buffer = buffer;
    rec.size = sizeof buffer;
    // The size counts the terminating null: six bytes hold "Condi" and the null, and the answer 5
    // is the number of characters without it.
    EXPECT_EQ(SendMessage(list, MCL_GETCELLTEXT, 0, LPARAM(&rec)), 5);
    EXPECT_STREQ(buffer, "Condi");
    rec.column = 5; // no such column
    EXPECT_EQ(SendMessage(list, MCL_GETCELLTEXT, 0, LPARAM(&rec)), 0);
}

TEST_F(McList, ColumnCountsOutsideOneToFourteenChangeNothing) {
    struct Case {
        WPARAM n;
        int columns;
    };
    // The order matters, as each case starts from the count the one before left: 0 and 15 are
    // refused and leave the 2 from SetUp, then 14 and 1 are taken.
    for (Case c : {Case{0, 2}, Case{15, 2}, Case{14, 14}, Case{1, 1}}) {
        SendMessage(list, MCL_SETCOLCOUNT, c.n, 0);
        EXPECT_EQ(HIWORD(DWORD(SendMessage(list, MCL_GETCOUNTS, 0, 0))), c.columns) << c.n;
    }
    MCLCOLFORMAT f;
    // The loop left a single column, so column 0 is accepted and column 1 is refused. The same
    // goes for column 3 below.
    EXPECT_EQ(SendMessage(list, MCL_SETCOLFORMAT, 1, LPARAM(&f)), 0);
    EXPECT_EQ(SendMessage(list, MCL_SETCOLFORMAT, 0, LPARAM(&f)), 1);
    EXPECT_EQ(SendMessage(list, MCL_SETCOLWORD, 0, 0xFFFF), 1);
    EXPECT_EQ(SendMessage(list, MCL_SETCOLWORD, 3, 1), 0);
}

TEST_F(McList, TheCurrentCellIsTheLastOneWhileNoneIsCurrent) {
    EXPECT_EQ(SendMessage(list, MCL_GETCURCELL, 0, 0), 0); // row 0, column 0 remembered
    fill(3);
    EXPECT_EQ(SendMessage(list, MCL_SETCURCELL, 0, at(2, 1)), 1);
    EXPECT_EQ(SendMessage(list, MCL_GETCURCELL, 0, 0), LPARAM(MAKELONG(2, 1)));
    // With three rows and two columns the last valid cell is (2, 1), so row 3 and column 2 are
    // each just outside.
    EXPECT_EQ(SendMessage(list, MCL_SETCURCELL, 0, at(3, 0)), 0); // outside: ignored
    EXPECT_EQ(SendMessage(list, MCL_SETCURCELL, 0, at(0, 2)), 0);
    EXPECT_EQ(SendMessage(list, MCL_GETCURCELL, 0, 0), LPARAM(MAKELONG(2, 1)));
    // The reset takes the rows away but not the remembered cell, so the answer can name a row that
    // no longer exists.
    SendMessage(list, MCL_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessage(list, MCL_GETCURCELL, 0, 0), LPARAM(MAKELONG(2, 1)));
    EXPECT_TRUE(notified(list).empty()); // the program's changes tell nobody
}

TEST_F(McList, ClicksKeysAndFocusNotifyTheParent) {
    fill(3);
    // The press gives the list the focus before it moves the current cell, which fixes the order
    // of the two codes.
    guitest::click(list, 20, yOf(1));
    guitest::pump();
    EXPECT_EQ(notified(list), (Codes{MCLN_SETFOCUS, MCLN_CELLCHANGE}));
    EXPECT_EQ(SendMessage(list, MCL_GETCURCELL, 0, 0), LPARAM(MAKELONG(1, 0)));
    messageLog().clear();
    // From (1, 0) Down goes to (2, 0) and Right to (2, 1), with one notification each. Space
    // activates the cell without moving.
    guitest::key(VK_DOWN);
    guitest::key(VK_RIGHT);
    guitest::key(VK_SPACE);
    guitest::pump();
    EXPECT_EQ(notified(list), (Codes{MCLN_CELLCHANGE, MCLN_CELLCHANGE, MCLN_ACTIVATE}));
    EXPECT_EQ(SendMessage(list, MCL_GETCURCELL, 0, 0), LPARAM(MAKELONG(2, 1)));
    messageLog().clear();
    // The first press moves from (2, 1) to (0, 0) and the second activates. No MCLN_SETFOCUS
    // comes, as the list already has the focus.
    guitest::doubleClick(list, 20, yOf(0));
    guitest::pump();
    EXPECT_EQ(notified(list), (Codes{MCLN_CELLCHANGE, MCLN_ACTIVATE}));
    messageLog().clear();
    SetFocus(parent);
    guitest::pump();
    EXPECT_EQ(notified(list), (Codes{MCLN_KILLFOCUS}));
}

// Follows one drag step by step. MCL_GETDRAGDATA answers the dragged row in the low word and the
// place it would go to in the high word.
TEST_F(McList, ARowDraggedAboveTheFirstKeepsItsData) {
    fill(3);
    guitest::mouseDown(list, 20, yOf(1));
    guitest::mouseMove(list, 20, yOf(1) - 6, MK_LBUTTON);
    // The drag is looked at halfway, so the queued mouse messages have to be handled before each
    // question.
    guitest::pump();
    EXPECT_EQ(SendMessage(list, MCL_GETDRAGDATA, 0, 0), LPARAM(MAKELONG(1, 1)));
    guitest::mouseMove(list, 20, 2, MK_LBUTTON);
    guitest::pump();
    EXPECT_EQ(SendMessage(list, MCL_GETDRAGDATA, 0, 0), LPARAM(MAKELONG(1, 0)));
    guitest::mouseUp(list, 20, 2);
    guitest::pump();
    // Row 1 went in before row 0, so the data 100, 101, 102 becomes 101, 100, 102. The cell text
    // must travel with the data.
    EXPECT_EQ(data(0), 101u);
    EXPECT_EQ(data(1), 100u);
    EXPECT_EQ(data(2), 102u);
    EXPECT_EQ(text(0, 0), "r1");
    EXPECT_EQ(notified(list), (Codes{MCLN_SETFOCUS, MCLN_CELLCHANGE, MCLN_ROWMOVED, MCLN_DROPPED}));
    EXPECT_NE(SendMessage(list, MCL_GETDROPRESULT, 0, 0), 0);
    EXPECT_EQ(SendMessage(list, MCL_GETDRAGDATA, 0, 0), 0);                     // no drag any more
    EXPECT_EQ(SendMessage(list, MCL_GETCURCELL, 0, 0), LPARAM(MAKELONG(0, 0))); // it went along
}

TEST_F(McList, ARowDraggedBelowTheLastGoesToTheEnd) {
    fill(3);
    guitest::mouseDown(list, 20, yOf(0));
    // This is just below the last of the three rows. With a height of 17 it is 34 + 8 + 8 + 1 =
    // 51, while the rows end at 50; with 16 it is 49, while they end at 47.
    guitest::mouseMove(list, 20, yOf(2) + rowHeight / 2 + 1, MK_LBUTTON);
    guitest::mouseUp(list, 20, yOf(2) + rowHeight / 2 + 1);
    guitest::pump();
    EXPECT_EQ(data(0), 101u);
    EXPECT_EQ(data(1), 102u);
    EXPECT_EQ(data(2), 100u);
}

TEST_F(McList, ADragReleasedOutsideMovesNothingAndDropsNothing) {
    fill(3);
    guitest::mouseDown(list, 20, yOf(0));
    // Moving to another row makes this a real drag, so it is the place of the release that keeps
    // the rows where they are.
    guitest::mouseMove(list, 20, yOf(2), MK_LBUTTON);
    // The list starts at 10 in the parent and is 200 high, so 260 is beyond its lower edge but at
    // 270 in a parent 300 high.
    guitest::mouseUp(list, 20, 260); // below the list, in its parent
    guitest::pump();
    EXPECT_EQ(data(0), 100u);
    EXPECT_EQ(SendMessage(list, MCL_GETDROPRESULT, 0, 0), 0);
    // Only the two drop codes are counted, since the press sends notifications of its own.
    Codes codes = notified(list);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), MCLN_ROWMOVED), 0);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), MCLN_DROPPED), 0);
}

// A press and release in one place must only select. The exact list of codes also rules out
// MCLN_ROWMOVED and MCLN_DROPPED.
TEST_F(McList, AClickWithoutMovingDragsNothing) {
    fill(2);
    guitest::click(list, 20, yOf(1));
    guitest::pump();
    EXPECT_EQ(data(0), 100u);
    EXPECT_EQ(notified(list), (Codes{MCLN_SETFOCUS, MCLN_CELLCHANGE}));
}

TEST_F(McList, MoveRowTakesTheCurrentRowThere) {
    fill(3);
    SendMessage(list, MCL_SETCURCELL, 0, at(0, 0));
    // The message carries only the target row. The row to move is the current one, so it has to be
    // set first, and it stays current at its new place.
    SendMessage(list, MCL_MOVEROW, 2, 0);
    EXPECT_EQ(data(2), 100u);
    EXPECT_EQ(SendMessage(list, MCL_GETCURCELL, 0, 0), LPARAM(MAKELONG(2, 0)));
}

// An unchecked exclusive cell answers 1 here, not 0, so a check has to be compared with
// MCL_CHECKED and not tested for nonzero.
TEST_F(McList, ExclusiveChecksExcludeEachOtherDownTheColumnOrAlongTheRow) {
    MCLCOLFORMAT f;
    f.kind = MCL_EXCLUSIVECOLUMN;
    SendMessage(list, MCL_SETCOLFORMAT, 0, LPARAM(&f));
    SendMessage(list, MCL_SETCOLFORMAT, 1, LPARAM(&f));
    SendMessage(list, MCL_SETCHECK, 1, at(0, 0)); // adds the row
    SendMessage(list, MCL_SETCHECK, 1, at(1, 0));
    EXPECT_EQ(SendMessage(list, MCL_GETCHECK, 0, at(0, 0)), 1);
    EXPECT_EQ(SendMessage(list, MCL_GETCHECK, 0, at(1, 0)), MCL_CHECKED);
    SendMessage(list, MCL_SETCHECK, 1, at(1, 1));
    EXPECT_EQ(SendMessage(list, MCL_GETCHECK, 0, at(1, 0)), MCL_CHECKED); // another column
    // Besides clearing the checks, this turns the rule round: until now a check cleared the others
    // in its column, and from here on it clears those in its row.
    SendMessage(list, MCL_SETCHECKEDIT, 1, 0); // unchecks every exclusive cell
    EXPECT_EQ(SendMessage(list, MCL_GETCHECK, 0, at(1, 0)), 1);
    EXPECT_EQ(SendMessage(list, MCL_GETCHECK, 0, at(1, 1)), 1);
    SendMessage(list, MCL_SETCHECK, 1, at(0, 0));
    SendMessage(list, MCL_SETCHECK, 1, at(1, 0));
    EXPECT_EQ(SendMessage(list, MCL_GETCHECK, 0, at(0, 0)), MCL_CHECKED); // other row stays
    SendMessage(list, MCL_SETCHECK, 1, at(1, 1));
    EXPECT_EQ(SendMessage(list, MCL_GETCHECK, 0, at(1, 0)), 1); // same row goes
}

TEST_F(McList, AClickOnACheckCellTogglesItAndNotifies) {
    MCLCOLFORMAT f;
    f.kind = MCL_CHECKCOLUMN;
    SendMessage(list, MCL_SETCOLFORMAT, 0, LPARAM(&f));
    fill(2);
    guitest::click(list, 20, yOf(1));
    guitest::pump();
    EXPECT_EQ(SendMessage(list, MCL_GETCHECK, 0, at(1, 0)), MCL_CHECKED);
    // The click first makes the cell current and then toggles it, so the check's code comes last.
    EXPECT_EQ(notified(list), (Codes{MCLN_SETFOCUS, MCLN_CELLCHANGE, MCLN_CHECKCHANGE}));
}

TEST_F(McList, ChoiceCellsTakeAChoiceOfTheirColumnsList) {
    // The list of choices ends with a null pointer, as the message passes no count.
    const char* choices[] = {"Low", "High", nullptr};
    SendMessage(list, MCL_SETCHOICELIST, 1, LPARAM(choices));
    fill(1);
    // A cell without a choice answers -1, so it cannot be mistaken for choice 0.
    EXPECT_EQ(SendMessage(list, MCL_GETCHOICE, 0, at(0, 1)), -1);
    SendMessage(list, MCL_SETCHOICE, 1, at(0, 1));
    EXPECT_EQ(SendMessage(list, MCL_GETCHOICE, 0, at(0, 1)), 1);
    EXPECT_EQ(text(0, 1), "High");
    // Only 0 and 1 are valid here. An index beyond the list takes away the choice made before
    // instead of keeping it.
    SendMessage(list, MCL_SETCHOICE, 5, at(0, 1));
    EXPECT_EQ(SendMessage(list, MCL_GETCHOICE, 0, at(0, 1)), -1);
}

TEST_F(McList, AnEditCellOpensItsEditorAndEnterKeepsTheText) {
    SendMessage(list, MCL_SETCELLTYPE, 4, at(0, 1)); // no row yet
    fill(1);
    // The answer 1 tells that the cell exists now, after fill() added the row.
    EXPECT_EQ(SendMessage(list, MCL_SETCELLTYPE, 4, at(0, 1)), 1);
    // The list is 300 wide, so x = 170 lies well within column 1.
    auto edges = 150 + 20; // the second of two shared columns starts at half the width
    guitest::doubleClick(list, edges, yOf(0));
    guitest::pump();
    HWND editor = GetFocus();
    ASSERT_NE(editor, list);
    EXPECT_EQ(GetParent(editor), list);
    // The typed keys go to the focus, which is the editor now. Enter then stores the text,
    // destroys the editor and gives the focus back to the list.
    guitest::type("abc");
    guitest::key(VK_RETURN);
    guitest::pump();
    EXPECT_EQ(text(0, 1), "abc");
    EXPECT_FALSE(IsWindow(editor));
    EXPECT_EQ(GetFocus(), list);
    Codes codes = notified(list);
    // Each of the three characters sends one MCLN_EDITCHANGE. A double click on an edit cell opens
    // the editor in place of activating the cell, so MCLN_ACTIVATE stays out.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), MCLN_EDITCHANGE), 3);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), MCLN_ACTIVATE), 0);
}

TEST_F(McList, EscapeInTheEditorPutsTheTextBack) {
    fill(1);
    SendMessage(list, MCL_SETCELLTYPE, 4, at(0, 0));
    SendMessage(list, MCL_SETCURCELL, 0, at(0, 0));
    SetFocus(list);
    // F2 opens the editor by key. The test does not pump before typing, so it relies on each key
    // going to the window that has the focus when its turn comes.
    guitest::key(VK_F2);
    guitest::type("zz");
    guitest::key(VK_ESCAPE);
    guitest::pump();
    EXPECT_EQ(text(0, 0), "r0");
}

TEST_F(McList, ManyRowsScrollAndTheCurrentRowStaysInView) {
    fill(40);
    SetFocus(list);
    SendMessage(list, MCL_SETCURCELL, 0, at(0, 0));
    guitest::key(VK_END);
    guitest::pump();
    int16_t min = 0, max = 0;
    GetScrollRange(list, SB_VERT, &min, &max);
    EXPECT_GT(max, 0);
    // The position at its maximum means that the list has scrolled all the way down to show row
    // 39.
    EXPECT_EQ(GetScrollPos(list, SB_VERT), max);
    // The last row is drawn in the highlight at the bottom of the list.
    RECT client;
    GetClientRect(list, &client);
    // Counts the rows that fit whole, then aims at the middle of the last of them. With a client
    // height of 198 and rows of 17, 11 rows fit and y is 10 * 17 + 8 = 178.
    int visible = client.bottom / rowHeight;
    int y = (visible - 1) * rowHeight + rowHeight / 2;
    guitest::repaint(list);
    // The mask leaves only red, green and blue, as the top byte is no part of the colour compared.
    EXPECT_EQ(guitest::pixel(list, 40, y) & 0xFFFFFF, GetSysColor(COLOR_HIGHLIGHT) & 0xFFFFFF);
}

} // namespace
