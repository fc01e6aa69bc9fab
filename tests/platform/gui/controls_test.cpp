// Standard controls: their messages and notifications in Windows order, owner-drawn lists
// and buttons through WM_MEASUREITEM / WM_DRAWITEM, statics through WM_CTLCOLOR.
#include "GuiFixture.h"

#include "platform/win/Controls.h"
#include "platform/win/Dialog.h"
#include "platform/win/Input.h"
#include "platform/win/Paint.h"
#include "platform/win/ScrollBar.h"
#include "platform/win/WinGdi.h"

#include <cstring>
#include <string>

namespace {

// The notifications a parent received: (control id, code).
std::vector<std::pair<WORD, WORD>> notifications(UINT from = WM_COMMAND) {
    // wParam holds the control id and the high word of lParam the notification code. Entries keep
    // the order of the log, so a test can compare whole sequences.
    std::vector<std::pair<WORD, WORD>> out;
    for (const Logged& l : messageLog())
        if (l.message == from)
            out.emplace_back(WORD(l.wParam), HIWORD(DWORD(l.lParam)));
    return out;
}

using Codes = std::vector<std::pair<WORD, WORD>>;

// Gives each test a visible 400 by 300 parent for its controls. A test that needs special answers
// subclasses this parent with its own procedure, which handles a few messages and passes the rest
// to recorderProc, so that notifications still reach the log.
class Controls : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        parent = make("Recorder", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300);
        guitest::pump();
    }
    // Creates a visible child, pumps the messages this causes and then clears the log, so a test
    // sees just what happens afterwards. Clearing also drops whatever earlier controls logged, so
    // create all the controls before the action under test.
    HWND control(LPCSTR cls, DWORD style, WORD id, LPCSTR text = "", int x = 10, int y = 10,
                 int w = 120, int h = 24) {
        HWND c = make(cls, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent, id, text);
        guitest::pump();
        messageLog().clear();
        return c;
    }
    // Returns at most 255 characters, as the buffer also holds the terminator.
    std::string text(HWND h) {
        char buffer[256];
        GetWindowText(h, buffer, sizeof buffer);
        return buffer;
    }
    HWND parent{0};
};

struct ButtonCase {
    const char* name;
    DWORD style;
    int before, after; // check state around a click
};

class ButtonClicks : public Controls, public ::testing::WithParamInterface<ButtonCase> {};

// Sets a check state, clicks once and compares the state afterwards. A three-state button goes
// from 1 to 2, and an automatic radio button that is already checked stays at 1. Plain check boxes
// and radio buttons keep their state, since changing it is left to the program. Comparing the
// whole list of notifications also proves that a click is reported exactly once.
TEST_P(ButtonClicks, ClickNotifiesAndOnlyAutomaticButtonsChangeTheirState) {
    const ButtonCase& c = GetParam();
    HWND b = control("BUTTON", c.style | WS_TABSTOP, 11, "&Option");
    SendMessage(b, BM_SETCHECK, WPARAM(c.before), 0);
    guitest::pump();
    EXPECT_TRUE(notifications().empty()); // setting the state tells nobody
    guitest::click(b, 10, 10);
    guitest::pump();
    EXPECT_EQ(notifications(), (Codes{{11, BN_CLICKED}}));
    EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), c.after);
    // Window handles are 16 bits here, so one fits in the low word beside the code.
    const Logged& l = messageLog().back();
    EXPECT_EQ(LOWORD(DWORD(l.lParam)), b); // MAKELONG(control, code)
}

