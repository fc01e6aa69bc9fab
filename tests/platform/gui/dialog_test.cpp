// Dialogs from Windows 3.x templates: the template reader, layout in dialog units, the
// dialog manager's keys (Tab, Enter, Escape, mnemonics, arrows) and modal runs.
#include "GuiFixture.h"
#include "TemplateBuilder.h"

#include "platform/base/GlobalMemory.h"
#include "platform/win/Controls.h"
#include "platform/win/Dialog.h"
#include "platform/win/Input.h"
#include "platform/win/Timer.h"
#include "platform/win/WindowImpl.h"

#include <QAbstractItemDelegate>
#include <QListWidget>
#include <QPointer>
#include <QTimer>

#include <chrono>

#include <cstring>

namespace {

// DLG leaves out WS_VISIBLE, so a dialog made from it stays hidden until a test calls ShowWindow.
// It also lacks DS_SETFONT, which the reader test nevertheless expects once a font is given.
constexpr DWORD DLG = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
constexpr DWORD CHILD = WS_CHILD | WS_VISIBLE;

// A small dialog: a label with a mnemonic, an edit, two check boxes in a group, a radio
// group, a disabled button and OK / Cancel.
std::vector<BYTE> sampleTemplate() {
    // The item order matters to several tests: it is the tab order, and the reader test indexes
    // into it (item 1 is the edit, item 7 is OK). WS_GROUP on 103 and again on 106 bounds the
    // radio group to 103, 104 and 105. The last item repeats id 101 on purpose, so that a lookup
    // by id has two candidates.
    TemplateBuilder t(DLG, 10, 10, 200, 120, "Sample", 8, "Helv");
    t.item(0x82, nullptr, 100, CHILD | SS_LEFT, 4, 6, 40, 8, "&Name:")
        .item(0x81, nullptr, 101, CHILD | WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP, 50, 4, 80, 12,
              "Ann")
        .item(0x80, nullptr, 102, CHILD | BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, 4, 24, 80, 10,
              "&Keep")
        .item(0x80, nullptr, 103, CHILD | BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP, 4, 40, 60, 10,
              "One")
        .item(0x80, nullptr, 104, CHILD | BS_AUTORADIOBUTTON, 4, 52, 60, 10, "Two")
        .item(0x80, nullptr, 105, CHILD | BS_AUTORADIOBUTTON, 4, 64, 60, 10, "Three")
        .item(0x80, nullptr, 106, CHILD | WS_DISABLED | WS_TABSTOP | WS_GROUP, 140, 60, 50, 14,
              "Off")
        .item(0x80, nullptr, IDOK, CHILD | BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 140, 6, 50, 14,
              "OK")
        .item(0x80, nullptr, IDCANCEL, CHILD | BS_PUSHBUTTON | WS_TABSTOP, 140, 24, 50, 14,
              "Cancel")
        .item(0x82, nullptr, 101, CHILD | SS_LEFT, 4, 90, 40, 8, "second 101");
    return t.data();
}

// Pairs of control id and notification code, in order of arrival. A dialog procedure is a plain
// function with no link to the fixture, so what it sees has to go into a global that SetUp clears.
std::vector<std::pair<WORD, WORD>> commands;
// When false, OK and Cancel are recorded but the dialog stays alive, so a test can still ask for
// its focus and controls after the key.
bool endOnCommand = true;

// The dialog procedure shared by the tests here. TRUE means the message was dealt with, FALSE
// leaves it to the dialog manager. For WM_INITDIALOG, TRUE also lets the manager put the focus on
// the first tab stop, which the layout and Tab tests rely on.
LRESULT sampleProc(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        messageLog().push_back({dlg, message, wParam, lParam});
        return TRUE;
    case WM_COMMAND:
        // Clicks only; edits report their changes too.
        if (HIWORD(DWORD(lParam)) == BN_CLICKED)
            commands.emplace_back(WORD(wParam), HIWORD(DWORD(lParam)));
        // OK ends with status 1 and Cancel with 0. The modal tests compare the result of
        // DialogBoxIndirect with these two numbers.
        if (endOnCommand && (wParam == IDOK || wParam == IDCANCEL))
            EndDialog(dlg, int16_t(wParam == IDOK ? 1 : 0));
        return TRUE;
    default:
        return FALSE;
    }
}

