// The controls library's spin box: its notifications in Win16 packing, typing against text
// set by the program, stepping by arrow clicks and keys for each style, the generic style's
// callbacks with their text buffer of known size, refused texts put back, and the date
// style in WIN.INI's short and long layouts.
#include "GuiFixture.h"

#include "platform/base/Profile.h"
#include "platform/mcl/SpinControl.h"
#include "platform/win/Controls.h"
#include "platform/win/Input.h"
#include "platform/win/Timer.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

using Codes = std::vector<std::pair<WORD, WORD>>;

// Turns each logged WM_COMMAND into a pair of control id and notification code, the code being
// lParam's high word. It reads the log without emptying it, so tests clear the log first to see
// only the notices of one action.
Codes notifications() {
    Codes out;
    for (const Logged& l : messageLog())
        if (l.message == WM_COMMAND)
            out.emplace_back(WORD(l.wParam), HIWORD(DWORD(l.lParam)));
    return out;
}

// What the generic style's callbacks saw.
struct CallbackLog {
    // Texts are stored as they arrived, before the step callback changes the buffer. The selection
    // is likewise the incoming one, while accept is an input: the answer validateText will give.
    std::vector<std::string> validated;
    std::vector<std::string> stepped;
    int16_t direction{0};
    WORD step{0};
    LONG selection{0};
    bool accept{true};
};
// Global because the spin box calls plain functions. SetUp replaces it with a fresh value, which
// also sets accept back to true.
CallbackLog callbackLog;

BOOL validateText(char* text) {
    callbackLog.validated.push_back(text);
    return callbackLog.accept ? TRUE : FALSE;
}

// Appends "+" or "-": the whole buffer may be written, up to its known size.
BOOL stepText(LONG* selection, char* text, int16_t direction, WORD step) {
    callbackLog.stepped.push_back(text);
    callbackLog.direction = direction;
    callbackLog.step = step;
    callbackLog.selection = *selection;
    size_t n = std::strlen(text);
    // Room is needed for the sign and the terminator. A text of SPIN_TEXT_SIZE - 2 characters
    // still grows, its terminator landing in the last byte; one character more and the text stays
    // as it is.
    if (n + 1 < SPIN_TEXT_SIZE) {
        text[n] = direction > 0 ? '+' : '-';
        text[n + 1] = 0;
    }
    *selection = LONG(MAKELONG(0, 1));
    // Reports success even when the text was full and nothing was appended.
    return TRUE;
}

// Sets up a private profile folder, the registered class and a parent that logs its messages. The
// folder must be in place before a test writes profile strings or creates a spin box.
class Spin : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        // WIN.INI of the test's own, holding only what the test writes.
        folder =
            std::filesystem::temp_directory_path() / ("tessaly_spin_" + std::to_string(::getpid()));
        // Clears what an earlier process with the same id may have left.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
        ASSERT_TRUE(mcl::registerSpinBoxClass(0));
        parent = make("Recorder", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300);
        // A fresh log keeps one test's callback records and refusals out of the next.
        callbackLog = CallbackLog{};
        guitest::pump();
    }
    void TearDown() override {
        // The base class finishes while the profile still points at the test's folder; only then
        // are the variable and the folder removed.
        GuiTest::TearDown();
        ::unsetenv("XDG_CONFIG_HOME");
        std::filesystem::remove_all(folder);
    }
    // Creates the box, lets its messages run and then empties the log, so notices caused by
    // creation never reach a test. The default id 490 is the one the expected pairs name.
    HWND spin(DWORD style, const char* text = "", WORD id = 490) {
        HWND h = make(SPINBOX_CLASS, WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, 10, 10, 120, 22,
                      parent, id, text);
        guitest::pump();
        messageLog().clear();
        return h;
    }
    std::string text(HWND h) {
        char buffer[256] = {};
        GetWindowText(h, buffer, sizeof buffer);
        return buffer;
    }
    // The arrows stand at the right edge: the upper one steps up, the lower one down.
    void clickArrow(HWND h, bool up) {
        RECT r;
        GetClientRect(h, &r);
        // Points are in client coordinates, three pixels in from the edges. A client area of 120
        // by 22 gives 117,3 for up and 117,19 for down.
        guitest::click(h, r.right - 3, up ? 3 : r.bottom - 3);
        guitest::pump();
    }
    HWND parent{0};
    std::filesystem::path folder;
};

