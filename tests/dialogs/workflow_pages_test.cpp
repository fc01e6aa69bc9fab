// The workflow dialog's frame and pages through their controls: the start page and its list
// row, the template size and the dialog keys, Help, the fonts living as long as the dialog,
// OK refused by a page that is not shown, the Definition fields, the Cycle Times checks and
// highlights, the Styles page's hatching and its indexes out of the lists.
#include "DialogsFixture.h"

#include "dialogs/LoopControl.h"
#include "dialogs/MapCheckBox.h"
#include "dialogs/MapCombo.h"
#include "dialogs/MapList.h"
#include "dialogs/SpinBox.h"
#include "dialogs/WorkflowDlg.h"
#include "editor/MapFont.h"
#include "frame/HelpSystem.h"
#include "model/WfBusProcess.h"
#include "model/WfWorkflow.h"
#include "platform/base/VString.h"
#include "platform/mcl/SpinControl.h"
#include "platform/views/VEditLine.h"
#include "platform/views/VFont.h"
#include "platform/views/VNotifier.h"
#include "platform/views/VRadioButton.h"
#include "platform/views/VTextBox.h"
#include "platform/win/Controls.h"
#include "platform/win/Dialog.h"
#include "platform/win/Help.h"
#include "platform/win/Input.h"
#include "platform/win/Message.h"

#include <functional>
#include <string>

namespace {

// Drives the workflow dialog through window messages and checks the page shown, the controls, the
// message boxes and what reaches the model. A test prepares the workflow first, because the dialog
// reads it as it opens, then hands a script to run. The dialog's constructor runs the modal loop,
// so the script has finished by the time run returns, and the returned object still gives the
// ending status and the fonts. Pages write the workflow when they are left or on OK, so a
// cancelled dialog can still have changed it. The parameterised suites derive from this fixture
// and repeat one test body over a table.
class Pages : public MapDialogsTest {
public:
    // Public and static because the WaysOut table calls it from lambdas outside the fixture. The
    // client rectangle starts at 0,0, so half of right and bottom is the middle.
    static void clickOn(HWND h) {
        RECT r;
        GetClientRect(h, &r);
        guitest::click(h, r.right / 2, r.bottom / 2);
        guitest::pump();
    }

protected:
    void SetUp() override {
        MapDialogsTest::SetUp();
        ASSERT_NE(view, nullptr);
        workflow = map()->primaryWorkflow();
        ASSERT_NE(workflow, nullptr);
        // Fixed before a dialog opens, so the expected figures do not depend on the value
        // AppSettings held before the test.
        AppSettings.HoursPerDay = 8;
    }
    // Opens the dialog on the page; the script runs inside its modal loop and the dialog is
    // cancelled after it unless the script ended it.
    std::unique_ptr<WorkflowDlg> run(int16_t page, std::function<void(WorkflowDlg&)> script) {
        // Must be registered before the dialog is constructed, since the constructor runs the
        // loop. Capturing script by reference is sound only because the loop ends before run
        // returns.
        guitest::onNextModalLoop([&](HWND h) {
            auto* d = dynamic_cast<WorkflowDlg*>(notifier().windowOf(h));
            if (d) {
                // Lets the messages queued during opening be handled, so the script meets the
                // dialog with its start page and focus settled.
                guitest::pump();
                script(*d);
            }
            // The script may already have ended the dialog. A window still there gets a posted
            // Cancel, which the loop handles after this callback, so a script that leaves the
            // dialog open ends with status 0.
            if (IsWindow(h))
                PostMessage(h, WM_COMMAND, IDCANCEL, 0);
        });
        return std::make_unique<WorkflowDlg>(view, workflow, loopOf(workflow), page);
    }
    static HWND item(WorkflowDlg& d, int16_t id) { return GetDlgItem(d.hwnd(), id); }
    static std::string text(WorkflowDlg& d, int16_t id) {
        // Starts zeroed, so a control that is missing or has no text gives an empty string. Text
        // over 4095 characters is cut.
        char buffer[4096] = {};
        GetDlgItemText(d.hwnd(), id, buffer, sizeof buffer);
        return buffer;
    }
    // IsWindowVisible also looks at the parent windows, so this is true only while the dialog
    // itself is visible. An id with no control gives false.
    static bool shown(WorkflowDlg& d, int16_t id) { return IsWindowVisible(item(d, id)) != 0; }
    // Types into whatever has the focus, so the caller must put it on the field first. End and
    // then Shift+Home select the current line, which the typed text replaces; in a multi-line
    // field the other lines would stay.
    static void retype(const char* typed) {
        guitest::key(VK_END);
        guitest::keyDown(VK_SHIFT);
        guitest::key(VK_HOME, true);
        guitest::keyUp(VK_SHIFT);
        guitest::type(typed);
        guitest::pump();
    }
    static void clickPage(WorkflowDlg& d, int16_t page) {
        // Aims at the middle of a row 52 pixels high: page 2 gives y = 2 * 52 + 26 = 130. This
        // holds while the list is not scrolled.
        guitest::click(item(d, 101), 20, page * 52 + 26);
        guitest::pump();
    }
    WfWorkflow* workflow{nullptr};
};

struct StartCase {
    const char* name;
    int16_t page;
    // Differs from the page asked for only when that one is outside 0 to 3; page 0 is then
    // expected.
    int16_t shownPage;
    int16_t help;
    int16_t visible;   // a control of the page shown
    int16_t hidden[3]; // controls of the other pages
};

class StartPages : public Pages, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartPages, TheDialogOpensOnItsPageWithThatRowSelected) {
    const StartCase& c = GetParam();
    auto dlg = run(c.page, [&](WorkflowDlg& d) {
        EXPECT_EQ(d.shownPage(), c.shownPage);
        EXPECT_EQ(d.pageList->selectedItem(), c.shownPage);
        EXPECT_EQ(currentHelpContext, c.help);
        EXPECT_TRUE(shown(d, c.visible)) << c.visible;
        for (int16_t id : c.hidden)
            EXPECT_FALSE(shown(d, id)) << id;
        // The preview stands on the three pages that share it.
        EXPECT_EQ(shown(d, 226), c.shownPage != PAGE_DEFINITION);
        // Disabled even where it is visible, so it takes neither clicks nor the focus away from
        // the page's controls.
        EXPECT_FALSE(IsWindowEnabled(item(d, 226)));
    });
    EXPECT_EQ(dlg->status(), 0);
}

