// The tool palette and its picture buttons: the grid, binding, radio pressing, the pictures
// each draw state shows, and the hover notices.
#include "editor/ToolBox.h"
#include "frame/BarButton.h"
#include "platform/testing/GuiTest.h"
#include "platform/views/VBitMap.h"
#include "platform/views/VNotifier.h"
#include "platform/views/VView.h"
#include "platform/win/Input.h"
#include "platform/win/Window.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

// Receives clicks and hover notices.
class Receiver : public VObject {
public:
    // The count, not just the fact of a call, is kept so that a test can tell one run of the
    // operation from two.
    int16_t clicked() {
        ++clicks;
        return 1;
    }
    // The text is stored as 1 or 0 for present or null, so a test can compare whole pairs without
    // depending on a string: button 1 gives {0, 402}.
    int16_t notice(const char* text, int16_t id) {
        notices.push_back({text ? 1 : 0, id});
        return 1;
    }
    int clicks{0};
    std::vector<std::pair<int, int16_t>> notices;
};

const char* const pointerNames[] = {"PTR_UP", "PTR_DN", "PTR_DA", "PTR_DP"};
const char* const loopNames[] = {"WFT_UP", "WFT_DN", "WFT_DA", "WFT_DP"};

class Palette : public ::testing::Test {
protected:
    // The box is a child of the host, so the host comes first. It is shown because pictureShown
    // reads pixels from the screen, and the pump lets the first messages run before a test starts.
    void SetUp() override {
        guitest::start();
        host = std::make_unique<VView>(VFrame(20, 20, 300, 200), nullptr, vstyle::Popup);
        host->show();
        box = std::make_unique<ToolBox>(host.get(), 0, 0);
        guitest::pump();
    }
    // The child goes before its parent. Resetting the box here also ends the buttons' bindings
    // while the receiver they point to still exists.
    void TearDown() override {
        box.reset();
        host.reset();
        guitest::pump();
    }
    // The six buttons of a map window's palette.
    void addSix() {
        // The second argument makes the group a radio group, which the pressing tests rely on.
        // Commands run from 401 to 406, so a button's command is 401 plus its index.
        box->newGroup(0, 1);
        // A 1 gives the button a row of its own. The first and last have one and the four between
        // them stand in pairs.
        const int16_t own[6] = {1, 0, 0, 0, 0, 1};
        for (int16_t i = 0; i < 6; ++i)
            ASSERT_EQ(
                box->addButton(i == 1 ? loopNames : pointerNames, int16_t(401 + i), i, 10, own[i]),
                1);
    }
    // Only the position is returned; getRel still needs somewhere to put the width and height.
    static std::pair<int16_t, int16_t> placeOf(BarButton* b) {
        int16_t x, y, w, h;
        b->getRel(&x, &y, &w, &h);
        return {x, y};
    }
    // The picture a button shows: its pixel against the strip's three pictures.
    static int pictureShown(BarButton* b) {
        // The result is 0, 1 or 2 for the picture that matches and -1 if none does, so an
        // unexpected drawing fails the comparison instead of passing for some state.
        VBitMap strip("PTR_UP");
        HDC dc = strip.getHndl();
        int found = -1;
        // Picture f starts at column f * 24, so x = 5 in picture 2 is column 53 of the strip.
        // Every third pixel from 2 to 20 is compared both ways, 49 points, which leaves out the
        // outermost pixels. The first picture that agrees at all points wins.
        for (int f = 0; f < 3 && found < 0; ++f) {
            bool same = true;
            for (int y = 2; y < 22 && same; y += 3)
                for (int x = 2; x < 22 && same; x += 3)
                    same = GetPixel(dc, int16_t(f * 24 + x), int16_t(y)) ==
                           guitest::pixel(b->hwnd(), x, y);
            if (same)
                found = f;
        }
        // Pairs with getHndl above; the loops have no early return, so this line is reached on
        // every path.
        strip.ungetHndl();
        return found;
    }

    std::unique_ptr<VView> host;
    std::unique_ptr<ToolBox> box;
    Receiver receiver;
};

} // namespace