TEST_F(Spin, TheClassIsRegisteredOnceAndTheFieldTakesItsText) {
    EXPECT_TRUE(mcl::registerSpinBoxClass(0)); // again: it is there
    HWND h = spin(SB_NUMERIC, "12");
    ASSERT_NE(h, 0);
    // The spin box is a frame around an edit field of its own. Text given to the box must show in
    // both, and the box must answer length queries for the field.
    HWND edit = mcl::spinEditOf(h);
    ASSERT_NE(edit, 0);
    EXPECT_EQ(GetParent(edit), h);
    EXPECT_EQ(text(h), "12");
    EXPECT_EQ(text(edit), "12");
    EXPECT_EQ(GetWindowTextLength(h), 2);
}

TEST_F(Spin, FocusAndTypingNotifyTheParentButTextSetByTheProgramDoesNot) {
    HWND h = spin(SB_NUMERIC, "1");
    SetFocus(h);
    guitest::pump();
    EXPECT_EQ(GetFocus(), mcl::spinEditOf(h)); // the field takes the focus
    SetWindowText(h, "5");
    guitest::pump();
    // One pair only: taking the focus is reported, while the SetWindowText above adds no change
    // notice.
    EXPECT_EQ(notifications(), (Codes{{490, SPINN_SETFOCUS}}));
    messageLog().clear();
    // Puts the caret behind the "5", so that typing gives "53" and not "35".
    guitest::key(VK_END);
    guitest::type("3");
    guitest::pump();
    EXPECT_EQ(text(h), "53");
    EXPECT_EQ(notifications(), (Codes{{490, SPINN_CHANGE}}));
    // The sender named in the message must be the spin box itself, not the edit field inside it,
    // as the parent knows only the box.
    const Logged& l = messageLog().back();
    EXPECT_EQ(LOWORD(DWORD(l.lParam)), h); // MAKELONG(spin box, code)
    messageLog().clear();
    SetFocus(parent);
    guitest::pump();
    EXPECT_EQ(notifications(), (Codes{{490, SPINN_KILLFOCUS}}));
}

// One step: the starting text and caret, the direction and means of stepping, then the text and
// the single notice expected. The caret matters for times and dates, where it picks the part to
// step.
struct StepCase {
    const char* name;
    DWORD style;
    const char* text;
    int caret;
    bool up;
    bool byKey;
    const char* stepped;
    WORD notice;
};

class Steps : public Spin, public ::testing::WithParamInterface<StepCase> {};

TEST_P(Steps, AnArrowOrKeyStepsThePartTheCaretIsIn) {
    const StepCase& c = GetParam();
    // Both layouts are written before the box is created, so the results do not depend on
    // defaults.
    WriteProfileString("intl", "sShortDate", "M/d/yy");
    WriteProfileString("intl", "sTime", ":");
    HWND h = spin(c.style, c.text);
    SetFocus(h);
    // Start and end are equal, which sets a caret without selecting anything.
    SendMessage(h, SPIN_SETSEL, 0, LPARAM(MAKELONG(WORD(c.caret), WORD(c.caret))));
    guitest::pump();
    messageLog().clear();
    if (c.byKey) {
        guitest::key(c.up ? VK_UP : VK_DOWN);
        guitest::pump();
    } else {
        clickArrow(h, c.up);
    }
    EXPECT_EQ(text(h), c.stepped);
    // Exactly one notice is expected, without a change notice beside it, even where the number is
    // held at 32767 and the text stays the same.
    EXPECT_EQ(notifications(), (Codes{{490, c.notice}}));
}