// Gives each test an owner window, the sample template's bytes and cleared globals. Tests that
// need another template build their own and use just the owner.
class Dialogs : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        commands.clear();
        endOnCommand = true;
        owner = make("Recorder", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600, 400);
        bytes = sampleTemplate();
        // The messages from creating the owner are drained before the log is cleared. In the other
        // order they would turn up in the log a test examines.
        guitest::pump();
        messageLog().clear();
    }
    // Makes a modeless dialog, so the test itself has to pump its messages. The 42 should arrive
    // as lParam of WM_INITDIALOG. The handle is stored before anything checks it, so callers
    // assert on the result where it matters.
    HWND create() {
        HWND d = createDialogFromTemplate(0, bytes.data(), bytes.size(), owner, sampleProc, 42);
        made.push_back(d);
        return d;
    }
    HWND owner{0};
    std::vector<BYTE> bytes;
};

TEST(DialogTemplates, TheReaderTakesEveryFieldAndRefusesEveryCut) {
    std::vector<BYTE> t = sampleTemplate();
    DialogTemplate d;
    ASSERT_TRUE(parseDialogTemplate(t.data(), t.size(), d));
    // This bit tells the reader that a point size and a face name follow the caption; without it
    // those bytes would be taken for the first item.
    EXPECT_EQ(d.style & DS_SETFONT, DS_SETFONT);
    EXPECT_EQ(d.cx, 200);
    EXPECT_EQ(d.caption, "Sample");
    EXPECT_EQ(d.pointSize, 8);
    EXPECT_EQ(d.face, "Helv");
    ASSERT_EQ(d.items.size(), 10u);
    EXPECT_EQ(d.items[1].className, "EDIT");
    EXPECT_EQ(d.items[1].text, "Ann");
    EXPECT_EQ(d.items[7].id, IDOK);
    // Tries each proper prefix, from 0 bytes up to one short of the whole, which must be refused.
    // The buffer behind the pointer stays complete, so a read past the cut would not crash here;
    // it shows as a template wrongly accepted.
    for (size_t cut = 0; cut < t.size(); ++cut)
        EXPECT_FALSE(parseDialogTemplate(t.data(), cut, d)) << cut;
}

// The first item names its class by a string and carries an odd number of extra bytes. The second
// item is read correctly only if the reader steps over exactly those three bytes and adds no
// padding.
TEST(DialogTemplates, ClassNamesAndExtraBytesAreWalkedPast) {
    TemplateBuilder t(WS_POPUP, 0, 0, 100, 50, "");
    t.item(0, "SpinBox", 7, CHILD, 1, 2, 30, 12, "0 days", {1, 2, 3})
        .item(0x85, nullptr, 8, CHILD | CBS_DROPDOWNLIST, 1, 20, 30, 40, "");
    DialogTemplate d;
    ASSERT_TRUE(parseDialogTemplate(t.data().data(), t.data().size(), d));
    ASSERT_EQ(d.items.size(), 2u);
    EXPECT_EQ(d.items[0].className, "SpinBox");
    EXPECT_EQ(d.items[0].extra, (std::vector<BYTE>{1, 2, 3}));
    EXPECT_EQ(d.items[1].className, "COMBOBOX");
    // No font was passed to the builder, so the face has to stay empty instead of taking its value
    // from the bytes of the first item.
    EXPECT_TRUE(d.face.empty());
}