// The help contexts are not consecutive, so each row states its own. The last two rows ask for 7
// and -1 and expect exactly what the definition row does: page 0, context 5011 and control 102
// visible.
INSTANTIATE_TEST_SUITE_P(
    Table, StartPages,
    ::testing::Values(StartCase{"definition", 0, 0, 5011, 102, {490, 315, 301}},
                      StartCase{"cycle_times", 1, 1, 5014, 583, {102, 315, 301}},
                      StartCase{"values", 2, 2, 5018, 811, {102, 583, 301}},
                      StartCase{"styles", 3, 3, 5019, 301, {102, 583, 811}},
                      StartCase{"beyond_the_pages", 7, 0, 5011, 102, {490, 315, 301}},
                      StartCase{"negative", -1, 0, 5011, 102, {490, 315, 301}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Pages, OpeningOnValuesShowsThePreviewCleared) {
    // A stored colour other than the expected 4 is needed here: if the Values page took the
    // colours from the workflow, quadrant 1 would show 8 and the check would fail.
    workflow->phaseColours[1] = 8;
    run(PAGE_VALUES, [&](WorkflowDlg& d) {
        for (int q = 0; q < 4; ++q) {
            EXPECT_EQ(d.loopPreview->quadrantColor[q], 4);
            EXPECT_EQ(d.loopPreview->quadrantArrow[q], 0);
        }
    });
}

// A computed figure in dark blue on light grey, on both pages that show figures.
TEST_F(Pages, TheComputedFiguresStandInDarkBlueOnLightGrey) {
    workflow->cycleTimes.entries[0] = CycleTime(1, 2, 30);
    workflow->cycleTimes.entries[0].specified = 1;
    // The id is copied by an init capture, because C++17 does not let a lambda capture a
    // structured binding directly. The result of run is dropped, so the first dialog is destroyed
    // before the second opens.
    for (auto [page, id] : {std::pair<int16_t, int16_t>{PAGE_CYCLE_TIMES, 588}, {PAGE_VALUES, 816}})
        run(page, [&, id = id](WorkflowDlg& d) {
            HWND text = item(d, id);
            ASSERT_TRUE(IsWindowVisible(text));
            RECT r;
            GetClientRect(text, &r);
            // One pixel of exactly the text colour is enough, so blended edges of the letters do
            // not matter. The mask drops the top byte of the COLORREF, leaving only red, green and
            // blue.
            bool blue = false;
            for (int x = 0; x < r.right; ++x)
                for (int y = 0; y < r.bottom; ++y)
                    blue = blue || (guitest::shownPixel(text, x, y) & 0xFFFFFF) == RGB(0, 0, 127);
            EXPECT_TRUE(blue) << id;
            // The bottom left corner is sampled as a place the letters do not reach, so it shows
            // the background.
            EXPECT_EQ(guitest::shownPixel(text, 0, r.bottom - 1) & 0xFFFFFF, RGB(192, 192, 192))
                << id;
        });
}

TEST_F(Pages, TheDialogOpensAtItsTemplateSizeAndAnswersItsKeys) {
    auto dlg = run(PAGE_DEFINITION, [&](WorkflowDlg& d) {
        RECT client;
        GetClientRect(d.hwnd(), &client);
        // The size is in dialog units. MapDialogRect turns them into pixels with the dialog's own
        // font, so the expected size follows the font and not a fixed number of pixels.
        RECT du{0, 0, 330, 190};
        MapDialogRect(d.hwnd(), &du);
        EXPECT_EQ(client.right, du.right);
        EXPECT_EQ(client.bottom, du.bottom);
        EXPECT_EQ(GetFocus(), item(d, 102));
        guitest::key(VK_TAB);
        pumpDialog(d.hwnd());
        EXPECT_EQ(GetFocus(), item(d, 107)); // the Request button, the next tab stop
        // Shift is held down across the Tab, which makes the focus go backwards from 107 to 102.
        guitest::keyDown(VK_SHIFT);
        guitest::key(VK_TAB, true);
        guitest::keyUp(VK_SHIFT);
        pumpDialog(d.hwnd());
        EXPECT_EQ(GetFocus(), item(d, 102));
        guitest::key(VK_RETURN); // OK, the default button
        pumpDialog(d.hwnd());
    });
    EXPECT_EQ(dlg->status(), 1);
    // The first dialog has ended but its object still exists while this one runs. The pair shows
    // both results: 1 for OK and 0 for Escape.
    auto cancelled = run(PAGE_STYLES, [&](WorkflowDlg&) {
        guitest::key(VK_ESCAPE);
        guitest::pump();
    });
    EXPECT_EQ(cancelled->status(), 0);
}

// One way of ending the dialog with the status it must leave. The action gets the open dialog and
// runs inside its modal loop.
struct WayOut {
    const char* name;
    std::function<void(WorkflowDlg&)> end;
    int16_t status;
};

class WaysOut : public Pages, public ::testing::WithParamInterface<WayOut> {};

// The fonts given to the controls live until the dialog goes, whichever way it ends.
TEST_P(WaysOut, TheFontsLiveAsLongAsTheDialog) {
    auto dlg = run(PAGE_DEFINITION, [&](WorkflowDlg& d) { GetParam().end(d); });
    EXPECT_EQ(dlg->status(), GetParam().status);
    // The modal loop is over here, so these pointers are read after the dialog ended. A font
    // deleted on the way out would be read after its deletion by the checks below.
    ASSERT_NE(dlg->dialogFont, nullptr);
    ASSERT_NE(dlg->editedLoopFont(), nullptr);
    EXPECT_STREQ(dlg->dialogFont->face(), "Helv");
    EXPECT_EQ(dlg->dialogFont->pointSize(), 8);
    EXPECT_NE(dlg->editedLoopFont()->face(), nullptr);
    dlg.reset(); // and go once (the sanitizer build watches)
}

INSTANTIATE_TEST_SUITE_P(
    Table, WaysOut,
    ::testing::Values(
        WayOut{"ok", [](WorkflowDlg& d) { Pages::clickOn(GetDlgItem(d.hwnd(), IDOK)); }, 1},
        WayOut{"cancel", [](WorkflowDlg& d) { Pages::clickOn(GetDlgItem(d.hwnd(), IDCANCEL)); }, 0},
        WayOut{"escape", [](WorkflowDlg&) { guitest::key(VK_ESCAPE); }, 0},
        WayOut{"close", [](WorkflowDlg& d) { PostMessage(d.hwnd(), WM_SYSCOMMAND, SC_CLOSE, 0); },
               0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Pages, HelpOpensThePageShownAndReportsWhenItCannot) {
    // The recorded calls are not part of the fixture, so earlier ones are dropped before exactly
    // two can be expected.
    win::clearHelpCalls();
    run(PAGE_VALUES, [&](WorkflowDlg& d) {
        clickOn(item(d, 209));
        clickPage(d, PAGE_STYLES);
        clickOn(item(d, 209));
    });
    const auto& calls = win::helpCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].file, "TESSALY.HLP");
    EXPECT_EQ(calls[0].command, HELP_CONTEXT);
    EXPECT_EQ(calls[0].data, 5018u);
    EXPECT_EQ(calls[1].data, 5019u);
    // There is no help file: each Help press reports it.
    int reported = 0;
    // Each comparison adds 1 when the text matches, so a box with another message would not be
    // counted.
    for (const auto& box : boxes.shown)
        reported += box.text == "Help System Error";
    EXPECT_EQ(reported, 2);
}

TEST_F(Pages, SelectingThePageShownDoesNothing) {
    workflow->name.puts("Before");
    run(PAGE_DEFINITION, [&](WorkflowDlg& d) {
        // Changes only the control, leaving the workflow's name alone. Leaving the page would
        // write the field, so "Before" surviving the next call shows that no commit ran.
        SetWindowText(item(d, 102), "After");
        d.pageSelected(PAGE_DEFINITION);
        EXPECT_STREQ(workflow->name.gets(), "Before"); // nothing written
        EXPECT_EQ(d.shownPage(), PAGE_DEFINITION);
    });
}

// OK checks the Cycle Times page first; when it refuses while another page is shown, that
// page is left without being written and the list shows the Cycle Times page.
TEST_F(Pages, OkRefusedByAPageNotShownWritesNothingOfThePageShown) {
    // The conflict is put straight into the model, Negotiation at 2 days against Completion at 1
    // day, because the Cycle Times page would refuse to be left with these values.
    workflow->cycleTimes.setPhases(CycleTime(), CycleTime(2, 0, 0, 1), CycleTime(1, 0, 0, 1),
                                   CycleTime());
    auto dlg = run(PAGE_VALUES, [&](WorkflowDlg& d) {
        clickOn(item(d, 811));
        retype("30");
        clickOn(item(d, IDOK));
        // A failed ASSERT returns from the script only; run then cancels the dialog and the test
        // goes on after it. It also guards the index 0 below.
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text,
                  "Performer's Response Time can't exceed Performer's Completion Time");
        EXPECT_EQ(d.shownPage(), PAGE_CYCLE_TIMES);
        EXPECT_EQ(d.pageList->selectedItem(), PAGE_CYCLE_TIMES);
        // The focus goes to the Negotiation field, the one that exceeds its limit, and not just to
        // the first control of the page.
        EXPECT_EQ(GetFocus(), mcl::spinEditOf(item(d, 491)));
        EXPECT_FALSE(workflow->values.entries[0].specified);
        EXPECT_TRUE(shown(d, 491));
        EXPECT_FALSE(shown(d, 315));
    });
    // The 0 comes from the Cancel that run posts, so the refused OK left the dialog open.
    EXPECT_EQ(dlg->status(), 0);
    EXPECT_FALSE(workflow->values.entries[0].specified);
}

TEST_F(Pages, OkRefusedByTheValuesPageShowsIt) {
    auto dlg = run(PAGE_STYLES, [&](WorkflowDlg& d) {
        // The Values controls are set while the Styles page is shown, which works because the
        // controls of hidden pages exist too. The box must be unticked for the entered value to
        // count.
        d.valueComputedChecks[ROW_PREPARATION]->check(false);
        d.valueCombos[0]->putText("-4");
        clickOn(item(d, IDOK));
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text, "The value cannot be negative.");
        EXPECT_EQ(d.shownPage(), PAGE_VALUES);
        EXPECT_EQ(d.pageList->selectedItem(), PAGE_VALUES);
    });
    EXPECT_EQ(dlg->status(), 0);
}

