// The tool bar and the status line: where the bar and its buttons go, the buttons' bound
// and pressed states, and the status line's height, font and fields.
#include "FrameTestSupport.h"

#include "frame/BarButton.h"
#include "frame/StatusBar.h"
#include "frame/ToolBar.h"
#include "platform/views/VView.h"
#include "platform/win/Window.h"

namespace {

class Bars : public FrameTest {
protected:
    // The owner is a real window of 400 by 300 that the bars are created in, so the GUI has to be
    // started by the base class first. TearDown goes the other way round and destroys the window
    // before the base class cleans up.
    void SetUp() override {
        FrameTest::SetUp();
        owner = std::make_unique<VView>(VFrame(0, 0, 400, 300), nullptr);
        owner->show();
    }
    void TearDown() override {
        owner.reset();
        FrameTest::TearDown();
    }
    void frameOf(VWindow& w, int16_t (&out)[4]) { w.getRel(&out[0], &out[1], &out[2], &out[3]); }
    std::unique_ptr<VView> owner;
};

// Gives bindButton an object and a method to bind; having such a target is what enables a button.
class Clicks : public VObject {
public:
    int16_t clicked() { return ++count; }
    int count{0};
};

// Shared by all buttons in these tests, which check placement and state rather than the pictures.
const char* const strip[] = {"CUT_UP", "CUT_DN", "CUT_DA", "CUT_DN"};

TEST_F(Bars, TheBarLiesAlongItsEdge) {
    // The bar reaches one pixel past the owner's edges: at the top it runs from -1 to 401, and at
    // the bottom 271 + 30 ends at 301. Off and Floating both put it at 2000, 2000 with no size,
    // well outside the owner.
    const struct {
        int16_t position;
        int16_t frame[4];
    } cases[] = {
        {ToolBar::Top, {-1, -1, 402, 30}},  {ToolBar::Bottom, {-1, 271, 402, 30}},
        {ToolBar::Left, {-1, -1, 30, 301}}, {ToolBar::Right, {371, -1, 30, 301}},
        {ToolBar::Off, {2000, 2000, 0, 0}}, {ToolBar::Floating, {2000, 2000, 0, 0}},
    };
    for (const auto& c : cases) {
        ToolBar bar(owner.get(), c.position);
        bar.layout(400, 300);
        int16_t f[4];
        bar.getFrame(&f[0], &f[1], &f[2], &f[3]);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(f[i], c.frame[i]) << c.position << " part " << i;
    }
}

TEST_F(Bars, ButtonsGoInGroupsWithGapsAndNoGapBeforeTheFirst) {
    for (int16_t position : {ToolBar::Top, ToolBar::Left}) {
        ToolBar bar(owner.get(), position);
        bar.beginGroup(0, 0);
        bar.addButton(strip, 201, -1, 10);
        bar.addButton(strip, 202, -1, 10);
        bar.beginGroup(0, 1);
        bar.addButton(strip, 324, -1, 10);
        // Inserted in front of the last button, placed after it.
        bar.addButton(strip, 311, 2, 10);
        const int16_t gap = position == ToolBar::Left ? 6 : 8;
        // Buttons are 28 long and touch within a group. On a top bar the second group starts at 56
        // + 8 = 64 and its next button at 92; on a left bar the gap is 6, giving 62 and 90.
        const int16_t along[] = {0, 28, int16_t(56 + gap), int16_t(84 + gap)};
        // Index and place differ for the last two: inserting 311 at index 2 moves 324 to index 3,
        // yet 324 keeps the earlier place.
        const int16_t order[] = {0, 1, 3, 2};
        for (int i = 0; i < 4; ++i) {
            int16_t f[4];
            frameOf(*bar.button(order[i]), f);
            EXPECT_EQ(position == ToolBar::Left ? f[1] : f[0], along[i]) << position << " " << i;
            EXPECT_EQ(position == ToolBar::Left ? f[0] : f[1], 0);
            EXPECT_EQ(f[2], 28);
            EXPECT_EQ(f[3], 28);
        }
        EXPECT_EQ(bar.button(2)->command(), 311);
        // A button starts disabled until something is bound to it.
        EXPECT_FALSE(bar.button(0)->isEnabled());
        EXPECT_TRUE(bar.button(3)->isRadio());
        EXPECT_FALSE(bar.button(1)->isRadio());
    }
}

TEST_F(Bars, ANewPositionPlacesTheButtonsAnew) {
    ToolBar bar(owner.get(), ToolBar::Off);
    bar.beginGroup(0, 0);
    bar.addButton(strip, 201, -1, 10);
    bar.beginGroup(0, 0);
    bar.addButton(strip, 202, -1, 10);
    // Setting the position the bar already has changes nothing and returns 0.
    EXPECT_EQ(bar.setPosition(ToolBar::Off), 0);
    EXPECT_EQ(bar.setPosition(ToolBar::Right), 1);
    int16_t f[4];
    frameOf(*bar.button(1), f);
    EXPECT_EQ(f[0], 0);
    // A right bar runs downwards, so the second button follows the first one's 28 pixels and a gap
    // of 6.
    EXPECT_EQ(f[1], 34);
}

TEST_F(Bars, BindingEnablesAndPressingLatchesOneButtonOfARadioGroup) {
    ToolBar bar(owner.get(), ToolBar::Top);
    bar.beginGroup(0, 0);
    bar.addButton(strip, 201, -1, 10);
    bar.beginGroup(0, 1);
    // The radio group takes indexes 1 to 3, behind the plain button at index 0.
    for (int16_t id : {324, 325, 326})
        bar.addButton(strip, id, -1, 10);
    Clicks target;
    // An index without a button is refused with 0, as setPressed does at the end with 8.
    EXPECT_EQ(bar.bindButton(9, &target, &Clicks::clicked), 0);
    for (int16_t i = 0; i < 4; ++i)
        bar.bindButton(i, &target, &Clicks::clicked);
    EXPECT_TRUE(bar.button(1)->isEnabled());
    // Binding nothing takes the target away again and disables the button.
    bar.bindButton(0, nullptr, nullptr);
    EXPECT_FALSE(bar.button(0)->isEnabled());
    bar.setPressed(1, 1);
    EXPECT_EQ(bar.button(1)->isLatched(), 1);
    EXPECT_EQ(bar.button(1)->drawState(), BarButton::PressedState);
    // Latching index 2 releases index 1, because both are in the same radio group.
    bar.setPressed(1, 2);
    EXPECT_EQ(bar.button(1)->isLatched(), 0);
    EXPECT_EQ(bar.button(1)->drawState(), BarButton::NormalState);
    EXPECT_EQ(bar.button(2)->isLatched(), 1);
    // A disabled radio button is drawn pressed and leaves the others alone.
    bar.bindButton(3, nullptr, nullptr);
    bar.setPressed(1, 3);
    EXPECT_EQ(bar.button(3)->drawState(), BarButton::PressedState);
    EXPECT_EQ(bar.button(2)->isLatched(), 1);
    // A latched radio button can be released directly, which leaves the group with none latched.
    bar.setPressed(0, 2);
    EXPECT_EQ(bar.button(2)->isLatched(), 0);
    EXPECT_EQ(bar.button(2)->drawState(), BarButton::NormalState);
    EXPECT_EQ(bar.setPressed(1, 8), 0);
}

// Tab and newline both separate fields. Text after the fourth field is dropped, not joined to it,
// and a separator at the end still opens an empty field, so an empty text counts as one field.
TEST(StatusFields, TextIsSplitIntoAtMostFourFields) {
    const struct {
        const char* text;
        std::vector<std::string> fields;
    } cases[] = {
        {"", {""}},
        {"one", {"one"}},
        {"a\tb", {"a", "b"}},
        {"a\nb\tc", {"a", "b", "c"}},
        {"1\t2\t3\t4\t5", {"1", "2", "3", "4"}},
        {"a\t", {"a", ""}},
    };
    for (const auto& c : cases) {
        const char* starts[StatusBar::maxFields];
        int16_t lengths[StatusBar::maxFields];
        const int16_t n = StatusBar::splitFields(c.text, starts, lengths);
        std::vector<std::string> got;
        // The starts point into the given text and the fields are not terminated there, so the
        // length is needed to cut each one out.
        for (int16_t i = 0; i < n; ++i)
            got.emplace_back(starts[i], size_t(lengths[i]));
        EXPECT_EQ(got, c.fields) << c.text;
    }
}

TEST(StatusFields, TheFirstFieldTakesWhatTheOthersLeave) {
    VRectangle boxes[4];
    StatusBar::fieldBoxes(640, 24, 146, 1, boxes);
    EXPECT_EQ(boxes[0].left(), 3);
    // A box keeps 3 pixels free on each side, so 640 wide becomes 634 and 24 high becomes 18.
    EXPECT_EQ(boxes[0].width(), 634);
    EXPECT_EQ(boxes[0].height(), 18);
    StatusBar::fieldBoxes(640, 24, 146, 3, boxes);
    // The two other fields take 146 each from the right, leaving 640 - 292 - 6 = 342 for the
    // first; their boxes start at 351 and 497 and are 140 wide.
    EXPECT_EQ(boxes[0].width(), 640 - 2 * 146 - 6);
    EXPECT_EQ(boxes[1].left(), 640 - 2 * 146 + 3);
    EXPECT_EQ(boxes[2].left(), 640 - 146 + 3);
    EXPECT_EQ(boxes[2].width(), 140);
    EXPECT_EQ(StatusBar::heightForScreen(600), 22);
    EXPECT_EQ(StatusBar::heightForScreen(768), 24);
}

class Source : public VObject {
public:
    // Copies without a length check, so the buffer must hold the text and its terminator. The 0
    // returned here does not decide what fetchText reports, which is 1 below.
    int16_t fill(char* buffer) {
        std::strcpy(buffer, text);
        return 0;
    }
    const char* text{"Sales\tready"};
};

TEST_F(Bars, TheStatusLineOnThisScreenIsShortAndShowsItsFieldsSunken) {
    StatusBar bar(owner.get());
    EXPECT_EQ(bar.barHeight(), 22);
    Source source;
    bar.setTextSource(&source, &Source::fill);
    bar.setRedraw(1);
    bar.layout();
    // The pixels below can only be read once the pending paint messages have been handled.
    guitest::pump();
    int16_t w = 0, h = 0, ownerWidth = 0, ownerHeight = 0;
    bar.sizeOfImage(&w, &h);
    owner->sizeOfImage(&ownerWidth, &ownerHeight);
    EXPECT_EQ(w, ownerWidth);
    EXPECT_EQ(h, 22);
    // The top lines, black then white; the second field's sunken box at the right edge.
    EXPECT_EQ(guitest::pixel(bar.hwnd(), 10, 0), 0x000000u);
    EXPECT_EQ(guitest::pixel(bar.hwnd(), 10, 1), 0xFFFFFFu);
    // Column 3 is where the first field's box begins, drawn with a dark left edge; column 6 is
    // already inside it and shows the grey ground.
    EXPECT_EQ(guitest::pixel(bar.hwnd(), 3, 10), 0x000000u);
    EXPECT_EQ(guitest::pixel(bar.hwnd(), 6, 10), 0xC0C0C0u);
    char buffer[STATUS_TEXT_SIZE];
    EXPECT_EQ(bar.fetchText(buffer), 1);
    EXPECT_STREQ(buffer, "Sales\tready");
    StatusBar bare(owner.get());
    // Without a source the result is 0 and the buffer is still set to an empty text, replacing
    // what the first bar wrote.
    EXPECT_EQ(bare.fetchText(buffer), 0);
    EXPECT_STREQ(buffer, "");
}

} // namespace
