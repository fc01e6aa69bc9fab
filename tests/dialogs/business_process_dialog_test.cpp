// The Business Process Summary Information dialog over a map window, driven through its
// controls: the summary texts and date written on OK only, the computed totals or
// "<Inconsistent Map>", the recalculation on opening, "Advanced" with the input model
// question, and a map without a Primary Workflow.
#include "DialogTestSupport.h"
#include "tests/editor/MapViewFixture.h"

#include "dialogs/BusProcessDlg.h"
#include "frame/HelpSystem.h"
#include "model/LinkError.h"
#include "platform/base/VirtualKeys.h"
#include "platform/win/Controls.h"
#include "platform/win/Help.h"
#include "platform/win/Message.h"

#include <deque>
#include <functional>

namespace {

// Apart from one direct check of the cycle time text, the tests construct BusProcessDlg over a map
// with a primary workflow, and the constructor runs the whole modal dialog. A script queued by
// run() drives the controls and closes the dialog; the returned object then gives the status, 1
// after OK and 0 after Cancel. Answers takes the place of the message boxes: it replies from a
// prepared list and records texts and captions in order. Replies therefore have to be set before
// run(), and the model is checked after it.
class BusinessProcess : public MapViewTest {
protected:
    void SetUp() override {
        MapViewTest::SetUp();
        loadControlsLibrary();
        process = emptyMap("Sales");
        primary = addWorkflow(process, "Order", 100, 100);
        primary->primary = 1;
        process->primaryId = primary->id;
        primary->customer.puts("Buyer");
        primary->performer.puts("Seller");
        primary->conditionsOfSatisfaction.puts("Delivered");
        process->owner.puts("Ann");
        process->processVersion.puts("1.0");
        process->mapAuthor.puts("Bob");
        process->creationDate.set(1995, 3, 14);
        view = open(process);
        answers.install();
    }
    void TearDown() override {
        // Uninstalled before the base class takes its own setup down, the reverse of the order in
        // SetUp().
        answers.uninstall();
        MapViewTest::TearDown();
    }
    std::unique_ptr<BusProcessDlg> run(std::function<void(HWND)> script) {
        // Queued before the construction below, which does not return until the script has closed
        // the dialog. A test that needs no status ignores the result, and the dialog object is
        // then destroyed at once.
        guitest::onNextModalLoop(std::move(script));
        return std::make_unique<BusProcessDlg>(view, process);
    }
    // Replaces a field's text as the user does: select it all and type.
    static void retype(HWND dlg, int16_t id, const char* text) {
        HWND field = GetDlgItem(dlg, id);
        SetFocus(field);
        // Selects everything from 0 to 0xFFFF, so the first typed character replaces the old text.
        SendMessage(field, EM_SETSEL, 0, LPARAM(MAKELONG(0, 0xFFFF)));
        guitest::type(text);
        // The keys go to the field with the focus when they are taken: before the next one.
        guitest::pump();
    }
    WfBusProcess* process{nullptr};
    WfWorkflow* primary{nullptr};
    MapView* view{nullptr};
    Answers answers;
};

// Zero parts are printed too and the days are not turned into larger units: 120 days stay "120 d".
// No window is needed, so this test does without the fixture.
TEST(BusinessProcessTexts, TheTotalCycleTimeIsDaysHoursAndMinutes) {
    EXPECT_EQ(BusProcessDlg::cycleTimeText(2, 3, 15), "2 d    3 h    15 m");
    EXPECT_EQ(BusProcessDlg::cycleTimeText(0, 0, 0), "0 d    0 h    0 m");
    EXPECT_EQ(BusProcessDlg::cycleTimeText(120, 7, 59), "120 d    7 h    59 m");
}

TEST_F(BusinessProcess, OkWritesTheTypedTextsAndKeepsTheDate) {
    std::string caption;
    int16_t context = 0;
    auto dlg = run([&](HWND d) {
        char text[64];
        GetWindowText(d, text, sizeof text);
        caption = text;
        context = currentHelpContext;
        EXPECT_EQ(itemText(d, 101), "Sales");
        EXPECT_EQ(itemText(d, 102), "Ann");
        retype(d, 101, "Purchasing");
        retype(d, 102, "Carol");
        retype(d, 104, "2.1");
        // Of the 70 characters typed, 64 reach the map author below: the last six are cut off.
        retype(d, 121, std::string(70, 'x').c_str()); // more than fit
        guitest::pump();
        snapshot(d, "business_process");
        // Enter acts as OK here, as the status of 1 below shows.
        guitest::key(VK_RETURN);
    });
    EXPECT_EQ(caption, "Business Process Summary Information");
    EXPECT_EQ(context, 5008);
    EXPECT_EQ(dlg->status(), 1);
    EXPECT_STREQ(process->name(), "Purchasing");
    EXPECT_EQ(process->owner.str(), "Carol");
    EXPECT_EQ(process->processVersion.str(), "2.1");
    EXPECT_EQ(process->mapAuthor.str(), std::string(64, 'x'));
    EXPECT_EQ(process->creationDate.day, 14);
    EXPECT_EQ(process->creationDate.month, 3);
    EXPECT_EQ(process->creationDate.year, 1995);
    // The input model was not touched, so OK writes the texts without asking anything and no
    // message box is recorded.
    EXPECT_EQ(process->inputModel, 1);
    EXPECT_TRUE(answers.texts.empty());
    // The help context is checked after the dialog object is gone, so the object has to be
    // destroyed first.
    dlg.reset();
    EXPECT_EQ(currentHelpContext, 0);
}

// Both kinds of pending change are made before Escape, a typed name and another input model chosen
// under Advanced, so the test covers the hidden part of the dialog as well.
TEST_F(BusinessProcess, CancelWritesNothing) {
    auto dlg = run([&](HWND d) {
        retype(d, 101, "Other");
        guitest::click(GetDlgItem(d, 206), 5, 5); // Advanced
        guitest::click(GetDlgItem(d, 333), 4, 4);
        guitest::pump();
        guitest::key(VK_ESCAPE);
    });
    EXPECT_EQ(dlg->status(), 0);
    EXPECT_STREQ(process->name(), "Sales");
    EXPECT_EQ(process->inputModel, 1);
}

TEST_F(BusinessProcess, AConsistentMapShowsThePrimaryWorkflowsTotals) {
    primary->cycleTimes.entries[0] = CycleTime(2, 0, 0, 1);
    primary->cycleTimes.entries[3] = CycleTime(0, 3, 15, 1);
    // Marks the totals as out of date, so that opening the dialog has to recalculate them and
    // clear the flag.
    process->recalcNeeded = 1;
    std::string time, value;
    run([&](HWND d) {
        time = itemText(d, 907);
        value = itemText(d, 909);
        guitest::key(VK_ESCAPE);
    });
    EXPECT_EQ(process->recalcNeeded, 0); // recalculated on opening
    CycleTime total;
    // The expected text is built from the workflow's own total, not from a fixed string, so the
    // test does not depend on how the entries for 2 days and for 3 hours 15 minutes are combined.
    primary->getTotalCycleTime(total);
    uint16_t days = 0, hours = 0, minutes = 0;
    total.get(days, hours, minutes);
    EXPECT_EQ(time, BusProcessDlg::cycleTimeText(days, hours, minutes));
    EXPECT_NE(time, "<Inconsistent Map>");
    EXPECT_FALSE(value.empty());
}

TEST_F(BusinessProcess, AMapWithErrorsShowsItIsInconsistent) {
    // With the flag clear there is no recalculation due on opening, so the error added by hand
    // below decides what the dialog shows.
    process->recalcNeeded = 0;
    process->findings = new VOrdCollect;
    process->findings->add(new LinkError(1, primary, MARK_ERROR));
    std::string time, value;
    run([&](HWND d) {
        time = itemText(d, 907);
        value = itemText(d, 909);
        guitest::key(VK_ESCAPE);
    });
    // One error is enough to replace both totals, the time in 907 and the value in 909, with the
    // same text.
    EXPECT_EQ(time, "<Inconsistent Map>");
    EXPECT_EQ(value, "<Inconsistent Map>");
}

TEST_F(BusinessProcess, AdvancedShowsTheInputModelBelow) {
    RECT before{}, after{};
    // These start as the opposite of what is expected, so a script that never runs cannot pass the
    // test.
    bool enabledBefore = true, enabledAfter = false, advancedAfter = true;
    HWND focusAfter = 0, name = 0;
    int groupHeight = 0;
    run([&](HWND d) {
        GetWindowRect(d, &before);
        enabledBefore = IsWindowEnabled(GetDlgItem(d, 332));
        // The buttons already show the current model while they are still disabled: 332 stands for
        // model 1 and 333 for model 0.
        EXPECT_TRUE(IsDlgButtonChecked(d, 332));
        EXPECT_FALSE(IsDlgButtonChecked(d, 333));
        guitest::click(GetDlgItem(d, 206), 5, 5);
        guitest::pump();
        GetWindowRect(d, &after);
        RECT g{};
        GetWindowRect(GetDlgItem(d, 331), &g);
        groupHeight = g.bottom - g.top;
        enabledAfter = IsWindowEnabled(GetDlgItem(d, 332)) && IsWindowEnabled(GetDlgItem(d, 333));
        advancedAfter = IsWindowEnabled(GetDlgItem(d, 206));
        // Advanced disables itself once used, and the focus is expected on the first field, 101.
        focusAfter = GetFocus();
        name = GetDlgItem(d, 101);
        snapshot(d, "business_process_advanced");
        guitest::key(VK_ESCAPE);
    });
    EXPECT_FALSE(enabledBefore);
    EXPECT_TRUE(enabledAfter);
    EXPECT_FALSE(advancedAfter);
    EXPECT_EQ(focusAfter, name);
    // The window grows downwards only, by the height of the group and 20 pixels. A group 60 pixels
    // high, for instance, makes the window 80 pixels taller, with its width and top left corner
    // unchanged.
    EXPECT_EQ(after.bottom - after.top, before.bottom - before.top + groupHeight + 20);
    EXPECT_EQ(after.right - after.left, before.right - before.left);
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
}

TEST_F(BusinessProcess, ChangingTheInputModelAsksAndConvertsOnYes) {
    // The question comes up while OK is being handled, inside run(), so the reply has to be
    // waiting beforehand.
    answers.answers = {IDYES};
    auto dlg = run([&](HWND d) {
        guitest::click(GetDlgItem(d, 206), 5, 5);
        guitest::click(GetDlgItem(d, 333), 4, 4);
        guitest::pump();
        guitest::key(VK_RETURN);
    });
    ASSERT_EQ(answers.texts.size(), 1u);
    EXPECT_EQ(answers.texts[0],
              "Changing the input setting will set Minimum Performance value from the values in "
              "Completion and Negotiation. The map will be recalculated with the current setting "
              "and those values will be used to make the subtraction. Continue?");
    EXPECT_EQ(answers.captions[0], "Warning");
    // The model goes from 1 to 0 only after Yes; choosing button 333 alone just made OK ask.
    EXPECT_EQ(process->inputModel, 0);
    EXPECT_EQ(dlg->status(), 1);
}

// This is the opposite direction, from model 0 to 1, which has its own wording. No turns down the
// model change alone: the new name is still written and the dialog closes with status 1.
TEST_F(BusinessProcess, NoKeepsTheModelButTheTextsAreWritten) {
    process->inputModel = 0;
    answers.answers = {IDNO};
    auto dlg = run([&](HWND d) {
        retype(d, 101, "Renamed");
        guitest::click(GetDlgItem(d, 206), 5, 5);
        guitest::click(GetDlgItem(d, 332), 4, 4);
        guitest::pump();
        guitest::key(VK_RETURN);
    });
    ASSERT_EQ(answers.texts.size(), 1u);
    // A search limited to position 0 that finds its text there means that the message starts with
    // it.
    EXPECT_EQ(answers.texts[0].rfind("Changing the input setting will set Completion value", 0),
              0u);
    EXPECT_NE(answers.texts[0].find("make the addition. Continue?"), std::string::npos);
    EXPECT_EQ(process->inputModel, 0);
    EXPECT_STREQ(process->name(), "Renamed");
    EXPECT_EQ(dlg->status(), 1);
}

TEST_F(BusinessProcess, ARefusedChangeSaysTheMapIsInconsistent) {
    process->recalcNeeded = 0;
    process->findings = new VOrdCollect;
    // The map is made inconsistent by hand, with no recalculation due, so the conversion is
    // refused even though the question is answered with Yes.
    process->findings->add(new LinkError(1, primary, MARK_ERROR));
    answers.answers = {IDYES};
    auto dlg = run([&](HWND d) {
        guitest::click(GetDlgItem(d, 206), 5, 5);
        guitest::click(GetDlgItem(d, 333), 4, 4);
        guitest::pump();
        guitest::key(VK_RETURN);
    });
    // Two boxes in order: the question, then the refusal. The dialog still closes as accepted,
    // with the model left at 1.
    ASSERT_EQ(answers.texts.size(), 2u);
    EXPECT_EQ(answers.texts[1], "The map is inconsistent.  The input type has not been changed.");
    EXPECT_EQ(answers.captions[1], "Error");
    EXPECT_EQ(process->inputModel, 1);
    EXPECT_EQ(dlg->status(), 1);
}

TEST_F(BusinessProcess, AnUnreadableDateKeepsTheDialogOpen) {
    // Minus one tells a script that never ran from one that saw no message box.
    int boxesWhileOpen = -1;
    bool stillOpen = false, focused = false;
    auto dlg = run([&](HWND d) {
        HWND date = GetDlgItem(d, 103);
        SetFocus(date);
        // The text is put in as a whole, without keys passing through the date field.
        SendMessage(date, WM_SETTEXT, 0, LPARAM("not a date"));
        guitest::click(GetDlgItem(d, 1), 5, 5);
        guitest::pump();
        // Read while the dialog is still open, which shows that the message came from OK and not
        // from the Escape below.
        boxesWhileOpen = int(answers.texts.size());
        stillOpen = IsWindowVisible(d);
        // The date control may give the focus to a child window of its own, so either one counts.
        focused = GetFocus() == date || IsChild(date, GetFocus());
        guitest::key(VK_ESCAPE);
    });
    EXPECT_EQ(boxesWhileOpen, 1);
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(focused);
    EXPECT_EQ(answers.texts[0], "The Date format entered is not supported.");
    EXPECT_EQ(dlg->status(), 0);
    EXPECT_EQ(process->creationDate.year, 1995);
}

TEST_F(BusinessProcess, AMapWithoutAPrimaryWorkflowOpens) {
    // The mark on the workflow and the id in the map are both cleared, so neither can lead to a
    // primary workflow. The recalculation is also made due, so that opening has to cope without
    // one.
    primary->primary = 0;
    process->primaryId = 0;
    process->recalcNeeded = 1;
    auto dlg = run([&](HWND) { guitest::key(VK_RETURN); });
    EXPECT_EQ(dlg->status(), 1);
    EXPECT_EQ(BusProcessDlg::primaryOf(process), nullptr);
}

TEST_F(BusinessProcess, HelpOpensItsTopicAndReportsAFailure) {
    win::clearHelpCalls();
    run([&](HWND d) {
        guitest::click(GetDlgItem(d, 209), 5, 5);
        guitest::key(VK_ESCAPE);
    });
    ASSERT_EQ(win::helpCalls().size(), 1u);
    EXPECT_EQ(win::helpCalls()[0].data, 5008u);
    // The help call is recorded and its failure reported in one box, with the dialog still open
    // for the Escape.
    ASSERT_EQ(answers.texts.size(), 1u);
    EXPECT_EQ(answers.texts[0], "Help System Error");
}

} // namespace