TEST_F(Dialogs, ControlsAreLaidOutInDialogUnitsOfTheTemplateFont) {
    HWND d = create();
    ASSERT_TRUE(d);
    // One average character is 4 horizontal units and 8 vertical ones, so mapping a 4 by 8
    // rectangle yields the font's base units in pixels. The later expectations are computed from
    // these, which keeps the test free of fixed font sizes.
    RECT units{0, 0, 4, 8};
    MapDialogRect(d, &units);
    int bx = units.right, by = units.bottom;
    EXPECT_GT(bx, 3);
    EXPECT_GT(by, 8);
    RECT client;
    GetClientRect(d, &client);
    // Rounds to the nearest pixel by adding half the divisor first. With a base of 7, a width of
    // 50 units is (350 + 2) / 4 = 88, where plain division would give 87.
    auto scaled = [](int v, int base, int div) { return (v * base + div / 2) / div; };
    EXPECT_EQ(client.right, scaled(200, bx, 4));
    EXPECT_EQ(client.bottom, scaled(120, by, 8));
    RECT ok, window;
    GetWindowRect(GetDlgItem(d, IDOK), &ok);
    POINT origin{0, 0};
    // GetWindowRect answers in screen coordinates, while the template places controls relative to
    // the client area. The client origin has to be subtracted before the two can be compared.
    ClientToScreen(d, &origin);
    EXPECT_EQ(ok.left - origin.x, scaled(140, bx, 4));
    EXPECT_EQ(ok.top - origin.y, scaled(6, by, 8));
    EXPECT_EQ(ok.right - ok.left, scaled(50, bx, 4));
    GetWindowRect(d, &window);
    EXPECT_EQ(window.right - window.left, client.right + 8);       // dialog frame
    EXPECT_EQ(window.bottom - window.top, client.bottom + 8 + 19); // and caption
    // The first control of an id wins; the template's texts are the controls' texts.
    char text[32];
    GetDlgItemText(d, 101, text, sizeof text);
    EXPECT_STREQ(text, "Ann");
    EXPECT_EQ(GetDlgCtrlID(GetDlgItem(d, 101)), 101);
    // WM_INITDIALOG had the first tab stop and the parameter; the focus went there.
    ASSERT_EQ(logged({WM_INITDIALOG}), (std::vector<UINT>{WM_INITDIALOG}));
    // The ASSERT just above must come first: the iterator is dereferenced without a test against
    // end().
    const Logged& init = *std::find_if(messageLog().begin(), messageLog().end(),
                                       [](const Logged& l) { return l.message == WM_INITDIALOG; });
    // The label is the first item but has no WS_TABSTOP, so the edit behind it is the first
    // control that can take the focus.
    EXPECT_EQ(init.wParam, GetDlgItem(d, 101));
    EXPECT_EQ(init.lParam, 42);
    EXPECT_EQ(GetFocus(), GetDlgItem(d, 101));
}