struct CommandCase {
    const char* name;
    std::function<int16_t(MapView&)> command;
    int16_t page;
};

class MapCommands : public Pages, public ::testing::WithParamInterface<CommandCase> {};

// The workflow commands of the Data menu open the dialog on their page; OK marks the map.
TEST_P(MapCommands, EachOpensItsPage) {
    // Works without run, because the command creates the dialog itself. The loop must be selected
    // and the commands updated before the call.
    MapLoop* loop = loopOf(workflow);
    ASSERT_NE(loop, nullptr);
    view->selectShape(loop, 0, nullptr);
    view->updateCommands(); // the workflow commands are enabled with a workflow selected
    // Cleared so that the 1 expected at the end can only come from this command.
    map()->modified = 0;
    // No page has the number -1, so a command that opens no workflow dialog fails the comparison.
    int16_t page = -1;
    guitest::onNextModalLoop([&](HWND h) {
        if (auto* d = dynamic_cast<WorkflowDlg*>(notifier().windowOf(h)))
            page = d->shownPage();
        // Posted whatever the window is, so the modal loop ends even if the cast failed.
        PostMessage(h, WM_COMMAND, IDOK, 0);
    });
    GetParam().command(*view);
    EXPECT_EQ(page, GetParam().page);
    EXPECT_EQ(map()->modified, 1);
    EXPECT_EQ(map()->recalcNeeded, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MapCommands,
    ::testing::Values(
        CommandCase{"definition", [](MapView& v) { return v.editWorkflow(); }, PAGE_DEFINITION},
        CommandCase{"cycle_times", [](MapView& v) { return v.editCycleTimes(); }, PAGE_CYCLE_TIMES},
        CommandCase{"values", [](MapView& v) { return v.editValues(); }, PAGE_VALUES},
        CommandCase{"styles", [](MapView& v) { return v.editPhaseStyles(); }, PAGE_STYLES}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Definition

struct ObserverCase {
    const char* name;
    const char* typed;
    std::vector<std::string> observers;
};

class Observers : public Pages, public ::testing::WithParamInterface<ObserverCase> {};

// Pieces are kept exactly as cut: "Ann, Bob" gives "Ann" and " Bob" with its space, and
// "Ann,,Bob," gives four pieces, two of them empty. An empty field gives no observers rather than
// one empty name.
TEST_P(Observers, TheFieldIsCutAtEveryComma) {
    auto dlg = run(PAGE_DEFINITION, [&](WorkflowDlg& d) {
        SetFocus(item(d, 105));
        retype(GetParam().typed);
        clickOn(item(d, IDOK));
    });
    // Asserted before the loop, so the index into the expected list stays in range.
    ASSERT_EQ(workflow->observers.count(), int32_t(GetParam().observers.size()));
    for (int32_t i = 0; i < workflow->observers.count(); ++i)
        EXPECT_EQ(workflow->observers.at<VString>(i)->str(), GetParam().observers[size_t(i)]);
}

INSTANTIATE_TEST_SUITE_P(Table, Observers,
                         ::testing::Values(ObserverCase{"two_names", "Ann, Bob", {"Ann", " Bob"}},
                                           ObserverCase{
                                               "empty_pieces", "Ann,,Bob,", {"Ann", "", "Bob", ""}},
                                           ObserverCase{"none", "", {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Pages, TheDefinitionShowsTheWorkflowAndKeepsItsLimits) {
    workflow->name.puts("Order");
    workflow->customer.puts("Client");
    workflow->type = WORKFLOW_OFFER;
    for (const char* o : {"A", "B", "C"})
        workflow->observers.add(new VString(o));
    auto dlg = run(PAGE_DEFINITION, [&](WorkflowDlg& d) {
        EXPECT_EQ(text(d, 102), "Order");
        EXPECT_EQ(text(d, 103), "Client");
        EXPECT_EQ(text(d, 105), "A,B,C");
        EXPECT_TRUE(d.offerButton->checked());
        EXPECT_FALSE(d.requestButton->checked());
        SetFocus(item(d, 102));
        // One character over the limit: of the 65 typed, 64 stay in the field, and OK writes those
        // 64.
        retype(std::string(65, 'n').c_str());
        EXPECT_EQ(text(d, 102).size(), 64u);
        SetFocus(item(d, 110));
        guitest::type("line one");
        // Return is the dialog's OK key elsewhere, so this field has to keep it for itself. If the
        // dialog took it, the second line would never be typed into the field.
        guitest::key(VK_RETURN); // a new line, not OK
        pumpDialog(d.hwnd());
        guitest::type("line two");
        guitest::pump();
        EXPECT_EQ(text(d, 110), "line one\r\nline two");
        clickOn(item(d, 107));
        clickOn(item(d, IDOK));
    });
    EXPECT_EQ(dlg->status(), 1);
    EXPECT_EQ(workflow->name.str(), std::string(64, 'n'));
    EXPECT_EQ(workflow->conditionsOfSatisfaction.str(), "line one\r\nline two");
    EXPECT_EQ(workflow->type, WORKFLOW_REQUEST);
}

// The mouse as the screen delivers it: to the dialog at a point, where the page's frame lies
// over the page's controls.
TEST_F(Pages, AClickOnTheDialogReachesTheControlsInsideThePageFrame) {
    // Gives the centre of a control in the dialog's client coordinates, by way of the screen,
    // since the control may not be a direct neighbour of the dialog's origin.
    auto at = [](WorkflowDlg& d, int16_t id) {
        RECT r;
        GetWindowRect(item(d, id), &r);
        POINT p{int16_t((r.left + r.right) / 2), int16_t((r.top + r.bottom) / 2)};
        ScreenToClient(d.hwnd(), &p);
        return p;
    };
    auto dlg = run(PAGE_DEFINITION, [&](WorkflowDlg& d) {
        POINT offer = at(d, 108);
        // Sent to the dialog's window and not to the control as clickOn does, so the control is
        // reached only if the dialog finds it under the frame at that point.
        guitest::click(d.hwnd(), offer.x, offer.y);
        guitest::pump();
        EXPECT_TRUE(d.offerButton->checked());
        clickPage(d, PAGE_CYCLE_TIMES);
        POINT computed = at(d, 584);
        guitest::click(d.hwnd(), computed.x, computed.y);
        guitest::pump();
        // Nothing is specified in the workflow, so the box starts ticked. The click unticks it,
        // which also brings up the spin box 491.
        EXPECT_FALSE(d.timeComputedChecks[ROW_NEGOTIATION]->checked());
        EXPECT_TRUE(shown(d, 491));
    });
    EXPECT_EQ(dlg->status(), 0);
}

TEST_F(Pages, LeavingTheDefinitionWritesTheTypeEvenIfTheDialogIsCancelled) {
    auto dlg = run(PAGE_DEFINITION, [&](WorkflowDlg& d) {
        clickOn(item(d, 108));
        // The page switch is what writes the type. Cancel afterwards does not undo it.
        clickPage(d, PAGE_STYLES);
        clickOn(item(d, IDCANCEL));
    });
    EXPECT_EQ(dlg->status(), 0);
    EXPECT_EQ(workflow->type, WORKFLOW_OFFER);
}

// ---- Cycle Times

TEST_F(Pages, TimesAreCheckedAndWrittenCarried) {
    auto dlg = run(PAGE_CYCLE_TIMES, [&](WorkflowDlg& d) {
        // Unticking the computed box shows the spin box 490 and gives it the focus, which the
        // retype below relies on.
        clickOn(item(d, 583));
        EXPECT_TRUE(shown(d, 490));
        retype("1000 days 0 hrs 0 mins");
        clickPage(d, PAGE_DEFINITION);
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text,
                  "The number of days has been exceeded. The maximum allowed value is 999 days.");
        // Typed with no new click, so the refused switch must have left the focus in the field.
        // The 90 minutes are in range and carry over to 1 hour 30 minutes.
        retype("0 days 0 hrs 90 mins");
        clickPage(d, PAGE_DEFINITION);
        EXPECT_EQ(d.shownPage(), PAGE_DEFINITION);
        // Read while the Definition page is shown: the field itself was rewritten in carried form,
        // not only the model.
        EXPECT_EQ(text(d, 490), "0 days 1 hrs 30 mins");
        clickPage(d, PAGE_CYCLE_TIMES);
        clickOn(item(d, 587));
        retype("abc");
        clickOn(item(d, IDOK));
        ASSERT_EQ(boxes.shown.size(), 2u);
        EXPECT_EQ(boxes.shown[1].text, "Invalid cycle time value.");
    });
    // These values were written by the switch to the Definition page, so they stay although the
    // dialog is cancelled in the end.
    const CycleTime& prep = workflow->cycleTimes.entries[0];
    EXPECT_TRUE(prep.specified);
    EXPECT_EQ(prep.days, 0);
    EXPECT_EQ(prep.hours, 1);
    EXPECT_EQ(prep.minutes, 30);
    EXPECT_FALSE(workflow->cycleTimes.entries[3].specified); // refused: not written
}

TEST_F(Pages, FocusShowsThePhasesNoteAndMarksItsQuadrants) {
    // Every phase is specified so that the spin boxes are visible and can take the focus.
    workflow->cycleTimes.setPhases(CycleTime(0, 1, 0, 1), CycleTime(0, 1, 0, 1),
                                   CycleTime(0, 3, 0, 1), CycleTime(0, 1, 0, 1));
    run(PAGE_CYCLE_TIMES, [&](WorkflowDlg& d) {
        SetFocus(item(d, 492));
        guitest::pump();
        EXPECT_EQ(text(d, 579),
                  "Time to complete the request, including the time for Negotiation and Minimum "
                  "Performance. The time for Minimum Performance is calculated automatically.");
        // Completion covers Negotiation and Minimum Performance, so its field marks both quadrants
        // 1 and 2. Preparation below marks quadrant 0 alone, and the earlier marks must be
        // cleared.
        for (int q : {1, 2}) {
            EXPECT_EQ(d.loopPreview->quadrantColor[q], 8);
            EXPECT_EQ(d.loopPreview->quadrantWidth[q], 2);
            EXPECT_EQ(d.loopPreview->quadrantHatched[q], 1);
        }
        EXPECT_EQ(d.loopPreview->quadrantHatched[0], 0);
        SetFocus(item(d, 490));
        guitest::pump();
        EXPECT_EQ(text(d, 579), "Time to prepare the request.");
        for (int q : {1, 2}) {
            EXPECT_EQ(d.loopPreview->quadrantColor[q], 4);
            EXPECT_EQ(d.loopPreview->quadrantHatched[q], 0);
        }
        EXPECT_EQ(d.loopPreview->quadrantHatched[0], 1);
        // A type chosen on the Definition page changes the notes.
        d.offerButton->check(true);
        // The buttons are set directly rather than clicked, so Request is cleared by hand. The new
        // note appears once the focus moves to another control.
        d.requestButton->check(false);
        SetFocus(item(d, 584));
        guitest::pump();
        EXPECT_EQ(text(d, 579), "Time for negotiating the offer.");
        // The computed figures: entered ones marked, Minimum Performance worked out.
        EXPECT_EQ(text(d, 588), "\xBB"
                                "0:1:0");
        // Minimum Performance is Completion less Negotiation: 3 hours - 1 hour = 2 hours.
        EXPECT_EQ(text(d, 591), "\xBB"
                                "0:2:0");
    });
}

TEST_F(Pages, UntickingComputedShowsTheSpinBoxWithItsValue) {
    run(PAGE_CYCLE_TIMES, [&](WorkflowDlg& d) {
        EXPECT_FALSE(shown(d, 493));
        // A hidden spin box already holds its text, so it has a value to show as soon as the box
        // is unticked.
        EXPECT_EQ(text(d, 493), "0 days 0 hrs 0 mins");
        clickOn(item(d, 587));
        EXPECT_TRUE(shown(d, 493));
        EXPECT_EQ(GetFocus(), mcl::spinEditOf(item(d, 493)));
        clickOn(item(d, 587));
        EXPECT_FALSE(shown(d, 493));
        // Completion swaps its spin box and its computed text.
        EXPECT_TRUE(shown(d, 590));
        clickOn(item(d, 585));
        EXPECT_TRUE(shown(d, 492));
        EXPECT_FALSE(shown(d, 590));
    });
}

TEST_F(Pages, TheMinimumPerformanceModelEntersItsOwnPhase) {
    // Set before the dialog opens, as it decides which controls the page shows.
    map()->inputModel = 0;
    // The third entry is the one the other tests use for Completion. Under this model its 5 hours
    // appear in spin box 494 and 492 stays hidden.
    workflow->cycleTimes.setPhases(CycleTime(), CycleTime(), CycleTime(0, 5, 0, 1), CycleTime());
    run(PAGE_CYCLE_TIMES, [&](WorkflowDlg& d) {
        EXPECT_FALSE(shown(d, 492));
        EXPECT_FALSE(shown(d, 585));
        EXPECT_TRUE(shown(d, 494));
        EXPECT_EQ(text(d, 494), "0 days 5 hrs 0 mins");
        EXPECT_TRUE(shown(d, 590));
        // "Completion:" stands where its box would be.
        RECT label, box;
        GetWindowRect(item(d, 575), &label);
        // GetWindowRect also works for a hidden window, so the box's place can be compared
        // although it is not shown.
        GetWindowRect(item(d, 585), &box);
        EXPECT_EQ(label.top, box.top);
    });
}

// ---- Styles

TEST_F(Pages, TabbingMovesTheHatching) {
    run(PAGE_DEFINITION, [&](WorkflowDlg& d) {
        clickPage(d, PAGE_STYLES);
        EXPECT_EQ(GetFocus(), item(d, 301));
        EXPECT_EQ(d.loopPreview->quadrantHatched[0], 1);
        guitest::key(VK_TAB);
        pumpDialog(d.hwnd());
        EXPECT_EQ(GetFocus(), item(d, 305));
        // Controls 301 and 305 both belong to phase 0, so the first Tab leaves the hatching alone.
        // Only the step to 302 moves it to quadrant 1.
        EXPECT_EQ(d.loopPreview->quadrantHatched[0], 1);
        guitest::key(VK_TAB);
        pumpDialog(d.hwnd());
        EXPECT_EQ(GetFocus(), item(d, 302));
        EXPECT_EQ(d.loopPreview->quadrantHatched[0], 0);
        EXPECT_EQ(d.loopPreview->quadrantHatched[1], 1);
    });
}

TEST_F(Pages, IndexesTheListsDoNotHoldAreKeptUnlessChanged) {
    // Values outside the lists, too high or negative, are put in the model directly, as no choice
    // in the dialog could produce them.
    workflow->phaseColours[0] = 42;
    workflow->phaseLineStyles[0] = 9;
    workflow->phaseColours[1] = -3;
    workflow->phaseLineStyles[1] = 7;
    auto dlg = run(PAGE_STYLES, [&](WorkflowDlg& d) {
        EXPECT_EQ(text(d, 305), "Blue");
        EXPECT_EQ(text(d, 301), "Solid");
        // The list falls back to its first entry for display. Writing that entry back on OK would
        // turn the stored 42 into 0.
        EXPECT_EQ(d.colorCombos[0]->selectedItem(), 0);
        guitest::pickFromList(item(d, 306), 1); // Black for Negotiation
        guitest::pickFromList(item(d, 302), 2); // dotted
        clickOn(item(d, IDOK));
    });
    EXPECT_EQ(dlg->status(), 1);
    EXPECT_EQ(workflow->phaseColours[0], 42);
    EXPECT_EQ(workflow->phaseLineStyles[0], 9);
    // Phase 1 started out of range as well, but a choice was made there, so the chosen 1 and 2
    // replace -3 and 7.
    EXPECT_EQ(workflow->phaseColours[1], 1);
    EXPECT_EQ(workflow->phaseLineStyles[1], 2);
}

TEST_F(Pages, ColourNamesStoreTheirIndexes) {
    auto dlg = run(PAGE_STYLES, [&](WorkflowDlg& d) {
        guitest::pickFromList(item(d, 305), 0);
        guitest::pickFromList(item(d, 306), 1);
        // The line style lists run from 301 and the colour lists from 305, one id for each phase,
        // so 304 is the style of phase 3 and 306 the colour of phase 1.
        guitest::pickFromList(item(d, 304), 4);
        EXPECT_EQ(text(d, 305), "Blue");
        EXPECT_EQ(text(d, 306), "Black");
        EXPECT_EQ(text(d, 304), "None");
        clickOn(item(d, IDOK));
    });
    EXPECT_EQ(workflow->phaseColours[0], 0);
    EXPECT_EQ(workflow->phaseColours[1], 1);
    EXPECT_EQ(workflow->phaseLineStyles[3], 4);
}

TEST_F(Pages, ThePagePicturesAreLoadedOnce) {
    run(PAGE_DEFINITION, [&](WorkflowDlg& d) {
        // Pages 1 and 2 are visited twice and the list is repainted five times afterwards, so
        // loading the pictures again on each repaint would take the count past 8.
        for (int16_t page : {1, 2, 3, 0, 2, 1})
            clickPage(d, page);
        for (int k = 0; k < 5; ++k)
            guitest::repaint(item(d, 101));
        EXPECT_LE(d.loadedPageBitmaps(), 8u);
        EXPECT_GE(d.loadedPageBitmaps(), 5u);
        snapshot(d.hwnd(), "workflow_after_switching");
    });
}

} // namespace
