// The workflow dialog's value texts and their checks: reading "12.5 /d", writing "%.2lf%s"
// whatever the locale, the drop-down's three entries, and the Values page's validation with
// its 1 / -1 / 0 answers and the Negotiation-against-Completion messages.
#include "DialogsFixture.h"

#include "dialogs/MapCheckBox.h"
#include "dialogs/MapCombo.h"
#include "dialogs/SpinBox.h"
#include "dialogs/WorkflowDlg.h"
#include "model/WfBusProcess.h"
#include "model/WfWorkflow.h"
#include "platform/base/VString.h"
#include "platform/views/VNotifier.h"
#include "platform/views/VTextBox.h"
#include "platform/win/Controls.h"
#include "platform/win/Dialog.h"
#include "platform/win/Message.h"

#include <clocale>
#include <cmath>
#include <functional>
#include <string>

namespace {

// Checks the workflow dialog's values at two levels. The tables for parseValue and formatValue
// call those static functions with no window, while the ValuesPage tests open a real WorkflowDlg
// and work its controls. There run() hooks the next modal loop, passes the dialog to the test's
// script and then cancels it, so the expectations are checked while the dialog is open. Message
// boxes are recorded in the fixture's boxes, which a script clears just before the validation it
// wants to look at.
struct ParseCase {
    const char* name;
    const char* text;
    // What parseValue returns. A 0 does not mean the value stayed untouched: "12 /week" is
    // refused, yet its value still reads as 12.
    int valid;
    double value;
    // 0 for no unit, 1 for a day, 2 for an hour.
    int16_t unit;
};

class ParseValue : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseValue, TheNumberAndItsUnit) {
    const ParseCase& c = GetParam();
    // Both start at -1, a result that no row expects, so a row fails if parseValue returns without
    // writing its outputs. Even the refused empty text must set 0 and 0.
    double v = -1;
    int16_t u = -1;
    EXPECT_EQ(WorkflowDlg::parseValue(c.text, v, u), c.valid);
    EXPECT_DOUBLE_EQ(v, c.value);
    EXPECT_EQ(u, c.unit);
}