// Queues all the keys, then works through the queue as a program with a modeless dialog does, and
// returns where the focus ended. PeekMessage gives up once the queue is empty, so this does not
// block. A message that IsDialogMessage has taken must not be dispatched again, or the control
// would get the key as well.
HWND focusAfter(HWND dlg, std::initializer_list<std::pair<int16_t, bool>> keys) {
    for (auto [vk, shift] : keys)
        guitest::key(vk, shift);
    MSG m;
    while (PeekMessage(&m, 0, 0, 0, PM_REMOVE))
        if (!IsDialogMessage(dlg, &m)) {
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
    return GetFocus();
}

TEST_F(Dialogs, TabAndShiftTabWalkTheTabStopsInTemplateOrder) {
    HWND d = create();
    ShowWindow(d, SW_SHOW);
    guitest::pump();
    HWND edit = GetDlgItem(d, 101), keep = GetDlgItem(d, 102), one = GetDlgItem(d, 103);
    HWND ok = GetDlgItem(d, IDOK), cancel = GetDlgItem(d, IDCANCEL);
    EXPECT_EQ(focusAfter(d, {{VK_TAB, false}}), keep);
    EXPECT_EQ(focusAfter(d, {{VK_TAB, false}}), one);
    // From 103 the walk passes 104 and 105, which have no WS_TABSTOP, and then 106, which has one
    // but is disabled.
    EXPECT_EQ(focusAfter(d, {{VK_TAB, false}}), ok); // the disabled button is skipped
    EXPECT_EQ(focusAfter(d, {{VK_TAB, false}}), cancel);
    EXPECT_EQ(focusAfter(d, {{VK_TAB, false}}), edit); // round again
    EXPECT_EQ(focusAfter(d, {{VK_TAB, true}}), cancel);
    // Tabbing into an edit selects its text.
    EXPECT_EQ(focusAfter(d, {{VK_TAB, false}}), edit);
    // EM_GETSEL packs the start into the low word and the end into the high word. "Ann" has three
    // characters, so a full selection is 0 and 3.
    EXPECT_EQ(DWORD(SendMessage(edit, EM_GETSEL, 0, 0)), MAKELONG(0, 3));
}

// Starts on 103 and goes down three times: 104, 105, then back to 103. The group ends before 106
// because that button carries WS_GROUP. The checks confirm that the arrow also ticks the button it
// reaches and that the previous one loses its tick.
TEST_F(Dialogs, ArrowsMoveWithinARadioGroupAndCheckAutomaticButtons) {
    HWND d = create();
    ShowWindow(d, SW_SHOW);
    SetFocus(GetDlgItem(d, 103));
    EXPECT_EQ(focusAfter(d, {{VK_DOWN, false}}), GetDlgItem(d, 104));
    EXPECT_EQ(IsDlgButtonChecked(d, 104), 1u);
    EXPECT_EQ(focusAfter(d, {{VK_DOWN, false}}), GetDlgItem(d, 105));
    EXPECT_EQ(focusAfter(d, {{VK_DOWN, false}}), GetDlgItem(d, 103)); // wraps in the group
    EXPECT_EQ(IsDlgButtonChecked(d, 103), 1u);
    EXPECT_EQ(IsDlgButtonChecked(d, 105), 0u);
}

// One key press and its expected effect. The name becomes part of the test's name, so it has to be
// unique and limited to letters, digits and underscores.
struct KeyCase {
    const char* name;
    int16_t vk;
    bool alt;
    int16_t focusId; // 0: leave the focus where the dialog put it
    WORD command;    // the WM_COMMAND id expected, 0 for none
    // 0 here means that the focus is not checked, not that it should be nowhere.
    int16_t focusAfter;
};

class DialogKeys : public Dialogs, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(DialogKeys, KeysActAsTheDialogManagerDoes) {
    const KeyCase& k = GetParam();
    endOnCommand = false;
    HWND d = create();
    ShowWindow(d, SW_SHOW);
    if (k.focusId)
        SetFocus(GetDlgItem(d, k.focusId));
    // Anything reported while the dialog was created, shown or given its focus is dropped, so that
    // the comparison below is about this key alone.
    commands.clear();
    guitest::key(k.vk, false, false, k.alt);
    MSG m;
    while (PeekMessage(&m, 0, 0, 0, PM_REMOVE))
        if (!IsDialogMessage(d, &m)) {
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
    if (k.command) {
        // Comparing the whole vector also catches a key that presses the button twice or presses a
        // second one.
        EXPECT_EQ(commands, (std::vector<std::pair<WORD, WORD>>{{k.command, BN_CLICKED}}));
    } else {
        EXPECT_TRUE(commands.empty());
    }
    if (k.focusAfter) {
        EXPECT_EQ(GetFocus(), GetDlgItem(d, k.focusAfter));
    }
}

// The second row puts the focus on Cancel to show that a focused push button takes Enter ahead of
// the default OK. The mnemonic row for the label starts on OK, so reaching 101 proves that the
// focus moved; the label has no command of its own.
INSTANTIATE_TEST_SUITE_P(
    Table, DialogKeys,
    ::testing::Values(
        KeyCase{"enter_presses_the_default_button", VK_RETURN, false, 0, IDOK, 0},
        KeyCase{"enter_on_a_push_button_presses_it", VK_RETURN, false, IDCANCEL, IDCANCEL, 0},
        KeyCase{"escape_is_cancel", VK_ESCAPE, false, 0, IDCANCEL, 0},
        KeyCase{"alt_mnemonic_of_a_label_focuses_the_next_control", 'N', true, IDOK, 0, 101},
        KeyCase{"alt_mnemonic_of_a_check_box_clicks_it", 'K', true, 0, 102, 102}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Dialogs, SetDefIdMovesEnterToAnotherButton) {
    endOnCommand = false;
    HWND d = create();
    ShowWindow(d, SW_SHOW);
    // The reply holds the button's id in the low word and DC_HASDEFID in the high word. The flag
    // is what tells a real answer from a dialog without a default button.
    EXPECT_EQ(DWORD(SendMessage(d, DM_GETDEFID, 0, 0)), MAKELONG(IDOK, DC_HASDEFID));
    SendMessage(d, DM_SETDEFID, IDCANCEL, 0);
    EXPECT_EQ(DWORD(SendMessage(d, DM_GETDEFID, 0, 0)), MAKELONG(IDCANCEL, DC_HASDEFID));
    // The button itself must change as well, since it reports through WM_GETDLGCODE whether it is
    // the default one.
    EXPECT_EQ(SendMessage(GetDlgItem(d, IDCANCEL), WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON,
              DLGC_DEFPUSHBUTTON);
    // Enter is pressed from the edit, because on a push button it would press that button whatever
    // the default id is.
    SetFocus(GetDlgItem(d, 101));
    commands.clear();
    focusAfter(d, {{VK_RETURN, false}});
    EXPECT_EQ(commands, (std::vector<std::pair<WORD, WORD>>{{IDCANCEL, BN_CLICKED}}));
}

TEST_F(Dialogs, AModalDialogDisablesItsOwnerAndEndsWithItsButtonsStatus) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, DWORD(bytes.size()));
    std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
    bool ownerEnabledInside = true;
    // DialogBoxIndirect does not return until the dialog ends, so whatever must happen inside is
    // handed over beforehand as a script that receives the dialog's handle.
    guitest::onNextModalLoop([&](HWND dlg) {
        ownerEnabledInside = IsWindowEnabled(owner);
        EXPECT_EQ(GetActiveWindow(), dlg);
        // Tab goes from the edit to "Keep", Space ticks it, and Enter on a check box presses the
        // default button. That leads to EndDialog with 1.
        guitest::key(VK_TAB);
        guitest::key(VK_SPACE); // ticks "Keep"
        guitest::key(VK_RETURN);
    });
    // The search for WM_ACTIVATE below must not find an activation of the owner from before this
    // run.
    messageLog().clear();
    int16_t result = DialogBoxIndirect(0, block, owner, sampleProc);
    EXPECT_EQ(result, 1);
    EXPECT_FALSE(ownerEnabledInside);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(GetActiveWindow(), owner);
    bool reactivated = false;
    for (const Logged& l : messageLog())
        if (l.hwnd == owner && l.message == WM_ACTIVATE && l.wParam == WA_ACTIVE)
            reactivated = true;
    EXPECT_TRUE(reactivated);
    EXPECT_EQ(commands.front(), (std::pair<WORD, WORD>{102, BN_CLICKED}));

    // The same block serves a second run, so it may be freed only after both. Escape arrives as
    // IDCANCEL and gives 0.
    guitest::onNextModalLoop([](HWND) { guitest::key(VK_ESCAPE); });
    EXPECT_EQ(DialogBoxIndirect(0, block, owner, sampleProc), 0);
    GlobalFree(block);
}

// The user's click reaches a Qt button while the loop waits for a message; the loop must
// end then, not at whatever message comes next (here a timer two seconds on).
TEST_F(Dialogs, AClickOnTheFocusedOkButtonEndsTheModalLoopAtOnce) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, DWORD(bytes.size()));
    std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
    guitest::onNextModalLoop([](HWND dlg) {
        HWND ok = GetDlgItem(dlg, IDOK);
        // With the focus already on OK, the click brings no focus change whose messages could wake
        // the loop by themselves.
        SetFocus(ok);
        SetTimer(dlg, 77, 2000, nullptr);
        // The delay lets the script return and the loop go idle before the click comes. The handle
        // is captured by value because the script's locals are gone by then.
        QTimer::singleShot(300, [ok] { guitest::click(ok, 5, 5); });
    });
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(DialogBoxIndirect(0, block, owner, sampleProc), 1);
    const auto took = std::chrono::steady_clock::now() - started;
    // The click comes after about 300 ms and the timer after 2000 ms. A loop that ended only at
    // the timer would exceed 1500 ms, while a slow machine still has over a second to spare.
    EXPECT_LT(took, std::chrono::milliseconds(1500));
    EXPECT_EQ(commands.back(), (std::pair<WORD, WORD>{IDOK, BN_CLICKED}));
    GlobalFree(block);
}