// The names become part of the test names, so they must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Styles, ButtonClicks,
                         ::testing::Values(ButtonCase{"push", BS_PUSHBUTTON, 0, 0},
                                           ButtonCase{"check_box", BS_CHECKBOX, 0, 0},
                                           ButtonCase{"auto_check_box", BS_AUTOCHECKBOX, 0, 1},
                                           ButtonCase{"auto_check_box_off", BS_AUTOCHECKBOX, 1, 0},
                                           ButtonCase{"auto_three_state", BS_AUTO3STATE, 1, 2},
                                           ButtonCase{"radio", BS_RADIOBUTTON, 0, 0},
                                           ButtonCase{"auto_radio", BS_AUTORADIOBUTTON, 0, 1},
                                           ButtonCase{"auto_radio_checked", BS_AUTORADIOBUTTON, 1,
                                                      1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Controls, AnAutomaticRadioButtonUnchecksTheOthersOfItsGroupOnly) {
    // WS_GROUP starts a group that runs until the next control with that style, so a and b form
    // one group and c starts another.
    HWND a = control("BUTTON", BS_AUTORADIOBUTTON | WS_GROUP, 21, "A", 10, 10);
    HWND b = control("BUTTON", BS_AUTORADIOBUTTON, 22, "B", 10, 40);
    HWND c = control("BUTTON", BS_AUTORADIOBUTTON | WS_GROUP, 23, "C", 10, 70);
    SendMessage(a, BM_SETCHECK, 1, 0);
    SendMessage(c, BM_SETCHECK, 1, 0);
    guitest::click(b, 5, 5);
    guitest::pump();
    EXPECT_EQ(SendMessage(a, BM_GETCHECK, 0, 0), 0);
    EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), 1);
    EXPECT_EQ(SendMessage(c, BM_GETCHECK, 0, 0), 1); // another group
    // This works on the id range 21 to 23 and not on groups, so it also clears c, which the click
    // on b had left checked.
    CheckRadioButton(parent, 21, 23, 21);
    EXPECT_EQ(IsDlgButtonChecked(parent, 21), 1u);
    EXPECT_EQ(IsDlgButtonChecked(parent, 22), 0u);
    EXPECT_EQ(IsDlgButtonChecked(parent, 23), 0u);
    // The one notification is from the click; neither BM_SETCHECK nor CheckRadioButton adds
    // another.
    EXPECT_TRUE(notifications().size() == 1);
}

TEST_F(Controls, MultiLineEditTextsEndLinesWithCrLf) {
    HWND e = control("EDIT", ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL | WS_BORDER, 31, "", 10, 10,
                     200, 80);
    SetWindowText(e, "one\r\ntwo\r\n\r\nfour");
    EXPECT_EQ(text(e), "one\r\ntwo\r\n\r\nfour");
    // Line ends count as two characters: 5 for "one", 5 for "two", 2 for the empty line and 4 for
    // "four" make 16. The second line therefore starts at index 5, and the empty line counts among
    // the four.
    EXPECT_EQ(GetWindowTextLength(e), 16);
    EXPECT_EQ(SendMessage(e, EM_GETLINECOUNT, 0, 0), 4);
    EXPECT_EQ(SendMessage(e, EM_LINEINDEX, 1, 0), 5);
    guitest::pump();
    EXPECT_TRUE(notifications().empty()); // a multi-line edit reports no WM_SETTEXT
}

TEST_F(Controls, SingleLineEditReportsTypingAndSetTextAsChanges) {
    HWND e = control("EDIT", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 32);
    SetWindowText(e, "12");
    // Unlike the multi-line edit, this one reports a text set by the program, with EN_UPDATE
    // before EN_CHANGE.
    EXPECT_EQ(notifications(), (Codes{{32, EN_UPDATE}, {32, EN_CHANGE}}));
    messageLog().clear();
    SendMessage(e, EM_LIMITTEXT, 4, 0);
    // The low word is the start of the selection and the high word its end. Equal values just
    // place the caret, here behind "12", so that typing appends.
    SendMessage(e, EM_SETSEL, 0, LPARAM(MAKELONG(2, 2)));
    SetFocus(e);
    guitest::type("345");
    guitest::pump();
    // With "12" present and a limit of 4, the typed 3 and 4 fit and give two EN_CHANGE codes. The
    // 5 is refused and gives EN_MAXTEXT, which is why that code comes last.
    EXPECT_EQ(text(e), "1234"); // the limit holds
    Codes got = notifications();
    EXPECT_EQ(got.front(), (std::pair<WORD, WORD>{32, EN_SETFOCUS}));
    EXPECT_EQ(std::count(got.begin(), got.end(), std::pair<WORD, WORD>{32, EN_CHANGE}), 2);
    EXPECT_EQ(got.back(), (std::pair<WORD, WORD>{32, EN_MAXTEXT}));
    EXPECT_TRUE(SendMessage(e, EM_GETMODIFY, 0, 0));
    SendMessage(e, EM_SETSEL, 0, LPARAM(MAKELONG(1, 3)));
    EXPECT_EQ(DWORD(SendMessage(e, EM_GETSEL, 0, 0)), MAKELONG(1, 3));
}

