// Controls of the class library over a dialog's controls: click, selection and change
// bindings called with what the program relies on, selections from the program calling
// nothing, owner-drawn lists measured and drawn through notify, exclusive groups and menus.
#include "ViewsFixture.h"

#include "platform/base/VString.h"
#include "platform/views/VBrush.h"
#include "platform/views/VCheckBox.h"
#include "platform/views/VComboBox.h"
#include "platform/views/VDialog.h"
#include "platform/views/VEditLine.h"
#include "platform/views/VExclusiveGroup.h"
#include "platform/views/VListBox.h"
#include "platform/views/VMenu.h"
#include "platform/views/VPicButton.h"
#include "platform/views/VPort.h"
#include "platform/views/VPushButton.h"
#include "platform/views/VRadioButton.h"
#include "platform/win/Controls.h"
#include "platform/win/Dialog.h"
#include "platform/win/Menu.h"

namespace {

using Log = std::vector<std::string>;

// Each operation appends one line to the log, so comparing the whole log checks the order, the
// arguments and the absence of extra calls at once.
class Handler : public VObject {
public:
    Log calls;
    int clicked(VObject*) {
        calls.push_back("clicked");
        return 1;
    }
    int selected(long index) {
        calls.push_back("selected " + std::to_string(index));
        return 1;
    }
    int doubled(long index) {
        calls.push_back("doubled " + std::to_string(index));
        return 1;
    }
    int changed(VObject*) {
        calls.push_back("changed");
        return 1;
    }
    int command(long id) {
        calls.push_back("command " + std::to_string(id));
        return 1;
    }
};

class Controls : public ViewsTest {
protected:
    void SetUp() override {
        ViewsTest::SetUp();
        dlg = std::make_unique<VDialog>("APPL_OPTIONS_DLG", nullptr);
        dlg->show();
        guitest::pump();
    }
    void TearDown() override {
        // The dialog has to go first: h is declared after dlg and would otherwise be destroyed
        // before it, leaving the controls bound to a dead handler. It must also go before the base
        // fixture is taken down.
        dlg.reset();
        ViewsTest::TearDown();
    }
    std::unique_ptr<VDialog> dlg;
    Handler h;
};

TEST_F(Controls, AClickCallsTheClickBindingWithTheButtonWhileEnabled) {
    // The control object is never deleted here because the dialog given as its parent deletes it.
    auto* keep = new VCheckBox(320, dlg.get());
    keep->uponClick(&h, &Handler::clicked);
    // Starting from a known unchecked state makes the checked state after the click the work of
    // the click.
    keep->check(false);
    guitest::click(keep->hwnd(), 5, 5);
    guitest::pump();
    EXPECT_EQ(h.calls, (Log{"clicked"}));
    EXPECT_TRUE(keep->checked());
    keep->check(false);
    EXPECT_FALSE(keep->checked());
    EXPECT_EQ(h.calls.size(), 1u); // checking from the program calls nothing
    // The log holds one entry by now, so a click that got through to the disabled button would
    // make it two.
    keep->enable(false);
    guitest::click(keep->hwnd(), 5, 5);
    guitest::pump();
    EXPECT_EQ(h.calls.size(), 1u);
}

TEST_F(Controls, AnExclusiveGroupKeepsOneEntryChecked) {
    auto* group = new VExclusiveGroup(807, dlg.get());
    // The buttons have the group as their parent, while the group itself belongs to the dialog.
    // Indexes follow the order of add: a is 0 and b is 1.
    auto* a = new VRadioButton(320, group);
    auto* b = new VRadioButton(301, group);
    group->add(a);
    group->add(b);
    group->setCurrent(int16_t(0));
    EXPECT_EQ(group->current(), 0);
    EXPECT_TRUE(a->checked());
    guitest::click(b->hwnd(), 5, 5);
    guitest::pump();
    EXPECT_EQ(group->current(), 1);
    EXPECT_FALSE(a->checked());
    // An index of -1 stands for no current entry and is reported back as such.
    group->setCurrent(int16_t(-1));
    EXPECT_EQ(group->current(), -1);
}

TEST_F(Controls, AComboBoxFillsSelectsSilentlyAndReportsTheUsersPick) {
    auto* combo = new VComboBox(309, dlg.get());
    // The null pointer ends the list, and insertList returns the number of texts added, here 3.
    const char* texts[] = {"Off", "Top", "Bottom", nullptr};
    EXPECT_EQ(combo->insertList(texts), 3);
    // Index 3 is just past "Bottom", so this adds at the end; "Right" then lands at index 4 and
    // the count becomes 5.
    combo->insertString("Left", 3);
    EXPECT_EQ(combo->appendString("Right"), 4);
    EXPECT_EQ(combo->count(), 5);
    // The first operation is for a selection and the second for a double click; a plain pick must
    // reach only the first.
    combo->uponClick(&h, &Handler::selected, &Handler::doubled);
    EXPECT_EQ(combo->selectedItem(), -1);
    combo->selectItem(2);
    EXPECT_EQ(combo->selectedItem(), 2);
    VString text;
    EXPECT_TRUE(combo->selectedString(&text));
    EXPECT_STREQ(text.gets(), "Bottom");
    EXPECT_TRUE(h.calls.empty());
    // This goes the user's way through the window, unlike selectItem above, so it is the one step
    // that logs a call. Index 4 is "Right".
    guitest::pickFromList(combo->hwnd(), 4);
    guitest::pump();
    EXPECT_EQ(h.calls, (Log{"selected 4"}));
    combo->clearList();
    EXPECT_EQ(combo->count(), 0);
    EXPECT_FALSE(combo->selectedString(&text));
    // The text still held "Bottom" from the earlier call, so a failed selectedString is seen to
    // empty it rather than leave it alone.
    EXPECT_STREQ(text.gets(), "");
}

// An owner-drawn list as the dialogs' lists are: rows 20 pixels high, each drawn in a colour.
class Drawn : public VListBox {
public:
    using VListBox::VListBox;
    std::vector<unsigned> measured, drawnRows;
    // Code 21 with a measure request asks for the row height, written back into the request; code
    // 20 with a draw request asks for a row to be painted. Both answer 1, and everything else goes
    // to the base class so that selection still reaches its bindings.
    int16_t notify(int16_t code) override {
        if (code == 21 && measureRequest) {
            measured.push_back(measureRequest->itemID);
            measureRequest->itemHeight = 20;
            return 1;
        }
        if (code == 20 && drawRequest) {
            drawnRows.push_back(drawRequest->itemID);
            // A draw request for a list without rows carries the item number -1, seen here as
            // 0xFFFF. It is logged, but there is no row to fill.
            if (drawRequest->itemID == 0xFFFF)
                return 1;
            VPort port(this);
            port.open();
            VBrush blue(RGB(0, 0, 200));
            port.useBrush(&blue);
            VRectangle r(Corners, drawRequest->rcItem.left, drawRequest->rcItem.top,
                         drawRequest->rcItem.right, drawRequest->rcItem.bottom);
            port.fillRect(&r);
            // The brush is a local declared after the port and is destroyed before it, so it must
            // be taken out of use first.
            port.useBrush(nullptr);
            port.close();
            return 1;
        }
        return VListBox::notify(code);
    }
};

TEST_F(Controls, AnOwnerDrawnListIsMeasuredAndDrawnThroughNotify) {
    // The template's combo box stands in for a list: it is made again as an owner-drawn list.
    HWND old = GetDlgItem(dlg->hwnd(), 309);
    RECT r;
    GetWindowRect(old, &r);
    POINT at{r.left, r.top};
    // GetWindowRect gives screen coordinates, while a child window is placed in its parent's
    // client coordinates.
    ScreenToClient(dlg->hwnd(), &at);
    // The old window goes before the new one is made, so that only one child answers to 309 when
    // the list object looks for it.
    DestroyWindow(old);
    CreateWindow("LISTBOX", "", WS_CHILD | WS_VISIBLE | LBS_NOTIFY, at.x, at.y, 120, 90,
                 dlg->hwnd(), 309, 0, nullptr);
    auto* list = new Drawn(309, dlg.get());
    // The owner-draw style has to be there when the window is created, because a fixed-height list
    // asks for its row height at that time. The object is therefore attached first and its window
    // made again, so that the request reaches its notify.
    ASSERT_NE(notifier().recreateWin(list, LBS_OWNERDRAWFIXED | LBS_HASSTRINGS), 0);
    list->uponClick(&h, &Handler::selected, &Handler::doubled);
    list->appendString("first");
    list->appendString("second");
    guitest::repaint(list->hwnd());
    guitest::pump();
    EXPECT_FALSE(list->measured.empty());
    EXPECT_NE(std::find(list->drawnRows.begin(), list->drawnRows.end(), 1u), list->drawnRows.end());
    EXPECT_EQ(SendMessage(list->hwnd(), LB_GETITEMHEIGHT, 0, 0), 20);
    // With rows 20 pixels high, row 0 covers y 0 to 19 and row 1 covers 20 to 39, so y 25 hits
    // "second".
    guitest::click(list->hwnd(), 10, 25);
    guitest::pump();
    EXPECT_EQ(list->selectedItem(), 1);
    ASSERT_EQ(h.calls.size(), 1u);
    // A search from the back limited to position 0 is a test for a prefix; an entry from doubled
    // would fail it.
    EXPECT_EQ(h.calls[0].rfind("selected", 0), 0u);
    list->selectItem(0);
    guitest::pump();
    EXPECT_EQ(h.calls.size(), 1u);
}

TEST_F(Controls, AnEditLineCallsItsChangeBindingOnChangesAndKeepsItsLimit) {
    auto* label = new VEditLine(902, dlg.get()); // a static taken over as an edit line
    (void)label;
    // The window is made before its object, since the object takes over an existing child by its
    // number.
    HWND edit = CreateWindow("EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 60, 100, 20,
                             dlg->hwnd(), 150, 0, nullptr);
    auto* line = new VEditLine(150, dlg.get());
    ASSERT_EQ(line->hwnd(), edit);
    line->uponChange(&h, &Handler::changed);
    line->setLimit(6);
    // As on Windows, a single-line edit reports a text set by the program as a change.
    line->putText("abc");
    EXPECT_EQ(h.calls, (Log{"changed"}));
    // Emptied so that the checks at the end see only changes caused by typing.
    h.calls.clear();
    line->takeFocus();
    // Three of the six characters are used by "abc", so "def" fits and "ghij" is refused.
    guitest::type("defghij");
    guitest::pump();
    VString text;
    line->getText(&text);
    EXPECT_STREQ(text.gets(), "abcdef");
    EXPECT_FALSE(h.calls.empty());
    // How many changes the typing reports is left open; only the first entry is checked.
    EXPECT_EQ(h.calls.front(), "changed");
}

TEST_F(ViewsTest, MenuItemsCallTheirOperationsAndKeepTheirStates) {
    auto frame = shownProbe(0, 0, 400, 300);
    Handler h;
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    AppendMenu(file, MF_STRING, 111, "&New");
    AppendMenu(file, MF_STRING, 200, "&Undo\tCtrl+Z");
    AppendMenu(bar, MF_POPUP, file, "&File");
    // The numbers and methods run in parallel, and the end mark stands in the number table alone.
    // 999 is listed but has no item in the menu, so has and enable must answer false for it.
    static const uint16_t ids[] = {111, 200, 999, VMenu::endOfTable};
    static const VMethod methods[] = {&Handler::command, &Handler::command, &Handler::command};
    VMenu menu(bar, ids, methods, &h);
    menu.attach(frame.get());
    EXPECT_EQ(GetMenu(frame->hwnd()), bar);
    EXPECT_FALSE(menu.has(999));
    chooseMenuItem(frame->hwnd(), 111);
    guitest::pump();
    EXPECT_EQ(h.calls, (Log{"command 111"}));
    EXPECT_TRUE(menu.enable(200, false));
    EXPECT_FALSE(menu.isEnabled(200));
    EXPECT_TRUE(menu.check(200, true));
    // The label is changed after the item has been disabled and checked, so the checks that follow
    // show that both states survive a new text.
    EXPECT_TRUE(menu.setLabel(200, "&Undo Move\tCtrl+Z"));
    EXPECT_TRUE(menu.isChecked(200));
    EXPECT_FALSE(menu.isEnabled(200));
    VString label;
    menu.getLabel(200, &label);
    EXPECT_STREQ(label.gets(), "&Undo Move\tCtrl+Z");
    EXPECT_FALSE(menu.enable(999, true));
    Handler other;
    // Only the client of item 111 is exchanged; the operation stays, so the same line now appears
    // in the other handler's log.
    menu.setClient(111, &other);
    SendMessage(frame->hwnd(), WM_COMMAND, 111, 0);
    EXPECT_EQ(other.calls, (Log{"command 111"}));
    // Without its binding the command finds nothing to call and is reported as not handled.
    menu.unbind(111);
    EXPECT_FALSE(menu.command(111));
}

} // namespace

