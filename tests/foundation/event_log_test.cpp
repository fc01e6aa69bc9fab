/*
 * Follows a report from AppError::report through an event and the notifier held in the global
 * eventLog to the filter that shows a message box. The boxes are scripted, so their text, caption,
 * flags and owner can be checked, including on the fallback path used when memory or the log is
 * lacking. Constructing an AppError makes its log current and destroying it clears eventLog if
 * that log still is, so each test has to leave the pointer null for the next. Further tests cover
 * event ownership, descriptions, class registration and the string table.
 */
#include "foundation/AppError.h"
#include "foundation/AppEvent.h"
#include "foundation/AppEventNotifier.h"
#include "foundation/ArtFile.h"
#include "foundation/EventFilter.h"
#include "platform/base/MessageBoxService.h"
#include "platform/base/Resources.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Must differ from 0, which stands for a box without an owner.
constexpr HANDLE MAIN_WINDOW = 7;

// Stands in for the main window: the window layer's lookup gives it its handle.
VObject mainWindow;

class EventLog : public ::testing::Test {
protected:
    void SetUp() override {
        // The lookup is global, so it is installed for each test and removed again in TearDown.
        setWindowHandleLookup(
            [](const VObject* w) -> HANDLE { return w == &mainWindow ? MAIN_WINDOW : 0; });
    }
    void TearDown() override {
        setWindowHandleLookup(nullptr);
        // Cancels a failure a test asked for but did not use up, so that it can't hit the next
        // test.
        AppEvent::failAllocationsForTesting(0);
    }
    // Built anew for each test, so the list of shown boxes starts empty.
    ScriptedMessageBoxes boxes;
};

// Points at a vector local to the running test. Filters and traced events write through it
// unchecked, so they may run only while it is set.
std::vector<std::string>* journal = nullptr;

// Records what reaches it and when it goes.
class Recorder : public EventFilter {
public:
    explicit Recorder(const char* name) : name(name) {}
    ~Recorder() override {
        if (journal)
            journal->push_back(name + " deleted");
    }
    int16_t filter(AppEvent* event) override {
        journal->push_back(name + " got " + event->text().str());
        // Returning 1 does not stop the event: the second recorder still gets what the first has
        // handled.
        return 1;
    }
    std::string name;
};

class TracedEvent : public AppEvent {
public:
    explicit TracedEvent(const char* text) : AppEvent(0) { putText(text); }
    // The base part is still alive in this destructor, so the text can be read.
    ~TracedEvent() override { journal->push_back(std::string("deleted ") + text().gets()); }
};

TEST_F(EventLog, ReportsShowTheirMessage) {
    // The prefix "File Open on " takes 13 of the 255 characters shown, so 242 of this path's 403
    // remain and the closing "Failed" is lost.
    const std::string longPath = "C:\\" + std::string(400, 'D');
    // The row with percent signs shows that the argument is inserted as plain text and never
    // treated as a format itself. A null argument leaves a gap of two spaces.
    struct Case {
        int16_t id;
        const char* argument;
        std::string shown;
    } cases[] = {
        {4005, "C:\\MAPS\\A.QZA", "File Open on C:\\MAPS\\A.QZA Failed"},
        {4001, nullptr, "Help System Error"},
        {4009, nullptr, "Margin Selection must be between 0 and 3 inches"},
        {4005, "C:\\100%\\%s.QZA", "File Open on C:\\100%\\%s.QZA Failed"},
        {4005, nullptr, "File Open on  Failed"},
        {4005, longPath.c_str(), ("File Open on " + longPath).substr(0, 255)},
    };
    // The static report function takes no log; it finds this one through eventLog.
    AppError errors("TESSALY", &mainWindow);
    for (const Case& c : cases) {
        boxes.shown.clear();
        EXPECT_EQ(AppError::report(c.id, "artfile", 60, c.argument), 1);
        ASSERT_EQ(boxes.shown.size(), 1u) << c.id;
        EXPECT_EQ(boxes.shown[0].text, c.shown);
        EXPECT_EQ(boxes.shown[0].caption, "Error"); // the report box's default caption
        EXPECT_EQ(boxes.shown[0].flags, MB_OK);
        EXPECT_EQ(boxes.shown[0].owner, MAIN_WINDOW);
    }
}

