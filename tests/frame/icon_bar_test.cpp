// The icon bar wrapper: inert without its library; against a host window of the test's own
// (class "Manager03", registered when the test's stand-in library loads) it sends the
// messages of its operations in order and answers each code of the library's callback.
#include "FrameTestSupport.h"

#include "frame/IconBar.h"
#include "frame/IconButton.h"
#include "platform/base/GlobalMemory.h"
#include "platform/views/VView.h"
#include "platform/win/Message.h"
#include "platform/win/Module.h"
#include "platform/win/Window.h"

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// What the host and its bar window received: the window (h host, b bar), the message, its
// wParam and, for the messages that carry one, the text lParam points at.
struct Sent {
    char to;
    UINT message;
    WPARAM wParam;
    std::string text;
    LPARAM lParam;
    // lParam is left out of the comparison because it may be an address that differs from run to
    // run. Expected lists therefore write 0 there, and a test that cares about the number reads it
    // from the log.
    bool operator==(const Sent& o) const {
        return to == o.to && message == o.message && wParam == o.wParam && text == o.text;
    }
};

// Lets a failed comparison print readable entries, with each message shown as its offset from
// WM_USER, the form the expected lists use.
std::ostream& operator<<(std::ostream& os, const Sent& s) {
    return os << s.to << " WM_USER+" << (s.message - WM_USER) << " " << s.wParam << " '" << s.text
              << "'";
}

// The one state shared by the window procedure, the library entry points and the tests. The log,
// windows and table are filled in as messages arrive; the answer fields are set by a test before
// the operation that will ask for them.
struct Host {
    std::vector<Sent> log;
    HWND host{0};
    HWND bar{0};
    LRESULT iconsAnswer{1};
    DWORD flags{0};
    DWORD clickState{0};
    WORD clicked{0};
    WORD placement{1};
    const IconBarCallbacks* table{nullptr};
    // Loads minus unloads: 1 while the library is held and 0 once it has been given back.
    int loads{0};
};

// A single static object, because the window procedure and library entry points are plain
// functions that get no pointer to the test. It outlives each test, so SetUp assigns a fresh Host.
Host& host() {
    static Host h;
    return h;
}

// Only these messages have their lParam read as a string. Others carry a number, a rectangle or
// the callback table there, and reading those as text would be invalid.
bool carriesText(UINT m) {
    return m == iconbar::SET_TABLE || m == iconbar::SET_FOLDER || m == iconbar::LOAD_DEFAULT ||
           m == iconbar::LOAD_FILE || m == iconbar::SET_ICONS;
}

LRESULT hostProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Host& h = host();
    // Ordinary window messages, such as those sent on creation, go to the default handler
    // unlogged, so the log holds nothing but the icon bar's own traffic.
    if (message < WM_USER || message > WM_USER + 100)
        return DefWindowProc(hwnd, message, wParam, lParam);
    // Logged before the message is handled, with the text copied because the sender's buffer need
    // not outlive the call. Both windows share this procedure, so the sender's target is told
    // apart by comparing it with the bar's handle.
    h.log.push_back({hwnd == h.bar ? 'b' : 'h', message, wParam,
                     carriesText(message) && lParam ? reinterpret_cast<const char*>(lParam) : "",
                     lParam});
    switch (message) {
    case iconbar::SET_CALLBACKS:
        h.host = hwnd;
        h.table = reinterpret_cast<const IconBarCallbacks*>(lParam);
        return 1;
    case iconbar::OPEN_BAR:
        h.bar = CreateWindow("IconBarTestBar", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
        // The answer packs two values: bar id 7 in the low word and the new window in the high
        // word. The wrapper splits them into barId and barWindow, and 7 is then the wParam of most
        // later messages.
        return LRESULT(MAKELONG(7, h.bar));
    case iconbar::SET_ICONS:
        return h.iconsAnswer;
    case iconbar::GET_EXTENT:
    case iconbar::GET_RECT:
        *reinterpret_cast<RECT*>(lParam) = RECT{1, 2, 30, 40};
        return 1;
    case iconbar::GET_FLAGS:
        return h.flags;
    case iconbar::GET_CLICK_STATE:
        return h.clickState;
    case iconbar::GET_CLICKED:
        return h.clicked;
    case iconbar::QUERY_PLACEMENT:
        return h.placement;
    case iconbar::HAS_TITLE:
        return 1;
    case iconbar::GET_TITLE:
        // wParam is the room in the caller's buffer. The text has 14 characters, so strncpy adds
        // the terminating null only when that room is at least 15.
        std::strncpy(reinterpret_cast<char*>(lParam), "Floating tools", wParam);
        return 14;
    default:
        return 0;
    }
}

