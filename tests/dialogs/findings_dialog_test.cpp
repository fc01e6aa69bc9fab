// The Consistency Errors dialog over a map window: a row per finding with its mark, code
// and component, the rule text and help context of the selected finding, Go to Object and
// Close, and the column header.
#include "DialogTestSupport.h"
#include "tests/editor/MapViewFixture.h"

#include "dialogs/ErrDispDlg.h"
#include "dialogs/ErrDispTitle.h"
#include "editor/MapShape.h"
#include "frame/HelpSystem.h"
#include "model/LinkError.h"
#include "model/WfConditional.h"
#include "model/WfFreeText.h"
#include "model/WfLink.h"
#include "platform/base/VirtualKeys.h"
#include "platform/views/VDialog.h"
#include "platform/win/Controls.h"
#include "platform/win/Help.h"
#include "platform/win/Input.h"
#include "platform/win/Message.h"

#include <functional>

namespace {

// All three bytes are equal, so the value is the same grey in either byte order.
constexpr COLORREF GREY = 0xC0C0C0;
// Height of a row in the findings list. Clicks and pixel positions are computed from it: ROW + 7
// is 21, the middle of the second row, which covers 14 to 27.
constexpr int ROW = 14;

// A map with one workflow, opened in a view, and a separate list of findings. Tests of the dialog
// alone fill that list and call run(). Tests of the view's commands use process->findings instead,
// which the view reads and the check fills.
class Findings : public MapViewTest {
protected:
    void SetUp() override {
        MapViewTest::SetUp();
        loadControlsLibrary();
        process = emptyMap("Sales");
        order = addWorkflow(process, "Order", 100, 100);
        // The primary workflow is recorded on both sides, as an id in the process and as a flag on
        // the workflow, and the two must agree.
        process->primaryId = order->id;
        order->primary = 1;
        view = open(process);
    }
    void TearDown() override {
        // The findings were allocated by add(), so they are released here, before the base fixture
        // takes its own state down.
        findings.freeContents();
        MapViewTest::TearDown();
    }
    // The order of the calls is the order of the rows. The returned pointer lets a test attach
    // arguments or compare with the dialog's chosen finding.
    LinkError* add(int16_t code, WfComponent* c, int16_t mark) {
        auto* e = new LinkError(code, c, mark);
        findings.add(e);
        return e;
    }
    // Opens the dialog on the findings; the script runs while it is up.
    std::unique_ptr<ErrDispDlg> run(std::function<void(HWND)> script) {
        // The script must be registered first, because the dialog's constructor runs the modal
        // loop and returns after the dialog has closed. The returned object then still holds the
        // status and the chosen finding.
        guitest::onNextModalLoop(std::move(script));
        return std::make_unique<ErrDispDlg>(view, &findings);
    }
    static std::string text(HWND dlg, int16_t id) { return itemText(dlg, id); }

