// The dialogs' controls: the owner-drawn list with its measure, draw and erase operations,
// the notifying combo box, check box and edit line, and the loop preview's quadrants.
#include "DialogsFixture.h"

#include "tests/platform/gui/TemplateBuilder.h"

#include "dialogs/LoopControl.h"
#include "dialogs/MapCheckBox.h"
#include "dialogs/MapCombo.h"
#include "dialogs/MapEdit.h"
#include "dialogs/MapList.h"
#include "editor/MapColors.h"
#include "platform/base/VString.h"
#include "platform/views/VDialog.h"
#include "platform/views/VNotifier.h"
#include "platform/win/Controls.h"
#include "platform/win/Dialog.h"
#include "platform/win/Input.h"
#include "platform/win/Message.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// Ordinals of the predefined window classes, which a dialog template item may carry instead of a
// class name.
constexpr BYTE BUTTON = 0x80, EDIT = 0x81, LISTBOX = 0x83, COMBO = 0x85;

// Fixture whose dialog is assembled in memory with raw Windows controls. A test then makes the
// wrapper under test from a control's id and &dialog, so the ids and styles given in SetUp decide
// what each wrapper finds.
class Controls : public DialogsTest {
protected:
    void SetUp() override {
        DialogsTest::SetUp();
        TemplateBuilder t(WS_POPUP | WS_CAPTION, 0, 0, 200, 140, "Controls", 8, "Helv");
        t.item(EDIT, nullptr, 102, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER, 4, 4, 60, 12,
               "");
        // LBS_OWNERDRAWVARIABLE makes Windows ask for a height for each row as it is added, which
        // lets the measure calls be counted per row. LBS_HASSTRINGS makes the list keep the row
        // texts although it does not draw them itself.
        t.item(LISTBOX, nullptr, 101,
               WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LBS_NOTIFY | LBS_HASSTRINGS |
                   LBS_OWNERDRAWVARIABLE,
               4, 20, 60, 60, "");
        t.item(COMBO, nullptr, 315, WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWN | WS_VSCROLL,
               70, 4, 60, 60, "");
        t.item(BUTTON, nullptr, 583, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 70, 24,
               60, 12, "Comput&ed");
        // The owner-drawn button lends its window to the loop preview. It is disabled, so it takes
        // neither clicks nor the focus.
        t.item(BUTTON, nullptr, 226, WS_CHILD | WS_VISIBLE | WS_DISABLED | BS_OWNERDRAW, 70, 40, 58,
               39, "");
        // Neither owner-drawn nor a tab stop in the template. The tab order test converts this
        // list and expects both afterwards.
        t.item(LISTBOX, nullptr, 104, WS_CHILD | WS_VISIBLE | WS_BORDER | LBS_NOTIFY, 140, 4, 50,
               40, "");
        t.item(BUTTON, nullptr, 1, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 140, 60,
               40, 14, "OK");
        bytes = t.data();
        // A failed ASSERT in SetUp also keeps the test body from running, so no test works on a
        // dialog without a window.
        ASSERT_NE(notifier().createDialogIndirect(&dialog, bytes.data()), 0);
        dialog.show();
        guitest::pump();
    }
    HWND item(int16_t id) { return GetDlgItem(dialog.hwnd(), id); }
    // Declared before the dialog and therefore destroyed after it.
    std::vector<BYTE> bytes;
    VDialog dialog;
};

