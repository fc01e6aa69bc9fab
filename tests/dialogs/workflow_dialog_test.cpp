// The workflow dialog: its four pages on their start page, the page list, switching with each
// page's check and commit, OK and Cancel, the loop preview, and scripted runs through the
// controls' messages as the user makes them.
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
#include "platform/views/VNotifier.h"
#include "platform/views/VRadioButton.h"
#include "platform/win/Controls.h"
#include "platform/win/Dialog.h"
#include "platform/win/Help.h"
#include "platform/win/Input.h"
#include "platform/win/Message.h"

#include <functional>
#include <string>

namespace {

class WorkflowDialog : public MapDialogsTest {
protected:
    void SetUp() override {
        MapDialogsTest::SetUp();
        ASSERT_NE(view, nullptr);
        workflow = map()->primaryWorkflow();
        ASSERT_NE(workflow, nullptr);
        loop = loopOf(workflow);
        ASSERT_NE(loop, nullptr);
    }
    // Opens the dialog on the page; the script runs inside its modal loop.
    std::unique_ptr<WorkflowDlg> run(int16_t page, std::function<void(WorkflowDlg&)> script) {
        WorkflowDlg* made = nullptr;
        guitest::onNextModalLoop([&](HWND h) {
            made = dynamic_cast<WorkflowDlg*>(notifier().windowOf(h));
            if (made)
                script(*made);
            else
                PostMessage(h, WM_COMMAND, IDCANCEL, 0);
        });
        return std::make_unique<WorkflowDlg>(view, workflow, loop, page);
    }
    static HWND item(WorkflowDlg& d, int16_t id) { return GetDlgItem(d.hwnd(), id); }
    static std::string text(WorkflowDlg& d, int16_t id) {
        char buffer[256] = {};
        GetDlgItemText(d.hwnd(), id, buffer, sizeof buffer);
        return buffer;
    }
    // Replaces the text of the field with the focus, as the user selects and types.
    static void retype(const char* text) {
        guitest::key(VK_END);
        guitest::keyDown(VK_SHIFT);
        guitest::key(VK_HOME, true);
        guitest::keyUp(VK_SHIFT);
        guitest::type(text);
        guitest::pump();
    }
    // A click in the middle of a control.
    static void clickOn(HWND h) {
        RECT r;
        GetClientRect(h, &r);
        guitest::click(h, r.right / 2, r.bottom / 2);
        guitest::pump();
    }
    // A click on a row of the page list.
    static void clickPage(WorkflowDlg& d, int16_t page) {
        guitest::click(item(d, 101), 20, page * 52 + 26);
        guitest::pump();
    }
    WfWorkflow* workflow{nullptr};
    MapLoop* loop{nullptr};
};

// Pixels that differ between two pictures of a window, as (x, y).
std::vector<std::pair<int, int>> changedPixels(HWND h, const std::vector<COLORREF>& before) {
    std::vector<COLORREF> after = guitest::pixels(h);
    RECT r;
    GetClientRect(h, &r);
    std::vector<std::pair<int, int>> out;
    for (size_t i = 0; i < after.size() && i < before.size(); ++i)
        if (after[i] != before[i])
            out.emplace_back(int(i % size_t(r.right)), int(i / size_t(r.right)));
    return out;
}

struct Ending {
    const char* name;
    bool ok;
};

class ScriptedRun : public WorkflowDialog, public ::testing::WithParamInterface<Ending> {};

// Through the keys and clicks a user makes: Negotiation typed longer than Completion is
// refused with its message, corrected, the Values and Styles pages visited, a colour chosen.
TEST_P(ScriptedRun, TheFieldsAreWhatWasTypedAndChosen) {
    const bool ok = GetParam().ok;
    AppSettings.HoursPerDay = 8;
    std::vector<std::pair<int, int>> repainted;
    int previewWidth = 0, previewHeight = 0;
    auto dlg = run(PAGE_CYCLE_TIMES, [&](WorkflowDlg& d) {
        guitest::pump();
        EXPECT_EQ(currentHelpContext, 5014);
        // Negotiation: no longer computed, 2 days; Completion 1 day 7 hours.
        clickOn(item(d, 584));
        EXPECT_EQ(GetFocus(), mcl::spinEditOf(item(d, 491)));
        retype("2 days 0 hrs 0 mins");
        clickOn(item(d, 585));
        EXPECT_EQ(GetFocus(), mcl::spinEditOf(item(d, 492)));
        retype("1 days 7 hrs 0 mins");
        EXPECT_EQ(text(d, 589), "\xBB"
                                "2:0:0"); // refreshed as it is typed
        clickPage(d, PAGE_VALUES);
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text,
                  "Performer's Response Time can't exceed Performer's Completion Time");
        EXPECT_EQ(boxes.shown[0].caption, "Error");
        EXPECT_EQ(d.shownPage(), PAGE_CYCLE_TIMES);
        EXPECT_EQ(d.pageList->selectedItem(), PAGE_CYCLE_TIMES);
        EXPECT_EQ(GetFocus(), mcl::spinEditOf(item(d, 491)));
        retype("1 days 0 hrs 0 mins");
        clickPage(d, PAGE_VALUES);
        EXPECT_EQ(d.shownPage(), PAGE_VALUES);
        EXPECT_EQ(currentHelpContext, 5018);
        // A Negotiation value of 12.5.
        clickOn(item(d, 812));
        retype("12.5");
        clickPage(d, PAGE_STYLES);
        EXPECT_EQ(d.shownPage(), PAGE_STYLES);
        EXPECT_EQ(boxes.shown.size(), 1u);
        // Negotiation in red: only its quadrant of the preview changes.
        HWND preview = item(d, 226);
        RECT pr;
        GetClientRect(preview, &pr);
        previewWidth = pr.right;
        previewHeight = pr.bottom;
        guitest::repaint(preview);
        std::vector<COLORREF> before = guitest::pixels(preview);
        guitest::pickFromList(item(d, 306), 8);
        guitest::repaint(preview);
        repainted = changedPixels(preview, before);
        snapshot(d.hwnd(), ok ? "workflow_scripted_ok" : "workflow_scripted_cancel");
        clickOn(item(d, ok ? IDOK : IDCANCEL));
    });
    EXPECT_EQ(dlg->status(), ok ? 1 : 0);
    ASSERT_FALSE(repainted.empty());
    for (auto [x, y] : repainted) {
        EXPECT_GE(x, previewWidth / 2 - 1) << x << "," << y;
        EXPECT_LE(y, previewHeight / 2 + 1) << x << "," << y;
    }
    // Leaving the Cycle Times and Values pages wrote them, whichever way the dialog ended.
    const CycleTime* times = workflow->cycleTimes.entries;
    EXPECT_FALSE(times[0].specified);
    EXPECT_TRUE(times[1].specified);
    EXPECT_EQ(times[1].days, 1);
    EXPECT_EQ(times[1].hours, 0);
    EXPECT_EQ(times[1].minutes, 0);
    EXPECT_TRUE(times[2].specified);
    EXPECT_EQ(times[2].days, 1);
    EXPECT_EQ(times[2].hours, 7);
    EXPECT_FALSE(times[3].specified);
    const CycleCost* values = workflow->values.entries;
    EXPECT_TRUE(values[1].specified);
    EXPECT_EQ(values[1].value, 12.5);
    EXPECT_EQ(values[1].unit, 0);
    EXPECT_FALSE(values[0].specified);
    EXPECT_FALSE(values[2].specified);
    // The Styles page shown at the end is written by OK only.
    EXPECT_EQ(workflow->phaseColours[1], ok ? 8 : 0);
    for (int q : {0, 2, 3})
        EXPECT_EQ(workflow->phaseColours[q], 0);
    EXPECT_EQ(currentHelpContext, 5019); // until the dialog goes
    dlg.reset();
    EXPECT_EQ(currentHelpContext, 0); // the previous context is back
}

INSTANTIATE_TEST_SUITE_P(Table, ScriptedRun,
                         ::testing::Values(Ending{"ok", true}, Ending{"cancel", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WorkflowDialog, EachStartPageLooksRight) {
    workflow->customer.puts("Buyer");
    workflow->cycleTimes.setPhases(CycleTime(1, 2, 30, 1), CycleTime(0, 4, 0, 1),
                                   CycleTime(2, 0, 0, 1), CycleTime());
    workflow->values.setPhases(CycleCost(120.5, 0, 1), CycleCost(20, 2, 1), CycleCost(),
                               CycleCost(7, 1, 1));
    workflow->phaseColours[2] = 8;
    workflow->phaseLineStyles[3] = 1;
    for (int16_t page = 0; page < 4; ++page) {
        auto dlg = run(page, [page](WorkflowDlg& d) {
            guitest::pump();
            guitest::repaint(d.hwnd());
            snapshot(d.hwnd(), "workflow_page_" + std::to_string(page));
            guitest::key(VK_ESCAPE);
        });
        EXPECT_EQ(dlg->status(), 0);
    }
}

} // namespace