    WfBusProcess* process{nullptr};
    WfWorkflow* order{nullptr};
    MapView* view{nullptr};
    VOrdCollect findings;
};

// A finding's code, the id of the string resource with its rule, and the text the dialog must show
// for it.
struct RuleCase {
    int16_t code;
    uint16_t id;
    const char* text;
};

class RuleTexts : public Findings, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(RuleTexts, TheSelectedFindingShowsItsRuleAndHelpTopic) {
    const RuleCase& c = GetParam();
    EXPECT_EQ(ErrDispDlg::ruleTextId(c.code), c.id);
    add(c.code, order, MARK_ERROR);
    std::string rule;
    int16_t context = 0;
    // A value that is no rule's topic, so that restoring it can be told from leaving the rule's
    // topic in place.
    currentHelpContext = 77;
    // The dialog object returned by run() is not kept, so it is destroyed at the end of this
    // statement. That is why the context is read inside the script and the restored value after
    // it.
    run([&](HWND dlg) {
        rule = text(dlg, 201);
        context = currentHelpContext;
        guitest::key(VK_ESCAPE);
    });
    EXPECT_EQ(rule, c.text);
    // The help topic follows from the code by a fixed step: code 17 gives 5077.
    EXPECT_EQ(context, 5060 + c.code);
    EXPECT_EQ(currentHelpContext, 77); // given back with the dialog
    // The context is a global, so it is put back to 0 for the tests that follow.
    currentHelpContext = 0;
}

// The text ids do not follow from the codes by one rule. Codes 1 to 20 in this table give 21200
// plus the code, but 21 gives 21403 and 40 gives 22132, so several ranges are sampled.
INSTANTIATE_TEST_SUITE_P(
    Table, RuleTexts,
    ::testing::Values(
        RuleCase{1, 21201, "Conditional links can have only one incoming link."},
        RuleCase{3, 21203,
                 "Links to or from a conditional link must connect to a workflow.  Two "
                 "conditional links cannot be directly connected."},
        RuleCase{17, 21217,
                 "Links of mixed types (State-based  and Act-based) must return to a common "
                 "Workflow state."},
        RuleCase{20, 21220, "A Conditional link must have a condition."},
        RuleCase{21, 21403, "If no act can be taken in a state then it may cause deadlock."},
        RuleCase{40, 22132,
                 "It is recommended that the cycle time of a phase should either be set as "
                 "\"computed\" or specified as equal to the cycle time of the longest concurrent "
                 "subprocess."},
        RuleCase{46, 22152,
                 "Computed value for Negotiation should not exceed the specified value for "
                 "Completion."}),
    [](const auto& info) { return "code_" + std::to_string(info.param.code); });

// 46 is the highest code with a text, so 0 and 47 are the nearest values outside. The answer 0
// stands for no text.
TEST(FindingRules, CodesOutsideTheTableHaveNoRuleText) {
    EXPECT_EQ(ErrDispDlg::ruleTextId(0), 0);
    EXPECT_EQ(ErrDispDlg::ruleTextId(47), 0);
    EXPECT_EQ(ErrDispDlg::ruleTextId(-3), 0);
}

// A link is named after its origin, which is looked up by id. An id that no component has and an
// origin that is neither a workflow nor a conditional both give "Error". A finding without a
// component belongs to the business process itself.
TEST_F(Findings, EachKindOfComponentHasItsRowText) {
    auto* cond = new WfConditional;
    process->addComponent(cond);
    auto* note = new WfFreeText("a note");
    process->addComponent(note);
    auto* fromOrder = new WfLink(process);
    fromOrder->originId = order->id;
    auto* fromCond = new WfLink(process);
    fromCond->originId = cond->id;
    auto* fromNowhere = new WfLink(process);
    fromNowhere->originId = 999;
    auto* fromNote = new WfLink(process);
    fromNote->originId = note->id;
    const struct {
        WfComponent* component;
        const char* row;
    } cases[] = {
        {nullptr, "Business Process"},    {order, "Order"},
        {fromOrder, "Link from Order"},   {fromCond, "Link from Conditional Link"},
        {fromNowhere, "Link from Error"}, {fromNote, "Link from Error"},
        {cond, "Conditional Link"},       {note, ""},
    };
    for (const auto& c : cases) {
        LinkError e(6, c.component, MARK_WARNING);
        EXPECT_EQ(ErrDispDlg::rowText(&e), c.row);
    }
}

TEST_F(Findings, TheRowsShowTheirMarksCodesAndComponents) {
    add(19, order, MARK_ERROR);
    add(6, order, MARK_WARNING);
    add(18, nullptr, MARK_INFORMATION);
    add(26, order, 5); // no mark of its own
    std::vector<COLORREF> marks;
    COLORREF selectedMark = 0, selectedText = 0, plainText = 0, markLine = 0;
    std::vector<std::string> rows;
    // The window exists just while the script runs, so texts and pixels are collected here and
    // compared afterwards.
    run([&](HWND dlg) {
        HWND list = GetDlgItem(dlg, 100);
        EXPECT_EQ(SendMessage(list, LB_GETITEMHEIGHT, 0, 0), ROW);
        for (int i = 0; i < 4; ++i) {
            char buffer[64] = "";
            SendMessage(list, LB_GETTEXT, WPARAM(i), LPARAM(buffer));
            rows.push_back(buffer);
        }
        guitest::repaint(list);
        // Masks off the top byte, so the result compares directly with RGB values.
        auto at = [](HWND h, int x, int y) { return guitest::shownPixel(h, x, y) & 0xFFFFFF; };
        // Each point is written as an offset of 2 across and 1 down within its row, plus a spot
        // inside the mark. The third is (2 + 3, 2 * 14 + 1 + 6), which is (5, 35).
        marks = {at(list, 2 + 3, 0 * ROW + 1 + 6), at(list, 2 + 6, 1 * ROW + 1 + 8),
                 at(list, 2 + 3, 2 * ROW + 1 + 6), at(list, 2 + 6, 3 * ROW + 1 + 6)};
        RECT client;
        GetClientRect(list, &client);
        selectedMark = at(list, 1, 7); // row 0 is selected
        // Close to the right edge and past the end of the short text, so this reads the background
        // of the row and not a letter.
        selectedText = at(list, client.right - 4, 7);
        plainText = at(list, client.right - 4, ROW + 7);
        // Looks for the vertical line that divides the mark column from the rest of the row.
        markLine = at(list, 18, 3 * ROW + 7);
        snapshot(dlg, "findings_dialog");
        guitest::key(VK_ESCAPE);
    });
    EXPECT_EQ(rows, (std::vector<std::string>{"Order", "Order", "Business Process", "Order"}));
    EXPECT_EQ(marks,
              (std::vector<COLORREF>{RGB(255, 0, 0), RGB(255, 255, 0), RGB(0, 0, 255), GREY}));
    EXPECT_EQ(selectedMark, GREY); // the mark column stays light grey
    EXPECT_EQ(selectedText, GetSysColor(COLOR_HIGHLIGHT) & 0xFFFFFF);
    EXPECT_EQ(plainText, GetSysColor(COLOR_WINDOW) & 0xFFFFFF);
    EXPECT_EQ(markLine, RGB(127, 127, 127));
}

TEST_F(Findings, AClickShowsTheFindingAndGoToObjectChoosesIt) {
    // The first finding is selected when the dialog opens, so its message can be read before any
    // click.
    add(19, order, MARK_ERROR)->addArgument("Order");
    LinkError* second = add(18, nullptr, MARK_INFORMATION);
    second->addArgument("The business process does not have a name.");
    std::string firstMessage, secondMessage, secondRule;
    int16_t secondContext = 0;
    auto dlg = run([&](HWND d) {
        firstMessage = text(d, 202);
        HWND list = GetDlgItem(d, 100);
        // The click lands in the second row and to the right of the mark column. The pump lets the
        // selection change reach the dialog before its texts are read.
        guitest::click(list, 60, ROW + 7);
        guitest::pump();
        secondMessage = text(d, 202);
        secondRule = text(d, 201);
        secondContext = currentHelpContext;
        guitest::click(GetDlgItem(d, 1), 5, 5); // Go to Object
    });
    EXPECT_FALSE(firstMessage.empty());
    EXPECT_EQ(secondMessage, "The business process does not have a name.");
    EXPECT_EQ(secondRule, "A business process should have a name.");
    // 5060 plus code 18: the topic follows the selection while the dialog is open.
    EXPECT_EQ(secondContext, 5078);
    EXPECT_EQ(dlg->status(), 1);
    EXPECT_EQ(dlg->chosen, second);
    // Destroying the dialog, and not closing it, is what the test waits for before it expects the
    // earlier context of 0.
    dlg.reset();
    EXPECT_EQ(currentHelpContext, 0);
}

// No button is pressed: the double click both selects the row and ends the dialog with the status
// of Go to Object.
TEST_F(Findings, ADoubleClickOnARowGoesToItsObject) {
    add(6, order, MARK_WARNING);
    LinkError* second = add(18, nullptr, MARK_INFORMATION);
    auto dlg = run([&](HWND d) { guitest::doubleClick(GetDlgItem(d, 100), 60, ROW + 7); });
    EXPECT_EQ(dlg->status(), 1);
    EXPECT_EQ(dlg->chosen, second);
}

// The first row is selected all along, yet closing must not report it as chosen.
TEST_F(Findings, CloseChoosesNothing) {
    add(6, order, MARK_WARNING);
    auto dlg = run([&](HWND d) { guitest::click(GetDlgItem(d, 2), 5, 5); });
    EXPECT_EQ(dlg->status(), 0);
    EXPECT_EQ(dlg->chosen, nullptr);
}

TEST_F(Findings, HelpOpensTheSelectedRulesTopicAndReportsNothing) {
    add(21, order, MARK_WARNING);
    // Help calls are recorded across tests, so the record is emptied to make the count of one
    // meaningful.
    win::clearHelpCalls();
    run([&](HWND d) {
        guitest::click(GetDlgItem(d, 209), 5, 5);
        // Help leaves the dialog open, so Escape is needed to end the modal loop.
        guitest::key(VK_ESCAPE);
    });
    ASSERT_EQ(win::helpCalls().size(), 1u);
    EXPECT_EQ(win::helpCalls()[0].data, 5081u);
    EXPECT_TRUE(boxes.texts.empty());
}

// Return ends the dialog with status 1 although nothing could be chosen. A caller therefore has to
// look at the chosen finding too, and not just at the status.
TEST_F(Findings, AnEmptyListOpensAndGoesToNothing) {
    auto dlg = run([&](HWND d) {
        EXPECT_EQ(text(d, 202), "");
        guitest::key(VK_RETURN);
    });
    EXPECT_EQ(dlg->status(), 1);
    EXPECT_EQ(dlg->chosen, nullptr);
}

// The first slash ends the mark heading and the second ends the code heading. Later slashes stay
// in the component, as in "Comp/onent". The two flags tell a heading that is absent from one that
// is merely empty.
TEST(FindingsHeader, TheCaptionSplitsAtItsFirstTwoSlashes) {
    const struct {
        const char* caption;
        const char *mark, *code, *component;
        bool hasCode, hasComponent;
    } cases[] = {
        {"/&Rule/Component:", "", "&Rule", "Component:", true, true},
        {"Mark/Rule/Comp/onent", "Mark", "Rule", "Comp/onent", true, true},
        {"Mark/Rule", "Mark", "Rule", "", true, false},
        {"Plain", "Plain", "", "", false, false},
    };
    for (const auto& c : cases) {
        ErrDispTitle::Headings h = ErrDispTitle::split(c.caption);
        EXPECT_EQ(h.mark, c.mark) << c.caption;
        EXPECT_EQ(h.code, c.code) << c.caption;
        EXPECT_EQ(h.component, c.component) << c.caption;
        EXPECT_EQ(h.hasCode, c.hasCode) << c.caption;
        EXPECT_EQ(h.hasComponent, c.hasComponent) << c.caption;
    }
}

} // namespace