// Runs when the module is loaded and registers what the wrapper needs to find: the host's class,
// and a second class for the bar that differs only in name.
BOOL libraryEntry(HINSTANCE module) {
    ++host().loads;
    WNDCLASS wc;
    wc.lpfnWndProc = hostProc;
    wc.hInstance = module;
    wc.lpszClassName = ICON_BAR_HOST_CLASS;
    // A global class can be used by windows created under another module's instance, which is the
    // case here: the library registers it and the program creates the window.
    wc.style = CS_GLOBALCLASS;
    RegisterClass(&wc);
    wc.lpszClassName = "IconBarTestBar";
    RegisterClass(&wc);
    return TRUE;
}

void libraryExit() {
    --host().loads;
}

// Target for the wrapper's notifications. All kinds are written to one list, so a test can check
// their order across kinds and not just their number. The casts hold because clicked and toggled
// are bound to icon buttons only.
class Clicks : public VObject {
public:
    int clicked(VObject* from) {
        calls.push_back("click " + std::to_string(static_cast<IconButton*>(from)->index));
        return 1;
    }
    int toggled(VObject* from) {
        calls.push_back("toggle " + std::to_string(static_cast<IconButton*>(from)->index));
        return 1;
    }
    int bar(VObject*) {
        calls.push_back("bar");
        return 1;
    }
    int noticed(VObject*, const char* text) {
        calls.push_back(std::string("notice '") + text + "'");
        return 1;
    }
    std::vector<std::string> calls;
};

class IconBars : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        owner = std::make_unique<VView>(VFrame(0, 0, 320, 200), nullptr);
        owner->show();
        // The host state is renewed before any bar exists, as a bar's constructor already sends
        // messages that fill it in.
        host() = Host{};
        dir = IconBar::programDirectory();
    }
    void TearDown() override {
        // The owner goes before the base class tears the frame down. Bars are locals of the test
        // bodies, so they have been destroyed by this point and do not outlive their owner.
        owner.reset();
        win::hideModuleForTesting(ICON_BAR_LIBRARY, false);
        FrameTest::TearDown();
    }
    // The library stands in for the outside one while the test wants it.
    void provideLibrary() {
        win::addModuleForTesting({ICON_BAR_LIBRARY, libraryEntry, libraryExit});
        // Undoes a hide left by an earlier test; TearDown does the same, so the order in which
        // tests run does not matter.
        win::hideModuleForTesting(ICON_BAR_LIBRARY, false);
    }
    std::unique_ptr<IconBar> makeBar(uint8_t placement = 1) {
        auto bar =
            std::make_unique<IconBar>(owner.get(), 1, placement, nullptr, &clicks, &Clicks::bar);
        // Drops the messages of construction, so a test's log starts with its own first operation.
        host().log.clear();
        return bar;
    }
    LRESULT callback(WORD code, LPARAM a = 0, LPARAM b = 0) {
        // Calls through the table the host received, as the library would. It needs a constructed
        // bar, since the table is null until then, and the owner's window is what leads the
        // wrapper to the right bar.
        return host().table->message(owner->hwnd(), host().host, 0, 0, code, a, b);
    }
    std::unique_ptr<VView> owner;
    Clicks clicks;
    std::string dir;
};

