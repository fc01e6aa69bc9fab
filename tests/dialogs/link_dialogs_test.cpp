// The link dialog in both forms, the target link dialog and the conditional link dialog,
// over a map window and driven through their controls: rows clicked in the owner-drawn
// lists, styles and colours picked from the drop-down lists, rows of the multi-column list
// dragged, and OK, Cancel and Help.
#include "DialogTestSupport.h"
#include "tests/editor/MapViewFixture.h"

#include "dialogs/CondLinkDlg.h"
#include "dialogs/LinkDlg.h"
#include "dialogs/LnkRelation.h"
#include "dialogs/MapList.h"
#include "dialogs/MultiColList.h"
#include "dialogs/TargetLinkDlg.h"
#include "foundation/ArtFile.h"
#include "foundation/StorageSeq.h"
#include "frame/HelpSystem.h"
#include "model/WfConditional.h"
#include "model/WfLink.h"
#include "platform/base/VirtualKeys.h"
#include "platform/mcl/McListBox.h"
#include "platform/views/VNotifier.h"
#include "platform/win/Controls.h"
#include "platform/win/Help.h"
#include "platform/win/Input.h"
#include "platform/win/Message.h"

#include <functional>

namespace {

// Loop positions: 1 Negotiation, 2 Performance.
constexpr int16_t NEGOTIATION = 1;
constexpr int16_t PERFORMANCE = 2;

// Creates a link in the process and connects its two ends at the given loop positions. The tests
// pass 5 as the position at a conditional's end. The finished link is one of the process's
// components, and its place among them sets the order in which the conditional dialog lists it.
WfLink* addLink(WfBusProcess* p, WfComponent* origin, int16_t originPos, WfComponent* target,
                int16_t targetPos) {
    auto* l = new WfLink(p);
    l->connect(origin, new WfPosition(END_ORIGIN, 0, originPos), target,
               new WfPosition(END_TARGET, 0, targetPos), RELINK_ORIGIN, 1);
    return l;
}

// Three workflows with Order as the primary one. The view is not opened in SetUp, so that a test
// can add its links first and open the finished map with openView().
class Links : public MapViewTest {
protected:
    void SetUp() override {
        MapViewTest::SetUp();
        loadControlsLibrary();
        process = emptyMap("Sales");
        a = addWorkflow(process, "Order", 100, 100);
        a->primary = 1;
        process->primaryId = a->id;
        b = addWorkflow(process, "Ship", 400, 100);
        c = addWorkflow(process, "Bill", 400, 400);
    }
    void openView() { view = open(process); }
    // The middle of a list's row, in its client area.
    static POINT rowPoint(HWND list, int row) {
        RECT r{};
        SendMessage(list, LB_GETITEMRECT, WPARAM(row), LPARAM(&r));
        return POINT{int16_t(r.left + 20), int16_t((r.top + r.bottom) / 2)};
    }
    // Uses a real mouse click and not LB_SETCURSEL, because a selection set by message does not
    // notify the dialog.
    static void clickRow(HWND list, int row) {
        POINT p = rowPoint(list, row);
        guitest::click(list, p.x, p.y);
        guitest::pump();
    }
    // Finds the C++ object behind a window. Scripts need this because they run inside the dialog's
    // constructor, before the test's own variable is ready for use. The result is null if the
    // window belongs to another class.
    template <class D> static D* dialogOf(HWND h) {
        return dynamic_cast<D*>(notifier().windowOf(h));
    }
    static std::string rowText(HWND list, int row) {
        char buffer[64] = "";
        SendMessage(list, LB_GETTEXT, WPARAM(row), LPARAM(buffer));
        return buffer;
    }
    // Gives the first row with exactly this text, or -1. Tests look rows up by text so that they
    // do not depend on the order of the acts.
    static int rowOf(HWND list, const char* text) {
        for (int i = 0; i < SendMessage(list, LB_GETCOUNT, 0, 0); ++i)
            if (rowText(list, i) == text)
                return i;
        return -1;
    }
    WfBusProcess* process{nullptr};
    WfWorkflow *a{nullptr}, *b{nullptr}, *c{nullptr};
    MapView* view{nullptr};
};

TEST_F(Links, TheLinkDialogChangesOriginTargetStyleAndColour) {
    WfLink* link = addLink(process, a, PERFORMANCE, b, NEGOTIATION);
    openView();
    // Cleared after the map is set up, so that a 1 at the end can come from the dialog alone.
    process->recalcNeeded = 0;
    // Gives the link a kind that OK has to overwrite, as the plain acts chosen below make an
    // ordinary link.
    link->flowKind = FLOW_EXCEPTION;
    std::string caption, originName, targetName;
    int16_t context = 0;
    // Starts at 1 because the expected black is 0, which an output that was never written could
    // otherwise imitate.
    uint32_t colourBefore = 1, colourAfter = 1;
    guitest::onNextModalLoop([&](HWND d) {
        char text[64];
        GetWindowText(d, text, sizeof text);
        caption = text;
        context = currentHelpContext;
        originName = itemText(d, 110);
        targetName = itemText(d, 111);
        auto* dlg = dialogOf<LinkDlg>(d);
        // The null arguments skip the outputs the test does not need. Just the colour of the
        // connector is asked for.
        dlg->relationPane->connectorAt(0, nullptr, nullptr, &colourBefore, nullptr);
        HWND origin = GetDlgItem(d, 112), target = GetDlgItem(d, 113);
        clickRow(origin, rowOf(origin, "P:Agree"));
        clickRow(target, rowOf(target, "Negotiation"));
        dlg->relationPane->connectorAt(0, nullptr, nullptr, &colourAfter, nullptr);
        // Style and colour are stored as the index of the picked entry, so entry 1 must come back
        // as line style 1 and entry 6 as colour 6.
        guitest::pickFromList(GetDlgItem(d, 210), 1); // Dashed
        guitest::pickFromList(GetDlgItem(d, 211), 6); // Green
        guitest::pump();
        snapshot(d, "link_dialog");
        guitest::key(VK_RETURN);
    });
    // The constructor runs the whole dialog, so the script has to be registered before this line
    // and the link can be checked right after it.
    LinkDlg dlg(view, link, 0);
    EXPECT_EQ(caption, "Link Definition");
    EXPECT_EQ(context, 5003);
    EXPECT_EQ(originName, "Order");
    EXPECT_EQ(targetName, "Ship");
    EXPECT_EQ(dlg.status(), 1);
    EXPECT_EQ(link->originText.str(), "P:Agree");
    // The choices are the row numbers in their lists: "P:Agree" is row 0 of the origin list and
    // "Negotiation" is row 6 of the target list.
    EXPECT_EQ(link->originChoice, 0);
    EXPECT_EQ(link->targetText.str(), "Negotiation");
    EXPECT_EQ(link->targetChoice, 6);
    EXPECT_EQ(link->lineStyle, 1);
    EXPECT_EQ(link->colour, 6);
    EXPECT_EQ(link->flowKind, 0); // an act, also on a link that was an exception flow
    EXPECT_EQ(process->recalcNeeded, 1);
    EXPECT_EQ(colourAfter, 0u); // both normal: black
}

// "Performance" in the origin list is a state and not an act such as "P:Agree". The kind of the
// link follows from that row when OK is pressed.
TEST_F(Links, AStateAtTheOriginMakesAStateLink) {
    WfLink* link = addLink(process, a, PERFORMANCE, b, NEGOTIATION);
    openView();
    guitest::onNextModalLoop([&](HWND d) {
        HWND origin = GetDlgItem(d, 112);
        clickRow(origin, rowOf(origin, "Performance"));
        clickRow(GetDlgItem(d, 113), 0);
        guitest::key(VK_RETURN);
    });
    LinkDlg dlg(view, link, 0);
    EXPECT_EQ(link->originText.str(), "Performance");
    EXPECT_EQ(link->flowKind, FLOW_FROM_STATE);
}

TEST_F(Links, OkWithoutAClickWritesTheLinkBackUnchanged) {
    WfLink* link = addLink(process, a, PERFORMANCE, b, NEGOTIATION);
    openView();
    const std::string origin = link->originText.str(), target = link->targetText.str();
    // A stored choice beyond its list, as a map file can hold.
    link->originChoice = 40;
    // Cleared so that the test can see whether OK asks for a recalculation although nothing was
    // changed.
    process->recalcNeeded = 0;
    guitest::onNextModalLoop([&](HWND) { guitest::key(VK_RETURN); });
    LinkDlg dlg(view, link, 0);
    EXPECT_EQ(dlg.status(), 1);
    EXPECT_EQ(link->originText.str(), origin);
    EXPECT_EQ(link->targetText.str(), target);
    // The stored row is neither clamped nor reset. Without a click the dialog has no new choice to
    // write.
    EXPECT_EQ(link->originChoice, 40);
    EXPECT_EQ(process->recalcNeeded, 0);
}

TEST_F(Links, AnExceptionActShowsADarkRedConnectorAtOnce) {
    WfLink* link = addLink(process, a, PERFORMANCE, b, NEGOTIATION);
    openView();
    HWND targetList = 0;
    int cancelRow = -1;
    uint32_t colour = 0;
    COLORREF line = 0;
    // A first opening, ended with Escape, that just finds out which row holds "C:Cancel". The link
    // needs both the text and the matching row before the second opening.
    guitest::onNextModalLoop([&](HWND d) {
        targetList = GetDlgItem(d, 113);
        cancelRow = rowOf(targetList, "C:Cancel");
        guitest::key(VK_ESCAPE);
    });
    { LinkDlg probe(view, link, 0); }
    link->targetText.puts("C:Cancel");
    link->targetChoice = int16_t(cancelRow);
    guitest::onNextModalLoop([&](HWND d) {
        auto* dlg = dialogOf<LinkDlg>(d);
        dlg->relationPane->connectorAt(0, nullptr, nullptr, &colour, nullptr);
        // The middle of the pane's slanted line.
        int16_t w = 0, h = 0;
        dlg->relationPane->sizeOfImage(&w, &h);
        guitest::repaint(dlg->relationPane->hwnd());
        line = 0;
        // Walks down the pane's middle column to the first pixel that is not the grey background,
        // which belongs to the connector.
        for (int y = 0; y < h && !line; ++y) {
            COLORREF p = guitest::pixel(dlg->relationPane->hwnd(), w / 2, y) & 0xFFFFFF;
            if (p != 0xC0C0C0)
                line = p;
        }
        guitest::key(VK_ESCAPE);
    });
    LinkDlg dlg(view, link, 0);
    // The low byte of a COLORREF is red, so 0x7F is RGB(127, 0, 0). The first check reads the
    // stored colour and the second one the colour on the screen.
    EXPECT_EQ(colour, 0x7Fu);
    EXPECT_EQ(line, 0x7Fu);
}

TEST_F(Links, TheConnectorEndsMeetTheMiddlesOfTheirRows) {
    WfLink* link = addLink(process, a, NEGOTIATION, b, NEGOTIATION);
    openView();
    // Rows 3 and 5 differ, so an end drawn at the height of the other list's row would be noticed.
    link->originChoice = 3;
    link->targetChoice = 5;
    int rowHeight = 0, leftY = -1, rightY = -1, originTop = -1;
    guitest::onNextModalLoop([&](HWND d) {
        auto* dlg = dialogOf<LinkDlg>(d);
        HWND origin = GetDlgItem(d, 112);
        rowHeight = int(SendMessage(origin, LB_GETITEMHEIGHT, 0, 0));
        guitest::repaint(origin);
        originTop = dlg->relationPane->originTop;
        HWND pane = dlg->relationPane->hwnd();
        guitest::repaint(pane);
        int16_t w = 0, h = 0;
        dlg->relationPane->sizeOfImage(&w, &h);
        // Scans one column near each edge of the pane and keeps the first height that is not
        // background. Those are the heights of the connector's two ends.
        for (int y = 0; y < h; ++y) {
            if (leftY < 0 && (guitest::pixel(pane, 1, y) & 0xFFFFFF) != 0xC0C0C0)
                leftY = y;
            if (rightY < 0 && (guitest::pixel(pane, w - 8, y) & 0xFFFFFF) != 0xC0C0C0)
                rightY = y;
        }
        guitest::key(VK_ESCAPE);
    });
    LinkDlg dlg(view, link, 0);
    // The expected heights count rows from the top of the pane, which holds just while the origin
    // list is not scrolled.
    EXPECT_EQ(originTop, 0);
    EXPECT_GT(rowHeight, 0);
    // The row number times the row height plus half a row, in whole pixels: with a height of 13,
    // row 3 gives 39 + 6 = 45 and row 5 gives 65 + 6 = 71.
    EXPECT_EQ(leftY, 3 * rowHeight + rowHeight / 2);
    EXPECT_EQ(rightY, 5 * rowHeight + rowHeight / 2);
}

// Rows and colour are changed in the dialog's controls before Escape, so the test fails if a
// change is written to the link before OK.
TEST_F(Links, CancelAfterClicksLeavesTheLink) {
    WfLink* link = addLink(process, a, PERFORMANCE, b, NEGOTIATION);
    openView();
    const std::string origin = link->originText.str();
    const int32_t colour = link->colour;
    guitest::onNextModalLoop([&](HWND d) {
        clickRow(GetDlgItem(d, 112), 1);
        clickRow(GetDlgItem(d, 113), 2);
        guitest::pickFromList(GetDlgItem(d, 211), 8);
        guitest::pump();
        guitest::key(VK_ESCAPE);
    });
    LinkDlg dlg(view, link, 0);
    EXPECT_EQ(dlg.status(), 0);
    EXPECT_EQ(link->originText.str(), origin);
    EXPECT_EQ(link->colour, colour);
}

TEST_F(Links, EveryLineStyleIsOfferedAndAStoredOneStays) {
    WfLink* link = addLink(process, a, PERFORMANCE, b, NEGOTIATION);
    openView();
    link->lineStyle = 4; // None
    link->colour = 20;   // outside the colours
    // Starts at -2 because -1 is a real answer of CB_GETCURSEL and means that nothing is selected.
    int styles = 0, selectedStyle = -2, selectedColour = -2;
    std::string none;
    guitest::onNextModalLoop([&](HWND d) {
        HWND style = GetDlgItem(d, 210);
        styles = int(SendMessage(style, CB_GETCOUNT, 0, 0));
        selectedStyle = int(SendMessage(style, CB_GETCURSEL, 0, 0));
        selectedColour = int(SendMessage(GetDlgItem(d, 211), CB_GETCURSEL, 0, 0));
        char text[32] = "";
        SendMessage(style, CB_GETLBTEXT, 4, LPARAM(text));
        none = text;
        guitest::key(VK_RETURN);
    });
    LinkDlg dlg(view, link, 0);
    EXPECT_EQ(styles, 5);
    EXPECT_EQ(none, "None");
    EXPECT_EQ(selectedStyle, 4);
    // A colour outside the list selects nothing, and OK then keeps the stored 20 instead of
    // writing the -1 of the empty selection.
    EXPECT_EQ(selectedColour, -1);
    EXPECT_EQ(link->lineStyle, 4);
    EXPECT_EQ(link->colour, 20);
}

TEST_F(Links, ATargetWithASingleChoiceShowsItSelected) {
    WfLink* link = addLink(process, a, PERFORMANCE, b, NEGOTIATION);
    openView();
    // Without a valid loop position there are no acts or states to offer. The list falls back to
    // one row with the workflow's name.
    link->targetPosition->loopPosition = 7; // no position of a loop
    link->targetChoice = 3;
    int count = 0, selected = -2;
    std::string only;
    guitest::onNextModalLoop([&](HWND d) {
        HWND target = GetDlgItem(d, 113);
        count = int(SendMessage(target, LB_GETCOUNT, 0, 0));
        selected = int(SendMessage(target, LB_GETCURSEL, 0, 0));
        only = rowText(target, 0);
        guitest::key(VK_ESCAPE);
    });
    LinkDlg dlg(view, link, 0);
    EXPECT_EQ(count, 1);
    // The stored choice 3 lies beyond the single row, yet that row is shown selected.
    EXPECT_EQ(selected, 0);
    EXPECT_EQ(only, "Ship");
}

// The last constructor argument of 1 selects the form that edits the origin alone. That form has
// no target list, a caption and help topic of its own, and an OK button that depends on the
// selected row.
TEST_F(Links, TheOriginOnlyFormKeepsOkForAValidTrigger) {
    auto* cond = new WfConditional;
    process->addComponent(cond);
    WfLink* link = addLink(process, a, PERFORMANCE, cond, 5);
    openView();
    std::string caption;
    int16_t context = 0;
    // Each flag starts at the opposite of what is expected, so a script that never ran cannot pass
    // the test.
    bool okAtStart = false, okOnValid = false, hasTargetList = true;
    guitest::onNextModalLoop([&](HWND d) {
        char text[64];
        GetWindowText(d, text, sizeof text);
        caption = text;
        context = currentHelpContext;
        hasTargetList = GetDlgItem(d, 113) != 0;
        okAtStart = IsWindowEnabled(GetDlgItem(d, 1));
        HWND origin = GetDlgItem(d, 112);
        clickRow(origin, rowOf(origin, "P:Decline"));
        okOnValid = IsWindowEnabled(GetDlgItem(d, 1));
        guitest::key(VK_RETURN);
    });
    LinkDlg dlg(view, link, 1);
    EXPECT_EQ(caption, "Origin Link Definition");
    EXPECT_EQ(context, 5010);
    EXPECT_FALSE(hasTargetList);
    EXPECT_TRUE(okAtStart);
    EXPECT_TRUE(okOnValid);
    EXPECT_EQ(link->originText.str(), "P:Decline");
}

TEST_F(Links, TheOriginOnlyFormWithoutAValidRowKeepsOkDisabled) {
    auto* cond = new WfConditional;
    process->addComponent(cond);
    WfLink* link = addLink(process, a, PERFORMANCE, cond, 5);
    openView();
    // Without a selected row there is no trigger to confirm, so OK must be disabled from the
    // start.
    link->originChoice = 30; // beyond the list: no row is selected
    bool okAtStart = true;
    guitest::onNextModalLoop([&](HWND d) {
        okAtStart = IsWindowEnabled(GetDlgItem(d, 1));
        guitest::key(VK_ESCAPE);
    });
    LinkDlg dlg(view, link, 1);
    EXPECT_FALSE(okAtStart);
}

// The topic asked for is the context of the open dialog, 5003. When the help system does not
// answer, this dialog shows a message, unlike the findings dialog.
TEST_F(Links, HelpOfTheLinkDialogReportsItsFailure) {
    WfLink* link = addLink(process, a, PERFORMANCE, b, NEGOTIATION);
    openView();
    win::clearHelpCalls();
    guitest::onNextModalLoop([&](HWND d) {
        guitest::click(GetDlgItem(d, 209), 5, 5);
        guitest::key(VK_ESCAPE);
    });
    LinkDlg dlg(view, link, 0);
    ASSERT_EQ(win::helpCalls().size(), 1u);
    EXPECT_EQ(win::helpCalls()[0].data, 5003u);
    ASSERT_FALSE(boxes.texts.empty());
    EXPECT_EQ(boxes.texts.back(), "Help System Error");
}

// One call of LinkDlg::rowColours. The flags are those of the list's draw operation, where 1 is a
// full draw, 16 is disabled and 64 is selected. The last two fields are the expected text and
// background colours.
struct ColourCase {
    const char* name;
    long flags;
    bool valid, exception, lowWord;
    uint32_t fg, bg;
};

class RowColours : public ::testing::TestWithParam<ColourCase> {};

TEST_P(RowColours, FollowTheFlagsTheChoiceAndTheContrast) {
    const ColourCase& c = GetParam();
    // Both start at 1, which is no expected colour, so an output left unwritten shows up.
    uint32_t fg = 1, bg = 1;
    LinkDlg::rowColours(c.flags, c.valid, c.exception, c.lowWord, fg, bg);
    EXPECT_EQ(fg, c.fg);
    EXPECT_EQ(bg, c.bg);
}

// Read from the system when the program starts, so the table does not depend on one particular
// colour scheme.
const uint32_t WINDOW = GetSysColor(COLOR_WINDOW), TEXT = GetSysColor(COLOR_WINDOWTEXT),
               MARK = GetSysColor(COLOR_HIGHLIGHT), MARK_TEXT = GetSysColor(COLOR_HIGHLIGHTTEXT),
               GREY_TEXT = GetSysColor(COLOR_GRAYTEXT);

// The background follows the selected flag alone, while the text colour has an order of
// precedence. In "invalid_selected" the row is also an exception, yet grey wins over dark red.
INSTANTIATE_TEST_SUITE_P(
    Table, RowColours,
    ::testing::Values(ColourCase{"plain", 1, true, false, false, TEXT, WINDOW},
                      ColourCase{"selected", 64, true, false, false, MARK_TEXT, MARK},
                      ColourCase{"invalid", 1, false, false, false, GREY_TEXT, WINDOW},
                      ColourCase{"invalid_selected", 64, false, true, false, GREY_TEXT, MARK},
                      ColourCase{"exception", 1, true, true, false, 0x7F, WINDOW},
                      ColourCase{"disabled", 16, true, false, false, GREY_TEXT, WINDOW}),
    [](const auto& info) { return std::string(info.param.name); });

// Text too close to its background is replaced by the inverse of the background and not of the
// text: against 0x80 it becomes 0xFFFFFF - 0x80, which is 0xFFFF7F. When just red and green are
// compared, a difference of 0x0F is still too small and 0x10 is enough.
TEST(RowContrast, ColoursTooAlikeAreInverted) {
    const struct {
        uint32_t fg, bg;
        bool lowWord;
        uint32_t shown;
    } cases[] = {
        {0x7F, 0x80, false, 0xFFFF7F},         // a step apart
        {0x7F, 0x7F00, false, 0x7F},           // far apart
        {0xFF0000, 0x000000, false, 0xFF0000}, // blue alone differs: whole values apart
        {0xFF0000, 0x000000, true, 0xFFFFFF},  // red and green alone are compared
        {0x0F, 0x00, true, 0xFFFFFF},          {0x10, 0x00, true, 0x10},
        {0x00, 0x0F, true, 0xFFFFF0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LinkDlg::contrastColour(c.fg, c.bg, c.lowWord), c.shown)
            << std::hex << c.fg << " " << c.bg << " " << c.lowWord;
}

// A conditional with one incoming link and two outgoing ones. The link to Ship is added first, so
// the dialog shows it in row 0 and the one to Bill in row 1.
class Targets : public Links {
protected:
    void SetUp() override {
        Links::SetUp();
        cond = new WfConditional;
        process->addComponent(cond);
        in = addLink(process, a, PERFORMANCE, cond, 5);
        toShip = addLink(process, cond, 5, b, NEGOTIATION);
        toShip->condition.puts("weight > 10");
        toBill = addLink(process, cond, 5, c, NEGOTIATION);
        // 28 characters, which is longer than the 24 the dialog's list shows.
        toBill->condition.puts("an order placed on a holiday");
    }
    WfConditional* cond{nullptr};
    WfLink *in{nullptr}, *toShip{nullptr}, *toBill{nullptr};
};

TEST_F(Targets, TheTargetLinkDialogWritesConditionActStyleAndColour) {
    openView();
    process->recalcNeeded = 0;
    std::string caption, name;
    int16_t context = 0;
    COLORREF labelText = 0, labelBack = 0;
    guitest::onNextModalLoop([&](HWND d) {
        char text[64];
        GetWindowText(d, text, sizeof text);
        caption = text;
        context = currentHelpContext;
        name = itemText(d, 111);
        HWND label = GetDlgItem(d, 906);
        guitest::repaint(label);
        labelBack = guitest::pixel(label, 1, 1) & 0xFFFFFF;
        // Searches the label for its first pixel that is neither background nor white. That pixel
        // gives the colour of the letters.
        for (int y = 0; y < 12 && !labelText; ++y)
            for (int x = 0; x < 90 && !labelText; ++x) {
                COLORREF p = guitest::pixel(label, x, y) & 0xFFFFFF;
                if (p != labelBack && p != 0xFFFFFF)
                    labelText = p;
            }
        HWND condition = GetDlgItem(d, 112);
        SetFocus(condition);
        // Start and end of the selection are packed into one value in the 16-bit manner. 0 to
        // 0xFFFF covers the whole text, so typing replaces the old condition instead of adding to
        // it.
        SendMessage(condition, EM_SETSEL, 0, LPARAM(MAKELONG(0, 0xFFFF)));
        guitest::type("weight > 20");
        guitest::pump();
        HWND list = GetDlgItem(d, 113);
        clickRow(list, rowOf(list, "C:Request"));
        guitest::pickFromList(GetDlgItem(d, 210), 3);
        guitest::pump();
        snapshot(d, "target_link_dialog");
        guitest::key(VK_RETURN);
    });
    TargetLinkDlg dlg(view, toShip, 1, 0);
    EXPECT_EQ(caption, "Target Link Definition");
    EXPECT_EQ(context, 5004);
    EXPECT_EQ(name, "Ship");
    EXPECT_EQ(labelBack, 0xC0C0C0u);
    // In a COLORREF the third byte is blue, so this is RGB(0, 0, 127).
    EXPECT_EQ(labelText, 0x7F0000u);
    EXPECT_EQ(toShip->condition.str(), "weight > 20");
    EXPECT_EQ(toShip->targetText.str(), "C:Request");
    EXPECT_EQ(toShip->lineStyle, 3);
    // The new act is what asks for the recalculation. The next test shows that a changed condition
    // by itself does not.
    EXPECT_EQ(process->recalcNeeded, 1);
}

TEST_F(Targets, AConditionAloneNeverAsksForRecalculation) {
    openView();
    process->recalcNeeded = 0;
    guitest::onNextModalLoop([&](HWND d) {
        HWND condition = GetDlgItem(d, 112);
        SetFocus(condition);
        SendMessage(condition, EM_SETSEL, 0, LPARAM(MAKELONG(0, 0xFFFF)));
        // Six characters more than the field takes, so the test covers the limit of 64 as well.
        guitest::type(std::string(70, 'c').c_str());
        guitest::pump();
        guitest::key(VK_RETURN);
    });
    TargetLinkDlg dlg(view, toShip, 0, 0);
    EXPECT_EQ(toShip->condition.str(), std::string(64, 'c'));
    EXPECT_EQ(process->recalcNeeded, 0);
}

TEST_F(Targets, ALinkIntoAConditionalHasNoActToChoose) {
    auto* second = new WfConditional;
    process->addComponent(second);
    // A link between two conditionals has no workflow at its target, and so there is no act to
    // choose there.
    WfLink* chained = addLink(process, cond, 5, second, 5);
    chained->condition.puts("else");
    openView();
    bool listOn = true, labelOn = true, nameOn = true;
    // Starts as a question mark so that an empty name proves the control was read.
    std::string name = "?", caption;
    guitest::onNextModalLoop([&](HWND d) {
        listOn = IsWindowEnabled(GetDlgItem(d, 113));
        labelOn = IsWindowEnabled(GetDlgItem(d, 903));
        nameOn = IsWindowEnabled(GetDlgItem(d, 111));
        name = itemText(d, 111);
        char text[64];
        GetWindowText(d, text, sizeof text);
        caption = text;
        guitest::key(VK_RETURN);
    });
    // With 0 and 1 as the last two arguments the dialog carries the origin caption, while 1 and 0
    // gave it the target caption above.
    TargetLinkDlg dlg(view, chained, 0, 1);
    EXPECT_FALSE(listOn);
    EXPECT_FALSE(labelOn);
    EXPECT_FALSE(nameOn);
    EXPECT_EQ(name, "");
    EXPECT_EQ(caption, "Origin Link Definition");
    EXPECT_EQ(dlg.status(), 1);
}

// The height of a row of a multi-column list in its font.
int mclRowHeight(HWND list) {
    HDC dc = GetDC(list);
    // The text metrics are those of the font selected into the device context, so the list's own
    // font goes in first. The old one is put back before the context is released.
    HGDIOBJ old = SelectObject(dc, HFONT(SendMessage(list, WM_GETFONT, 0, 0)));
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(list, dc);
    // This has to agree with the height the control itself uses, or clicks computed from it land
    // in the wrong row. A font 13 high without external leading gives 16.
    return tm.tmHeight + tm.tmExternalLeading + 3;
}

// Drags a row of the multi-column list above another.
void dragRow(HWND list, int from, int to) {
    // The title row takes h + 2 pixels above row 0. Dragging row 1 to row 0 with h = 16 starts at
    // 18 + 16 + 8 = 42, the middle of the row, and ends at 18 + 2 = 20, just below the upper edge
    // of the target row.
    const int h = mclRowHeight(list), title = h + 2;
    const int y0 = title + from * h + h / 2, y1 = title + to * h + 2;
    guitest::mouseDown(list, 30, y0);
    // A step halfway with the button held, so that the control sees movement before the pointer
    // reaches its goal.
    guitest::mouseMove(list, 30, (y0 + y1) / 2, MK_LBUTTON);
    guitest::mouseMove(list, 30, y1, MK_LBUTTON);
    guitest::mouseUp(list, 30, y1);
    guitest::pump();
}

// The row travels in the message and the column in the record, together with the buffer and its
// size. The buffer starts empty, so a cell the control does not fill reads as an empty string.
std::string cell(HWND list, int row, int column) {
    char buffer[64] = "";
    MCLGETCELLTEXT rec;
    rec.column = WORD(column);
    rec.buffer = buffer;
    rec.size = sizeof buffer;
    SendMessage(list, MCL_GETCELLTEXT, WPARAM(row), LPARAM(&rec));
    return buffer;
}

TEST_F(Targets, TheConditionalDialogShowsItsLinksAndNamesItsIncomingEnd) {
    openView();
    // Gives the incoming link another target text and choice, so that the naming done by the
    // dialog becomes visible.
    in->targetText.puts("C:Request");
    in->targetChoice = 1;
    process->recalcNeeded = 0;
    std::vector<std::string> cells;
    std::string origin, act, caption;
    int16_t context = 0;
    guitest::onNextModalLoop([&](HWND d) {
        char text[64];
        GetWindowText(d, text, sizeof text);
        caption = text;
        context = currentHelpContext;
        HWND list = GetDlgItem(d, 104);
        // Column 0 holds the condition and column 1 the target's name and act, joined by a colon.
        for (int r = 0; r < 2; ++r)
            for (int k = 0; k < 2; ++k)
                cells.push_back(cell(list, r, k));
        origin = itemText(d, 103);
        act = itemText(d, 105);
        snapshot(d, "conditional_link_dialog");
        guitest::key(VK_ESCAPE);
    });
    CondLinkDlg dlg(view, cond);
    EXPECT_EQ(caption, "Conditional Link Definition");
    EXPECT_EQ(context, 5005);
    EXPECT_EQ(cells, (std::vector<std::string>{"weight > 10", "Ship:" + toShip->targetText.str(),
                                               "an order placed on a hol",
                                               "Bill:" + toBill->targetText.str()}));
    // Just the shown text is cut to 24 characters. The stored condition keeps its full length.
    EXPECT_EQ(toBill->condition.str(), "an order placed on a holiday");
    EXPECT_EQ(origin, "Order");
    EXPECT_EQ(act, in->originText.str());
    // Opening named the incoming link's target end, and that stays after Cancel.
    EXPECT_EQ(dlg.status(), 0);
    EXPECT_EQ(in->targetText.str(), "Conditional Link");
    // 9999 lies beyond the rows of a list and marks an end that has no act to choose.
    EXPECT_EQ(in->targetChoice, 9999);
    // Opening the dialog changed the link, so a recalculation is asked for even though the dialog
    // was cancelled.
    EXPECT_EQ(process->recalcNeeded, 1);
    process->recalcNeeded = 0;
    // A second opening finds the end already named and must leave the process alone.
    guitest::onNextModalLoop([&](HWND) { guitest::key(VK_ESCAPE); });
    CondLinkDlg again(view, cond);
    EXPECT_EQ(process->recalcNeeded, 0); // nothing more to name
}

TEST_F(Targets, DraggedRowsReorderTheLinksAndTheMapSavesAndReopensSo) {
    openView();
    // The places of both links among all the components are noted, because a reorder is expected
    // to exchange just these two places.
    const int32_t shipAt = process->components.indexOf(toShip);
    const int32_t billAt = process->components.indexOf(toBill);
    cond->name.puts("leftover");
    guitest::onNextModalLoop([&](HWND d) {
        // Row 1 is the link to Bill, which moves above the link to Ship.
        dragRow(GetDlgItem(d, 104), 1, 0);
        guitest::key(VK_RETURN);
    });
    CondLinkDlg dlg(view, cond);
    EXPECT_EQ(dlg.status(), 1);
    // The links swap places: the one to Bill now stands where the one to Ship stood, and the other
    // way round. The drag counts because Return confirmed the dialog.
    EXPECT_EQ(process->components.indexOf(toBill), shipAt);
    EXPECT_EQ(process->components.indexOf(toShip), billAt);
    EXPECT_EQ(cond->name.str(), ""); // OK empties the name

    const char* base = std::getenv("TESSALY_TEST_DATA");
    const std::string file = std::string(base ? base : "/tmp") + "/reordered.qza";
    {
        // The inner block ends the writer's life before the same file is opened for reading.
        // Within it the order is write, close, commit, and commit is told whether the writing
        // succeeded.
        ArtFile out(file.c_str(), ART_WRITE);
        ASSERT_NE(out.open(), HFILE_ERROR);
        out.root()->addObject(process);
        const bool written = out.writeRoot() > 0;
        out.close();
        ASSERT_EQ(out.commit(written), 1);
    }
    ArtFile back(file.c_str(), ART_READ);
    ASSERT_NE(back.open(), HFILE_ERROR);
    StorageSeq* stored = back.root()->getSeq(ID_BUSINESS_PROCESS);
    ASSERT_NE(stored, nullptr);
    // A new process without any tie to the open map, so what is checked next can come from the
    // file alone.
    WfBusProcess reopened(nullptr);
    reopened.restore(*stored, file.c_str());
    back.close();
    // Pointers do not survive the file but ids do, so the components are matched by id.
    WfComponent* reopenedCond = reopened.componentById(cond->id);
    ASSERT_NE(reopenedCond, nullptr);
    VOrdCollect out;
    reopened.linksFrom(reopenedCond, out);
    ASSERT_EQ(out.count(), 2);
    // linksFrom gives the links in their stored order, so the link to Bill coming first proves
    // that the new order was saved.
    EXPECT_EQ(out.at<WfLink>(0)->id, toBill->id);
    EXPECT_EQ(out.at<WfLink>(1)->id, toShip->id);
}

// The same drag as above, but ended with Escape: the new order lives in the list until OK writes
// it to the process.
TEST_F(Targets, CancelAfterADragKeepsTheOrder) {
    openView();
    const int32_t shipAt = process->components.indexOf(toShip);
    guitest::onNextModalLoop([&](HWND d) {
        dragRow(GetDlgItem(d, 104), 1, 0);
        guitest::key(VK_ESCAPE);
    });
    CondLinkDlg dlg(view, cond);
    EXPECT_EQ(process->components.indexOf(toShip), shipAt);
}

TEST_F(Targets, EditTargetChangesTheRowAndKeepsItsCell) {
    openView();
    std::string after;
    DWORD current = 0;
    guitest::onNextModalLoop([&](HWND d) {
        HWND list = GetDlgItem(d, 104);
        // Makes the cell at row 1, column 1 current. Edit Target works on the row of the current
        // cell, here the link to Bill.
        SendMessage(list, MCL_SETCURCELL, 0, LPARAM(MAKELONG(1, 1)));
        // Registered before the button is clicked, because the click opens the target link dialog
        // and runs its modal loop at once.
        guitest::onNextModalLoop([&](HWND target) {
            HWND condition = GetDlgItem(target, 112);
            SetFocus(condition);
            SendMessage(condition, EM_SETSEL, 0, LPARAM(MAKELONG(0, 0xFFFF)));
            guitest::type("on a weekday");
            guitest::pump();
            guitest::key(VK_RETURN);
        });
        guitest::click(GetDlgItem(d, 204), 5, 5);
        guitest::pump();
        after = cell(list, 1, 0);
        // The row has been refreshed by now, and the current cell must still be the one set before
        // the edit.
        current = DWORD(SendMessage(list, MCL_GETCURCELL, 0, 0));
        guitest::key(VK_ESCAPE);
    });
    CondLinkDlg dlg(view, cond);
    // OK in the inner dialog writes to the link at once. Escape in the outer dialog does not take
    // that back.
    EXPECT_EQ(toBill->condition.str(), "on a weekday");
    EXPECT_EQ(after, "on a weekday");
    EXPECT_EQ(current, MAKELONG(1, 1));
}

TEST_F(Targets, ADoubleClickOnARowOpensItsTargetDialog) {
    openView();
    std::string opened;
    guitest::onNextModalLoop([&](HWND d) {
        HWND list = GetDlgItem(d, 104);
        guitest::onNextModalLoop([&](HWND target) {
            opened = itemText(target, 112);
            guitest::key(VK_ESCAPE);
        });
        const int h = mclRowHeight(list);
        // h + 2 skips the title row and h / 2 reaches the middle of row 0.
        guitest::doubleClick(list, 30, h + 2 + h / 2);
        guitest::pump();
        guitest::key(VK_ESCAPE);
    });
    CondLinkDlg dlg(view, cond);
    EXPECT_EQ(opened, "weight > 10");
}

TEST_F(Targets, EditOriginShowsTheChangedOriginAct) {
    openView();
    std::string act;
    guitest::onNextModalLoop([&](HWND d) {
        guitest::onNextModalLoop([&](HWND link) {
            // In this dialog control 112 is the list of the origin's acts. In the target link
            // dialog the same id is the condition's edit line.
            HWND origin = GetDlgItem(link, 112);
            clickRow(origin, rowOf(origin, "C:Cancel"));
            guitest::key(VK_RETURN);
        });
        guitest::click(GetDlgItem(d, 203), 5, 5);
        guitest::pump();
        // Read after the inner dialog has closed and before the outer one does, since the text
        // must change while the conditional dialog stays open.
        act = itemText(d, 105);
        guitest::key(VK_ESCAPE);
    });
    CondLinkDlg dlg(view, cond);
    EXPECT_EQ(act, "C:Cancel");
    EXPECT_EQ(in->originText.str(), "C:Cancel");
}

TEST_F(Targets, AConditionalWithoutLinksSaysSo) {
    auto* lonely = new WfConditional;
    process->addComponent(lonely);
    openView();
    std::string origin, first;
    bool editOrigin = true, editTarget = true;
    guitest::onNextModalLoop([&](HWND d) {
        origin = itemText(d, 103);
        // The list shows its message as an ordinary row, so cell (0, 0) holds it. There is no link
        // behind that row, which is why both edit buttons have to be disabled.
        first = cell(GetDlgItem(d, 104), 0, 0);
        editOrigin = IsWindowEnabled(GetDlgItem(d, 203));
        editTarget = IsWindowEnabled(GetDlgItem(d, 204));
        guitest::key(VK_RETURN);
    });
    CondLinkDlg dlg(view, lonely);
    EXPECT_EQ(origin, "no origin links assigned");
    EXPECT_EQ(first, "no target links assigned");
    EXPECT_FALSE(editOrigin);
    EXPECT_FALSE(editTarget);
    EXPECT_EQ(dlg.status(), 1);
}

TEST_F(Targets, ALinkIntoAnotherConditionalShowsConditional) {
    auto* second = new WfConditional;
    process->addComponent(second);
    addLink(process, cond, 5, second, 5);
    openView();
    std::string action;
    guitest::onNextModalLoop([&](HWND d) {
        // The new link is the third from the conditional, so it stands in row 2. Its second column
        // has a fixed word in place of the name and act of a workflow.
        action = cell(GetDlgItem(d, 104), 2, 1);
        guitest::key(VK_ESCAPE);
    });
    CondLinkDlg dlg(view, cond);
    EXPECT_EQ(action, "Conditional");
}

// Thirty characters are cut to 24, a shorter text stays as it is, and a null pointer is treated as
// an empty condition.
TEST(ConditionText, ShowsItsFirst24Characters) {
    EXPECT_EQ(CondLinkDlg::shownCondition("012345678901234567890123456789"),
              "012345678901234567890123");
    EXPECT_EQ(CondLinkDlg::shownCondition("short"), "short");
    EXPECT_EQ(CondLinkDlg::shownCondition(nullptr), "");
}

} // namespace
