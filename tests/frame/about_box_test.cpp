// The About box and its picture: the modal box closes on a click unless Ctrl and Alt are
// held, the banner shows without a caption and returns, and a Ctrl+Alt double click on the
// picture turns it (the widths of the Part's table) and then scrolls the credits past a hand.
#include "frame/AboutBox.h"
#include "frame/CreditBox.h"
#include "platform/base/VString.h"
#include "platform/testing/GuiTest.h"
#include "platform/testing/Snapshot.h"
#include "platform/views/VNotifier.h"
#include "platform/views/VTimer.h"
#include "platform/win/Dialog.h"
#include "platform/win/Message.h"
#include "platform/win/Window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

constexpr COLORREF GREY = 0xC0C0C0;

void snapshot(HWND hwnd, const std::string& name) {
    const char* folder = std::getenv("TESSALY_SNAPSHOTS");
    if (folder && *folder)
        guitest::saveSnapshot(hwnd, (std::string(folder) + "/" + name + ".png").c_str());
}

class About : public ::testing::Test {
protected:
    void SetUp() override {
        guitest::start();
        guitest::holdKeys(false, false, false);
        guitest::pump();
    }
    void TearDown() override {
        guitest::holdKeys(false, false, false);
        guitest::pump();
    }
    static COLORREF at(HWND h, int x, int y) { return guitest::pixel(h, x, y) & 0xFFFFFF; }
};

struct Turn {
    int16_t step;
    int16_t width;
};

class TurnWidths : public ::testing::TestWithParam<Turn> {};

TEST_P(TurnWidths, ThePictureNarrowsAndMirrorsAsItTurns) {
    EXPECT_EQ(CreditBox::turnWidth(155, GetParam().step), GetParam().width);
}

INSTANTIATE_TEST_SUITE_P(Table, TurnWidths,
                         ::testing::Values(Turn{0, 155}, Turn{1, 143}, Turn{2, 109}, Turn{3, 59},
                                           Turn{4, 0}, Turn{5, -59}, Turn{6, -109}, Turn{7, -143},
                                           Turn{8, -154}));

TEST_F(About, TheModalBoxIsCentredAndAClickOnItClosesIt) {
    RECT r{};
    int16_t running = 0;
    HWND shown = 0;
    guitest::onNextModalLoop([&](HWND dlg) {
        shown = dlg;
        GetWindowRect(dlg, &r);
        running = 1;
        snapshot(dlg, "about_box");
        guitest::click(dlg, 300, 200); // on the box, away from its controls
    });
    AboutBox box(nullptr, 1);
    EXPECT_EQ(running, 1);
    EXPECT_EQ(box.status(), 1);
    EXPECT_EQ(r.left, (800 - (r.right - r.left)) / 2);
    EXPECT_EQ(r.top, (600 - (r.bottom - r.top)) / 2);
    VString caption;
    box.getTitle(&caption);
    EXPECT_STREQ(caption.gets(), "About");
    // The fonts stay while the window that draws with them is there.
    EXPECT_NE(box.titleFont, nullptr);
    EXPECT_NE(box.textFont, nullptr);
    EXPECT_TRUE(IsWindow(shown));
}

TEST_F(About, AClickOnThePictureClosesItButNotWhileCtrlAndAltAreHeld) {
    int clicks = 0;
    guitest::onNextModalLoop([&](HWND dlg) {
        HWND picture = GetDlgItem(dlg, 2);
        guitest::holdKeys(false, true, true);
        guitest::click(picture, 20, 20);
        guitest::click(dlg, 300, 200);
        guitest::pump();
        clicks = IsWindowVisible(dlg) ? 2 : 0; // still open
        guitest::holdKeys(false, false, false);
        guitest::click(picture, 20, 20);
    });
    AboutBox box(nullptr, 1);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(box.status(), 1);
}

TEST_F(About, TheBannerShowsWithoutCaptionAndReturnsAtOnce) {
    auto* banner = new AboutBox(nullptr, 0);
    ASSERT_NE(banner->hwnd(), 0);
    HWND h = banner->hwnd();
    EXPECT_TRUE(IsWindowVisible(h));
    EXPECT_FALSE(banner->isModal());
    EXPECT_EQ(DWORD(GetWindowLong(h, GWL_STYLE)) & WS_CAPTION, WS_DLGFRAME);
    guitest::pump();
    snapshot(h, "banner");
    delete banner;
    EXPECT_FALSE(IsWindow(h));
}