namespace {

// Check Consistency (F5) on a map window: the findings of the check are listed, and Go to
// Object on a workflow far down the map selects its loop and scrolls it into view.
TEST_F(Findings, CheckConsistencyListsTheFindingsAndGoToObjectShowsTheComponent) {
    // The fixture's map is replaced by a new one, and process, order and view are pointed at it,
    // because the far workflow must be there before the view opens.
    close(view);
    process = emptyMap("Sales");
    order = addWorkflow(process, "Order", 100, 100);
    process->primaryId = order->id;
    order->primary = 1;
    WfWorkflow* far = addWorkflow(process, "Far", 1400, 1200);
    process->recalcNeeded = 1;
    view = open(process);
    view->takeFocus();
    guitest::pump();
    // Noted so that the test can prove the map was scrolled in both directions.
    const int16_t beforeX = view->scrollX, beforeY = view->scrollY;
    std::vector<std::string> rows;
    guitest::onNextModalLoop([&](HWND dlg) {
        HWND list = GetDlgItem(dlg, 100);
        int farRow = -1;
        for (int i = 0; i < SendMessage(list, LB_GETCOUNT, 0, 0); ++i) {
            char buffer[64] = "";
            SendMessage(list, LB_GETTEXT, WPARAM(i), LPARAM(buffer));
            rows.push_back(buffer);
            if (rows.back() == "Far" && farRow < 0)
                farRow = i;
        }
        RECT item{};
        // If no row is called "Far", row 0 is used, so the script can still end the dialog and the
        // expectation below reports the failure.
        SendMessage(list, LB_GETITEMRECT, WPARAM(std::max(farRow, 0)), LPARAM(&item));
        guitest::click(list, 60, item.top + 7);
        guitest::pump();
        snapshot(dlg, "check_consistency");
        guitest::click(GetDlgItem(dlg, 1), 5, 5);
    });
    // The key goes through the view's own command. The listing runs its modal loop, script
    // included, before the pump returns.
    guitest::key(VK_F5);
    guitest::pump();
    ASSERT_FALSE(rows.empty());
    EXPECT_NE(std::find(rows.begin(), rows.end(), "Far"), rows.end());
    ASSERT_NE(process->findings, nullptr);
    MapShape* farShape = view->shapeOf(far);
    ASSERT_NE(farShape, nullptr);
    EXPECT_TRUE(farShape->isSelected());
    // Going to an object selects that object alone.
    EXPECT_FALSE(view->shapeOf(order)->isSelected());
    EXPECT_NE(view->scrollX, beforeX);
    EXPECT_NE(view->scrollY, beforeY);
    // The loop's bounds now lie in the window's client area.
    VRectangle b;
    farShape->bounds(&b);
    int16_t cw = 0, ch = 0;
    view->sizeOfImage(&cw, &ch);
    // The client size is in pixels and the bounds are in map units, so it is scaled by window over
    // viewport extent: 600 pixels at extents 2 and 1 show 1200 units.
    const int32_t we = view->zoomWindowExtent, ve = view->zoomViewportExtent;
    EXPECT_GE(b.left(), view->scrollX);
    EXPECT_LE(b.right(), view->scrollX + int32_t(cw) * we / ve);
    EXPECT_GE(b.top(), view->scrollY);
    EXPECT_LE(b.bottom(), view->scrollY + int32_t(ch) * we / ve);
    snapshot(view->hwnd(), "check_consistency_shown");
}

TEST_F(Findings, AConsistentMapSaysSoInsteadOfListing) {
    // With customer, performer and conditions filled in, the check has nothing left to report
    // about the workflow.
    order->customer.puts("Buyer");
    order->performer.puts("Seller");
    order->conditionsOfSatisfaction.puts("Goods delivered");
    process->recalcNeeded = 1;
    bool opened = false;
    guitest::onNextModalLoop([&](HWND) {
        opened = true;
        guitest::key(VK_ESCAPE);
    });
    view->checkConsistency();
    guitest::pump();
    // Read before the dialog below opens, since that one sets the flag as well.
    const bool openedByCheck = opened;
    // The script waits for a modal loop: this one takes it, so that no later test gets it.
    VDialog("APPL_OPTIONS_DLG", nullptr).modal();
    // Proves that the pending script has been used up. The flag copied earlier then shows that it
    // was not the check that used it.
    EXPECT_TRUE(opened);
    // Either no list at all or an empty one is acceptable after a check without findings.
    ASSERT_TRUE(!process->findings || process->findings->empty());
    EXPECT_FALSE(openedByCheck);
    ASSERT_FALSE(boxes.texts.empty());
    EXPECT_EQ(boxes.texts.back(), "The business process map is consistent.");
}

// No check has run here: a missing list gives the same message as a check that found nothing.
TEST_F(Findings, ViewLastErrorsWithoutAListSaysTheMapIsConsistent) {
    ASSERT_EQ(process->findings, nullptr);
    view->showLastErrors();
    ASSERT_FALSE(boxes.texts.empty());
    EXPECT_EQ(boxes.texts.back(), "The business process map is consistent.");
}

TEST_F(Findings, GoToObjectOnTheBusinessProcessOpensItsDialog) {
    // The list is put on the process directly, so the command has something to show without a
    // check.
    process->findings = new VOrdCollect;
    process->findings->add(new LinkError(18, nullptr, MARK_INFORMATION));
    std::string second;
    guitest::onNextModalLoop([&](HWND) {
        // A registered script serves one modal loop. The one for the second dialog is registered
        // from inside the first, before Return closes it and leads to the next.
        guitest::onNextModalLoop([&](HWND inner) {
            char caption[64] = "";
            GetWindowText(inner, caption, sizeof caption);
            second = caption;
            guitest::key(VK_ESCAPE);
        });
        guitest::key(VK_RETURN);
    });
    view->showLastErrors();
    guitest::pump();
    EXPECT_EQ(second, "Business Process Summary Information");
}

} // namespace
