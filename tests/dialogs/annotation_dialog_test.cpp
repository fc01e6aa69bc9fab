// The Annotation dialog, opened from an annotated text's shape on a map window and driven
// through its controls: the text with its line breaks, alignment, border and word wrap and
// the font chosen in the font dialog reach the annotation and its shape on OK only.
#include "DialogTestSupport.h"
#include "tests/editor/MapViewFixture.h"

#include "dialogs/FreeTextDlg.h"
#include "editor/MapFont.h"
#include "editor/MapFreeText.h"
#include "frame/HelpSystem.h"
#include "model/WfFreeText.h"
#include "platform/base/VirtualKeys.h"
#include "platform/win/ChooseFont.h"
#include "platform/win/Controls.h"
#include "platform/win/Help.h"
#include "platform/win/Message.h"

#include <functional>

namespace {

// The fixture builds a map with one workflow and one annotation, opens it in a view and takes the
// annotation's shape from that view. A script given to edit() is queued for the next modal loop,
// so it runs inside the dialog while editProperties() is still waiting. The script works the
// controls by id, copies what it sees into locals of the test and has to close the dialog itself.
// Expectations on the model and the shape follow once edit() has returned.
class Annotation : public MapViewTest {
protected:
    void SetUp() override {
        MapViewTest::SetUp();
        loadControlsLibrary();
        process = emptyMap("Sales");
        auto* w = addWorkflow(process, "Order", 100, 100);
        w->primary = 1;
        process->primaryId = w->id;
        note = new WfFreeText("Check the stock");
        note->location.set(300, 200);
        // Left alignment, a border and word wrap are the starting state, so the dialog opens with
        // 105, 108 and 109 checked and 106 and 107 clear.
        note->alignment = ALIGN_LEFT;
        note->border = 1;
        note->wordWrap = 1;
        process->addComponent(note);
        view = open(process);
        shape = dynamic_cast<MapFreeText*>(view->shapeOf(note));
        // Cleared last, after the setup's own changes to the map, so that the tests can read 1 or
        // 0 as the effect of the dialog alone.
        process->modified = 0;
    }
    void edit(std::function<void(HWND)> script) {
        // The script has to be queued first, because editProperties() returns only after its modal
        // loop has ended.
        guitest::onNextModalLoop(std::move(script));
        shape->editProperties(0);
        guitest::pump();
    }
    WfBusProcess* process{nullptr};
    WfFreeText* note{nullptr};
    MapView* view{nullptr};
    MapFreeText* shape{nullptr};
};

TEST_F(Annotation, OkWritesTextAlignmentBorderAndWordWrap) {
    ASSERT_NE(shape, nullptr);
    std::string caption, shown;
    int16_t context = 0;
    std::vector<bool> before;
    edit([&](HWND d) {
        char text[32];
        GetWindowText(d, text, sizeof text);
        caption = text;
        context = currentHelpContext;
        shown = itemText(d, 102);
        // Ids 105 to 107 are the alignment buttons, 108 is the border and 109 the word wrap; the
        // order here is that of the expected vector.
        for (int16_t id : {105, 106, 107, 108, 109})
            before.push_back(IsDlgButtonChecked(d, id) != 0);
        HWND field = GetDlgItem(d, 102);
        SetFocus(field);
        // The range 0 to 0xFFFF is packed into one parameter and covers the whole text, so the
        // typing replaces it instead of adding to it.
        SendMessage(field, EM_SETSEL, 0, LPARAM(MAKELONG(0, 0xFFFF)));
        guitest::type("First line");
        guitest::key(VK_RETURN); // a new line in the text
        guitest::type("Second");
        // The typed keys have to be taken by the text field before the clicks below move the
        // focus.
        guitest::pump();
        guitest::click(GetDlgItem(d, 106), 4, 4);
        guitest::click(GetDlgItem(d, 108), 4, 4);
        guitest::pump();
        snapshot(d, "annotation");
        guitest::click(GetDlgItem(d, 1), 5, 5);
    });
    EXPECT_EQ(caption, "Annotation");
    EXPECT_EQ(context, 5009);
    EXPECT_EQ(shown, "Check the stock");
    EXPECT_EQ(before, (std::vector<bool>{true, false, false, true, true}));
    // The Enter key is stored as the pair CR LF, not as a single newline.
    EXPECT_EQ(note->name.str(), "First line\r\nSecond");
    EXPECT_EQ(note->alignment, ALIGN_RIGHT);
    EXPECT_EQ(note->border, 0);
    // Button 109 was not clicked, so word wrap keeps its value while the border beside it changes.
    EXPECT_EQ(note->wordWrap, 1);
    EXPECT_EQ(process->modified, 1);
    // The font went to the shape unchanged, its previous one kept for undo.
    ASSERT_NE(shape->getFont(), nullptr);
    EXPECT_NE(shape->getPreviousFont(), nullptr);
    EXPECT_EQ(currentHelpContext, 0);
}

// The note starts left aligned, so a centred result can come only from the case where none of the
// three buttons is checked, not from a value left as it was.
TEST_F(Annotation, NoAlignmentCheckedStoresCentred) {
    edit([&](HWND d) {
        for (int16_t id : {105, 106, 107})
            CheckDlgButton(d, id, 0);
        // Enter in the text makes a new line: OK is clicked.
        guitest::click(GetDlgItem(d, 1), 5, 5);
    });
    EXPECT_EQ(note->alignment, ALIGN_CENTRE);
}

TEST_F(Annotation, AnEmptyTextOpensEmptyAndStaysEmpty) {
    note->name.puts("");
    // A value other than the expected empty string, so the test fails if the script never runs.
    std::string shown = "?";
    edit([&](HWND d) {
        shown = itemText(d, 102);
        guitest::click(GetDlgItem(d, 1), 5, 5);
    });
    EXPECT_EQ(shown, "");
    EXPECT_EQ(note->name.str(), "");
}

TEST_F(Annotation, TheChosenFontReachesTheShapeOnOk) {
    int16_t fontContext = 0;
    edit([&](HWND d) {
        // The font dialog is a second modal loop inside the first, so its script is queued from
        // within the outer one and before the click on 203 that opens it.
        guitest::onNextModalLoop([&](HWND font) {
            fontContext = currentHelpContext;
            SetDlgItemText(font, FONT_SIZE_LIST, "20");
            guitest::key(VK_RETURN);
        });
        guitest::click(GetDlgItem(d, 203), 5, 5);
        guitest::pump();
        guitest::click(GetDlgItem(d, 1), 5, 5);
    });
    EXPECT_EQ(fontContext, 5043);
    ASSERT_NE(shape->getFont(), nullptr);
    EXPECT_EQ(shape->getFont()->pointSize(), 20);
    // The size is written to the annotation as well as to the font of its shape.
    EXPECT_EQ(note->fontSize, 20);
}

TEST_F(Annotation, CancelAfterAFontChangeLeavesTheShape) {
    // The shape may have no font yet. Zero stands for that both here and in the comparison after
    // Cancel, so the check works either way.
    const int16_t size = shape->getFont() ? shape->getFont()->pointSize() : 0;
    const std::string text = note->name.str();
    edit([&](HWND d) {
        guitest::onNextModalLoop([&](HWND font) {
            SetDlgItemText(font, FONT_SIZE_LIST, "30");
            guitest::key(VK_RETURN);
        });
        guitest::click(GetDlgItem(d, 203), 5, 5);
        guitest::pump();
        // A second pending change beside the 30 point font; Escape has to discard both.
        CheckDlgButton(d, 109, 0);
        guitest::key(VK_ESCAPE);
    });
    EXPECT_EQ(shape->getFont() ? shape->getFont()->pointSize() : 0, size);
    EXPECT_EQ(note->name.str(), text);
    EXPECT_EQ(note->wordWrap, 1);
    EXPECT_EQ(process->modified, 0);
}

TEST_F(Annotation, HelpOpensItsTopic) {
    // Earlier calls are dropped so that the count of one below belongs to this click.
    win::clearHelpCalls();
    edit([&](HWND d) {
        guitest::click(GetDlgItem(d, 103), 5, 5);
        guitest::key(VK_ESCAPE);
    });
    ASSERT_EQ(win::helpCalls().size(), 1u);
    EXPECT_EQ(win::helpCalls()[0].data, 5009u);
    ASSERT_FALSE(boxes.texts.empty());
    EXPECT_EQ(boxes.texts.back(), "Help System Error");
}

} // namespace