TEST_F(EventLog, AMapThatCannotBeOpenedIsReported) {
    AppError errors("TESSALY", &mainWindow);
    ArtFile file("C:\\MAPS\\A.QZA", ART_READ);
    // No report is made by the test: open raises it when it fails.
    file.open();
    EXPECT_TRUE(file.errorFlag);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "File Open on C:\\MAPS\\A.QZA Failed");
}

TEST_F(EventLog, OutOfMemoryFallsBackToTheSystemModalBox) {
    AppError errors("TESSALY", &mainWindow);
    // One failure is armed and the next report uses it up, which is why the later report succeeds.
    AppEvent::failAllocationsForTesting(1);
    // 0 tells the caller that the report did not go through the log, even though a box appeared.
    EXPECT_EQ(AppError::report(4005, "artfile", 60, "C:\\MAPS\\A.QZA"), 0);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Fatal: Out of Memory");
    EXPECT_EQ(boxes.shown[0].caption, "Error");
    // The fallback box has no owner window, so it is made system modal.
    EXPECT_EQ(boxes.shown[0].flags, MB_OK | MB_ICONHAND | MB_SYSTEMMODAL);
    EXPECT_EQ(boxes.shown[0].owner, 0);
    // The next report has its memory again.
    EXPECT_EQ(AppError::report(4001, "kelvoviw", 1), 1);
    EXPECT_EQ(boxes.shown.back().text, "Help System Error");
}

TEST_F(EventLog, BetweenTheTwoLogsOfStartUpReportsUseTheLastResortBox) {
    // On the heap, so that its end can be placed between the two reports.
    auto* first = new AppError("BRANTIS", nullptr);
    EXPECT_EQ(AppError::report(4001, "quelmaro", 1), 1);
    EXPECT_EQ(boxes.shown.back().owner, 0);
    delete first;
    EXPECT_EQ(eventLog, nullptr);

    // Without a log the message is still built with its argument; only the route, the flags and
    // the result differ.
    EXPECT_EQ(AppError::report(4005, "artfile", 60, "C:\\MAPS\\A.QZA"), 0);
    EXPECT_EQ(boxes.shown.back().text, "File Open on C:\\MAPS\\A.QZA Failed");
    EXPECT_EQ(boxes.shown.back().caption, "Error");
    EXPECT_EQ(boxes.shown.back().flags, MB_OK | MB_ICONHAND | MB_SYSTEMMODAL);

    AppError second("TESSALY", &mainWindow);
    EXPECT_EQ(AppError::report(4001, "quelmaro", 2), 1);
    EXPECT_EQ(boxes.shown.back().owner, MAIN_WINDOW);
    // One box per report: neither route shows a message twice.
    EXPECT_EQ(boxes.shown.size(), 3u);
}

TEST_F(EventLog, AnOlderLogGoingLeavesTheNewerOne) {
    auto* older = new AppError("BRANTIS", nullptr);
    AppError newer("TESSALY", &mainWindow);
    // The newer log took over on construction. Deleting the older must compare before clearing, or
    // reports would drop to the last-resort box.
    AppEventNotifier* current = eventLog;
    delete older;
    EXPECT_EQ(eventLog, current);
    EXPECT_EQ(AppError::report(4001, "quelmaro", 2), 1);
    EXPECT_EQ(boxes.shown.back().owner, MAIN_WINDOW);
}