TEST_F(IconBars, WithoutTheLibraryEveryBarIsInert) {
    // Must come before the constructor, which is where the library would be loaded and the bar
    // counted.
    win::hideModuleForTesting(ICON_BAR_LIBRARY, true);
    IconBar bar(owner.get(), 1, 1, nullptr, nullptr, nullptr);
    EXPECT_EQ(IconBar::hostWindow, 0);
    EXPECT_EQ(IconBar::library, 0);
    EXPECT_EQ(IconBar::barCount, 0);
    EXPECT_EQ(bar.open(nullptr), 0);
    EXPECT_EQ(bar.barId, 0);
    EXPECT_EQ(bar.refresh(), 0);
    EXPECT_EQ(win::moduleUsage(ICON_BAR_LIBRARY), 0);
}

TEST_F(IconBars, ANewBarHandsTheHostItsCallbacksAndFiles) {
    provideLibrary();
    VRectangle r(Corners, 5, 6, 70, 80);
    IconBar bar(owner.get(), 2, 1, &r, nullptr, nullptr);
    ASSERT_NE(IconBar::hostWindow, 0);
    EXPECT_EQ(IconBar::barCount, 1);
    // The directory ends in a separator. The host gets it without one when it is sent as a folder,
    // but the table file's path is built on the full form.
    std::string folder = dir.substr(0, dir.size() - 1);
    EXPECT_EQ(host().log, (std::vector<Sent>{{'h', WM_USER + 1, 0, "", 0},
                                             {'h', WM_USER + 39, 0, dir + "tessaly.tbl", 0},
                                             {'h', WM_USER + 9, 19, folder, 0},
                                             {'h', WM_USER + 68, 0, "", 0}}));
    // The host holds the address of the wrapper's own static table, not a copy.
    ASSERT_EQ(host().table, &IconBar::callbackTable);
    EXPECT_EQ(host().table->alloc, &IB_MEMORYALLOC);
    EXPECT_EQ(host().table->realloc, &IB_MEMORYREALLOC);
    EXPECT_EQ(host().table->lock, &IB_MEMORYLOCK);
    EXPECT_EQ(host().table->unlock, &IB_MEMORYUNLOCK);
    EXPECT_EQ(host().table->size, &IB_MEMORYSIZE);
    EXPECT_EQ(host().table->free, &IB_MEMORYFREE);
    EXPECT_EQ(host().table->message, &IB_MESSAGEPROC);
    VRectangle back;
    EXPECT_EQ(bar.getRect(&back), 1);
    // The host would have answered 1, 2, 30, 40, so getting 5, 6, 70, 80 back shows that an
    // unopened bar reports the rectangle it was constructed with.
    EXPECT_TRUE(back.isEqual(&r));
    EXPECT_EQ(host().loads, 1);
}

struct OperationCase {
    const char* name;
    uint8_t placement;
    // True when the act itself opens the bar. The test body opens it beforehand in the other
    // cases.
    bool opens;
    std::function<LRESULT(IconBar&)> act;
    LRESULT result;
    // Text starting with "dir:" stands for a path in the program directory, which is known only at
    // run time; the test body puts the real directory in its place.
    std::vector<Sent> sent;
};

class Operations : public IconBars, public ::testing::WithParamInterface<OperationCase> {};

TEST_P(Operations, SendTheirMessagesInOrder) {
    provideLibrary();
    auto bar = makeBar(GetParam().placement);
    if (!GetParam().opens) {
        ASSERT_EQ(bar->open(nullptr), 1);
        EXPECT_EQ(bar->barId, 7);
        EXPECT_EQ(bar->barWindow, host().bar);
    }
    // One group with a plain button 0, a latching button 1 that is up and a latching button 2 that
    // is down. In the cases that open the bar themselves, the buttons are added before it has a
    // window.
    bar->beginGroup();
    bar->addButton(0, 0, 0);
    bar->addButton(1, 1, 0);
    bar->addButton(2, 1, 1);
    // Opening and adding buttons may have sent messages; clearing here leaves only those of the
    // act.
    host().log.clear();
    EXPECT_EQ(GetParam().act(*bar), GetParam().result);
    std::vector<Sent> expected = GetParam().sent;
    for (Sent& s : expected)
        if (s.text.rfind("dir:", 0) == 0)
            s.text = dir + s.text.substr(4);
    EXPECT_EQ(host().log, expected);
}