TEST_F(Palette, IsFiftyByNinetyEightAtItsPlace) {
    // The negative place shows that coordinates are signed and are not pulled back to 0.
    box->moveTo(-1, -1);
    int16_t x, y, w, h;
    box->getRel(&x, &y, &w, &h);
    EXPECT_EQ(x, -1);
    EXPECT_EQ(y, -1);
    // Two columns of 24 and four rows of 24 take 48 by 96, so the box is two pixels larger each
    // way.
    EXPECT_EQ(w, 50);
    EXPECT_EQ(h, 98);
    EXPECT_EQ(box->posX(), -1);
}

TEST_F(Palette, SixButtonsStandInFourRows) {
    addSix();
    // Button 0 fills the first row alone. Buttons 1 and 2 share the row at 24, buttons 3 and 4 the
    // row at 48, and button 5 gets the row at 72.
    const std::pair<int16_t, int16_t> places[6] = {{0, 0},  {0, 24},  {24, 24},
                                                   {0, 48}, {24, 48}, {0, 72}};
    for (int16_t i = 0; i < 6; ++i) {
        BarButton* b = box->button(i);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(placeOf(b), places[i]) << i;
        int16_t bx, by, w, h;
        b->getRel(&bx, &by, &w, &h);
        EXPECT_EQ(w, 24);
        EXPECT_EQ(h, 24);
        EXPECT_EQ(b->command(), 401 + i);
        EXPECT_EQ(b->isRadio(), 1);
        // Disabled until bound.
        EXPECT_FALSE(b->isEnabled());
    }
    // The index just past the last button gives null, so callers can probe for the end.
    EXPECT_EQ(box->button(6), nullptr);
}

TEST_F(Palette, AButtonOnItsOwnRowAfterAHalfRowStartsTheNextRow) {
    box->newGroup(0, 0);
    box->addButton(pointerNames, 1, -1, 10, 0);
    // Button 0 leaves the place at (24, 0) free, but a button with its own row may not use it and
    // goes to (0, 24). It also closes that row, so the third button lands at (0, 48), not at (24,
    // 24).
    box->addButton(pointerNames, 2, -1, 10, 1);
    box->addButton(pointerNames, 3, -1, 10, 0);
    EXPECT_EQ(placeOf(box->button(0)), std::make_pair(int16_t(0), int16_t(0)));
    EXPECT_EQ(placeOf(box->button(1)), std::make_pair(int16_t(0), int16_t(24)));
    EXPECT_EQ(placeOf(box->button(2)), std::make_pair(int16_t(0), int16_t(48)));
    EXPECT_EQ(box->button(0)->isRadio(), 0);
}

TEST_F(Palette, AButtonInsertedAtAnIndexTakesIt) {
    box->newGroup(0, 1);
    box->addButton(pointerNames, 1, -1, 10, 0);
    // An index of -1 appends, while 0 inserts in front and shifts the first button to index 1.
    // Indexes held from before an insertion therefore no longer name the same button.
    box->addButton(pointerNames, 2, 0, 10, 0);
    EXPECT_EQ(box->button(0)->command(), 2);
    EXPECT_EQ(box->button(1)->command(), 1);
}

TEST_F(Palette, BindingEnablesAButtonAndItsClickRunsTheOperation) {
    addSix();
    EXPECT_EQ(box->bindButton(2, &receiver, &Receiver::clicked), 1);
    EXPECT_TRUE(box->button(2)->isEnabled());
    // The click goes to the button's window, so the whole path from mouse message to the
    // receiver's method is tested. Messages are pumped before the count is read.
    guitest::click(box->button(2)->hwnd(), 5, 5);
    guitest::pump();
    EXPECT_EQ(receiver.clicks, 1);
    // A null receiver is a valid call: it succeeds, takes the binding away and disables the button
    // again.
    EXPECT_EQ(box->bindButton(2, nullptr, nullptr), 1);
    EXPECT_FALSE(box->button(2)->isEnabled());
    // With six buttons the valid indexes are 0 to 5. Both neighbours of that range are refused
    // with 0, and pressButton keeps the same rule.
    EXPECT_EQ(box->bindButton(-1, &receiver, &Receiver::clicked), 0);
    EXPECT_EQ(box->bindButton(6, &receiver, &Receiver::clicked), 0);
    EXPECT_EQ(box->pressButton(1, 6), 0);
}