TEST_F(EventLog, WithoutAListenerAReportShowsNothing) {
    AppEventNotifier bare("TESSALY");
    // Set by hand, and reset by hand below, since the pointer would otherwise outlive this local
    // notifier.
    eventLog = &bare;
    // 1 means that the log accepted the event, not that anyone saw it.
    EXPECT_EQ(AppError::report(4005, "artfile", 60, "C:\\MAPS\\A.QZA"), 1);
    eventLog = nullptr;
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(EventLog, TheDialogFilterShowsErrorsButNotTraces) {
    // Type 9 is unknown and falls to the "Warning" caption; a trace, or a kind other than error,
    // is passed over with 0.
    struct Case {
        int16_t kind;
        int16_t type;
        const char* caption; // nullptr: nothing shown
    } cases[] = {
        {EVENT_KIND_ERROR, ERROR_TYPE_REPORT, "Error"},
        {EVENT_KIND_ERROR, ERROR_TYPE_WARNING, "Warning"},
        {EVENT_KIND_ERROR, 9, "Warning"},
        {EVENT_KIND_ERROR, ERROR_TYPE_TRACE, nullptr},
        {0, ERROR_TYPE_REPORT, nullptr},
    };
    EventFilterDlg dlg(&mainWindow);
    for (const Case& c : cases) {
        boxes.shown.clear();
        AppEventErrReport event("mapview", 12, c.type);
        // Replaces the kind set by the constructor, so the last row is an error object that no
        // longer claims to be one.
        event.kind = c.kind;
        event.putText("Disk 100% full");
        EXPECT_EQ(dlg.filter(&event), c.caption ? 1 : 0);
        if (!c.caption) {
            EXPECT_TRUE(boxes.shown.empty());
            continue;
        }
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].caption, c.caption);
        EXPECT_EQ(boxes.shown[0].text, "Disk 100% full");
        EXPECT_EQ(boxes.shown[0].owner, MAIN_WINDOW);
    }
    // The kind alone is not enough: the filter also needs an object of the error class, which
    // carries the type behind the caption.
    AppEvent plain(EVENT_KIND_ERROR); // kind 3 but no error event
    EXPECT_EQ(dlg.filter(&plain), 0);
    EventFilterDlg ownerless;
    AppEventErrReport event("mapview", 12, ERROR_TYPE_REPORT);
    ownerless.filter(&event);
    EXPECT_EQ(boxes.shown.back().owner, 0);
}

TEST(EventNotifier, HandsEventsOnInOrderAndDeletesThem) {
    std::vector<std::string> log;
    journal = &log;
    {
        // The inner block ends the notifier while the journal is still set, so the deletions made
        // by its destructor are recorded too.
        AppEventNotifier notifier("test");
        notifier.addListener(new Recorder("first"));
        notifier.addListener(new Recorder("second"));
        EXPECT_EQ(notifier.send(new TracedEvent("a")), 1);
        // A posted event waits in a single slot; the next post or send delivers it first, which
        // keeps the order.
        EXPECT_EQ(notifier.post(new TracedEvent("b")), 1);
        EXPECT_STREQ(notifier.pending()->text().gets(), "b");
        EXPECT_EQ(notifier.post(new TracedEvent("c")), 1); // b goes first
        EXPECT_EQ(notifier.send(new TracedEvent("d")), 1); // c, then d
        EXPECT_EQ(notifier.pending(), nullptr);
        notifier.post(new TracedEvent("e"));
        EXPECT_EQ(notifier.flush(), 1);
        notifier.post(new TracedEvent("f"));
        // Dropping deletes without delivery: "deleted f" appears with no "got f" before it.
        EXPECT_EQ(notifier.dropPending(), 1);
        // The destructor deletes the listeners before the waiting event, so "deleted g" comes last
        // in the journal.
        notifier.post(new TracedEvent("g")); // pending at the end: deleted unseen
        EXPECT_EQ(notifier.ready(), 1);
    }
    journal = nullptr;
    std::vector<std::string> expected = {
        "first got a",  "second got a",  "deleted a",      "first got b",  "second got b",
        "deleted b",    "first got c",   "second got c",   "deleted c",    "first got d",
        "second got d", "deleted d",     "first got e",    "second got e", "deleted e",
        "deleted f",    "first deleted", "second deleted", "deleted g",
    };
    EXPECT_EQ(log, expected);
}