// The unit follows the slash, with blanks and letter case ignored, and a bare slash means no unit.
// Text that does not start as a number still counts as valid and reads as 0; empty text and a run
// of 64 number characters are refused. Negative and very large numbers pass here, because their
// limits belong to validateValues.
INSTANTIATE_TEST_SUITE_P(
    Table, ParseValue,
    ::testing::Values(
        ParseCase{"short_day", "12.5/d", 1, 12.5, 1},
        ParseCase{"spaced_day", "12.5 / Day", 1, 12.5, 1},
        ParseCase{"canonical_day", "12.50 /day", 1, 12.5, 1}, ParseCase{"hour", "7 /H", 1, 7, 2},
        ParseCase{"slash_alone", "12.5/", 1, 12.5, 0}, ParseCase{"plain", "12.5", 1, 12.5, 0},
        ParseCase{"leading_blanks", "  3", 1, 3, 0},
        ParseCase{"trailing_text_ignored", "4 dollars", 1, 4, 0},
        ParseCase{"week_is_no_unit", "12 /week", 0, 12, 0}, ParseCase{"negative", "-3", 1, -3, 0},
        ParseCase{"no_number", "abc", 1, 0, 0}, ParseCase{"currency_sign", "$12", 1, 0, 0},
        ParseCase{"two_signs", "+-3", 1, 0, 0}, ParseCase{"two_points", "1.2.3", 1, 1.2, 0},
        ParseCase{"fourteen_digits", "99999999999999", 1, 99999999999999.0, 0},
        ParseCase{"empty", "", 0, 0, 0},
        ParseCase{"sixty_four_number_characters",
                  "1234567890123456789012345678901234567890123456789012345678901234", 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct FormatCase {
    const char* name;
    double value;
    int16_t unit;
    const char* text;
};

class FormatValue : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatValue, TwoDecimalsAndTheUnit) {
    const FormatCase& c = GetParam();
    // A locale with a decimal comma changes nothing.
    const char* saved = std::setlocale(LC_NUMERIC, nullptr);
    // Copied into a string because a later setlocale call may overwrite the text behind the
    // returned pointer.
    std::string before = saved ? saved : "C";
    // Where the system lacks this locale, setlocale returns null and leaves the current one in
    // force.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    VString out;
    WorkflowDlg::formatValue(out, c.value, c.unit);
    // Restored before the check, so nothing after this call runs with a decimal comma.
    std::setlocale(LC_NUMERIC, before.c_str());
    EXPECT_EQ(out.str(), c.text);
}

// 2.005 gives "2.00" because the nearest double lies slightly below 2.005, so two decimals round
// down. The last row is the largest plain value that validation accepts.
INSTANTIATE_TEST_SUITE_P(Table, FormatValue,
                         ::testing::Values(FormatCase{"fixed", 12.5, 0, "12.50"},
                                           FormatCase{"per_day", 12.5, 1, "12.50 /day"},
                                           FormatCase{"per_hour", 12.5, 2, "12.50 /hr"},
                                           FormatCase{"rounded", 2.005, 0, "2.00"},
                                           FormatCase{"zero", 0, 0, "0.00"},
                                           FormatCase{"limit", 9999999999.99, 0, "9999999999.99"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The dialog open on the Values page of a map's Primary Workflow, driven by a script.
class ValuesPage : public MapDialogsTest {
protected:
    // A fatal failure here makes the test framework skip the test body, so the scripts can rely on
    // view and workflow being set.
    void SetUp() override {
        MapDialogsTest::SetUp();
        ASSERT_NE(view, nullptr);
        workflow = map()->primaryWorkflow();
        ASSERT_NE(workflow, nullptr);
    }
    // The hook has to be in place before the dialog is constructed, since the modal loop runs
    // inside the constructor and control comes back here after the cancel.
    void run(int16_t page, std::function<void(WorkflowDlg&)> script) {
        guitest::onNextModalLoop([&](HWND h) {
            // A modal window of another class gets no script but is still cancelled below, so the
            // loop ends either way.
            auto* d = dynamic_cast<WorkflowDlg*>(notifier().windowOf(h));
            if (d)
                script(*d);
            // Posted rather than sent: the cancel waits in the queue until the hook has returned,
            // so the script is finished before the dialog starts to close.
            PostMessage(h, WM_COMMAND, IDCANCEL, 0);
        });
        WorkflowDlg dlg(view, workflow, loopOf(workflow), page);
    }
    static std::string text(WorkflowDlg& d, int16_t id) {
        char buffer[256] = {};
        GetDlgItemText(d.hwnd(), id, buffer, sizeof buffer);
        return buffer;
    }
    WfWorkflow* workflow{nullptr};
};

// Opening the list rewrites the typed text in canonical form and offers the same number with each
// unit. The number is not converted: "7/h" offers 7.00 /day. It is cut to the unit's maximum
// instead, so 2000000 becomes 999999.99 /day and 99999.99 /hr.
TEST_F(ValuesPage, TheDropDownListsTheValueInEachUnit) {
    run(PAGE_VALUES, [&](WorkflowDlg& d) {
        // Preparation's value field, which is control 315 in the text checks below.
        MapCombo* combo = d.valueCombos[0];
        struct Row {
            const char* typed;
            const char* shown;
            std::vector<std::string> entries;
        } rows[] = {
            {"12.5", "12.50", {"12.50", "12.50 /day", "12.50 /hr"}},
            {"2000000", "2000000.00", {"2000000.00", "999999.99 /day", "99999.99 /hr"}},
            {"7/h", "7.00 /hr", {"7.00", "7.00 /day", "7.00 /hr"}},
        };
        for (const Row& r : rows) {
            combo->putText(r.typed);
            EXPECT_EQ(d.valueDropDown(combo), 1);
            EXPECT_EQ(text(d, 315), r.shown);
            std::vector<std::string> entries;
            VString e;
            // The whole list is compared, so entries left over from the row before would fail the
            // test.
            for (int16_t i = 0; i < combo->count(); ++i) {
                combo->textAt(i, &e);
                entries.push_back(e.str());
            }
            EXPECT_EQ(entries, r.entries);
        }
    });
}

struct ValidateCase {
    const char* name;
    // Negotiation and Completion: the value texts ("" for Computed) and their times ("" for
    // Computed).
    const char* negotiation;
    const char* completion;
    const char* negotiationTime;
    const char* completionTime;
    // 1 as when OK is pressed, 0 as when the page is left.
    int16_t onOk;
    // 1 passes, -1 warns and 0 refuses.
    int16_t result;
    const char* message; // "" for none
    const char* caption;
};

class Validate : public ValuesPage, public ::testing::WithParamInterface<ValidateCase> {};

TEST_P(Validate, NegotiationAgainstCompletion) {
    const ValidateCase& c = GetParam();
    // Set before the dialog opens, so the length of a day is fixed for each case.
    AppSettings.HoursPerDay = 8;
    run(PAGE_VALUES, [&](WorkflowDlg& d) {
        auto setRow = [&](int16_t row, const char* value, const char* time) {
            // The arrays are indexed differently: the check boxes by row, the spin boxes and
            // combos by their own order. Combo 2 belongs to Minimum Performance, which puts
            // Completion at 3. The lambda serves just these two rows; another one would be taken
            // for Completion.
            const int16_t spinIndex = row == ROW_NEGOTIATION ? 1 : 2;
            const int16_t comboIndex = row == ROW_NEGOTIATION ? 1 : 3;
            // Empty text ticks Computed, other text unticks it; the time below follows the same
            // rule.
            d.valueComputedChecks[row]->check(!*value);
            d.valueCombos[comboIndex]->putText(value);
            d.timeComputedChecks[row]->check(!*time);
            SetWindowText(d.timeSpins[spinIndex]->hwnd(), time);
        };
        setRow(ROW_NEGOTIATION, c.negotiation, c.negotiationTime);
        setRow(ROW_COMPLETION, c.completion, c.completionTime);
        // Drops whatever was shown while the rows were filled, so the count below covers
        // validateValues alone.
        boxes.shown.clear();
        VWindow* bad = nullptr;
        EXPECT_EQ(d.validateValues(c.onOk, bad), c.result);
        if (*c.message) {
            // A failed ASSERT leaves the script, not the test; run() still posts the cancel and
            // the dialog closes.
            ASSERT_EQ(boxes.shown.size(), 1u);
            EXPECT_EQ(boxes.shown[0].text, c.message);
            EXPECT_EQ(boxes.shown[0].caption, c.caption);
            // The field at fault is Negotiation's, even when the message asks to verify
            // Completion's cycle time.
            EXPECT_EQ(bad, d.valueCombos[1]);
        } else {
            EXPECT_TRUE(boxes.shown.empty());
            EXPECT_EQ(bad, nullptr);
        }
    });
}

// Which of the four texts appears depends on which values carry a unit: both, Negotiation alone,
// Completion alone or neither.
constexpr const char* BOTH = "The calculated Negotiation value cannot exceed the calculated "
                             "Completion value. Also verify both cycle times.";
constexpr const char* NEGOTIATION_RATE = "The calculated Negotiation value cannot exceed the "
                                         "Completion value. Also verify Negotiation's cycle time.";
constexpr const char* COMPLETION_RATE = "The Negotiation value cannot exceed the calculated "
                                        "Completion value. Also verify Completion's cycle time.";
constexpr const char* NO_RATE = "The Negotiation value cannot exceed the Completion value. "
                                "Please verify and then try again.";

// A rate is multiplied by its cycle time before comparing: 20 /hr for 4 hours is 80, above 50; 10
// /day for 2 days is 20, below 100; 30 /hr for 2 hours is 60, above 10 /hr for 4 hours, 40. Two
// fixed values are refused even on leaving, while an excess involving a rate warns on leaving and
// is refused on OK. A computed value, or a rate whose time is computed, leaves nothing to compare.
INSTANTIATE_TEST_SUITE_P(
    Table, Validate,
    ::testing::Values(ValidateCase{"fixed_values_refuse_on_leaving", "100", "50", "", "", 0, 0,
                                   NO_RATE, "Error"},
                      ValidateCase{"equal_passes", "50", "50", "", "", 1, 1, "", ""},
                      ValidateCase{"negotiation_rate_warns_on_leaving", "20 /hr", "50",
                                   "0 days 4 hrs 0 mins", "", 0, -1, NEGOTIATION_RATE, "Warning"},
                      ValidateCase{"negotiation_rate_refuses_on_ok", "20 /hr", "50",
                                   "0 days 4 hrs 0 mins", "", 1, 0, NEGOTIATION_RATE, "Error"},
                      ValidateCase{"completion_rate_warns", "100", "10 /day", "",
                                   "2 days 0 hrs 0 mins", 0, -1, COMPLETION_RATE, "Warning"},
                      ValidateCase{"both_rates_warn", "30 /hr", "10 /hr", "0 days 2 hrs 0 mins",
                                   "0 days 4 hrs 0 mins", 0, -1, BOTH, "Warning"},
                      ValidateCase{"rates_within_pass", "10 /hr", "10 /hr", "0 days 2 hrs 0 mins",
                                   "0 days 4 hrs 0 mins", 1, 1, "", ""},
                      ValidateCase{"negotiation_rate_with_computed_time_skips", "20 /hr", "50", "",
                                   "", 1, 1, "", ""},
                      ValidateCase{"completion_rate_with_computed_time_skips", "100", "10 /day", "",
                                   "", 1, 1, "", ""},
                      ValidateCase{"computed_negotiation_skips", "", "50", "", "", 1, 1, "", ""},
                      ValidateCase{"computed_completion_skips", "100", "", "", "", 1, 1, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct FieldCase {
    const char* name;
    const char* text;
    const char* message;
};

class FieldErrors : public ValuesPage, public ::testing::WithParamInterface<FieldCase> {};

// These errors concern one field, so they refuse with 0 even when the page is merely left.
TEST_P(FieldErrors, AFieldThatCannotBeTakenIsRefusedWithItsMessage) {
    run(PAGE_VALUES, [&](WorkflowDlg& d) {
        d.valueComputedChecks[ROW_PREPARATION]->check(false);
        d.valueCombos[0]->putText(GetParam().text);
        boxes.shown.clear();
        VWindow* bad = nullptr;
        EXPECT_EQ(d.validateValues(0, bad), 0);
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text, GetParam().message);
        EXPECT_EQ(boxes.shown[0].caption, "Error");
        EXPECT_EQ(bad, d.valueCombos[0]);
    });
}

// The limits match the caps in the drop-down. Each of the last two rows lies 0.01 above its limit,
// for example 1000000 against 999,999.99 a day. "-3" parses well and is refused for its sign.
INSTANTIATE_TEST_SUITE_P(
    Table, FieldErrors,
    ::testing::Values(
        FieldCase{"unknown_unit", "12 /week",
                  "Incorrect value entered for Preparation phase. Please verify the value and "
                  "rate."},
        FieldCase{"negative", "-3", "The value cannot be negative."},
        FieldCase{"too_large", "99999999999999",
                  "The maximum value has been exceeded. The maximum allowed number is "
                  "9,999,999,999.99."},
        FieldCase{"too_large_per_day", "1000000/d",
                  "The maximum value per day has been exceeded. The maximum allowed number is "
                  "999,999.99 /day."},
        FieldCase{"too_large_per_hour", "100000 /hr",
                  "The maximum value per hour has been exceeded. The maximum allowed value is "
                  "99,999.99 /hr."}),
    [](const auto& info) { return std::string(info.param.name); });

// Validation also writes the field back, so the user sees the text as it was understood.
TEST_F(ValuesPage, AValidFieldIsRewrittenCanonically) {
    run(PAGE_VALUES, [&](WorkflowDlg& d) {
        d.valueComputedChecks[ROW_PREPARATION]->check(false);
        d.valueCombos[0]->putText("12.5/d");
        VWindow* bad = nullptr;
        EXPECT_EQ(d.validateValues(0, bad), 1);
        EXPECT_EQ(text(d, 315), "12.50 /day");
        d.valueCombos[0]->putText("abc");
        EXPECT_EQ(d.validateValues(0, bad), 1); // reads as 0.00 and passes
        EXPECT_EQ(text(d, 315), "0.00");
    });
}

TEST_F(ValuesPage, WithTheMinimumPerformanceModelNothingIsCompared) {
    // Set before run(), so the dialog is already built for this model.
    map()->inputModel = 0;
    run(PAGE_VALUES, [&](WorkflowDlg& d) {
        d.valueComputedChecks[ROW_NEGOTIATION]->check(false);
        d.valueCombos[1]->putText("100");
        d.valueComputedChecks[ROW_MINIMUM_PERFORMANCE]->check(false);
        d.valueCombos[2]->putText("5");
        boxes.shown.clear();
        VWindow* bad = nullptr;
        // Negotiation 100 against Minimum Performance 5 would be an excess if the two were
        // compared.
        EXPECT_EQ(d.validateValues(1, bad), 1);
        EXPECT_TRUE(boxes.shown.empty());
        EXPECT_FALSE(IsWindowVisible(d.valueCombos[3]->hwnd())); // 319 is never shown
        // Completion shows its computed text in place of the hidden field.
        EXPECT_TRUE(IsWindowVisible(d.valueComputedTexts[ROW_COMPLETION]->hwnd()));
    });
}

} // namespace