std::vector<BYTE> createdWith;

LRESULT spinProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
        const BYTE* extra = static_cast<const BYTE*>(cs->lpCreateParams);
        // The class reads two bytes, exactly what its template supplies. They are copied during
        // WM_CREATE, so the test does not depend on how long the pointer stays valid.
        createdWith.assign(extra, extra + 2);
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

std::vector<BYTE> recordRead;

// A class that takes a creation record of its own, longer than some templates give.
LRESULT recordProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        const auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
        const BYTE* record = static_cast<const BYTE*>(cs->lpCreateParams);
        // Eight bytes are read whatever the template gave, so the creator has to supply readable
        // memory beyond short control data.
        recordRead.assign(record, record + 8);
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

TEST_F(Dialogs, ControlDataShorterThanAClassReadsIsFollowedByZeros) {
    WNDCLASS wc;
    wc.lpfnWndProc = recordProc;
    wc.lpszClassName = "TestRecord";
    RegisterClass(&wc);
    TemplateBuilder t(DLG, 0, 0, 100, 40, "Record");
    t.item(0, "TestRecord", 5, CHILD, 2, 2, 40, 12, "", {7, 6, 5});
    // Cleared first, so that a control that was not created leaves an empty vector and not an
    // earlier record.
    recordRead.clear();
    HWND d = createDialogFromTemplate(0, t.data().data(), t.data().size(), owner, sampleProc, 0);
    made.push_back(d);
    ASSERT_TRUE(GetDlgItem(d, 5));
    EXPECT_EQ(recordRead, (std::vector<BYTE>{7, 6, 5, 0, 0, 0, 0, 0}));
}