// Placement decides the tail of a sequence. Opened at 1, the bar gets +11, +3 and +2; opened at 10
// it gets +11 alone. Changing placement fits this: moving to 3 ends with +3 and +2, moving to 10
// with +4 instead.
INSTANTIATE_TEST_SUITE_P(
    Table, Operations,
    ::testing::Values(
        OperationCase{"open_default",
                      1,
                      true,
                      [](IconBar& b) { return LRESULT(b.open(nullptr)); },
                      1,
                      {{'h', WM_USER + 30, 0, "", 0},
                       {'h', WM_USER + 10, 7, "dir:Tessaly.SMI", 0},
                       {'b', WM_USER + 11, 7, "", 0},
                       {'b', WM_USER + 3, 7, "", 0},
                       {'b', WM_USER + 2, 7, "", 0}}},
        OperationCase{"open_file_floating",
                      10,
                      true,
                      [](IconBar& b) { return LRESULT(b.open("c:\\bars\\mine.smi")); },
                      1,
                      {{'h', WM_USER + 30, 0, "", 0},
                       {'h', WM_USER + 23, 7, "c:\\bars\\mine.smi", 0},
                       {'b', WM_USER + 11, 7, "", 0}}},
        OperationCase{"icon_set",
                      1,
                      false,
                      [](IconBar& b) { return LRESULT(b.setResolution(2)); },
                      1,
                      {{'h', WM_USER + 7, 1, "dir:TESSICNv.dll", 0}}},
        OperationCase{"icon_set_refused",
                      1,
                      false,
                      [](IconBar& b) {
                          // With the host refusing, the lambda returns the bar's resolution rather
                          // than the call's result: it is still 1, so 3 was not taken over.
                          host().iconsAnswer = 0;
                          b.setResolution(3);
                          return LRESULT(b.resolution);
                      },
                      1,
                      {{'h', WM_USER + 7, 1, "dir:TESSICNs.dll", 0}}},
        OperationCase{"change_icon_set",
                      1,
                      false,
                      [](IconBar& b) { return LRESULT(b.changeResolution(2)); },
                      1,
                      {{'h', WM_USER + 7, 1, "dir:TESSICNv.dll", 0}, {'h', WM_USER + 8, 7, "", 0}}},
        OperationCase{"float",
                      1,
                      false,
                      [](IconBar& b) { return LRESULT(b.setPlacement(10)); },
                      1,
                      {{'b', WM_USER + 6, 10, "", 0}, {'b', WM_USER + 4, 7, "", 0}}},
        OperationCase{"dock",
                      10,
                      false,
                      [](IconBar& b) { return LRESULT(b.setPlacement(3)); },
                      1,
                      {{'b', WM_USER + 6, 3, "", 0},
                       {'b', WM_USER + 3, 7, "", 0},
                       {'b', WM_USER + 2, 7, "", 0}}},
        OperationCase{"refresh",
                      1,
                      false,
                      [](IconBar& b) { return LRESULT(b.refresh()); },
                      1,
                      {{'h', WM_USER + 8, 7, "", 0}}},
        OperationCase{"extent_docked",
                      1,
                      false,
                      [](IconBar& b) {
                          VRectangle r;
                          // Folds two results into one number: 2 from getExtent times 100, plus
                          // the right edge 30 from the host's rectangle, gives 230.
                          return LRESULT(b.getExtent(&r) * 100 + r.right());
                      },
                      230,
                      {{'b', WM_USER + 42, 7, "", 0}, {'b', WM_USER + 41, 7, "", 0}}},
        OperationCase{"extent_floating",
                      1,
                      false,
                      [](IconBar& b) {
                          // Flag 0x10 turns getExtent's answer from 2 into 1. The null pointer
                          // shows that the rectangle is optional, though the host is asked for it
                          // all the same.
                          host().flags = 0x10;
                          return LRESULT(b.getExtent(nullptr));
                      },
                      1,
                      {{'b', WM_USER + 42, 7, "", 0}, {'b', WM_USER + 41, 7, "", 0}}},
        OperationCase{"select_button_2",
                      1,
                      false,
                      [](IconBar& b) { return LRESULT(b.select(2)); },
                      1,
                      {{'h', WM_USER + 16, 7, "", 0}, {'h', WM_USER + 70, 7, "", 0}}},
        OperationCase{"enable", 1, false, [](IconBar& b) { return LRESULT(b.enable(1)); }, 1,
                      {{'b', WM_USER + 44, 7, "", 0}}},
        OperationCase{"disable", 1, false, [](IconBar& b) { return LRESULT(b.enable(0)); }, 1,
                      {{'b', WM_USER + 45, 7, "", 0}}},
        OperationCase{"button_state",
                      1,
                      false,
                      [](IconBar& b) {
                          b.setButtonState(1, 0);
                          // Reading the state adds no message to the log: only the change is sent,
                          // and the wrapper answers the query from what it keeps.
                          return LRESULT(b.buttonState(1));
                      },
                      0,
                      {{'h', WM_USER + 24, 7, "", 0}}},
        OperationCase{"query_floating",
                      1,
                      false,
                      [](IconBar& b) {
                          host().placement = 10;
                          int16_t p = 0, r = 0;
                          b.query(&p, &r);
                          // Both outputs in one number: 51 is 5 for p and 1 for r, so the host's
                          // placement 10 is translated and not passed on as it is.
                          return LRESULT(p * 10 + r);
                      },
                      51,
                      {{'b', WM_USER + 12, 7, "", 0}, {'b', WM_USER + 43, 7, "", 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(IconBars, TheButtonNumberOfAPressIsItsIndexPlusOne) {
    provideLibrary();
    auto bar = makeBar();
    bar->open(nullptr);
    // The indices have a gap on purpose. Button 5 is the second one added but is sent as 6, so the
    // number comes from the index and not from the position.
    bar->addButton(2, 0, 0);
    bar->addButton(5, 0, 0);
    host().log.clear();
    bar->select(5);
    bar->setButtonState(2, 0);
    // Two messages from select and one from setButtonState. The last packs button number 3 in the
    // low word and the new state 0 in the high word.
    ASSERT_EQ(host().log.size(), 3u);
    EXPECT_EQ(host().log[0].lParam, 6);
    EXPECT_EQ(host().log[2].lParam, LPARAM(MAKELONG(3, 0)));
    EXPECT_EQ(bar->select(9), 0); // no such button
}

TEST_F(IconBars, TheCallbackAnswersEachCode) {
    provideLibrary();
    auto bar = makeBar();
    bar->open(nullptr);
    bar->setNotice(&clicks, &Clicks::noticed);
    bar->addButton(0, 0, 0)->bind(&clicks, &Clicks::clicked);
    IconButton* off = bar->addButton(1, 0, 0);
    // Bound although it is about to be disabled: if a press got through, "click 1" would appear in
    // the list.
    off->bind(&clicks, &Clicks::clicked);
    bar->setButtonState(1, 0);
    IconButton* latching = bar->addButton(2, 1, 0);
    IconButton* latched = bar->addButton(3, 1, 1);
    latched->bindToggle(&clicks, &Clicks::toggled);
    host().log.clear();

    host().clicked = 1; // button 0
    EXPECT_EQ(callback(2), 1);
    host().clickState = 1; // a click still in progress: nothing
    callback(2);
    host().clickState = 0;
    host().clicked = 2; // button 1, disabled
    callback(2);
    // The sum is 2 + 1 + 2: the middle click stops after the first question because the host
    // reports it as still in progress.
    EXPECT_EQ(host().log.size(), 5u); // +13 for each click, +14 where none is in progress
    host().log.clear();
    callback(7);
    EXPECT_EQ(host().log.back().message, WM_USER + 71u);
    // The number 2 matches the press of button 1 that the host still holds in its clicked field.
    EXPECT_EQ(host().log.back().lParam, 2);
    EXPECT_EQ(callback(3, 0, LPARAM("Cut the selection")), 1);
    EXPECT_EQ(callback(4), 1);
    RECT r{};
    EXPECT_EQ(callback(5, 0, LPARAM(&r)), 1);
    int16_t w = 0, h = 0;
    owner->sizeOfImage(&w, &h);
    EXPECT_EQ(r.right, w);
    EXPECT_EQ(r.bottom, h);
    EXPECT_EQ(callback(6), 1);
    host().log.clear();
    host().clicked = 3; // latching, not latched: pressed through the host
    callback(8);
    // The first two messages ask about the click; the other two are the pair that select sends.
    EXPECT_EQ(host().log.size(), 4u);
    EXPECT_EQ(host().log[2].message, WM_USER + 16u);
    EXPECT_EQ(host().log[3].message, WM_USER + 70u);
    host().clicked = 4; // latched: its toggle
    callback(8);
    // What is absent matters too: nothing from the click in progress, from disabled button 1, or
    // from button 2, which has no handler bound.
    EXPECT_EQ(clicks.calls, (std::vector<std::string>{"click 0", "notice 'Cut the selection'",
                                                      "bar", "notice ''", "toggle 3"}));
    // Pressing through the host leaves the wrapper's own flag alone.
    EXPECT_EQ(latching->latched, 0);

    // Codes 9 and 10 read and change the same value, so the order counts: 1 before the change and
    // 2 after it.
    EXPECT_EQ(callback(9), 1);
    EXPECT_EQ(callback(10, 2), 1);
    EXPECT_EQ(callback(9), 2);
    EXPECT_EQ(callback(12), 1);
    host().placement = 10;
    EXPECT_EQ(callback(15), 1);
    EXPECT_STREQ(bar->title, "Floating tools");
    EXPECT_EQ(bar->requestedResolution, 2);
    RECT back{};
    // This code takes its rectangle in the first argument, whereas code 5 takes it in the second.
    EXPECT_EQ(callback(16, LPARAM(&back)), 1);
    EXPECT_EQ(back.left, 1);
    EXPECT_EQ(back.bottom, 40);
    EXPECT_EQ(callback(17), 5);
    EXPECT_EQ(callback(18), 2);
    EXPECT_EQ(callback(19, 1234), 1234);
    EXPECT_EQ(callback(11), 0);
    EXPECT_EQ(callback(99), 0);
    // Another window's call finds no bar.
    EXPECT_EQ(host().table->message(0, host().host, 0, 0, 9, 0, 0), 0);
}

TEST_F(IconBars, TheMemoryCallbacksAreTheGlobalHeap) {
    provideLibrary();
    auto bar = makeBar();
    const IconBarCallbacks* t = host().table;
    HGLOBAL block = t->alloc(16);
    ASSERT_NE(block, 0);
    EXPECT_EQ(t->size(block), 16u);
    auto* bytes = static_cast<uint8_t*>(t->lock(block));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(bytes[15], 0); // zeroed
    // Unlocked before resizing, since a locked block cannot be moved. The result 1 means success,
    // unlike GlobalUnlock itself, which returns 0 when the last lock is released.
    EXPECT_EQ(t->unlock(block), 1);
    // The returned handle replaces the old one, as resizing may yield a different handle.
    block = t->realloc(block, 40);
    EXPECT_EQ(t->size(block), 40u);
    // Success is 1 here as well, whereas GlobalFree reports it with a null handle.
    EXPECT_EQ(t->free(block), 1);
}

TEST_F(IconBars, TheLastBarGivesTheHostAndTheLibraryBack) {
    provideLibrary();
    auto first = makeBar();
    auto second = makeBar();
    EXPECT_EQ(IconBar::barCount, 2);
    // Kept in a local because the static member is zeroed when the last bar goes, and the test
    // still has to ask whether that window exists.
    HWND h = IconBar::hostWindow;
    first.reset();
    EXPECT_TRUE(IsWindow(h));
    // The usage was raised once for both bars, not once per bar, so the count of bars alone
    // decides when the library is released.
    EXPECT_EQ(win::moduleUsage(ICON_BAR_LIBRARY), 1);
    second.reset(); // never opened: it counts all the same
    EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(IconBar::hostWindow, 0);
    EXPECT_EQ(IconBar::barCount, 0);
    EXPECT_EQ(win::moduleUsage(ICON_BAR_LIBRARY), 0);
    EXPECT_EQ(host().loads, 0);
}

} // namespace