TEST_F(Palette, PressingARadioButtonReleasesTheOneThatWasPressed) {
    addSix();
    for (int16_t i = 0; i < 6; ++i)
        box->bindButton(i, &receiver, &Receiver::clicked);
    // Every button was bound first because a disabled one does not release its neighbours when
    // pressed.
    EXPECT_EQ(box->pressButton(1, 0), 1);
    EXPECT_EQ(box->button(0)->isLatched(), 1);
    // 22 is 0x16 and 6 is 0x06. They differ only in 0x10, the selected bit, so a release keeps the
    // rest of the word.
    EXPECT_EQ(box->button(0)->drawState(), 22);
    box->pressButton(1, 1);
    EXPECT_EQ(box->button(1)->isLatched(), 1);
    EXPECT_EQ(box->button(0)->isLatched(), 0);
    EXPECT_EQ(box->button(0)->drawState(), 6);
    EXPECT_EQ(box->button(0)->shownFrame(), BarButton::Up);
    EXPECT_EQ(box->button(1)->shownFrame(), BarButton::Pressed);
    // A first argument of 0 releases the button and presses no other, so a radio group may stand
    // with nothing pressed.
    box->pressButton(0, 1);
    EXPECT_EQ(box->button(1)->isLatched(), 0);
    EXPECT_EQ(box->button(1)->drawState(), 6);
}

TEST_F(Palette, PressingADisabledRadioButtonShowsItPressedAndReleasesNoOther) {
    addSix();
    box->bindButton(0, &receiver, &Receiver::clicked);
    box->pressButton(1, 0);
    // Button 3 is not bound, so disabled.
    box->pressButton(1, 3);
    EXPECT_EQ(box->button(3)->drawState(), 22);
    EXPECT_EQ(box->button(3)->shownFrame(), BarButton::Pressed);
    // Button 0 keeps its latch, so two buttons of one group can look pressed at the same time.
    EXPECT_EQ(box->button(0)->isLatched(), 1);
}

TEST_F(Palette, HoverNoticesGoToTheReceiverOfEveryButton) {
    // The notice receiver is set while the box is still empty, so buttons added later must pick it
    // up. Binding a click operation to button 1 afterwards must not displace it.
    box->bindAll(&receiver, &Receiver::notice);
    addSix();
    box->bindButton(1, &receiver, &Receiver::clicked);
    BarButton* b = box->button(1);
    POINT p{5, 5};
    ClientToScreen(b->hwnd(), &p);
    // The real cursor is moved as well as the message sent, because the hover tracking later has
    // to notice the cursor's position by itself.
    SetCursorPos(p.x, p.y);
    guitest::mouseMove(b->hwnd(), 5, 5);
    guitest::pump();
    EXPECT_TRUE(b->hovering());
    // The notice is delayed: nothing has come after 120, and exactly one has come by 370.
    guitest::pumpFor(120);
    EXPECT_TRUE(receiver.notices.empty());
    guitest::pumpFor(250);
    ASSERT_EQ(receiver.notices.size(), 1u);
    // No text is passed, hence 0, and the id is the command of button 1, 401 + 1.
    EXPECT_EQ(receiver.notices[0], std::make_pair(0, int16_t(402)));
    // A mouse that stays put must not repeat the notice.
    guitest::pumpFor(200);
    EXPECT_EQ(receiver.notices.size(), 1u);
    // The mouse leaves: one notice of -1 and the tracking ends.
    SetCursorPos(0, 0);
    // No mouse message is sent for the leaving, so the tracking must find out from the cursor's
    // position while messages are pumped.
    guitest::pumpFor(250);
    ASSERT_EQ(receiver.notices.size(), 2u);
    EXPECT_EQ(receiver.notices[1], std::make_pair(0, int16_t(-1)));
    EXPECT_FALSE(b->hovering());
}

// ---- the button on its own

class Button : public Palette {};

// These buttons are made directly on the host, with no box around them, so the size and state come
// from BarButton alone. The width is that of one picture, 24, not of the three side by side.
TEST_F(Button, TakesTheSizeOfOnePictureOfItsStrip) {
    BarButton b(4, 6, pointerNames, host.get(), 10, nullptr);
    ASSERT_NE(b.hwnd(), 0);
    int16_t x, y, w, h;
    b.getRel(&x, &y, &w, &h);
    EXPECT_EQ(x, 4);
    EXPECT_EQ(y, 6);
    EXPECT_EQ(w, 24);
    EXPECT_EQ(h, 24);
    ASSERT_NE(b.getBitmap(), nullptr);
}