TEST_F(Dialogs, ACustomClassNamedInATemplateIsCreatedWithItsExtraBytes) {
    WNDCLASS wc;
    wc.lpfnWndProc = spinProc;
    wc.lpszClassName = "TestSpin";
    RegisterClass(&wc);
    TemplateBuilder t(DLG, 0, 0, 100, 40, "Spin");
    // The lower-case name must find the class registered as "TestSpin", and GetClassName must then
    // report the registered spelling. The second item names no registered class; it is dropped
    // while the dialog and its other control are still made.
    t.item(0, "testspin", 5, CHILD | WS_TABSTOP, 2, 2, 40, 12, "", {9, 8})
        .item(0, "NoSuchClass", 6, CHILD, 2, 20, 40, 12, "");
    createdWith.clear();
    HWND d = createDialogFromTemplate(0, t.data().data(), t.data().size(), owner, sampleProc, 0);
    made.push_back(d);
    ASSERT_TRUE(d);
    HWND spin = GetDlgItem(d, 5);
    ASSERT_TRUE(spin);
    char cls[16];
    GetClassName(spin, cls, sizeof cls);
    EXPECT_STREQ(cls, "TestSpin");
    EXPECT_EQ(createdWith, (std::vector<BYTE>{9, 8}));
    EXPECT_EQ(GetDlgItem(d, 6), 0); // an unknown class is left out
}

