// The Preferences dialog, opened by its command of the main window and driven through its
// controls: the tool bar placement, Keep Tools and the status line reach the settings, the
// settings file and the main window's bars on OK only; F1 and Help open its topic. The About
// box opens from the Help menu, and the banner is up while the main window is built.
#include "FrameTestSupport.h"

#include "foundation/ArtFile.h"
#include "frame/AboutBox.h"
#include "frame/ApplicationOptionsDlg.h"
#include "frame/HelpSystem.h"
#include "frame/KelvoModel.h"
#include "frame/KelvoView.h"
#include "frame/ToolBar.h"
#include "model/WfBusProcess.h"
#include "model/WfWorkflow.h"
#include "platform/base/VirtualKeys.h"
#include "platform/testing/Snapshot.h"
#include "platform/views/VNotifier.h"
#include "platform/win/Controls.h"
#include "platform/win/Dialog.h"
#include "platform/win/Help.h"
#include "platform/win/Message.h"
#include "platform/win/Window.h"
#include "platform/win/WindowImpl.h"

#include <functional>
#include <memory>

namespace {

constexpr WPARAM PREFERENCES = 533;
constexpr WPARAM ABOUT = 920;

class Preferences : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        model = std::make_unique<KelvoModel>();
        view = std::make_unique<KelvoView>(model.get(), nullptr);
        guitest::pump();
        win::clearHelpCalls();
    }
    void TearDown() override {
        view.reset();
        model.reset();
        guitest::pump();
        FrameTest::TearDown();
    }
    // Runs the command; the script acts on the dialog while it runs.
    void run(WPARAM command, std::function<void(HWND)> script) {
        guitest::onNextModalLoop(std::move(script));
        PostMessage(view->hwnd(), WM_COMMAND, command, 0);
        guitest::pump();
    }
    std::unique_ptr<KelvoModel> model;
    std::unique_ptr<KelvoView> view;
};

TEST_F(Preferences, OkWritesThePlacementKeepToolsAndTheStatusLine) {
    AppSettings.IconBar = 1;
    AppSettings.KeepTools = 0;
    AppSettings.StatusBar = 1;
    view->statusBarSettingChanged();
    ASSERT_NE(view->statusBar, nullptr);
    std::string caption;
    int16_t selected = -2, context = 0;
    run(PREFERENCES, [&](HWND dlg) {
        char text[64];
        GetWindowText(dlg, text, sizeof text);
        caption = text;
        context = currentHelpContext;
        HWND combo = GetDlgItem(dlg, 309);
        selected = int16_t(SendMessage(combo, CB_GETCURSEL, 0, 0));
        guitest::pickFromList(combo, 3); // Left
        guitest::click(GetDlgItem(dlg, 320), 4, 4);
        guitest::click(GetDlgItem(dlg, 301), 4, 4);
        guitest::pump();
        if (const char* folder = std::getenv("TESSALY_SNAPSHOTS"))
            guitest::saveSnapshot(dlg, (std::string(folder) + "/preferences.png").c_str());
        guitest::key(VK_RETURN);
    });
    EXPECT_EQ(caption, "Preferences");
    EXPECT_EQ(context, 5057);
    EXPECT_EQ(currentHelpContext, 0); // given back
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(AppSettings.IconBar, 3);
    EXPECT_EQ(AppSettings.KeepTools, 1);
    EXPECT_EQ(AppSettings.StatusBar, 0);
    EXPECT_EQ(setting("IconBar"), "Left");
    EXPECT_EQ(setting("KeepTools"), "ON");
    EXPECT_EQ(setting("StatusBar"), "OFF");
    ASSERT_NE(view->toolBar, nullptr);
    EXPECT_EQ(view->toolBar->position(), ToolBar::Left);
    EXPECT_EQ(view->statusBar, nullptr);
}

TEST_F(Preferences, AFloatingBarSelectsNoEntryAndOkStoresOff) {
    AppSettings.IconBar = 5;
    int16_t selected = -2;
    run(PREFERENCES, [&](HWND dlg) {
        selected = int16_t(SendMessage(GetDlgItem(dlg, 309), CB_GETCURSEL, 0, 0));
        guitest::key(VK_RETURN);
    });
    EXPECT_EQ(selected, -1);
    EXPECT_EQ(AppSettings.IconBar, 0);
    EXPECT_EQ(setting("IconBar"), "OFF");
}