// Answers a static's colour request with red text and a yellow brush. The request is logged here
// because it returns before recorderProc is reached. The brush is static so that it is created
// once and still exists when the control paints with it after the return.
LRESULT colourParent(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CTLCOLOR && HIWORD(DWORD(lParam)) == CTLCOLOR_STATIC) {
        messageLog().push_back({hwnd, message, wParam, lParam});
        SetTextColor(HDC(wParam), RGB(255, 0, 0));
        static HBRUSH yellow = CreateSolidBrush(RGB(255, 255, 0));
        return yellow;
    }
    return recorderProc(hwnd, message, wParam, lParam);
}

TEST_F(Controls, AStaticPaintsWithTheColoursItsParentGives) {
    SubclassWindow(parent, colourParent);
    HWND s = control("STATIC", SS_LEFT, 41, "Wide text here", 10, 10, 150, 20);
    HWND frame = control("STATIC", SS_BLACKFRAME, 42, "", 10, 50, 40, 20);
    // The log was cleared when the controls were created, so both are invalidated to make them
    // paint, and ask for colours, again.
    InvalidateRect(s, nullptr, TRUE);
    InvalidateRect(frame, nullptr, TRUE);
    guitest::pump();
    ASSERT_FALSE(logged({WM_CTLCOLOR}, parent).empty());
    EXPECT_EQ(LOWORD(DWORD(messageLog().back().lParam)), s);
    // The bottom right pixel of the 150 by 20 control lies away from the left-aligned text, so it
    // shows the background.
    EXPECT_EQ(guitest::pixel(s, 149, 19), RGB(255, 255, 0)); // the brush
    // Where the letters fall depends on the font, so one red pixel anywhere is enough.
    std::vector<COLORREF> all = guitest::pixels(s);
    EXPECT_NE(std::find(all.begin(), all.end(), RGB(255, 0, 0)), all.end()); // the text
    EXPECT_EQ(guitest::pixel(frame, 0, 0), RGB(0, 0, 0));
    EXPECT_EQ(guitest::pixel(frame, 39, 19), RGB(0, 0, 0));
    EXPECT_EQ(guitest::pixel(frame, 20, 10), RGB(255, 255, 255));
}

TEST_F(Controls, ListSearchesAndProgrammaticSelection) {
    HWND l = control("LISTBOX", LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER, 51, "", 10, 10, 150,
                     120);
    // Sorting ignores case, so the rows become Apple, apricot, banana, pear. Row 3 is therefore
    // "pear", with length 4.
    for (const char* t : {"pear", "Apple", "banana", "apricot"})
        SendMessage(l, LB_ADDSTRING, 0, LPARAM(t));
    char buffer[32];
    SendMessage(l, LB_GETTEXT, 0, LPARAM(buffer));
    EXPECT_STREQ(buffer, "Apple");
    EXPECT_EQ(SendMessage(l, LB_GETTEXTLEN, 3, 0), 4);
    // A start of -1 includes the first row. Matching is by prefix and ignores case, so "AP" finds
    // Apple, while a start of 0 passes over it and finds apricot.
    EXPECT_EQ(SendMessage(l, LB_FINDSTRING, WPARAM(-1), LPARAM("AP")), 0);
    EXPECT_EQ(SendMessage(l, LB_FINDSTRING, 0, LPARAM("ap")), 1); // searches after the start
    EXPECT_EQ(SendMessage(l, LB_FINDSTRING, WPARAM(-1), LPARAM("kiwi")), LB_ERR);
    EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), LB_ERR);
    EXPECT_EQ(SendMessage(l, LB_SETCURSEL, 2, 0), 2);
    EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(SendMessage(l, LB_GETTEXT, 9, LPARAM(buffer)), LB_ERR);
    guitest::pump();
    // Adding, searching and selecting by message send no notification; those are kept for the
    // user's actions.
    EXPECT_TRUE(notifications().empty());
}