TEST_F(About, ACtrlAltDoubleClickTurnsThePictureThenShowsTheCredits) {
    CreditBox* picture = nullptr;
    int16_t modeAfterPlain = -1, modeAfterFirst = -1, stepBeforeSecond = -1, stepAfterSecond = -1,
            modeLater = -1;
    uint16_t turnInterval = 0, creditsInterval = 0;
    guitest::onNextModalLoop([&](HWND dlg) {
        auto* about = dynamic_cast<AboutBox*>(notifier().windowOf(dlg));
        picture = about->picture;
        HWND p = picture->hwnd();
        guitest::holdKeys(false, true, false); // Ctrl alone
        guitest::doubleClick(p, 30, 30);
        guitest::pump();
        modeAfterPlain = picture->currentMode();
        guitest::holdKeys(false, true, true);
        guitest::doubleClick(p, 30, 30);
        guitest::pump();
        modeAfterFirst = picture->currentMode();
        turnInterval = picture->timer ? picture->timer->interval() : 0;
        guitest::pumpFor(200);
        stepBeforeSecond = picture->turnStep;
        guitest::doubleClick(p, 30, 30); // while it runs: nothing changes
        guitest::pump();
        stepAfterSecond = picture->turnStep;
        guitest::holdKeys(false, false, false);
        guitest::pumpFor(2200);
        modeLater = picture->currentMode();
        creditsInterval = picture->timer ? picture->timer->interval() : 0;
        PostMessage(dlg, WM_COMMAND, 2, 0);
    });
    AboutBox box(nullptr, 1);
    EXPECT_EQ(modeAfterPlain, CreditBox::Still);
    EXPECT_EQ(modeAfterFirst, CreditBox::Turning);
    EXPECT_EQ(turnInterval, 75);
    EXPECT_GT(stepBeforeSecond, 0);
    EXPECT_GE(stepAfterSecond, stepBeforeSecond);
    EXPECT_EQ(modeLater, CreditBox::Credits);
    EXPECT_EQ(creditsInterval, 200);
}

// A picture button over the About box's template, driven tick by tick.
class Picture : public About {
protected:
    void SetUp() override {
        About::SetUp();
        box = new AboutBox(nullptr, 0);
        picture = box->picture;
        picture->sizeOfImage(&w, &h);
        guitest::pump();
    }
    void TearDown() override {
        delete box;
        About::TearDown();
    }
    AboutBox* box{nullptr};
    CreditBox* picture{nullptr};
    int16_t w{0}, h{0};
};

TEST_F(Picture, TheTurningPictureLeavesGreyBandsAtItsSides) {
    ASSERT_GE(w, 155); // the picture's width, to the pixel the dialog units allow
    ASSERT_GE(h, 100);
    picture->setMode(CreditBox::Turning);
    // Each tick draws the step it has counted up to.
    picture->turnTick(nullptr);
    picture->turnTick(nullptr);
    EXPECT_EQ(picture->turnStep, 2);
    HWND p = picture->hwnd();
    int f = CreditBox::turnWidth(w, 2), left = (w - f) / 2;
    EXPECT_EQ(at(p, 2, 50), GREY);
    EXPECT_EQ(at(p, left - 1, 50), GREY);
    EXPECT_NE(at(p, left + 2, 50), GREY);
    EXPECT_NE(at(p, left + f - 3, 50), GREY);
    EXPECT_EQ(at(p, left + f, 50), GREY);
    EXPECT_EQ(at(p, w - 1, 50), GREY);
    snapshot(p, "picture_turning");
}

TEST_F(Picture, TheCreditsScrollUpAndComeInAgainFromBelow) {
    picture->setMode(CreditBox::Credits);
    EXPECT_EQ(picture->scrollTop, h);
    picture->creditsTick(nullptr);
    picture->creditsTick(nullptr);
    EXPECT_EQ(picture->scrollTop, h); // the first two ticks only paint
    picture->creditsTick(nullptr);
    EXPECT_EQ(picture->scrollTop, h - 4);
    HWND p = picture->hwnd();
    EXPECT_EQ(at(p, 5, 5), GREY);       // left of the hand column
    EXPECT_EQ(at(p, w - 20, 60), GREY); // below the hand
    for (int k = 0; k < 20; ++k)
        picture->creditsTick(nullptr);
    snapshot(p, "picture_credits");
    // The text is drawn from the ninth tick on, in the grey left of the hand.
    bool text = false;
    for (int y = 0; y < h && !text; ++y)
        for (int x = 0; x < w - 40 && !text; ++x)
            text = at(p, x, y) != GREY;
    EXPECT_TRUE(text);
    picture->scrollTop = -1000; // long gone past the top
    picture->creditsTick(nullptr);
    EXPECT_EQ(picture->scrollTop, h + 4);
}

TEST_F(Picture, TheSecondHandShowsOnTheFirstCreditsTickOnly) {
    picture->setMode(CreditBox::Credits);
    picture->creditsTick(nullptr);
    HWND p = picture->hwnd();
    std::vector<COLORREF> first;
    for (int y = 0; y < 40; ++y)
        for (int x = w - 40; x < w; ++x)
            first.push_back(at(p, x, y));
    picture->creditsTick(nullptr);
    std::vector<COLORREF> second;
    for (int y = 0; y < 40; ++y)
        for (int x = w - 40; x < w; ++x)
            second.push_back(at(p, x, y));
    EXPECT_NE(first, second);
}

} // namespace