TEST_F(Button, EachDrawStateShowsItsPicture) {
    BarButton b(0, 0, pointerNames, host.get(), 10, nullptr);
    guitest::pump();
    // One step of the table: the state word with the latch and radio flag set before it, then the
    // expected picture and latch.
    struct Row {
        int16_t state;
        int16_t latched;
        int16_t radio;
        int picture;
        int16_t latchedAfter;
    };
    // The same word 0x16 shows the pressed picture in both of the first rows, but only the radio
    // button keeps a latch from it. With 0x06 the picture comes from the latch instead, which is
    // why latched 1 shows pressed and latched 0 shows up.
    const Row rows[] = {
        {0x16, 0, 0, BarButton::Pressed, 0}, // selection changed, selected
        {0x16, 0, 1, BarButton::Pressed, 1}, // a radio button latches
        {0x06, 1, 1, BarButton::Pressed, 1}, // selection changed: the latch decides
        {0x06, 0, 1, BarButton::Up, 0},       {0x03, 0, 0, BarButton::Up, 0}, // whole, enabled
        {0x03, 1, 0, BarButton::Pressed, 1}, // whole, enabled, latched
        {0x01, 0, 0, BarButton::Disabled, 0}, {0x00, 0, 0, BarButton::Disabled, 0},
        {0x56, 0, 1, BarButton::Pressed, 1}, // focus, selected
    };
    for (const Row& r : rows) {
        // One button serves all rows, so latch and radio are set anew each time, and before
        // setState, which reads them and may change the latch.
        b.setLatched(r.latched);
        b.setRadio(r.radio);
        b.setState(r.state);
        EXPECT_EQ(b.shownFrame(), r.picture) << r.state;
        // shownFrame is what the button reports; the pixels prove that this picture was really
        // drawn.
        EXPECT_EQ(pictureShown(&b), r.picture) << r.state;
        EXPECT_EQ(b.isLatched(), r.latchedAfter) << r.state;
    }
}

TEST_F(Button, SetStateGivesThePreviousWord) {
    BarButton b(0, 0, pointerNames, host.get(), 10, nullptr);
    b.setState(6);
    // The returned word is the one from the call before, so a caller can tell what changed.
    EXPECT_EQ(b.setState(22), 6);
    EXPECT_EQ(b.setState(6), 22);
}

TEST_F(Button, ADisabledButtonShowsItsDisabledPictureWhenRepainted) {
    BarButton b(0, 0, pointerNames, host.get(), 10, nullptr);
    b.enable(false);
    // No setState is called here: the repaint alone must choose the disabled picture from the
    // window's enabled state.
    guitest::repaint(b.hwnd());
    guitest::pump();
    EXPECT_EQ(b.shownFrame(), BarButton::Disabled);
    EXPECT_EQ(pictureShown(&b), BarButton::Disabled);
    b.enable(true);
    guitest::repaint(b.hwnd());
    guitest::pump();
    EXPECT_EQ(pictureShown(&b), BarButton::Up);
}

TEST_F(Button, WithoutAPictureNothingIsDrawn) {
    const char* const none[] = {"NO_SUCH_BITMAP"};
    BarButton b(0, 0, none, host.get(), 10, nullptr);
    EXPECT_EQ(b.getBitmap(), nullptr);
    EXPECT_EQ(b.paint(), 0);
    // A null array of names is accepted as well, and paint answers 0 just as for a name that finds
    // no bitmap.
    BarButton nameless(0, 0, nullptr, host.get(), 10, nullptr);
    EXPECT_EQ(nameless.paint(), 0);
}

TEST_F(Button, ANewPictureResizesTheButton) {
    BarButton b(0, 0, nullptr, host.get(), 10, nullptr);
    // The button starts without a picture, so its size can only come from this call.
    b.setBitmap("PTR_UP");
    int16_t x, y, w, h;
    b.getRel(&x, &y, &w, &h);
    EXPECT_EQ(w, 24);
    EXPECT_EQ(h, 24);
    VBitMap single("PTR_DN");
    b.setBitmap(&single);
    b.getRel(&x, &y, &w, &h);
    EXPECT_EQ(w, 8);
    // The cast picks the overload that takes a bitmap, since a bare nullptr would fit the name
    // overload too. It also detaches single, which is destroyed before b because it was declared
    // later.
    b.setBitmap(static_cast<VBitMap*>(nullptr));
}