TEST_F(Controls, UserSelectionAndDoubleClickNotifyTheParent) {
    HWND l = control("LISTBOX", LBS_NOTIFY | WS_VSCROLL | WS_BORDER, 52, "", 10, 10, 150, 120);
    for (const char* t : {"one", "two", "three"})
        SendMessage(l, LB_ADDSTRING, 0, LPARAM(t));
    guitest::repaint(l);
    RECT second{};
    SendMessage(l, LB_GETITEMRECT, 1, LPARAM(&second));
    messageLog().clear();
    guitest::click(l, second.left + 5, second.top + 2 + 1);
    guitest::pump();
    EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), 1);
    guitest::doubleClick(l, second.left + 5, second.top + 3);
    guitest::pump();
    Codes got = notifications();
    // Clicking also gives the list the focus, and that notice is not of interest here. The double
    // click lands on the row already selected, so no second LBN_SELCHANGE is expected.
    got.erase(
        std::remove_if(got.begin(), got.end(), [](auto& c) { return c.second == LBN_SETFOCUS; }),
        got.end());
    EXPECT_EQ(got, (Codes{{52, LBN_SELCHANGE}, {52, LBN_DBLCLK}}));
}

// Filled by selectionParent and read by the test. A window procedure has no access to the fixture,
// so the values pass through a global that the test clears first.
std::vector<LRESULT> selectionAtNotice;

// Asks the list for its selection while the notice is still being handled, which shows whether the
// selection changed before the parent was told. It reacts to control id 53 alone.
LRESULT selectionParent(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && wParam == 53 && HIWORD(DWORD(lParam)) == LBN_SELCHANGE)
        selectionAtNotice.push_back(SendMessage(HWND(LOWORD(DWORD(lParam))), LB_GETCURSEL, 0, 0));
    return recorderProc(hwnd, message, wParam, lParam);
}

TEST_F(Controls, TheSelectionNoticeSeesTheNewSelection) {
    SubclassWindow(parent, selectionParent);
    HWND l = control("LISTBOX", LBS_NOTIFY | WS_BORDER, 53, "", 10, 10, 150, 120);
    for (const char* t : {"one", "two", "three"})
        SendMessage(l, LB_ADDSTRING, 0, LPARAM(t));
    guitest::repaint(l);
    selectionAtNotice.clear();
    // Nothing is selected at first, so each click changes the selection and yields one entry: 1,
    // then 2.
    for (int row : {1, 2}) {
        RECT r{};
        SendMessage(l, LB_GETITEMRECT, WPARAM(row), LPARAM(&r));
        guitest::click(l, r.left + 5, r.top + 3);
        guitest::pump();
    }
    EXPECT_EQ(selectionAtNotice, (std::vector<LRESULT>{1, 2}));
}

// The parent of owner-drawn lists answers rows of height 13 and records each request.
struct DrawRequest {
    UINT itemID, action, state;
    RECT rc;
};
// Filled by ownerParent for the owner-drawn list tests, each of which clears the vectors it checks
// before creating its list.
std::vector<DrawRequest> draws;
std::vector<UINT> measured;

// Plays the part of a program that draws its own rows. An item whose data is 7 gets 13 + 10 = 23
// as its height, which lets a test tell heights per row from one shared height. Selected rows are
// filled blue and others green. Both messages return TRUE here and do not reach recorderProc.
LRESULT ownerParent(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_MEASUREITEM) {
        auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        measured.push_back(mis->itemID);
        mis->itemHeight = 13 + (mis->itemData == 7 ? 10 : 0);
        return TRUE;
    }
    if (message == WM_DRAWITEM) {
        auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        draws.push_back({dis->itemID, dis->itemAction, dis->itemState, dis->rcItem});
        HBRUSH b =
            CreateSolidBrush((dis->itemState & ODS_SELECTED) ? RGB(0, 0, 255) : RGB(0, 255, 0));
        FillRect(dis->hDC, &dis->rcItem, b);
        DeleteObject(b);
        return TRUE;
    }
    return recorderProc(hwnd, message, wParam, lParam);
}