// A client recording what the controls call.
class Client : public VObject {
public:
    // Answers through the list's itemHeight field and not through its return value. It leaves the
    // width alone, which the test of unbound requests relies on.
    int measure(MapList* list, long row) {
        calls.push_back("measure " + std::to_string(row));
        list->itemHeight = 30;
        return 1;
    }
    // Copies the list's draw fields at the moment of the call, since they describe just the row
    // being drawn.
    int draw(MapList* list, long row, long flags) {
        calls.push_back("draw " + std::to_string(row) + " " + std::to_string(flags));
        // textAt hands over a new string, so the caller must own it. The cast turns the "no row"
        // number 65535 into -1, for which the list gives an empty string.
        std::unique_ptr<VString> text(list->textAt(int16_t(row)));
        texts.push_back(text->str());
        rects.push_back({list->drawLeft, list->drawTop, list->drawWidth, list->drawHeight});
        return 1;
    }
    // 7 is neither of the usual 0 and 1, so a test can tell this answer passed through from a
    // default one.
    int erase(MapList*) {
        calls.push_back("erase");
        return 7;
    }
    int select(VObject* control, long index) {
        calls.push_back("select " + std::string(control ? "control" : "none") + " " +
                        std::to_string(index));
        return 1;
    }
    int doubleClicked(long index) {
        calls.push_back("double " + std::to_string(index));
        return 1;
    }
    // One method serves the focus, blur and edit bindings of the combo box. The recorded index is
    // then what tells typing (-1) from the others.
    int combo(VObject*, long index) {
        calls.push_back("combo " + std::to_string(index));
        return 1;
    }
    int focus(VObject*) {
        calls.push_back("focus");
        return 1;
    }
    int blur(VObject*) {
        calls.push_back("blur");
        return 1;
    }
    int clicked(VObject*) {
        calls.push_back("click");
        return 1;
    }
    // Hands out the recorded calls and empties the record in one step, so that each check sees
    // just what happened since the last one. The texts and rectangles stay.
    std::vector<std::string> take() {
        std::vector<std::string> out;
        out.swap(calls);
        return out;
    }
    std::vector<std::string> calls;
    std::vector<std::string> texts;
    // Left, top, width and height, in that order: index 3 is the row's height.
    std::vector<std::vector<int>> rects;
};

using Calls = std::vector<std::string>;

TEST_F(Controls, AnOwnerDrawnListMeasuresAndDrawsThroughItsClient) {
    Client client;
    auto* list = new MapList(101, &dialog, 0);
    list->setDrawMethods(&client, &Client::measure, &Client::draw, nullptr);
    list->uponClick(&client, &Client::select);
    list->appendString("first");
    list->appendString("second");
    // Both measure calls come from appendString itself, one for each row as it is added. Nothing
    // has been drawn yet at this point.
    EXPECT_EQ(client.take(), (Calls{"measure 0", "measure 1"}));
    EXPECT_EQ(SendMessage(item(101), LB_GETITEMHEIGHT, 1, 0), 30);
    guitest::repaint(dialog.hwnd());
    client.take();
    client.texts.clear();
    list->selectItem(1);
    guitest::repaint(dialog.hwnd());
    std::vector<std::string> calls = client.take();
    ASSERT_FALSE(calls.empty());
    // The selected row is drawn with the selected flag (64), its rectangle given.
    bool sawSelected = false;
    // Selecting a row can cause several draws, so the loop looks for one of row 1 with bit 64 set
    // instead of expecting an exact sequence. "draw 1 " is seven characters long, hence substr(7):
    // "draw 1 68" gives 68, and 68 & 64 is 64.
    for (size_t i = 0; i < calls.size(); ++i)
        if (calls[i].rfind("draw 1 ", 0) == 0 && (std::stoi(calls[i].substr(7)) & 64)) {
            sawSelected = true;
            EXPECT_EQ(client.rects[i][3], 30);
        }
    EXPECT_TRUE(sawSelected);
    EXPECT_NE(std::find(client.texts.begin(), client.texts.end(), "second"), client.texts.end());
    // The row's text, and none for a row that does not exist.
    std::unique_ptr<VString> t(list->textAt(0));
    EXPECT_EQ(t->str(), "first");
    // The first row past the end, the usual "none" value and one far beyond. The list answers each
    // with an empty string and not with null, so callers may use the result without a check.
    for (int16_t row : {int16_t(2), int16_t(-1), int16_t(100)}) {
        std::unique_ptr<VString> none(list->textAt(row));
        ASSERT_NE(none, nullptr);
        EXPECT_TRUE(none->empty());
    }
    // The match is by prefix and gives the row's index: "sec" finds "second" in row 1, and -1
    // means no match.
    EXPECT_EQ(list->findPrefix("sec"), 1);
    EXPECT_EQ(list->findPrefix("zz"), -1);
    EXPECT_EQ(list->topIndex(), 0);
}

// The action and state as Windows puts them into a draw request, with the flags the client's draw
// method must receive for them.
struct FlagCase {
    const char* name;
    UINT action, state;
    long flags;
};

class DrawFlags : public Controls, public ::testing::WithParamInterface<FlagCase> {};