TEST(Events, DescribeLayout) {
    AppEventErrReport event("artfile", 60, ERROR_TYPE_REPORT);
    // The constructor stamped the current time; fixed values make the text predictable.
    event.hour = 9;
    event.minute = 5;
    event.second = 7;
    event.date.set(1995, 12, 5);
    event.setText(4005, "C:\\MAPS\\A.QZA");
    VString text;
    EXPECT_EQ(event.describe(text), 1);
    EXPECT_STREQ(text.gets(), " 09:05:07  05 Dec 1995  File Open on C:\\MAPS\\A.QZA Failed"
                              "  Module: artfile Locus 60 Type: VReport  Origin: Application");

    // A plain event's description stops after its text; module, locus, type and origin come from
    // the error class.
    AppEvent plain(1);
    plain.hour = 23;
    plain.minute = 59;
    plain.second = 0;
    plain.date.set(2000, 2, 29);
    plain.putText("50% done");
    plain.describe(text);
    EXPECT_STREQ(text.gets(), " 23:59:00  29 Feb 2000  50% done");

    struct Name {
        int16_t value;
        const char* type;
        const char* origin;
    } names[] = {{0, "Unknown", "Application"},
                 {1, "VReport", "DOS"},
                 {2, "Trace", "Windows"},
                 {3, "Warning", "Unknown"},
                 {-1, "Unknown", "Unknown"}};
    for (const Name& n : names) {
        EXPECT_STREQ(AppEventErr::typeName(n.value), n.type);
        EXPECT_STREQ(AppEventErr::originName(n.value), n.origin);
    }
    // No text is set, so the two separators around it meet and leave four spaces before "Module".
    AppEventErr dos(ERROR_TYPE_WARNING, ERROR_ORIGIN_DOS, 3, "x");
    dos.date.set(1995, 1, 1);
    dos.hour = dos.minute = dos.second = 0;
    dos.describe(text);
    EXPECT_STREQ(text.gets(),
                 " 00:00:00  01 Jan 1995    Module: x Locus 3 Type: Warning  Origin: DOS");
}

TEST(Events, AReportIsAnErrorOfTheApplicationMadeNow) {
    AppEventErrReport event("kelvomdl", 330, ERROR_TYPE_REPORT);
    EXPECT_EQ(event.kind, EVENT_KIND_ERROR);
    EXPECT_EQ(event.type, ERROR_TYPE_REPORT);
    EXPECT_EQ(event.origin, ERROR_ORIGIN_APPLICATION);
    EXPECT_EQ(event.locus, 330);
    EXPECT_STREQ(event.module.gets(), "kelvomdl");
    EXPECT_TRUE(event.text().empty());
    Date today;
    today.setToday();
    EXPECT_TRUE(event.date.isEqual(&today));
    EXPECT_LT(event.hour, 24);
    EXPECT_LT(event.minute, 60);
    // Leaves room for second 60, which the C library allows for a leap second.
    EXPECT_LT(event.second, 61);
    EXPECT_LT(event.hundredths, 100);
}

TEST(Events, ClassesAreRegisteredUnderTheirNames) {
    EXPECT_TRUE(AppEventErrReport::classRecord().isA(&AppEventErr::classRecord()));
    EXPECT_TRUE(AppEventErr::classRecord().isA(&AppEvent::classRecord()));
    EXPECT_TRUE(EventFilterDlg::classRecord().isA(&EventFilter::classRecord()));
    VClass* notifier = VClass::find("AppEventNotifier");
    ASSERT_NE(notifier, nullptr);
    EXPECT_TRUE(notifier->bases().empty());
    // Registered but not creatable by name: create gives null for the notifier and for the filter
    // base.
    EXPECT_EQ(notifier->create(), nullptr);
    EXPECT_EQ(VClass::find("EventFilter")->create(), nullptr);
    for (const char* name : {"AppEvent", "AppEventErr", "AppEventErrReport", "EventFilterDlg",
                             "AppError", "Date", "IniFile"}) {
        VClass* c = VClass::find(name);
        ASSERT_NE(c, nullptr) << name;
        VObject* made = c->create();
        ASSERT_NE(made, nullptr) << name;
        // The caller owns what create returns. For AppError this release also has to clear
        // eventLog.
        made->free();
    }
    EXPECT_EQ(eventLog, nullptr); // the registry's AppError took its log with it
}

TEST(Strings, TheFoundationTextsAreInTheStringTable) {
    // The reports above are built from these entries, so a changed text breaks those tests too;
    // 4005 must keep its %s for the path.
    struct Case {
        UINT id;
        const char* text;
    } cases[] = {
        {1001, "QZS.INI"},
        {1002, "TESSALY"},
        {1500, "WIN.INI"},
        {1501, "intl"},
        {2043, "The Map Collection contained an Invalid Component"},
        {4001, "Help System Error"},
        {4005, "File Open on %s Failed"},
        {4009, "Margin Selection must be between 0 and 3 inches"},
        {7001, "Fatal: Out of Memory"},
        {7002, "Error"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(loadText(c.id), c.text) << c.id;
}

} // namespace