// Steps carry over into the larger parts: with the caret in the minutes, 23:59 goes up to 0:00,
// and the day of 1/31/95 goes up to 2/1/95. Where the new month is too short the day is cut:
// 3/31/96 one month down is 2/29/96, and 2/29/96 one year up is 2/28/97, as 1997 is no leap year.
INSTANTIATE_TEST_SUITE_P(
    Table, Steps,
    ::testing::Values(
        StepCase{"number_up_by_arrow", SB_NUMERIC, "41", 0, true, false, "42", SPINN_SPUNUP},
        StepCase{"number_down_by_key", SB_NUMERIC, "-7", 1, false, true, "-8", SPINN_SPUNDOWN},
        StepCase{"number_held_at_its_top", SB_NUMERIC, "32767", 0, true, true, "32767",
                 SPINN_SPUNUP},
        StepCase{"time_hours", SB_TIME, "9:30", 0, true, false, "10:30", SPINN_SPUNUP},
        StepCase{"time_minutes_wrap_the_day", SB_TIME, "23:59", 3, true, true, "0:00",
                 SPINN_SPUNUP},
        StepCase{"date_day_into_next_month", SB_DATE, "1/31/95", 2, true, false, "2/1/95",
                 SPINN_SPUNUP},
        StepCase{"date_month_keeps_the_day_in_the_month", SB_DATE, "3/31/96", 0, false, true,
                 "2/29/96", SPINN_SPUNDOWN},
        StepCase{"date_year", SB_DATE, "2/29/96", 6, true, true, "2/28/97", SPINN_SPUNUP}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Spin, TheGenericStyleAsksItsCallbacksWithABufferOfKnownSize) {
    HWND h = spin(SB_GENERIC, "abc");
    SpinCallbacks callbacks{validateText, stepText};
    SendMessage(h, SPIN_SETCALLBACKS, 0, LPARAM(&callbacks));
    SetFocus(h);
    SendMessage(h, SPIN_SETSEL, 0, LPARAM(MAKELONG(1, 2)));
    guitest::pump();
    messageLog().clear();
    clickArrow(h, true);
    // A step first has the current text validated, then hands it to the step callback, so both
    // logs hold the same "abc".
    EXPECT_EQ(callbackLog.validated, (std::vector<std::string>{"abc"}));
    EXPECT_EQ(callbackLog.stepped, (std::vector<std::string>{"abc"}));
    EXPECT_EQ(callbackLog.direction, 1);
    EXPECT_EQ(callbackLog.step, 1);
    EXPECT_EQ(callbackLog.selection, LONG(MAKELONG(1, 2)));
    EXPECT_EQ(text(h), "abc+");
    // EM_GETSEL packs start and end into the low and high word. The 0 and 1 are what stepText
    // wrote through its selection pointer, so the callback's choice has replaced the 1 to 2 sent
    // before.
    DWORD sel = DWORD(SendMessage(mcl::spinEditOf(h), EM_GETSEL, 0, 0));
    EXPECT_EQ(LOWORD(sel), 0);
    EXPECT_EQ(HIWORD(sel), 1);
    EXPECT_EQ(notifications(), (Codes{{490, SPINN_SPUNUP}}));
    // The text may grow up to the buffer's size and no further.
    std::string longText(SPIN_TEXT_SIZE - 2, 'x');
    // Two characters short of the buffer size, the text takes one "-" and then fills the buffer
    // with its terminator. The second key press must leave the length at SPIN_TEXT_SIZE - 1.
    SetWindowText(h, longText.c_str());
    guitest::key(VK_DOWN);
    guitest::pump();
    EXPECT_EQ(text(h), longText + "-");
    guitest::key(VK_DOWN);
    guitest::pump();
    EXPECT_EQ(text(h).size(), SPIN_TEXT_SIZE - 1);
}

// The text to fall back on is "good", given at creation. Typing makes it "good?", and the refusal
// comes only when a step asks for validation, not while typing.
TEST_F(Spin, ARefusedTextIsPutBackWithoutAStep) {
    HWND h = spin(SB_GENERIC, "good");
    SpinCallbacks callbacks{validateText, stepText};
    SendMessage(h, SPIN_SETCALLBACKS, 0, LPARAM(&callbacks));
    SetFocus(h);
    guitest::key(VK_END);
    guitest::type("?");
    guitest::pump();
    callbackLog.accept = false;
    messageLog().clear();
    guitest::key(VK_UP);
    guitest::pump();
    EXPECT_EQ(callbackLog.validated, (std::vector<std::string>{"good?"}));
    EXPECT_TRUE(callbackLog.stepped.empty());
    EXPECT_EQ(text(h), "good");
    // Neither a spin notice nor a change notice is sent for putting the old text back.
    EXPECT_EQ(notifications(), Codes{});
    // The message asks the callback anew each time, so its answer follows accept from FALSE to
    // TRUE.
    EXPECT_EQ(SendMessage(h, SPIN_VALIDATE, 0, 0), FALSE);
    callbackLog.accept = true;
    EXPECT_EQ(SendMessage(h, SPIN_VALIDATE, 0, 0), TRUE);
}

TEST_F(Spin, HoldingAnArrowRepeatsTheStep) {
    HWND h = spin(SB_NUMERIC, "0");
    RECT r;
    GetClientRect(h, &r);
    guitest::mouseDown(h, r.right - 3, 3);
    // The button stays down while the timers run. Only a lower bound of three steps is checked,
    // because the exact number depends on timing.
    guitest::pumpFor(700);
    guitest::mouseUp(h, r.right - 3, 3);
    guitest::pump();
    // The value comes back in the low 16 bits, so the cast restores its sign.
    int16_t v = int16_t(SendMessage(h, SPIN_GETVALUE, 0, 0));
    EXPECT_GE(v, 3);
    guitest::pumpFor(200);
    EXPECT_EQ(int16_t(SendMessage(h, SPIN_GETVALUE, 0, 0)), v); // released: no more steps
}

TEST_F(Spin, ValuesOfTheOwnStyles) {
    HWND n = spin(SB_NUMERIC);
    EXPECT_TRUE(SendMessage(n, SPIN_SETVALUE, WPARAM(int16_t(-12)), 0));
    EXPECT_EQ(text(n), "-12");
    EXPECT_EQ(int16_t(SendMessage(n, SPIN_GETVALUE, 0, 0)), -12);
    EXPECT_EQ(SendMessage(n, SPIN_VALIDATE, 0, 0), TRUE);
    SetWindowText(n, "12a");
    EXPECT_EQ(SendMessage(n, SPIN_VALIDATE, 0, 0), FALSE);

    HWND t = spin(SB_TIME);
    // A time's value is minutes since midnight: 9 * 60 + 5 = 545, shown as "9:05" with the minutes
    // padded to two digits.
    SendMessage(t, SPIN_SETVALUE, 9 * 60 + 5, 0);
    EXPECT_EQ(text(t), "9:05");
    EXPECT_EQ(SendMessage(t, SPIN_GETVALUE, 0, 0), 545);

    HWND g = spin(SB_GENERIC);
    EXPECT_EQ(SendMessage(g, SPIN_SETVALUE, 3, 0), FALSE); // the owner's text is its own
    // The modify flag works for the generic style as well, although setting a value is refused
    // there.
    SendMessage(g, SPIN_SETMODIFY, TRUE, 0);
    EXPECT_TRUE(SendMessage(g, SPIN_GETMODIFY, 0, 0));
}

struct DateCase {
    const char* name;
    const char* layout;
    bool longForm;
    SpinDate date;
    const char* text;
};

class Dates : public Spin, public ::testing::WithParamInterface<DateCase> {};

// Checks a round trip: a date is written in the given layout, compared as text, then read back
// from that text and compared part by part.
TEST_P(Dates, TheDateStyleWritesAndReadsTheWinIniLayouts) {
    const DateCase& c = GetParam();
    // Only the profile entry that the chosen form uses is written.
    WriteProfileString("intl", c.longForm ? "sLongDate" : "sShortDate", c.layout);
    HWND h = spin(SB_DATE);
    EXPECT_TRUE(SendMessage(h, SPIN_SETDATEFORM, c.longForm ? 1 : 0, 0));
    SpinDate in = c.date;
    EXPECT_TRUE(SendMessage(h, SPIN_SETVALUE, 0, LPARAM(&in)));
    EXPECT_EQ(text(h), c.text);
    SpinDate out;
    EXPECT_TRUE(SendMessage(h, SPIN_GETVALUE, 0, LPARAM(&out)));
    EXPECT_EQ(out.day, c.date.day);
    EXPECT_EQ(out.month, c.date.month);
    EXPECT_EQ(out.year, c.date.year);
    EXPECT_EQ(SendMessage(h, SPIN_VALIDATE, 0, 0), TRUE);
}

// Dates are given as day, month, year, so {7, 3, 1995} is March 7. Two-digit years must come back
// with their century: "95" as 1995 and "04" as 2004. Letters between quotes, as in ' of ', are
// copied and not taken for date parts.
INSTANTIATE_TEST_SUITE_P(
    Table, Dates,
    ::testing::Values(
        DateCase{"us_short", "M/d/yy", false, {7, 3, 1995}, "3/7/95"},
        DateCase{"padded_short", "dd.MM.yyyy", false, {7, 3, 1995}, "07.03.1995"},
        DateCase{"two_digit_year_after_1999", "M/d/yy", false, {1, 1, 2004}, "1/1/04"},
        DateCase{"us_long", "dddd, MMMM d, yyyy", true, {7, 3, 1995}, "Tuesday, March 7, 1995"},
        DateCase{"quoted_literal", "d' of 'MMM yyyy", true, {29, 2, 2000}, "29 of Feb 2000"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Spin, AnImpossibleDateIsNeitherShownNorRead) {
    WriteProfileString("intl", "sShortDate", "M/d/yy");
    HWND h = spin(SB_DATE, "2/30/95");
    EXPECT_EQ(SendMessage(h, SPIN_VALIDATE, 0, 0), FALSE);
    // The nines are markers: after the failed read the day must still be 9, so a failure leaves
    // the caller's data alone.
    SpinDate out{9, 9, 9};
    EXPECT_FALSE(SendMessage(h, SPIN_GETVALUE, 0, LPARAM(&out)));
    EXPECT_EQ(out.day, 9);
    // April has 30 days, so the date is refused and the box keeps its old text, impossible as that
    // one is too.
    SpinDate bad{31, 4, 1995};
    EXPECT_FALSE(SendMessage(h, SPIN_SETVALUE, 0, LPARAM(&bad)));
    EXPECT_EQ(text(h), "2/30/95");
}

// The date survives the change of layout both ways, 12/24/93 being read as 1993 for the long form.
// A box without the date style answers FALSE to the same message.
TEST_F(Spin, ChangingTheFormRewritesTheDate) {
    WriteProfileString("intl", "sShortDate", "M/d/yy");
    WriteProfileString("intl", "sLongDate", "MMMM d, yyyy");
    HWND h = spin(SB_DATE, "12/24/93");
    SendMessage(h, SPIN_SETDATEFORM, 1, 0);
    EXPECT_EQ(text(h), "December 24, 1993");
    SendMessage(h, SPIN_SETDATEFORM, 0, 0);
    EXPECT_EQ(text(h), "12/24/93");
    HWND n = spin(SB_NUMERIC);
    EXPECT_FALSE(SendMessage(n, SPIN_SETDATEFORM, 1, 0));
}

TEST_F(Spin, ADisabledSpinBoxDoesNotStep) {
    HWND h = spin(SB_NUMERIC | WS_DISABLED, "4");
    clickArrow(h, true);
    EXPECT_EQ(text(h), "4");
    // The disabled state must reach the inner edit field too, or it could still be typed in.
    EXPECT_FALSE(IsWindowEnabled(mcl::spinEditOf(h)));
    // The same click then steps 4 to 5, which shows that the first one failed because of the
    // disabled state and not because it missed the arrow.
    EnableWindow(h, TRUE);
    clickArrow(h, true);
    EXPECT_EQ(text(h), "5");
}

} // namespace