// Hands the list a request made by hand and calls notify(20) directly, so the flags can be checked
// without a repaint deciding which requests arrive.
TEST_P(DrawFlags, TheRequestBecomesTheFlagsOfTheDrawOperation) {
    Client client;
    auto* list = new MapList(101, &dialog, 0);
    list->setDrawMethods(&client, nullptr, &Client::draw, nullptr);
    DRAWITEMSTRUCT d;
    d.CtlType = ODT_LISTBOX;
    d.itemID = 65535; // no row: an empty list with the focus
    d.itemAction = GetParam().action;
    d.itemState = GetParam().state;
    d.hwndItem = list->hwnd();
    d.rcItem = RECT{2, 3, 52, 33};
    // The request is a local variable, so the pointer is set just around the call and cleared
    // before the variable goes away.
    list->drawRequest = &d;
    EXPECT_EQ(list->notify(20), 1);
    list->drawRequest = nullptr;
    EXPECT_EQ(client.take(), (Calls{"draw 65535 " + std::to_string(GetParam().flags)}));
    ASSERT_EQ(client.texts.size(), 1u);
    EXPECT_EQ(client.texts[0], ""); // read from no row
    // The client gets a size and not the right and bottom edges: 52 - 2 is 50 wide and 33 - 3 is
    // 30 high.
    EXPECT_EQ(client.rects[0], (std::vector<int>{2, 3, 50, 30}));
}

