// The MDI frame and its views: activate and deactivate exactly on changes between views,
// untouched by a modal dialog; close asking quit, an agreed close deleting the view; the
// client's active child, children, tile and cascade; the frame's close ending the loop.
#include "ViewsFixture.h"

#include "platform/views/VDialog.h"
#include "platform/views/VMdiAppView.h"
#include "platform/views/VMdiView.h"
#include "platform/win/Input.h"

namespace {

using Log = std::vector<std::string>;

// Counts the Map objects alive, which shows whether a close really deleted the view.
int liveViews = 0;

// A view that writes every call it receives into a log shared by all views of the test, so that
// the order between views can be checked. The log is not owned and must outlive the view.
class Map : public VMdiView {
public:
    Map(VMdiAppView* frame, std::string name, Log* log) : VMdiView(frame), name(name), log(log) {
        ++liveViews;
    }
    ~Map() override { --liveViews; }
    int16_t activate(VMdiView* previous) override {
        log->push_back(name + " activate " + nameOf(previous));
        return 1;
    }
    int16_t deactivate(VMdiView* next) override {
        log->push_back(name + " deactivate " + nameOf(next));
        return 1;
    }
    // The value returned is the answer to a close: 0 agrees, 1 refuses.
    int16_t quit() override {
        log->push_back(name + " quit");
        return refuse;
    }
    // The cast gives null for a null view as well as for one of another class, so both are logged
    // as "none".
    static std::string nameOf(VMdiView* v) {
        auto* m = dynamic_cast<Map*>(v);
        return m ? m->name : "none";
    }
    std::string name;
    Log* log;
    int16_t refuse{0};
};

class Mdi : public ViewsTest {
protected:
    void SetUp() override {
        ViewsTest::SetUp();
        frame = std::make_unique<VMdiAppView>(VFrame(0, 0, 640, 480));
        frame->show();
        guitest::pump();
    }
    void TearDown() override {
        // The frame goes while the log still exists; log is declared after it and would otherwise
        // be destroyed first, though views may still write to it.
        frame.reset();
        ViewsTest::TearDown();
    }
    // The messages are handled before returning, so the activation calls are already logged. The
    // tests delete the view themselves unless a close has done so.
    Map* open(const char* name) {
        auto* m = new Map(frame.get(), name, &log);
        EXPECT_TRUE(m->open(name));
        guitest::pump();
        return m;
    }
    std::unique_ptr<VMdiAppView> frame;
    Log log;
};

TEST_F(Mdi, ViewsAreActivatedAndDeactivatedOnChangesBetweenThem) {
    ASSERT_NE(frame->client(), nullptr);
    EXPECT_EQ(notifier().mdiClient(), frame->client()->hwnd());
    Map* a = open("a");
    Map* b = open("b");
    // The first view has no predecessor. Opening the second deactivates the old view before the
    // new one is activated, and each is told the other.
    EXPECT_EQ(log, (Log{"a activate none", "a deactivate b", "b activate a"}));
    EXPECT_EQ(frame->client()->activeChild(), b);
    EXPECT_EQ(frame->client()->children().size(), 2u);
    log.clear();
    SendMessage(frame->client()->hwnd(), WM_MDIACTIVATE, a->hwnd(), 0);
    EXPECT_EQ(log, (Log{"b deactivate a", "a activate b"}));
    delete b;
    delete a;
}

TEST_F(Mdi, AModalDialogOverTheFrameLeavesTheActivationAlone) {
    Map* a = open("a");
    Map* b = open("b");
    log.clear();
    VDialog dlg("APPL_OPTIONS_DLG", frame.get());
    guitest::onNextModalLoop([](HWND) {
        // Gives late activation messages time to arrive while the dialog is up; the same wait
        // follows after it has closed.
        guitest::pumpFor(20);
        guitest::key(VK_ESCAPE);
    });
    EXPECT_EQ(dlg.modal(), 0);
    guitest::pumpFor(20);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(frame->client()->activeChild(), b);
    delete b;
    delete a;
}

TEST_F(Mdi, CloseAsksQuitAndAnAgreedCloseDeletesTheView) {
    liveViews = 0;
    Map* a = open("a");
    Map* b = open("b");
    log.clear();
    b->refuse = 1;
    SendMessage(b->hwnd(), WM_CLOSE, 0, 0);
    EXPECT_EQ(log, (Log{"b quit"}));
    EXPECT_EQ(liveViews, 2);
    log.clear();
    b->refuse = 0;
    // An agreed close deletes the object, so b must not be used or deleted from here on.
    SendMessage(b->hwnd(), WM_CLOSE, 0, 0);
    guitest::pump();
    EXPECT_EQ(liveViews, 1);
    // The view going is called no more; the next one is activated after it.
    EXPECT_EQ(log, (Log{"b quit", "a activate none"}));
    EXPECT_EQ(frame->client()->activeChild(), a);
    log.clear();
    // Deleting a view from the program asks no quit and calls no deactivate, unlike a close
    // through its window.
    delete a;
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(frame->client()->activeChild(), nullptr);
}

TEST_F(Mdi, TheClientTilesAndCascadesItsViews) {
    Map* a = open("a");
    Map* b = open("b");
    frame->client()->tile();
    VRectangle ra, rb;
    a->getAbs(&ra);
    b->getAbs(&rb);
    // Tiled views share no area; after cascading they overlap but are offset, so their left edges
    // must differ.
    EXPECT_FALSE(ra.meets(rb));
    frame->client()->cascade();
    a->getAbs(&ra);
    b->getAbs(&rb);
    EXPECT_NE(ra.left(), rb.left());
    frame->client()->arrange();
    delete b;
    delete a;
}

TEST_F(Mdi, AnAgreedCloseOfTheFrameEndsTheLoop) {
    // The close is handled before the loop starts, so start must find the request to end already
    // waiting and return 0. The window survives, and the frame is destroyed only in TearDown.
    SendMessage(frame->hwnd(), WM_CLOSE, 0, 0);
    EXPECT_EQ(notifier().start(), 0);
    EXPECT_TRUE(IsWindow(frame->hwnd()));
}

} // namespace