TEST_F(Controls, AFixedOwnerDrawnListAsksItsRowHeightOnceAndDrawsRowsByState) {
    SubclassWindow(parent, ownerParent);
    draws.clear();
    measured.clear();
    HWND l = control("LISTBOX", LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | WS_VSCROLL, 61,
                     "", 10, 10, 150, 100);
    EXPECT_TRUE(measured.empty()); // asked when first laid out, not at creation
    SendMessage(l, LB_ADDSTRING, 0, LPARAM("first"));
    SendMessage(l, LB_ADDSTRING, 0, LPARAM("second"));
    guitest::repaint(l);
    // One request, for item 0, serves both rows, because all rows of a fixed list share a height.
    EXPECT_EQ(measured, (std::vector<UINT>{0}));
    EXPECT_EQ(SendMessage(l, LB_GETITEMHEIGHT, 0, 0), 13);
    ASSERT_GE(draws.size(), 2u);
    EXPECT_EQ(draws[0].itemID, 0u);
    EXPECT_EQ(draws[0].action, ODA_DRAWENTIRE);
    EXPECT_EQ(draws[1].rc.top, 13);
    EXPECT_EQ(draws[1].rc.bottom - draws[1].rc.top, 13);
    char buffer[16];
    SendMessage(l, LB_GETTEXT, 1, LPARAM(buffer));
    EXPECT_STREQ(buffer, "second");

    // Forget the first full drawing, so that what follows comes from the key press and the repaint
    // after it.
    draws.clear();
    SetFocus(l);
    guitest::key(VK_DOWN); // the user moves the selection
    guitest::pump();
    guitest::repaint(l);
    UINT row = UINT(SendMessage(l, LB_GETCURSEL, 0, 0));
    ASSERT_NE(row, UINT(LB_ERR));
    // Only what changed is drawn again: the selection of that row, with the focus on it.
    bool selectedRow = false;
    // Each matching request overwrites selectedRow, so the last ODA_SELECT for the row decides.
    // Its state must be exactly selected and focused, with no other flag.
    for (const DrawRequest& d : draws) {
        EXPECT_NE(d.action, ODA_DRAWENTIRE);
        if (d.itemID == row && d.action == ODA_SELECT)
            selectedRow = d.state == (ODS_SELECTED | ODS_FOCUS);
    }
    EXPECT_TRUE(selectedRow);
    EXPECT_EQ(guitest::pixel(l, 0, 0), 0xFFFFFFFF);
    EXPECT_EQ(measured.size(), 1u);
}

TEST_F(Controls, AVariableOwnerDrawnListMeasuresEveryRow) {
    SubclassWindow(parent, ownerParent);
    draws.clear();
    measured.clear();
    HWND l = control("LISTBOX", LBS_OWNERDRAWVARIABLE | WS_VSCROLL, 62, "", 10, 10, 150, 100);
    // Without LBS_HASSTRINGS, lParam is not a string pointer but the item's data, so 5, 7 and 9
    // are plain values.
    SendMessage(l, LB_ADDSTRING, 0, 5);
    SendMessage(l, LB_ADDSTRING, 0, 7);
    SendMessage(l, LB_INSERTSTRING, 0, 9);
    // Each row is measured as it is added, under the index it gets. The third goes in at 0, so the
    // order becomes 9, 5, 7 and the tall row ends up at index 2.
    EXPECT_EQ(measured, (std::vector<UINT>{0, 1, 0}));
    EXPECT_EQ(SendMessage(l, LB_GETITEMDATA, 0, 0), 9);
    EXPECT_EQ(SendMessage(l, LB_GETITEMHEIGHT, 2, 0), 23);
    guitest::repaint(l);
    ASSERT_EQ(draws.size(), 3u);
    // Two rows of 13 lie above the last one, so it starts at 26 and ends at 26 + 23 = 49.
    EXPECT_EQ(draws[2].rc.top, 26);
    EXPECT_EQ(draws[2].rc.bottom, 49);
}