// The flags are a numbering of their own and not the Windows bits: ODA_SELECT is 2, yet a
// selection change of a selected row gives 68, which is 64 for selected plus 4. In the same way 17
// is 16 for disabled plus 1 for a full draw, and 98 is 64 plus 32 and 2 for the focus action and
// the focused state.
INSTANTIATE_TEST_SUITE_P(Table, DrawFlags,
                         ::testing::Values(FlagCase{"entire", ODA_DRAWENTIRE, 0, 1},
                                           FlagCase{"focus_change_of_a_selected_focused_row",
                                                    ODA_FOCUS, ODS_SELECTED | ODS_FOCUS, 98},
                                           FlagCase{"selection_change", ODA_SELECT, ODS_SELECTED,
                                                    68},
                                           FlagCase{"disabled", ODA_DRAWENTIRE, ODS_DISABLED, 17},
                                           FlagCase{"grayed_and_checked_are_not_passed",
                                                    ODA_DRAWENTIRE, ODS_GRAYED | ODS_CHECKED, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// An answer of 0 tells that no client method ran, and the height Windows had put into the request
// must then survive.
TEST_F(Controls, UnboundRequestsLeaveWindowsAnswers) {
    auto* list = new MapList(101, &dialog, 0);
    MEASUREITEMSTRUCT m;
    m.itemHeight = 17;
    list->measureRequest = &m;
    EXPECT_EQ(list->notify(21), 0);
    EXPECT_EQ(m.itemHeight, 17u);
    Client client;
    list->setDrawMethods(&client, &Client::measure, nullptr, nullptr);
    // A value other than 0 beforehand, so that the check below proves the width is written and not
    // just left alone.
    m.itemWidth = 9;
    EXPECT_EQ(list->notify(21), 1);
    EXPECT_EQ(m.itemHeight, 30u);
    EXPECT_EQ(m.itemWidth, 0u); // written, 0 where the operation left it
    list->measureRequest = nullptr;
    DRAWITEMSTRUCT d;
    list->drawRequest = &d;
    EXPECT_EQ(list->notify(20), 0);
    list->drawRequest = nullptr;
}

TEST_F(Controls, TheEraseOperationDecidesAfterTheLibraryErased) {
    Client client;
    auto* list = new MapList(101, &dialog, 0);
    EXPECT_EQ(list->erased(), 0); // no brush: the class erases
    list->setDrawMethods(&client, nullptr, nullptr, &Client::erase);
    // The client's own answer comes back unchanged.
    EXPECT_EQ(list->erased(), 7);
    EXPECT_EQ(client.take(), (Calls{"erase"}));
}

TEST_F(Controls, AListMadeOwnerDrawnKeepsItsPlaceInTheTabOrder) {
    Client client;
    // The neighbour is noted before the conversion, and the later checks use list->hwnd(), so the
    // test holds whether the window is restyled or replaced by a new one.
    HWND before = GetNextWindow(item(104), GW_HWNDPREV);
    auto* list = new MapList(104, &dialog, 1);
    ASSERT_NE(list->hwnd(), 0);
    EXPECT_NE(GetWindowLong(list->hwnd(), GWL_STYLE) & LBS_OWNERDRAWFIXED, 0);
    EXPECT_EQ(GetNextWindow(list->hwnd(), GW_HWNDPREV), before);
    // Stepping forward from the neighbour must land on the list. This needs both the place in the
    // window order and the tab stop style, which the template did not give it.
    EXPECT_EQ(GetNextDlgTabItem(dialog.hwnd(), before, FALSE), list->hwnd());
}

TEST_F(Controls, SystemColoursComeFromTheFixedTable) {
    EXPECT_EQ(MapList::windowTextColor(), RGB(0, 0, 0));
    EXPECT_EQ(MapList::windowColor(), RGB(255, 255, 255));
    EXPECT_EQ(MapList::highlightColor(), RGB(0, 0, 128));
    EXPECT_EQ(MapList::highlightTextColor(), RGB(255, 255, 255));
    EXPECT_EQ(MapList::grayTextColor(), RGB(128, 128, 128));
    // Each channel of the highlight colour taken from 255: (0, 0, 128) becomes (255, 255, 127).
    EXPECT_EQ(MapList::inverseHighlightColor(), RGB(255, 255, 127));
}

TEST_F(Controls, TheComboTellsOfFocusDropDownTypingAndSelection) {
    Client client;
    auto* combo = new MapCombo(315, &dialog);
    combo->appendString("a");
    combo->appendString("b");
    combo->selectItem(1);
    // The selection was made before the bindings, so it cannot add a call of its own to the
    // record.
    combo->uponClick(&client, &Client::select, &Client::doubleClicked);
    combo->focusMethod = &Client::combo;
    combo->focusClient = &client;
    combo->blurMethod = &Client::combo;
    combo->blurClient = &client;
    combo->editMethod = &Client::combo;
    combo->editClient = &client;
    combo->dropMethod = &Client::combo;
    combo->dropClient = nullptr; // half a binding calls nothing
    EXPECT_EQ(combo->notify(CBN_SETFOCUS), 0);
    EXPECT_EQ(combo->notify(CBN_EDITCHANGE), 0);
    EXPECT_EQ(combo->notify(CBN_KILLFOCUS), 0);
    EXPECT_EQ(combo->notify(CBN_DROPDOWN), 0);
    EXPECT_EQ(combo->notify(CBN_SELCHANGE), 0);
    combo->notify(CBN_DBLCLK);
    // Focus and blur report the selected row 1. An edit change reports -1 although row 1 is still
    // selected, because typed text belongs to no row. The drop-down left no entry.
    EXPECT_EQ(client.take(),
              (Calls{"combo 1", "combo -1", "combo 1", "select control 1", "double 1"}));
    // Typing as the user types.
    SetFocus(combo->hwnd());
    guitest::pump();
    // Drops the calls caused by giving the combo box the focus, so that the next check sees the
    // typing alone.
    client.take();
    guitest::type("7");
    guitest::pump();
    EXPECT_EQ(client.take(), (Calls{"combo -1"}));
    // With room for three characters the last two of the five typed digits are refused.
    combo->setLimit(3);
    SetWindowText(combo->hwnd(), "");
    guitest::type("12345");
    guitest::pump();
    VString text;
    combo->getText(&text);
    EXPECT_EQ(text.str(), "123");
}

TEST_F(Controls, TheCheckBoxTellsOfItsFocusAndHidesItsCaption) {
    Client client;
    auto* box = new MapCheckBox(583, &dialog);
    box->focusMethod = &Client::focus;
    box->focusClient = &client;
    box->blurMethod = &Client::blur;
    box->blurClient = &client;
    box->uponClick(&client, &Client::clicked);
    SetFocus(item(583));
    guitest::pump();
    // The space bar toggles an automatic check box as a click does, so one key press yields both
    // the click call and the checked state tested below.
    guitest::key(VK_SPACE);
    guitest::pump();
    SetFocus(item(102));
    guitest::pump();
    EXPECT_EQ(client.take(), (Calls{"focus", "click", "blur"}));
    EXPECT_TRUE(box->checked());
    // Hiding moves the caption into keptCaption and leaves the window text empty. Showing puts it
    // back, ampersand included.
    box->hide();
    VString caption;
    box->getText(&caption);
    EXPECT_TRUE(caption.empty()); // no caption, no mnemonic
    EXPECT_EQ(box->keptCaption.str(), "Comput&ed");
    box->hide(); // hidden twice, it still knows its caption
    EXPECT_EQ(box->keptCaption.str(), "Comput&ed");
    box->show();
    box->getText(&caption);
    EXPECT_EQ(caption.str(), "Comput&ed");
}

// A focus notification answers 0 even when the client's method returns 1, while a change answers
// 1.
TEST_F(Controls, TheEditLineTellsOfItsFocusOnly) {
    Client client;
    auto* edit = new MapEdit(102, &dialog);
    edit->focusMethod = &Client::focus;
    edit->focusClient = &client;
    edit->uponChange(&client, &Client::clicked);
    EXPECT_EQ(edit->notify(int16_t(EN_SETFOCUS)), 0);
    EXPECT_EQ(edit->notify(int16_t(EN_CHANGE)), 1);
    EXPECT_EQ(client.take(), (Calls{"focus", "click"}));
    // The method stays bound and just the client goes. Both are needed before anything is called.
    edit->focusClient = nullptr;
    EXPECT_EQ(edit->notify(int16_t(EN_SETFOCUS)), 0);
    EXPECT_TRUE(client.take().empty());
}

// Puts a LoopControl on the owner-drawn button and judges it by the pixels it leaves on the
// screen.
class Preview : public Controls {
protected:
    void SetUp() override {
        Controls::SetUp();
        preview = new LoopControl(226, &dialog);
        guitest::repaint(dialog.hwnd());
    }
    // Repaints before reading, so the pixels show the quadrant settings of this moment.
    std::vector<COLORREF> picture() {
        guitest::repaint(preview->hwnd());
        return guitest::pixels(preview->hwnd());
    }
    // Matches the exact colour, and draws anew on every call, so counts taken before and after a
    // setQuadrant can be compared.
    int count(COLORREF c) {
        int n = 0;
        for (COLORREF p : picture())
            n += p == c;
        return n;
    }
    LoopControl* preview{nullptr};
};

// The pixel counts are lower bounds, as the exact number depends on how the arcs are rasterised.
TEST_F(Preview, AClearedLoopIsDarkGrayOnLightGray) {
    for (int q = 0; q < 4; ++q) {
        EXPECT_EQ(preview->quadrantColor[q], 4);
        EXPECT_EQ(preview->quadrantStyle[q], 0);
        EXPECT_EQ(preview->quadrantArrow[q], 0);
        EXPECT_EQ(preview->quadrantHatched[q], 0);
    }
    EXPECT_GT(count(RGB(110, 110, 110)), 40);
    EXPECT_GT(count(RGB(192, 192, 192)), 1000);
}

// 4 and -1 lie just outside the valid 0 to 3. Comparing the whole picture catches a stray change
// anywhere in it, and the loop catches one in the stored colours.
TEST_F(Preview, AQuadrantOutsideTheFourChangesNothing) {
    std::vector<COLORREF> before = picture();
    preview->setQuadrant(4, 8, 0, 2, 1, 1);
    preview->setQuadrant(-1, 8, 0, 2, 1, 1);
    EXPECT_EQ(picture(), before);
    for (int q = 0; q < 4; ++q)
        EXPECT_EQ(preview->quadrantColor[q], 4);
}

TEST_F(Preview, NoneDrawsNoArcNorArrowButItsHatching) {
    // The third argument is the line style, where 4 means none, and the last one turns the
    // hatching on.
    for (int16_t q = 0; q < 4; ++q)
        preview->setQuadrant(q, 8, 4, 0, 1, 0);
    EXPECT_EQ(count(RGB(127, 0, 0)), 0);
    preview->setQuadrant(0, 8, 4, 0, 1, 1);
    std::vector<COLORREF> hatched = picture();
    int black = 0;
    for (COLORREF p : hatched)
        black += p == RGB(0, 0, 0);
    EXPECT_GT(black, 20); // the checkerboard of the hatching
    EXPECT_EQ(count(RGB(127, 0, 0)), 0);
    // Taking the hatching away erases it again.
    preview->setQuadrant(0, 8, 4, 0, 1, 0);
    EXPECT_EQ(count(RGB(0, 0, 0)), 0);
}

// Both pictures use the same quadrant and colour and differ just in the style, so fewer black
// pixels can come from the gaps alone. The check against 0 is needed because a quadrant not drawn
// at all would also have fewer.
TEST_F(Preview, ADashedQuadrantHasGaps) {
    preview->setQuadrant(3, 1, 0, 0, 0, 0);
    int solid = count(RGB(0, 0, 0));
    preview->setQuadrant(3, 1, 1, 0, 0, 0);
    int dashed = count(RGB(0, 0, 0));
    snapshot(preview->hwnd(), "preview_dashed");
    EXPECT_GT(dashed, 0);
    EXPECT_LT(dashed, solid);
}

} // namespace
