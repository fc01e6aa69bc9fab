// The Display Options and Page Setup dialogs, opened by their commands of the main window
// for the active map window and driven through their controls: what they open with, what
// OK writes into the settings, the settings file and the map, and what the map window then
// shows and asks.
#include "DialogTestSupport.h"
#include "tests/editor/MapViewFixture.h"

#include "dialogs/DisplayOptionsDlg.h"
#include "dialogs/PageSetupDlg.h"
#include "editor/MapShape.h"
#include "frame/HelpSystem.h"
#include "platform/base/VirtualKeys.h"
#include "platform/win/Controls.h"
#include "platform/win/Message.h"

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>

namespace {

// Command identifiers that run() posts to the main window, so each dialog opens the way a menu
// choice would open it.
constexpr WPARAM PAGE_SETUP = 143;
constexpr WPARAM DISPLAY_OPTIONS = 510;

// Fixture with one map holding one primary loop, its view, and a settings folder of its own for
// each test. Message boxes are answered and recorded through the Answers member.
class Options : public MapViewTest {
protected:
    void SetUp() override {
        const char* base = std::getenv("TESSALY_TEST_DATA");
        // The folder is named after the test, so tests do not share a settings file. A
        // parameterized name contains a slash and gives a nested folder, which create_directories
        // handles.
        folder = std::string(base ? base : "/tmp") + "/" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
        // Leftovers of an earlier run would break the tests that expect a key to be absent from
        // the settings file.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        ::setenv("TESSALY", folder.c_str(), 1);
        MapViewTest::SetUp();
        loadControlsLibrary();
        process = emptyMap("Sales");
        process->path.puts((folder + "sales.qza").c_str());
        loop = addWorkflow(process, "Order", 150, 120);
        loop->primary = 1;
        process->primaryId = loop->id;
        loop->customer.puts("Buyer");
        loop->performer.puts("Seller");
        view = open(process);
        // Cleared once the map is built and opened, so a later 1 can only come from what the test
        // does.
        process->modified = 0;
        answers.install();
    }
    // Undoes the setup in reverse order; the environment variable goes last, so it still holds
    // while the base fixture shuts down.
    void TearDown() override {
        answers.uninstall();
        MapViewTest::TearDown();
        ::unsetenv("TESSALY");
    }
    // The script is registered before the command is posted, because the dialog opens and runs
    // inside pump(). Each script must end the dialog itself, by OK or Escape. Scripts may capture
    // locals by reference, since they finish before the test's checks.
    void run(WPARAM command, std::function<void(HWND)> script) {
        guitest::onNextModalLoop(std::move(script));
        PostMessage(app->hwnd(), WM_COMMAND, command, 0);
        guitest::pump();
    }
    // Reads the value from the file on disk, not from memory. Sections are ignored and the first
    // match wins: "TopMargin=125" gives "125". A missing file, a missing key and an empty value
    // all give an empty string.
    std::string setting(const std::string& key) const {
        std::ifstream in(folder + "QZS.INI");
        std::string line;
        while (std::getline(in, line)) {
            // The file may have CRLF line ends, and a carriage return left on would spoil the
            // comparisons.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            // Matches only at the start of the line; the equals sign keeps a key from matching a
            // longer one that begins with it.
            if (line.rfind(key + "=", 0) == 0)
                return line.substr(key.size() + 1);
        }
        return "";
    }
    static void retype(HWND dlg, int16_t id, const char* text) {
        HWND field = GetDlgItem(dlg, id);
        SetFocus(field);
        // Selects from 0 to 0xFFFF, the whole text, so the typed characters replace the old value
        // instead of being added to it.
        SendMessage(field, EM_SETSEL, 0, LPARAM(MAKELONG(0, 0xFFFF)));
        guitest::type(text);
        guitest::pump();
    }
    static bool checked(HWND dlg, int16_t id) { return IsDlgButtonChecked(dlg, id) != 0; }
    // The dark pixels of the map window, where the loop's texts are drawn.
    int darkPixels() {
        // Painting first makes the count reflect the view's present state.
        guitest::repaint(view->hwnd());
        int n = 0;
        // The mask drops the top byte, which is not part of the color; only pure black counts.
        for (COLORREF p : guitest::pixels(view->hwnd()))
            n += (p & 0xFFFFFF) == 0;
        return n;
    }
    std::string folder;
    WfBusProcess* process{nullptr};
    WfWorkflow* loop{nullptr};
    MapView* view{nullptr};
    Answers answers;
};

TEST_F(Options, DisplayOptionsOpensWithTheMapWindowsState) {
    // The view and the settings disagree on purpose: title 0 against 1, total 0 against 1. The
    // expected boxes follow the view, with 317 checked for title 0 and 315 for quadrants without
    // total. Page breaks come from the settings and currency from the map.
    view->workflowTitle = 0;
    view->showQuadrants = 1;
    view->showTotal = 0;
    view->showCustomerPerformer = 0;
    AppSettings.WorkflowTitle = 1;
    AppSettings.ShowTotal = 1;
    AppSettings.PageBreaks = 1;
    process->useCurrency = 0;
    std::vector<bool> boxes;
    int16_t context = 0;
    run(DISPLAY_OPTIONS, [&](HWND d) {
        // Read while the dialog is up, since the context belongs to the open dialog.
        context = currentHelpContext;
        for (int16_t id : {317, 318, 319, 315, 314, 324, 313, 308, 105})
            boxes.push_back(checked(d, id));
        snapshot(d, "display_options");
        guitest::key(VK_ESCAPE);
    });
    EXPECT_EQ(context, 5006);
    EXPECT_EQ(boxes,
              (std::vector<bool>{true, false, false, true, false, false, false, true, false}));
}

TEST_F(Options, NeitherQuadrantsNorTotalCheckNothingAndOkKeepsTheSettings) {
    view->showQuadrants = 0;
    view->showTotal = 0;
    AppSettings.ShowQuads = 1;
    AppSettings.ShowTotal = 0;
    // Starts as true, so the test fails if the script never runs.
    bool any = true;
    run(DISPLAY_OPTIONS, [&](HWND d) {
        any = checked(d, 315) || checked(d, 314) || checked(d, 324);
        guitest::key(VK_RETURN);
    });
    EXPECT_FALSE(any);
    // With no button of the group checked, OK has no choice to store, and the settings stay at 1
    // and 0 although the view had 0 and 0.
    EXPECT_EQ(AppSettings.ShowQuads, 1);
    EXPECT_EQ(AppSettings.ShowTotal, 0);
    // The main window applied the settings to the map window.
    EXPECT_EQ(view->showQuadrants, 1);
    EXPECT_EQ(view->showTotal, 0);
}

TEST_F(Options, DisplayOptionsSwitchesTheLabelsOffAndTheLoopRepaintsWithoutThem) {
    view->workflowTitle = 1;
    view->showCustomerPerformer = 1;
    view->update();
    // Baseline with title and names drawn; the later check that it is above 0 shows that there was
    // something to lose.
    const int before = darkPixels();
    run(DISPLAY_OPTIONS, [&](HWND d) {
        // Each click changes one control: 319 picks title value 2, while 313 and 105 go from
        // checked to clear.
        guitest::click(GetDlgItem(d, 319), 4, 4); // no title
        guitest::click(GetDlgItem(d, 313), 4, 4); // no customer and performer
        guitest::click(GetDlgItem(d, 105), 4, 4); // no currency
        guitest::pump();
        guitest::key(VK_RETURN);
    });
    EXPECT_EQ(AppSettings.WorkflowTitle, 2);
    EXPECT_EQ(AppSettings.ShowCustPerf, 0);
    EXPECT_EQ(view->workflowTitle, 2);
    EXPECT_EQ(view->showCustomerPerformer, 0);
    // Currency is kept in the map as well as in the settings.
    EXPECT_EQ(process->useCurrency, 0);
    EXPECT_EQ(AppSettings.UseCurrency, 0);
    // The file holds words: title 2 is written as None and a cleared switch as OFF.
    EXPECT_EQ(setting("WorkflowTitle"), "None");
    EXPECT_EQ(setting("ShowCustPerf"), "OFF");
    EXPECT_EQ(process->modified, 1);
    const int after = darkPixels();
    EXPECT_GT(before, 0);
    EXPECT_LT(after, before);
    snapshot(view->hwnd(), "loops_without_labels");
}

TEST_F(Options, CancelOfDisplayOptionsWritesNothing) {
    AppSettings.WorkflowTitle = 1;
    run(DISPLAY_OPTIONS, [&](HWND d) {
        guitest::click(GetDlgItem(d, 319), 4, 4);
        guitest::pump();
        guitest::key(VK_ESCAPE);
    });
    EXPECT_EQ(AppSettings.WorkflowTitle, 1);
    // The folder started empty, so an empty result means the key was never written.
    EXPECT_EQ(setting("WorkflowTitle"), "");
    EXPECT_EQ(process->modified, 0);
}

struct MarginCase {
    float inches;
    const char* text;
};

class MarginTexts : public ::testing::TestWithParam<MarginCase> {};

// Compares the text a margin field would show for a given number of inches.
TEST_P(MarginTexts, ShowTwoDecimalsAndNoZeroBeforeThePoint) {
    EXPECT_EQ(PageSetupDlg::marginText(GetParam().inches), GetParam().text);
}

// Rounding is to the nearest hundredth, so 2.999 becomes "3.00". The zero before the point is
// dropped for negative values too, giving "-.50".
INSTANTIATE_TEST_SUITE_P(Table, MarginTexts,
                         ::testing::Values(MarginCase{1.25f, "1.25"}, MarginCase{3.0f, "3.00"},
                                           MarginCase{0.5f, ".50"}, MarginCase{0.05f, ".05"},
                                           MarginCase{0.0f, ".00"}, MarginCase{2.999f, "3.00"},
                                           MarginCase{-0.5f, "-.50"}));

TEST(MarginReading, TakesTheNumberAtTheStartOfTheText) {
    // Leading blanks are skipped and reading stops at the first character that cannot belong to
    // the number, so "2in" gives 2. Text without a number, such as "abc" or a lone point, gives 0
    // and no error.
    const struct {
        const char* text;
        float inches;
    } cases[] = {{"1.25", 1.25f}, {"  .5", 0.5f}, {"0.5", 0.5f},   {"3", 3.0f},   {"abc", 0.0f},
                 {"", 0.0f},      {"2in", 2.0f},  {"-0.1", -0.1f}, {"1e0", 1.0f}, {".", 0.0f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(PageSetupDlg::readMargin(c.text), c.inches) << c.text;
}

TEST_F(Options, PageSetupChangesAMarginAndTheMapAsksToBeSavedOnClose) {
    // Margin 0 is the top one, shown in field 102; 0.5 must appear there as ".50".
    process->setMargin(0, 0.5f);
    std::vector<std::string> shown;
    int16_t context = 0;
    run(PAGE_SETUP, [&](HWND d) {
        context = currentHelpContext;
        for (int16_t id : {102, 103, 104, 105})
            shown.push_back(itemText(d, id));
        retype(d, 102, "1.25");
        retype(d, 109, "Confidential");
        snapshot(d, "page_setup");
        guitest::key(VK_RETURN);
    });
    EXPECT_EQ(context, 5035);
    EXPECT_EQ(shown[0], ".50");
    EXPECT_FLOAT_EQ(process->margin(0), 1.25f);
    EXPECT_EQ(process->footerText.str(), "Confidential");
    EXPECT_FLOAT_EQ(AppSettings.TopMargin, 1.25f);
    // The file keeps margins in hundredths of an inch, so 1.25 is written as 125.
    EXPECT_EQ(setting("TopMargin"), "125");
    EXPECT_EQ(process->modified, 1);
    // Closing the map window asks to save it; Cancel keeps it open.
    answers.answers = {IDCANCEL};
    // The answer is set before this, because the question is asked while pump() handles the close.
    PostMessage(view->hwnd(), WM_CLOSE, 0, 0);
    guitest::pump();
    ASSERT_EQ(answers.texts.size(), 1u);
    // Only the start of the question is compared.
    EXPECT_EQ(answers.texts[0].rfind("Save changes to", 0), 0u);
    EXPECT_TRUE(IsWindow(view->hwnd()));
}

// One text for the top margin and whether OK should take it. The name becomes part of the test's
// name, so it may hold only letters, digits and underscores.
struct ClampCase {
    const char* name;
    const char* top;
    bool accepted;
};

// Options is already a test fixture, so only the parameter interface is added, not a second
// fixture base.
class MarginLimits : public Options, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(MarginLimits, OutsideNoughtToThreeInchesIsRefusedAndNothingStored) {
    const ClampCase& c = GetParam();
    // A known start for margin 1, which field 104 edits; the script types 2 there, so 0.5
    // afterwards means nothing was stored.
    process->setMargin(1, 0.5f);
    bool storedAtOk = false;
    std::string typed;
    run(PAGE_SETUP, [&](HWND d) {
        retype(d, 102, c.top);
        // A valid value beside the tested one: a refused top margin must hold this one back as
        // well.
        retype(d, 104, "2");
        guitest::click(GetDlgItem(d, 1), 5, 5);
        // Checked before Escape, so it shows what OK itself stored. The exact comparison works
        // because 2 has an exact float form.
        storedAtOk = process->margin(1) == 2.0f;
        typed = itemText(d, 102);
        guitest::key(VK_ESCAPE);
    });
    EXPECT_EQ(storedAtOk, c.accepted);
    EXPECT_EQ(typed, c.top); // the fields stay as typed
    if (c.accepted) {
        EXPECT_TRUE(answers.texts.empty());
        EXPECT_FLOAT_EQ(process->margin(1), 2.0f);
    } else {
        ASSERT_EQ(answers.texts.size(), 1u);
        EXPECT_EQ(answers.texts[0], "Margin Selection must be between 0 and 3 inches");
        EXPECT_FLOAT_EQ(process->margin(1), 0.5f); // the other margins neither
        EXPECT_EQ(process->modified, 0);
    }
}

// Both limits are included: 3 and 0 pass, while 3.01 and -0.1 fall just outside. Letters pass
// because they are read as 0.
INSTANTIATE_TEST_SUITE_P(Table, MarginLimits,
                         ::testing::Values(ClampCase{"three", "3", true},
                                           ClampCase{"nought", "0", true},
                                           ClampCase{"letters_read_as_nought", "abc", true},
                                           ClampCase{"above_three", "3.01", false},
                                           ClampCase{"below_nought", "-0.1", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Options, TheSwitchesAreStoredApartFromTheTexts) {
    process->footer = 1;
    process->footerText.puts("Page footer");
    run(PAGE_SETUP, [&](HWND d) {
        // A click flips a switch, so the footer goes from 1 to 0 while its text has to survive for
        // later use.
        guitest::click(GetDlgItem(d, 307), 4, 4); // Footer off
        guitest::click(GetDlgItem(d, 305), 4, 4); // Border on
        guitest::pump();
        guitest::key(VK_RETURN);
    });
    EXPECT_EQ(process->footer, 0);
    EXPECT_EQ(process->border, 1);
    EXPECT_EQ(process->footerText.str(), "Page footer");
    EXPECT_EQ(setting("Footer"), "OFF");
    EXPECT_EQ(setting("Border"), "ON");
    EXPECT_EQ(process->modified, 1);
}

TEST_F(Options, OkWithoutChangesLeavesTheMapUnmodified) {
    // OK still goes through the storing path here; values equal to the old ones must not mark the
    // map as changed.
    run(PAGE_SETUP, [&](HWND) { guitest::key(VK_RETURN); });
    EXPECT_EQ(process->modified, 0);
}

TEST_F(Options, CancelOfPageSetupWritesNothing) {
    // Taken from the map itself, so the test does not depend on the default margin.
    const float before = process->margin(0);
    run(PAGE_SETUP, [&](HWND d) {
        retype(d, 102, "2");
        guitest::key(VK_ESCAPE);
    });
    EXPECT_FLOAT_EQ(process->margin(0), before);
    EXPECT_EQ(process->modified, 0);
    EXPECT_EQ(setting("TopMargin"), "");
}

} // namespace