TEST_F(Controls, AnEmptyOwnerDrawnListWithTheFocusDrawsRow65535) {
    SubclassWindow(parent, ownerParent);
    draws.clear();
    HWND l = control("LISTBOX", LBS_OWNERDRAWFIXED | WS_VSCROLL, 63, "", 10, 10, 150, 100);
    guitest::expose(parent);
    SetFocus(l);
    guitest::pump();
    guitest::repaint(l);
    ASSERT_FALSE(draws.empty());
    // With no row to mark, the focus is still drawn, under item id 65535, which is -1 in 16 bits.
    // A parent must check for this id before using it as an index.
    EXPECT_EQ(draws.back().itemID, 65535u);
    EXPECT_EQ(draws.back().action, ODA_FOCUS);
    EXPECT_EQ(draws.back().state, ODS_FOCUS);
}

// The combo's state at the moment of a notification. It has to be captured then, because the text
// and the list may have changed by the time the test looks.
struct ComboLog {
    WORD code;
    std::string editText;
    BOOL dropped;
};
std::vector<ComboLog> comboLog;

// Queries the combo from inside the notification and then passes the message on. It records
// control id 71 alone, so the tests that use it give their combo that id.
LRESULT comboParent(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && wParam == 71) {
        HWND combo = HWND(LOWORD(DWORD(lParam)));
        char buffer[64];
        GetWindowText(combo, buffer, sizeof buffer);
        comboLog.push_back(
            {HIWORD(DWORD(lParam)), buffer, BOOL(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0))});
    }
    return recorderProc(hwnd, message, wParam, lParam);
}

TEST_F(Controls, ComboNotificationsComeInWindowsOrder) {
    SubclassWindow(parent, comboParent);
    HWND c = control("COMBOBOX", CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP, 71, "", 10, 10, 150, 100);
    EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), CB_ERR);
    SendMessage(c, CB_ADDSTRING, 0, LPARAM("10.00"));
    SendMessage(c, CB_ADDSTRING, 0, LPARAM("20.00"));
    SendMessage(c, CB_SETCURSEL, 0, 0);
    SetWindowText(c, "typed");
    EXPECT_EQ(text(c), "typed");
    SendMessage(c, CB_LIMITTEXT, 6, 0);
    comboLog.clear();
    guitest::pump();
    EXPECT_TRUE(comboLog.empty()); // nothing the program did is reported

    guitest::pickFromList(c, 1);
    std::vector<WORD> codes;
    for (const ComboLog& l : comboLog)
        codes.push_back(l.code);
    // codes has one entry for each entry of comboLog, in the same order, so a position found here
    // also indexes comboLog below.
    auto drop = std::find(codes.begin(), codes.end(), CBN_DROPDOWN);
    auto sel = std::find(codes.begin(), codes.end(), CBN_SELCHANGE);
    ASSERT_NE(drop, codes.end());
    ASSERT_NE(sel, codes.end());
    EXPECT_LT(drop, sel);
    EXPECT_FALSE(comboLog[size_t(drop - codes.begin())].dropped);       // before the list shows
    // A handler of CBN_SELCHANGE must not take the new choice from the window text, which changes
    // to "20.00" later.
    EXPECT_EQ(comboLog[size_t(sel - codes.begin())].editText, "typed"); // still the old text
    EXPECT_EQ(text(c), "20.00");
    EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 1);
    // Picking a row replaces the text without counting as an edit.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), CBN_EDITCHANGE), 0);

    comboLog.clear();
    SetFocus(c);
    // From 0 to 0xFFFF selects the whole text, so typing replaces "20.00". The three characters
    // then give three CBN_EDITCHANGE codes.
    SendMessage(c, CB_SETEDITSEL, 0, LPARAM(MAKELONG(0, 0xFFFF)));
    guitest::type("3.5");
    guitest::pump();
    codes.clear();
    for (const ComboLog& l : comboLog)
        codes.push_back(l.code);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), CBN_EDITCHANGE), 3);
    EXPECT_EQ(codes.front(), CBN_SETFOCUS);
    EXPECT_EQ(text(c), "3.5");
}