TEST_F(Preferences, CancelChangesAndWritesNothing) {
    AppSettings.IconBar = 2;
    AppSettings.KeepTools = 1;
    AppSettings.StatusBar = 1;
    const std::string before = settingsText();
    run(PREFERENCES, [&](HWND dlg) {
        guitest::pickFromList(GetDlgItem(dlg, 309), 4);
        guitest::click(GetDlgItem(dlg, 320), 4, 4);
        guitest::pump();
        guitest::key(VK_ESCAPE);
    });
    EXPECT_EQ(AppSettings.IconBar, 2);
    EXPECT_EQ(AppSettings.KeepTools, 1);
    EXPECT_EQ(AppSettings.StatusBar, 1);
    EXPECT_EQ(settingsText(), before);
}

TEST_F(Preferences, F1AndTheHelpButtonOpenItsTopic) {
    installHelpHook(view->hwnd(), notifier().instance());
    run(PREFERENCES, [&](HWND dlg) {
        // The keys wait for the dialog's own loop, which filters them; the click is at once.
        guitest::key(VK_F1);
        guitest::click(GetDlgItem(dlg, 209), 4, 4);
        guitest::key(VK_ESCAPE);
    });
    removeHelpHook();
    std::vector<DWORD> contexts;
    for (const win::HelpCall& c : win::helpCalls())
        if (c.command == HELP_CONTEXT)
            contexts.push_back(c.data);
    EXPECT_EQ(contexts, (std::vector<DWORD>{5057, 5057}));
    // No help file: the Help button, not F1, reports it.
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Help System Error");
}

TEST_F(Preferences, TheAboutBoxOpensModallyFromTheHelpMenu) {
    bool shown = false, ownerDisabled = false;
    std::string caption;
    run(ABOUT, [&](HWND dlg) {
        shown = IsWindowVisible(dlg);
        ownerDisabled = !IsWindowEnabled(view->hwnd());
        char text[32];
        GetWindowText(dlg, text, sizeof text);
        caption = text;
        guitest::click(GetDlgItem(dlg, 2), 10, 10);
    });
    EXPECT_TRUE(shown);
    EXPECT_TRUE(ownerDisabled);
    EXPECT_EQ(caption, "About");
    EXPECT_TRUE(IsWindowEnabled(view->hwnd()));
}

// The visible banners: top-level windows of the About box's banner form.
int visibleBanners() {
    int n = 0;
    for (HWND h : win::detail::topLevelWindows())
        if (IsWindowVisible(h) && dynamic_cast<AboutBox*>(notifier().windowOf(h)) &&
            !(GetWindowLong(h, GWL_STYLE) & WS_CAPTION & ~WS_DLGFRAME))
            ++n;
    return n;
}

// Counts the banners up while a message box of the main window's construction shows.
class BannerWatch : public MessageBoxService {
public:
    BannerWatch() : previous(setMessageBoxService(this)) {}
    ~BannerWatch() override { setMessageBoxService(previous); }
    int show(HANDLE, const char* text, const char*, UINT flags) override {
        texts.push_back(text ? text : "");
        banners.push_back(visibleBanners());
        return defaultAnswer(flags);
    }
    std::vector<std::string> texts;
    std::vector<int> banners;

private:
    MessageBoxService* previous;
};

TEST_F(Preferences, TheBannerIsUpWhileTheMainWindowIsBuiltAndGoneWhenItIsReady) {
    view.reset();
    guitest::pump();
    // A map whose opening warns: the warning shows while the main window is being built.
    WfBusProcess map("Sales", nullptr);
    map.inputModel = 1;
    auto* w = new WfWorkflow("W1", &map);
    w->cycleTimes.entries[1] = CycleTime(2, 0, 0, 1);
    w->cycleTimes.entries[2] = CycleTime(1, 0, 0, 1);
    map.addComponent(w);
    const std::string path = folder + "warns.qza";
    ArtFile out(path.c_str(), ART_WRITE);
    out.open();
    out.root()->addObject(&map);
    const bool written = out.writeRoot() > 0;
    out.close();
    out.commit(written);
    BannerWatch watch;
    view = std::make_unique<KelvoView>(model.get(), path.c_str());
    ASSERT_EQ(watch.banners.size(), 1u);
    EXPECT_EQ(watch.banners[0], 1);
    guitest::pump();
    EXPECT_EQ(visibleBanners(), 0);
}

} // namespace