struct HugeCase {
    const char* name;
    int cx, cy;        // the dialog's size in dialog units
    int itemX, itemCx; // its one control's
};

class HugeTemplates : public Dialogs, public ::testing::WithParamInterface<HugeCase> {};

// Sizes beyond what a screen shows cost the memory of windows that large; positions beyond
// the 16-bit range stay at its end instead of wrapping round to the other side.
TEST_P(HugeTemplates, ADialogAndItsControlsStayWithinTheScreenAndTheCoordinateRange) {
    const HugeCase& c = GetParam();
    TemplateBuilder t(DLG, 0, 0, c.cx, c.cy, "Huge");
    t.item(0x82, nullptr, 5, CHILD, c.itemX, 0, c.itemCx, 8, "far");
    HWND d = createDialogFromTemplate(0, t.data().data(), t.data().size(), owner, sampleProc, 0);
    made.push_back(d);
    ASSERT_TRUE(d);
    RECT window;
    GetWindowRect(d, &window);
    // Besides the upper limit, the width must be positive: a size that wrapped in 16 bits could
    // come out negative and would pass the comparison with the screen.
    EXPECT_GT(window.right - window.left, 0);
    EXPECT_LE(window.right - window.left, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_LE(window.bottom - window.top, GetSystemMetrics(SM_CYSCREEN));
    HWND far = GetDlgItem(d, 5);
    ASSERT_TRUE(far);
    // In its dialog's client coordinates (a screen RECT of 16-bit numbers cannot hold it).
    QRect control = win::detail::find(far)->rect;
    // With a horizontal base of 7, 30000 units are 52500 pixels. Stored in 16 bits that would wrap
    // to -13036, left of the dialog; held at the end of the range it stays positive.
    EXPECT_GE(control.left(), 0);
    EXPECT_GT(control.width(), 0);
    EXPECT_LE(control.width(), GetSystemMetrics(SM_CXSCREEN));
}

// The first row has a huge dialog with a small control; the other two have a small dialog and a
// control whose position or width is extreme.
INSTANTIATE_TEST_SUITE_P(
    Table, HugeTemplates,
    ::testing::Values(HugeCase{"wider_and_taller_than_any_screen", 30000, 30000, 0, 40},
                      HugeCase{"a_control_far_beyond_the_range", 100, 50, 30000, 30000},
                      HugeCase{"a_control_wider_than_the_range", 100, 50, 10, 32767}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Dialogs, ADestroyedDialogTakesItsListBoxesRowDrawingAlong) {
    TemplateBuilder t(DLG, 0, 0, 100, 60, "List");
    t.item(0x83, nullptr, 7, CHILD | LBS_STANDARD, 2, 2, 90, 50, "");
    // This dialog is not added to the fixture's list, because the test destroys it itself.
    HWND d = createDialogFromTemplate(0, t.data().data(), t.data().size(), owner, sampleProc, 0);
    ASSERT_TRUE(d);
    auto* list = qobject_cast<QListWidget*>(win::detail::find(GetDlgItem(d, 7))->frame);
    ASSERT_TRUE(list);
    // A QPointer turns null when its object is deleted. Qt's item views do not take ownership of a
    // delegate set on them, so deleting the list alone need not delete it.
    QPointer<QAbstractItemDelegate> rows = list->itemDelegate();
    ASSERT_TRUE(rows);
    DestroyWindow(d);
    // Deletions that were put off to the event loop happen here, before the pointer is examined.
    guitest::pump();
    EXPECT_TRUE(rows.isNull());
}

} // namespace