TEST_F(Controls, ADropDownListComboChangesSelectionFromTheKeyboard) {
    SubclassWindow(parent, comboParent);
    HWND c =
        control("COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 71, "", 10, 10, 150, 100);
    for (const char* t : {"Solid", "Dash", "Dot"})
        SendMessage(c, CB_ADDSTRING, 0, LPARAM(t));
    SendMessage(c, CB_SETCURSEL, 0, 0);
    SetFocus(c);
    comboLog.clear();
    // The list is not opened first: the arrow key alone moves the selection from row 0 to row 1
    // and reports it.
    guitest::key(VK_DOWN);
    guitest::pump();
    EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 1);
    ASSERT_FALSE(comboLog.empty());
    EXPECT_EQ(comboLog.back().code, CBN_SELCHANGE);
    char buffer[16];
    // The result is the text's length without the terminator, 3 for "Dot".
    EXPECT_EQ(SendMessage(c, CB_GETLBTEXT, 2, LPARAM(buffer)), 3);
    EXPECT_STREQ(buffer, "Dot");
}

TEST_F(Controls, AScrollBarControlReportsToItsParentAndWaitsToBeMoved) {
    HWND s = control("SCROLLBAR", SBS_VERT, 81, "", 10, 10, 17, 150);
    SetScrollRange(s, SB_CTL, 0, 10, TRUE);
    SetScrollPos(s, SB_CTL, 3, TRUE);
    guitest::pump();
    EXPECT_TRUE(logged({WM_VSCROLL}).empty());
    SetFocus(s);
    guitest::key(VK_DOWN);
    guitest::pump();
    ASSERT_FALSE(logged({WM_VSCROLL}).empty());
    // The first message is the one checked, as a key press can be followed by SB_ENDSCROLL. The
    // pointer refers into the log, so nothing may be logged until the checks are done.
    const Logged* first = nullptr;
    for (const Logged& l : messageLog())
        if (l.message == WM_VSCROLL && !first)
            first = &l;
    EXPECT_EQ(first->wParam, SB_LINEDOWN);
    EXPECT_EQ(HIWORD(DWORD(first->lParam)), s);
    EXPECT_EQ(GetScrollPos(s, SB_CTL), 3); // the program moves it, or it stays
}

std::vector<DRAWITEMSTRUCT> buttonDraws;

// Keeps a copy of each request, since the structure belongs to the sender; the hDC in that copy is
// for use during the message only. The black fill lets the test see in the button's pixels that
// the parent drew it.
LRESULT buttonParent(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DRAWITEM) {
        auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        buttonDraws.push_back(*dis);
        FillRect(dis->hDC, &dis->rcItem, GetStockObject(BLACK_BRUSH));
        return TRUE;
    }
    return recorderProc(hwnd, message, wParam, lParam);
}

TEST_F(Controls, AnOwnerDrawnButtonIsDrawnByItsParentAndClicks) {
    SubclassWindow(parent, buttonParent);
    buttonDraws.clear();
    HWND b = control("BUTTON", BS_OWNERDRAW, 91, "", 10, 10, 28, 28);
    guitest::pump();
    ASSERT_FALSE(buttonDraws.empty());
    EXPECT_EQ(buttonDraws.back().CtlType, ODT_BUTTON);
    EXPECT_EQ(buttonDraws.back().itemAction, ODA_DRAWENTIRE);
    EXPECT_EQ(guitest::pixel(b, 5, 5), RGB(0, 0, 0));
    buttonDraws.clear();
    // Press and release are separate steps so that the held state can be checked between them:
    // ODS_SELECTED is set while the button is down and gone after the release.
    guitest::mouseDown(b, 5, 5);
    ASSERT_FALSE(buttonDraws.empty());
    EXPECT_TRUE(buttonDraws.back().itemState & ODS_SELECTED);
    guitest::mouseUp(b, 5, 5);
    guitest::pump();
    EXPECT_FALSE(buttonDraws.back().itemState & ODS_SELECTED);
    EXPECT_EQ(notifications(), (Codes{{91, BN_CLICKED}}));
}

} // namespace
