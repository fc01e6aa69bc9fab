// The days-hours-minutes spin box: reading the text with its carries at the working-day
// length, the step callback at every place of the selection, the day counts held to 16 bits
// and to 999, and the dialog control over the controls library's spin box with its
// bindings and its styles.
#include "DialogsFixture.h"

#include "tests/platform/gui/TemplateBuilder.h"

#include "dialogs/SpinBox.h"
#include "platform/base/Profile.h"
#include "platform/base/VString.h"
#include "platform/mcl/SpinControl.h"
#include "platform/views/VDialog.h"
#include "platform/views/VNotifier.h"
#include "platform/win/Controls.h"
#include "platform/win/Dialog.h"
#include "platform/win/Input.h"
#include "platform/win/Message.h"

#include <cstring>
#include <string>

namespace {

// Checks the days-hours-minutes text on two levels. Tables of cases first feed strings straight to
// parseDHM, ISVALIDDHM and SPINDHM and compare the numbers, text and selection that come back. The
// SpinDialog tests then build a real dialog in memory and reach the same functions through window
// messages and key strokes, since dhmCallbacks holds pointers to them. Both levels share the
// global AppSettings.HoursPerDay, which decides when hours become a day, so a test whose result
// depends on a carry sets it before any text is read or stepped.
struct ParseCase {
    const char* name;
    const char* text;
    uint16_t hoursPerDay;
    int valid;
    int16_t days, hours, minutes; // -9: left as the caller set it
};

// The cases change the global working-day length, so the fixture puts the default settings back
// after each one; otherwise the case with a 24-hour day would alter the carries of later tests.
class Parse : public ::testing::TestWithParam<ParseCase> {
protected:
    void TearDown() override { AppSettings = AppSettingsRecord(); }
};

// The three outputs start at -9, a value no case expects to be read, so a -9 afterwards proves
// that parseDHM stopped before writing that number. ISVALIDDHM must give the same verdict as
// parseDHM for every text.
TEST_P(Parse, OnlyTheThreeNumbersCountWithTheirCarries) {
    const ParseCase& c = GetParam();
    AppSettings.HoursPerDay = c.hoursPerDay;
    int16_t d = -9, h = -9, m = -9;
    EXPECT_EQ(parseDHM(c.text, &d, &h, &m), c.valid);
    EXPECT_EQ(d, c.days);
    EXPECT_EQ(h, c.hours);
    EXPECT_EQ(m, c.minutes);
    char buffer[SPIN_TEXT_SIZE];
    // strncpy adds no terminator when the source fills the count, so the last byte is set by hand
    // on the next line.
    std::strncpy(buffer, c.text, sizeof buffer - 1);
    buffer[sizeof buffer - 1] = 0;
    EXPECT_EQ(ISVALIDDHM(buffer), c.valid);
}

// Numbers are written one at a time from the left, so a failure keeps those already accepted: "5
// days -2 hrs" leaves 5, -9, -9. Minutes carry before hours: 9 hrs 70 mins becomes 10 hrs 10 mins,
// then 1 day 2 hrs 10 mins at 8 hours a day. The day limit also holds after the carry: 262136 / 8
// = 32767 is accepted, 262144 / 8 = 32768 is refused with the days still at the 0 that was typed.
INSTANTIATE_TEST_SUITE_P(
    Table, Parse,
    ::testing::Values(
        ParseCase{"words", "2 days 3 hrs 15 mins", 8, 1, 2, 3, 15},
        ParseCase{"colons", "2:3:15", 8, 1, 2, 3, 15},
        ParseCase{"blanks", "2 3 15", 8, 1, 2, 3, 15},
        ParseCase{"trailing_text_ignored", "1 d 2 h 3 m and 9 more", 8, 1, 1, 2, 3},
        ParseCase{"hours_carry_at_the_working_day", "0 days 10 hrs 0 mins", 8, 1, 1, 2, 0},
        ParseCase{"minutes_carry_into_a_day", "0 days 7 hrs 75 mins", 8, 1, 1, 0, 15},
        ParseCase{"both_carry", "0 days 9 hrs 70 mins", 8, 1, 1, 2, 10},
        ParseCase{"minutes_into_hours", "0 days 0 hrs 75 mins", 8, 1, 0, 1, 15},
        ParseCase{"a_day_of_24_hours", "0 days 25 hrs 0 mins", 24, 1, 1, 1, 0},
        ParseCase{"no_third_number", "1 days 2 hrs", 8, 0, 1, 2, -9},
        ParseCase{"empty", "", 8, 0, -9, -9, -9}, ParseCase{"no_number", "abc", 8, 0, -9, -9, -9},
        ParseCase{"negative_days", "-1 days 0 hrs 0 mins", 8, 0, -9, -9, -9},
        ParseCase{"negative_hours", "5 days -2 hrs 0 mins", 8, 0, 5, -9, -9},
        ParseCase{"negative_minutes", "5 days 2 hrs -1 mins", 8, 0, 5, 2, -9},
        ParseCase{"most_days", "32767 days 0 hrs 0 mins", 8, 1, 32767, 0, 0},
        ParseCase{"days_past_16_bits", "32768 days 0 hrs 0 mins", 8, 0, -9, -9, -9},
        ParseCase{"many_digits", "99999999999999 days 0 hrs 0 mins", 8, 0, -9, -9, -9},
        ParseCase{"hours_carry_past_16_bits", "32767 days 8 hrs 0 mins", 8, 0, 32767, -9, -9},
        ParseCase{"hours_carry_to_the_most", "0 days 262136 hrs 0 mins", 8, 1, 32767, 0, 0},
        ParseCase{"hours_carry_one_past", "0 days 262144 hrs 0 mins", 8, 0, 0, -9, -9},
        ParseCase{"minutes_past_32_bits", "0 0 99999999999999", 8, 0, 0, 0, -9}),
    [](const auto& info) { return std::string(info.param.name); });

// Positions are zero-based character offsets. In this text "15" starts at 13 and its word at 16,
// after two digits and a blank.
TEST(ParsePositions, EachNumberAndTheWordAfterIt) {
    DhmPositions at;
    int16_t d, h, m;
    ASSERT_TRUE(parseDHM("2 days 3 hrs 15 mins", &d, &h, &m, &at));
    EXPECT_EQ(at.days, 0);
    EXPECT_EQ(at.dayWord, 2);
    EXPECT_EQ(at.hours, 7);
    EXPECT_EQ(at.hourWord, 9);
    EXPECT_EQ(at.minutes, 13);
    EXPECT_EQ(at.minuteWord, 16);
}

// One call of the step callback: the text and selection before it, the direction (1 up, -1 down),
// and both as they must stand afterwards.
struct StepCase {
    const char* name;
    const char* text;
    int start, end;
    int16_t direction;
    const char* stepped;
    int selStart, selEnd; // the selection written back
};

class Step : public ::testing::TestWithParam<StepCase> {
protected:
    void SetUp() override { AppSettings.HoursPerDay = 8; }
    void TearDown() override { AppSettings = AppSettingsRecord(); }
};

// The selection travels as one LONG, with the start in the low word and the end in the high word,
// and SPINDHM rewrites both it and the text in place. It returns TRUE even when nothing could be
// stepped.
TEST_P(Step, ThePartUnderTheSelectionSteps) {
    const StepCase& c = GetParam();
    char text[SPIN_TEXT_SIZE] = {};
    std::strncpy(text, c.text, sizeof text - 1);
    LONG sel = LONG(MAKELONG(WORD(c.start), WORD(c.end)));
    EXPECT_EQ(SPINDHM(&sel, text, c.direction, 1), TRUE);
    EXPECT_STREQ(text, c.stepped);
    EXPECT_EQ(LOWORD(DWORD(sel)), c.selStart);
    EXPECT_EQ(HIWORD(DWORD(sel)), c.selEnd);
}

// The new selection covers the stepped number and the blank after it, so it follows the number's
// width: minutes going from 0 to 59 widen it from 13-15 to 13-16. A step that would fall below
// zero or pass 999 days 7 hrs 59 mins leaves the value alone, and text that cannot be read becomes
// zero with its selection kept. With a backwards selection of 13 to 2, the days step, not the
// minutes.
INSTANTIATE_TEST_SUITE_P(
    Table, Step,
    ::testing::Values(StepCase{"minute_up_carries_into_the_day", "0 days 7 hrs 59 mins", 13, 13, 1,
                               "1 days 0 hrs 0 mins", 13, 15},
                      StepCase{"hour_down_borrows_a_day", "1 days 0 hrs 30 mins", 7, 7, -1,
                               "0 days 7 hrs 30 mins", 7, 9},
                      StepCase{"minute_down_borrows_twice", "1 days 0 hrs 0 mins", 13, 13, -1,
                               "0 days 7 hrs 59 mins", 13, 16},
                      StepCase{"zero_stays_zero_going_down", "0:0:0", 0, 0, -1, "0:0:0", 0, 0},
                      StepCase{"the_top_stays_the_top", "999 days 7 hrs 59 mins", 15, 15, 1,
                               "999 days 7 hrs 59 mins", 15, 18},
                      StepCase{"days_held_to_999", "999 days 0 hrs 0 mins", 0, 0, 1,
                               "999 days 0 hrs 0 mins", 0, 4},
                      StepCase{"typed_days_above_999_step_to_999", "1500 days 0 hrs 0 mins", 0, 0,
                               1, "999 days 0 hrs 0 mins", 0, 4},
                      StepCase{"hour_down_from_nothing_left", "0 days 0 hrs 30 mins", 7, 7, -1,
                               "0 days 0 hrs 30 mins", 7, 9},
                      StepCase{"caret_in_the_hour_word", "1 days 2 hrs 3 mins", 10, 10, 1,
                               "1 days 3 hrs 3 mins", 7, 9},
                      StepCase{"caret_before_the_first_number", "1 days 2 hrs 3 mins", 0, 0, 1,
                               "2 days 2 hrs 3 mins", 0, 2},
                      StepCase{"selection_running_backwards_steps_days", "1 days 2 hrs 3 mins", 13,
                               2, 1, "2 days 2 hrs 3 mins", 0, 2},
                      StepCase{"colons_are_rewritten_in_words", "2:3:15", 4, 4, 1,
                               "2 days 3 hrs 16 mins", 13, 16},
                      StepCase{"invalid_text_becomes_zero", "abc", 1, 2, 1, "0 days 0 hrs 0 mins",
                               1, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// The part stepped at every caret position of one text: a number and its word step that
// number.
TEST(StepPositions, EveryCaretPositionStepsItsNumber) {
    AppSettings.HoursPerDay = 8;
    const char* text = "2 days 3 hrs 15 mins";
    // The loop includes the position behind the last character, where a caret can also stand; it
    // still belongs to the minutes.
    for (int caret = 0; caret <= int(std::strlen(text)); ++caret) {
        char buffer[SPIN_TEXT_SIZE] = {};
        std::strcpy(buffer, text);
        LONG sel = LONG(MAKELONG(WORD(caret), WORD(caret)));
        SPINDHM(&sel, buffer, 1, 1);
        // The hours start at offset 7 and the minutes at 13, so a caret on the blank before a
        // number still steps the number to its left.
        const char* expected = caret < 7    ? "3 days 3 hrs 15 mins"
                               : caret < 13 ? "2 days 4 hrs 15 mins"
                                            : "2 days 3 hrs 16 mins";
        EXPECT_STREQ(buffer, expected) << "caret " << caret;
    }
    // This test has no fixture to restore the settings, so it does so itself. The checks above are
    // EXPECTs, which do not leave the function, so this line is reached even after a failure.
    AppSettings = AppSettingsRecord();
}

// The second call reuses the selection written by the first, so it also shows that the days remain
// the stepped part.
TEST(StepDays, TwiceUpFrom998IsHeldAt999) {
    char text[SPIN_TEXT_SIZE] = "998 days 0 hrs 0 mins";
    LONG sel = 0;
    SPINDHM(&sel, text, 1, 1);
    EXPECT_STREQ(text, "999 days 0 hrs 0 mins");
    SPINDHM(&sel, text, 1, 1);
    EXPECT_STREQ(text, "999 days 0 hrs 0 mins");
}

// A dialog holding one spin box of each kind the tests need.
class SpinDialog : public DialogsTest {
protected:
    // The base fixture is set up first. The four boxes differ in their SB_ style, which decides
    // the value operations each one accepts: 490 takes days, hours and minutes, 491 a date, 492 a
    // number and 493 a time.
    void SetUp() override {
        DialogsTest::SetUp();
        TemplateBuilder t(WS_POPUP | WS_CAPTION, 0, 0, 160, 80, "Spin", 8, "Helv");
        t.item(0, "SpinBox", 490, WS_CHILD | WS_VISIBLE | WS_TABSTOP | SB_GENERIC, 4, 4, 80, 12,
               "");
        t.item(0, "SpinBox", 491, WS_CHILD | WS_VISIBLE | WS_TABSTOP | SB_DATE, 4, 20, 80, 12, "");
        t.item(0, "SpinBox", 492, WS_CHILD | WS_VISIBLE | WS_TABSTOP | SB_NUMERIC, 4, 36, 80, 12,
               "");
        t.item(0, "SpinBox", 493, WS_CHILD | WS_VISIBLE | WS_TABSTOP | SB_TIME, 4, 52, 80, 12, "");
        bytes = t.data();
        ASSERT_NE(notifier().createDialogIndirect(&dialog, bytes.data()), 0);
        dialog.show();
        guitest::pump();
    }
    std::string text(int16_t id) {
        char buffer[128] = {};
        GetDlgItemText(dialog.hwnd(), id, buffer, sizeof buffer);
        return buffer;
    }
    // Declared before the dialog, so the template bytes are destroyed after it.
    std::vector<BYTE> bytes;
    VDialog dialog;
};

// What the bindings were called with.
class Listener : public VObject {
public:
    // Records whether the control passed in is the one expected, so a test can check both the
    // number of calls and the sender. Set expected before the first notification, or every control
    // counts as "other".
    int heard(VObject* control) {
        calls.push_back(control == expected ? "self" : "other");
        return 1;
    }
    VObject* expected{nullptr};
    std::vector<std::string> calls;
};

TEST_F(SpinDialog, DaysHoursAndMinutesGoInAndComeOutCarried) {
    AppSettings.HoursPerDay = 8;
    SpinBox* spin = new SpinBox(490, &dialog);
    EXPECT_EQ(spin->setDHM(2, 3, 15), 1);
    EXPECT_EQ(text(490), "2 days 3 hrs 15 mins");
    // The return value is 1 although the text is refused, so a caller cannot tell from it that
    // nothing changed.
    EXPECT_EQ(spin->setDHM(1, -2, 0), 1); // not a text that reads: left as it was
    EXPECT_EQ(text(490), "2 days 3 hrs 15 mins");
    SetDlgItemText(dialog.hwnd(), 490, "0 days 0 hrs 75 mins");
    int16_t d = 0, h = 0, m = 0;
    EXPECT_EQ(spin->getDHM(d, h, m), 1);
    EXPECT_EQ(d, 0);
    EXPECT_EQ(h, 1);
    EXPECT_EQ(m, 15);
    SetDlgItemText(dialog.hwnd(), 490, "3 days 4 hrs");
    // Cleared so that the values below can only come from this call. A failed read still hands
    // over the numbers before the missing one: 3 and 4 arrive, and the minutes keep their 0.
    d = h = m = 0;
    EXPECT_EQ(spin->getDHM(d, h, m), 0);
    EXPECT_EQ(d, 3);
    EXPECT_EQ(h, 4);
    EXPECT_EQ(m, 0);
    EXPECT_EQ(std::string(dhmUnitWords[1]), "hrs");
    EXPECT_EQ(dhmCallbacks.validate, &ISVALIDDHM);
    EXPECT_EQ(dhmCallbacks.step, &SPINDHM);
}

TEST_F(SpinDialog, TheArrowKeysStepThroughTheCallbacks) {
    AppSettings.HoursPerDay = 8;
    SpinBox* spin = new SpinBox(490, &dialog);
    spin->setDHM(0, 7, 59);
    // The selection belongs to the edit field inside the control, so the EM_ messages go there and
    // not to the spin box window.
    HWND edit = mcl::spinEditOf(spin->hwnd());
    SetFocus(spin->hwnd());
    // The caret at 13 stands on "59". The step up leaves 13-15 selected, still on the minutes,
    // which is why the following down key undoes it exactly.
    SendMessage(edit, EM_SETSEL, 0, LPARAM(MAKELONG(13, 13)));
    Listener up, down;
    up.expected = down.expected = spin;
    spin->spunUpMethod = &Listener::heard;
    spin->spunUpClient = &up;
    spin->spunDownMethod = &Listener::heard;
    spin->spunDownClient = &down;
    guitest::key(VK_UP);
    guitest::pump();
    EXPECT_EQ(text(490), "1 days 0 hrs 0 mins");
    DWORD sel = DWORD(SendMessage(edit, EM_GETSEL, 0, 0));
    EXPECT_EQ(LOWORD(sel), 13);
    EXPECT_EQ(HIWORD(sel), 15);
    guitest::key(VK_DOWN);
    guitest::pump();
    EXPECT_EQ(text(490), "0 days 7 hrs 59 mins");
    EXPECT_EQ(up.calls, (std::vector<std::string>{"self"}));
    EXPECT_EQ(down.calls, (std::vector<std::string>{"self"}));
    // A text that does not read is put back instead of being stepped.
    SendMessage(edit, EM_SETSEL, 0, LPARAM(MAKELONG(0, 0xFFFF)));
    // Everything is selected, so the typed character replaces the whole text. Unlike a direct call
    // of SPINDHM, which turns unreadable text into zero, the control restores its last good text.
    guitest::type("x");
    guitest::pump();
    guitest::key(VK_UP);
    guitest::pump();
    EXPECT_EQ(text(490), "0 days 7 hrs 59 mins");
}

TEST_F(SpinDialog, EachNotificationCallsItsBindingAndOnlyThat) {
    SpinBox* spin = new SpinBox(490, &dialog);
    // The focus starts on another control, so that moving it to the spin box is a real change and
    // is counted once.
    SetFocus(GetDlgItem(dialog.hwnd(), 492));
    guitest::pump();
    Listener change, blur, focus, limit;
    for (Listener* l : {&change, &blur, &focus, &limit})
        l->expected = spin;
    spin->changeMethod = &Listener::heard;
    spin->changeClient = &change;
    spin->blurMethod = &Listener::heard;
    spin->blurClient = &blur;
    spin->focusMethod = &Listener::heard;
    spin->focusClient = &focus;
    spin->limitMethod = &Listener::heard;
    spin->limitClient = nullptr; // half a binding is none
    SetFocus(spin->hwnd());
    SetFocus(spin->hwnd()); // the focus moving to its own field tells nobody
    guitest::type("1");
    guitest::pump();
    SetFocus(GetDlgItem(dialog.hwnd(), 492));
    guitest::pump();
    EXPECT_EQ(focus.calls.size(), 1u);
    EXPECT_EQ(change.calls.size(), 1u);
    EXPECT_EQ(blur.calls.size(), 1u);
    EXPECT_TRUE(limit.calls.empty());
    // The codes are passed in directly, so no field has to be filled up. Both return 1 although
    // the limit binding has a method but no client.
    EXPECT_EQ(spin->notify(int16_t(SPINN_ERRSPACE)), 1);
    EXPECT_EQ(spin->notify(int16_t(SPINN_MAXTEXT)), 1);
    EXPECT_TRUE(limit.calls.empty());
}

TEST_F(SpinDialog, ValueOperationsNeedTheirStyle) {
    // The long date text follows this profile entry, so it is fixed here to make the expected
    // string independent of the machine's settings.
    WriteProfileString("intl", "sLongDate", "dddd, MMMM d, yyyy");
    SpinBox* generic = new SpinBox(490, &dialog);
    SpinBox* date = new SpinBox(491, &dialog);
    SpinBox* number = new SpinBox(492, &dialog);
    SpinBox* time = new SpinBox(493, &dialog);
    EXPECT_EQ(generic->setDate(1, 2, 1995), 0);
    EXPECT_EQ(generic->setNumber(3), 0);
    EXPECT_EQ(generic->setTime(3), 0);
    // Started at 5 so that the zeros show getDate clearing its outputs on a box without the date
    // style.
    int16_t d = 5, m = 5, y = 5;
    generic->getDate(d, m, y);
    EXPECT_EQ(d, 0);
    EXPECT_EQ(m, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(number->setDHM(1, 2, 3), 0);
    int16_t a = 0, b = 0, c = 0;
    EXPECT_EQ(number->getDHM(a, b, c), 0);

    EXPECT_EQ(date->setDateForm(1), 1);
    // The order is day, month, year: 7, 3 is March 7.
    EXPECT_EQ(date->setDate(7, 3, 1995), 1);
    EXPECT_EQ(text(491), "Tuesday, March 7, 1995");
    date->getDate(d, m, y);
    EXPECT_EQ(d, 7);
    EXPECT_EQ(m, 3);
    EXPECT_EQ(y, 1995);
    EXPECT_NE(date->validate(), 0);

    EXPECT_EQ(number->setNumber(-40), 1);
    EXPECT_EQ(number->getNumber(), -40);
    EXPECT_EQ(time->setTime(75), 1);
    EXPECT_EQ(time->getTime(), 75);
    number->setModify(1);
    EXPECT_NE(number->getModify(), 0);
    // The text is "-40", three characters, so the selection must run from 0 to 3.
    number->selectAll();
    DWORD sel = DWORD(SendMessage(mcl::spinEditOf(number->hwnd()), EM_GETSEL, 0, 0));
    EXPECT_EQ(LOWORD(sel), 0);
    EXPECT_EQ(HIWORD(sel), 3);
}

} // namespace