namespace {

// An owner-drawn button as the tool bar's: it notes the draw-state word and fills itself.
class Drawn2 : public VPushButton {
public:
    using VPushButton::VPushButton;
    std::vector<int> states;
    // The state word is noted before painting. The fill covers only the top left 10 by 10 pixels,
    // enough for the test's pixel at 5, 5, and the brush is released before it is destroyed.
    int16_t paint() override {
        states.push_back(drawState());
        VPort port(this);
        port.open();
        VBrush green(RGB(0, 160, 0));
        port.useBrush(&green);
        VRectangle all(Corners, 0, 0, 10, 10);
        port.fillRect(&all);
        port.useBrush(nullptr);
        port.close();
        return 1;
    }
};

TEST_F(Controls, AnOwnerDrawnButtonPaintsWithItsDrawStateWord) {
    CreateWindow("BUTTON", "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 10, 60, 28, 28, dlg->hwnd(),
                 260, 0, nullptr);
    auto* b = new Drawn2(260, dlg.get());
    guitest::repaint(b->hwnd());
    guitest::pump();
    ASSERT_FALSE(b->states.empty());
    EXPECT_EQ(b->states.back() & 0x03, 0x03); // whole button, enabled
    EXPECT_EQ(guitest::pixel(b->hwnd(), 5, 5), RGB(0, 160, 0));
    // Cleared before each step, so that the last state read belongs to that step and not to an
    // earlier paint.
    b->states.clear();
    guitest::mouseDown(b->hwnd(), 5, 5);
    guitest::pump();
    ASSERT_FALSE(b->states.empty());
    // 0x16 is 0x10, 0x04 and 0x02 together; masking and comparing with the same value demands all
    // three bits and ignores the others.
    EXPECT_EQ(b->states.back() & 0x16, 0x16); // selection changed, selected, enabled
    guitest::mouseUp(b->hwnd(), 5, 5);
    guitest::pump();
    b->states.clear();
    b->enable(false);
    guitest::repaint(b->hwnd());
    guitest::pump();
    ASSERT_FALSE(b->states.empty());
    // 0x02 is the enabled bit, which must be gone after enable(false).
    EXPECT_EQ(b->states.back() & 0x02, 0);
}

TEST_F(Controls, APictureButtonDrawsItsBitmap) {
    CreateWindow("BUTTON", "MISSING", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 60, 80, 40,
                 dlg->hwnd(), 261, 0, nullptr);
    auto* pic = new VPicButton(261, dlg.get());
    ASSERT_NE(pic->hwnd(), 0);
    // The window was created as an ordinary push button. The low four bits of the style hold the
    // button type, so this shows that attaching the object made it owner-drawn.
    EXPECT_EQ(GetWindowLong(pic->hwnd(), GWL_STYLE) & 0x0F, LONG(BS_OWNERDRAW));
    EXPECT_NE(pic->picture(), nullptr);
    guitest::repaint(pic->hwnd());
    guitest::pump();
    std::vector<COLORREF> image = guitest::pixels(pic->hwnd());
    // If every pixel equalled the first one, the count would be the size of the image; a
    // difference proves at least two colours were drawn.
    EXPECT_NE(std::count(image.begin(), image.end(), image.front()), long(image.size()));
}

} // namespace
