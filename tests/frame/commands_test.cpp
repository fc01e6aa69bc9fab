// The main window's commands: at most sixteen maps from New, Open and the recent files, Open
// and Save through the file dialogs with the window titles and recent items after them, the
// metafile export, Compute All Phases with its question and its refusal of an inconsistent
// map, Recalculate only while it is enabled, the help index, and the tutorial: missing, or
// run with the main window minimized and disabled until it ends.
#include "FrameTestSupport.h"

#include "editor/MapView.h"
#include "frame/HelpSystem.h"
#include "frame/KelvoModel.h"
#include "frame/KelvoView.h"
#include "model/WfConditional.h"
#include "model/WfWorkflow.h"
#include "platform/base/VirtualKeys.h"
#include "platform/views/VMdiClient.h"
#include "platform/views/VMenu.h"
#include "platform/win/CommDlg.h"
#include "platform/win/Controls.h"
#include "platform/win/Dialog.h"
#include "platform/win/Help.h"
#include "platform/win/Message.h"
#include "platform/win/Module.h"
#include "platform/win/Printing.h"
#include "platform/win/Timer.h"
#include "platform/win/Window.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Compared in full with what New, Open and a recent file show when they refuse, so a change of
// even one character in the message fails the test.
constexpr const char* TOO_MANY = "Too many maps open. Please close some and try again.";

// Tests begin with the main window up and one new, untitled map already open. That is why opening
// two maps later gives a count of three, and why the first Save has to ask for a name.
class Commands : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        start();
    }
    // The next file dialog: the name typed and OK, or Cancel for an empty name.
    static void answerDialog(const std::string& name) {
        // Queue the script before running the command, because the command does not return until
        // its dialog closes. The name is captured by value since the lambda runs after this
        // function has returned.
        guitest::onNextModalLoop([name](HWND dlg) {
            if (name.empty()) {
                guitest::click(GetDlgItem(dlg, IDCANCEL), 3, 3);
            } else {
                SetDlgItemText(dlg, ID_COMMDLG_FILE_NAME, name.c_str());
                guitest::click(GetDlgItem(dlg, IDOK), 3, 3);
            }
            guitest::pump();
        });
    }
    // The folder is joined to the name without a separator, so it has to end in one. A failed
    // write is recorded as a test failure, but the path is still returned and the test goes on.
    std::string mapFile(const std::string& name, WfBusProcess& map) {
        EXPECT_TRUE(writeMapFile(map, folder + name));
        return folder + name;
    }
    static std::string title(HWND hwnd) {
        char text[256];
        GetWindowText(hwnd, text, sizeof text);
        return text;
    }
};

TEST_F(Commands, SixteenMapsAtMostWhateverOpensThem) {
    WfBusProcess saved("Saved", nullptr);
    const std::string path = mapFile("saved.qza", saved);
    // Gives the recent list a first entry, item 192. Without it, the refusal of
    // openRecentFile(192) below could not be put down to the number of open maps.
    model->addRecentFile(path.c_str());
    view->rebuildRecentFiles();
    // The assertion also ends the loop: if New failed before the sixteenth map, the count would
    // stop growing and the loop would never finish.
    while (maps().size() < 16)
        ASSERT_EQ(view->newMapCommand(), 1);
    guitest::pump();
    EXPECT_EQ(openMapCount, 16);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(view->newMapCommand(), 0);
    EXPECT_EQ(view->openCommand(), 0); // no dialog: the script below would be left over
    EXPECT_EQ(view->openRecentFile(192), 0);
    ASSERT_EQ(boxes.shown.size(), 3u);
    for (const auto& b : boxes.shown) {
        EXPECT_EQ(b.text, TOO_MANY);
        EXPECT_EQ(b.flags, MB_OK);
    }
    EXPECT_EQ(maps().size(), 16u);
    // The windows and the model's own list are counted separately, since a refused command must
    // leave neither with an extra entry.
    EXPECT_EQ(model->openMaps.count(), 16);
    // Closing one map leaves fifteen, so New succeeds again. The limit is on maps open now, not on
    // maps opened since the start.
    view->closeCommand();
    guitest::pump();
    EXPECT_EQ(view->newMapCommand(), 1);
    EXPECT_EQ(maps().size(), 16u);
}

TEST_F(Commands, OpenShowsTheMapInAWindowOfItsOwnEvenWhenItIsOpenAlready) {
    WfBusProcess original("Sales", nullptr);
    const std::string path = mapFile("sales.qza", original);
    // The same path is opened twice. With the map from the start that makes three windows, where
    // reusing the first window would give two.
    for (int copy = 1; copy <= 2; ++copy) {
        answerDialog(path);
        EXPECT_EQ(view->openCommand(), 1);
        guitest::pump();
    }
    ASSERT_EQ(maps().size(), 3u);
    MapView* active = view->activeMap();
    EXPECT_EQ(title(active->hwnd()), "sales.qza");
    // A set keeps equal pointers once, so a size of three proves that the two windows on the same
    // file do not share one business process.
    std::set<WfBusProcess*> processes;
    for (MapView* m : maps())
        processes.insert(m->businessProcess());
    EXPECT_EQ(processes.size(), 3u);
    // Opening a file also puts it among the recent items. Item 192 is the first of them, and its
    // label begins with its number as the menu mnemonic.
    const char* label = view->commandLabel(192);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(std::string(label).substr(0, 4), "&1. ");
    answerDialog("");
    EXPECT_EQ(view->openCommand(), 0);
    EXPECT_EQ(maps().size(), 3u);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(Commands, SaveAsksForANameOnlyForANewMap) {
    ASSERT_EQ(maps().size(), 1u);
    MapView* map = maps()[0];
    map->businessProcess()->modified = 1;
    const std::string path = folder + "first.qza";
    // Typed without an extension, while the file is expected as first.qza: the save adds the
    // default one.
    answerDialog(folder + "first");
    EXPECT_EQ(view->saveMap(), 1);
    guitest::pump();
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(title(map->hwnd()), "first.qza");
    EXPECT_EQ(map->businessProcess()->newFile, 0);
    ASSERT_NE(view->commandLabel(192), nullptr);
    // Now titled: Save writes at once (no dialog is scripted), Save As asks again.
    map->businessProcess()->processName.puts("Again");
    // Set by hand so that the 0 after Save shows that the save really ran.
    map->businessProcess()->modified = 1;
    EXPECT_EQ(view->saveMap(), 1);
    EXPECT_EQ(map->businessProcess()->modified, 0);
    answerDialog("");
    // Save As returns 1 even when cancelled, unlike Open, which returns 0. The result therefore
    // does not tell whether a file was written; here the unchanged path shows that nothing was
    // renamed.
    EXPECT_EQ(view->saveAsCommand(), 1);
    EXPECT_EQ(map->businessProcess()->path.str(), path);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(Commands, TheMetafileExportWritesAPlaceableMetafile) {
    const std::string path = folder + "picture.wmf";
    std::string caption, type;
    int16_t context = 0;
    // Capturing by reference works here because the script runs inside exportMetafileCommand,
    // while these locals are still alive.
    guitest::onNextModalLoop([&](HWND dlg) {
        caption = title(dlg);
        // Has to be read while the dialog is up: the context is back to 0 once the command has
        // returned, as checked below.
        context = currentHelpContext;
        char text[100];
        SendDlgItemMessage(dlg, ID_COMMDLG_FILE_TYPES, CB_GETLBTEXT, 0, LPARAM(text));
        type = text;
        SetDlgItemText(dlg, ID_COMMDLG_FILE_NAME, (folder + "picture").c_str());
        guitest::click(GetDlgItem(dlg, IDOK), 3, 3);
        guitest::pump();
    });
    EXPECT_EQ(view->exportMetafileCommand(), 1);
    guitest::pump();
    EXPECT_EQ(caption, "Export Business Process Map");
    EXPECT_EQ(context, 5038);
    EXPECT_EQ(type, "Metafile (*.WMF)");
    EXPECT_EQ(currentHelpContext, 0);
    std::ifstream in(path, std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    // A placeable metafile starts with a 22-byte header whose key is 0x9AC6CDD7. Stored low byte
    // first, that gives D7 CD C6 9A. The size is asserted first so that the indexing below stays
    // inside the string.
    ASSERT_GE(bytes.size(), 22u);
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xD7);
    EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0xCD);
    EXPECT_EQ(static_cast<unsigned char>(bytes[2]), 0xC6);
    EXPECT_EQ(static_cast<unsigned char>(bytes[3]), 0x9A);
    // Over the existing file: asked; No leaves it.
    boxes.answers = {IDNO};
    answerDialog(path);
    // Answering No still counts as a completed command, so the result is 1 here as well.
    EXPECT_EQ(view->exportMetafileCommand(), 1);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "A file named " + path + " already exists. Overwrite it?");
    EXPECT_EQ(boxes.shown[0].caption, "Save");
    EXPECT_EQ(boxes.shown[0].flags, MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2);
}

TEST_F(Commands, ComputeAllPhasesAsksFirstAndRefusesAnInconsistentMap) {
    // Compared in full, including the double spaces between the sentences.
    const std::string question =
        "Using this command will overwrite all previously input values and cycle times on those "
        "phases which have child workflows.  This action cannot be undone.  Are you sure you "
        "want to continue?";
    MapView* map = maps()[0];
    WfBusProcess* process = map->businessProcess();
    // Disabled: nothing is asked.
    view->enableCommand(469, 0);
    EXPECT_EQ(view->computeAllPhasesCommand(), 1);
    EXPECT_TRUE(boxes.shown.empty());
    view->enableCommand(469, 1);
    // No: nothing happens; the map is not even checked.
    process->recalcNeeded = 1;
    boxes.answers = {IDNO};
    EXPECT_EQ(view->computeAllPhasesCommand(), 1);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, question);
    EXPECT_EQ(boxes.shown[0].caption, "Warning");
    EXPECT_EQ(boxes.shown[0].flags, MB_YESNO | MB_ICONHAND | MB_DEFBUTTON2);
    EXPECT_EQ(process->recalcNeeded, 1);
    // Yes on a consistent map: checked and computed, no further message.
    boxes.shown.clear();
    boxes.answers = {IDYES};
    // Enabled again before each run that expects a question, because a disabled item ends the
    // command silently and the box counts would then fail.
    view->enableCommand(469, 1);
    EXPECT_EQ(view->computeAllPhasesCommand(), 1);
    EXPECT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(process->recalcNeeded, 0);
    // A conditional link that nothing reaches makes the map inconsistent.
    process->addComponent(new WfConditional("alone"));
    WfWorkflow* primary = process->primaryWorkflow();
    ASSERT_NE(primary, nullptr);
    // A recognizable value, three days and marked as specified. The refused computation must leave
    // both parts as they are.
    primary->cycleTimes.entries[0] = CycleTime(3, 0, 0, 1);
    boxes.shown.clear();
    boxes.answers = {IDYES};
    view->enableCommand(469, 1);
    EXPECT_EQ(view->computeAllPhasesCommand(), 1);
    // The question still comes first, and the check of the map follows only after Yes, so the
    // refusal is the second box.
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1].text, "The map is inconsistent.  The phases cannot be recalculated.");
    EXPECT_EQ(boxes.shown[1].caption, "Error");
    EXPECT_EQ(boxes.shown[1].flags, MB_OK);
    EXPECT_GE(process->countErrors(), 1);
    EXPECT_EQ(primary->cycleTimes.entries[0].days, 3);
    EXPECT_EQ(primary->cycleTimes.entries[0].specified, 1);
}

TEST_F(Commands, RecalculateRunsOnlyWhileItsItemIsEnabled) {
    WfBusProcess* process = maps()[0]->businessProcess();
    process->recalcNeeded = 1;
    view->enableCommand(468, 0);
    // The command returns 1 whether or not it did anything, so only recalcNeeded tells the two
    // cases apart.
    EXPECT_EQ(view->recalculateMap(), 1);
    EXPECT_EQ(process->recalcNeeded, 1);
    view->enableCommand(468, 1);
    EXPECT_EQ(view->recalculateMap(), 1);
    EXPECT_EQ(process->recalcNeeded, 0);
}

TEST_F(Commands, TheHelpIndexReportsThatNoHelpIsThere) {
    // The record of help calls is not tied to one test. Calls left from earlier would upset the
    // count of one below.
    win::clearHelpCalls();
    EXPECT_EQ(view->helpIndexCommand(), 1);
    ASSERT_EQ(win::helpCalls().size(), 1u);
    EXPECT_EQ(win::helpCalls()[0].command, HELP_INDEX);
    EXPECT_EQ(win::helpCalls()[0].data, 5000u);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Help System Error");
}

TEST_F(Commands, AMissingTutorialIsReported) {
    EXPECT_EQ(view->tutorialCommand(), 1);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text,
              "The Computer Based Tutorial is not present. Please review your installation or "
              "run the setup program to add it.");
    // Running a tutorial disables the main window, so the path that finds no tutorial must not
    // leave it that way.
    EXPECT_TRUE(IsWindowEnabled(view->hwnd()));
}

// What the main window looked like while the tutorial ran.
struct Watch {
    HWND frame{0};
    int ticks{0};
    // Both flags start true and are only ever ANDed with what a tick sees, so a single tick with
    // the window showing or enabled turns them false for good. Without ticks they would stay true,
    // which is why the test also checks the tick count.
    bool minimized{true};
    bool disabled{true};
} watch;

// A timer callback has no parameter for the caller's data, so its state lives in the global watch.
void watchFrame(HWND, UINT, UINT, DWORD) {
    ++watch.ticks;
    watch.minimized = watch.minimized && IsIconic(watch.frame);
    watch.disabled = watch.disabled && !IsWindowEnabled(watch.frame);
}

TEST_F(Commands, ATutorialRunsWithTheMainWindowPutAwayUntilItEnds) {
    // A folder of this test's own beside the program, so that no other test sees it.
    const std::string name = "TUT" + std::to_string(::getpid());
    const std::string dir = win::programFolder() + name;
    std::filesystem::create_directories(dir);
    const std::string done = folder + "ran.txt";
    const std::string program = dir + "/learn";
    // A shell script plays the tutorial: it runs for 0.6 seconds, then writes its first argument
    // to ran.txt. The temporary stream closes at the end of this statement, so the script is
    // complete before it is made executable and run.
    std::ofstream(program) << "#!/bin/sh\nsleep 0.6\necho \"$1\" > \"" << done << "\"\n";
    ::chmod(program.c_str(), 0755);
    // Maximized beforehand so that the test can tell a return to the earlier state from a plain
    // restore to normal size.
    view->maximize();
    guitest::pump();
    watch = Watch{};
    watch.frame = view->hwnd();
    // Without a window the id passed in is ignored, and the returned one is needed for KillTimer.
    // At 100 ms about six ticks fit into the script's 0.6 seconds; asking for two leaves room for
    // a slow machine. They arrive only if runTutorial handles messages while it waits.
    const UINT timer = SetTimer(0, 0, 100, &watchFrame);
    // The path has a backslash, capitals and .EXE, while the file on disk is plain learn. The run
    // succeeds only if the name is translated to that.
    const int16_t result = view->runTutorial((name + "\\LEARN.EXE").c_str(), "lesson1");
    KillTimer(0, timer);
    std::filesystem::remove_all(dir);
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_GE(watch.ticks, 2);
    EXPECT_TRUE(watch.minimized);
    EXPECT_TRUE(watch.disabled);
    EXPECT_TRUE(IsWindowEnabled(view->hwnd()));
    EXPECT_FALSE(IsIconic(view->hwnd()));
    EXPECT_TRUE(IsZoomed(view->hwnd()));
    std::ifstream in(done);
    const std::string said(std::istreambuf_iterator<char>(in), {});
    // The script writes this at its very end, so finding it proves that runTutorial waited, and
    // that the argument was passed on. The newline comes from echo.
    EXPECT_EQ(said, "lesson1\n");
}

} // namespace

namespace {

TEST_F(Commands, ThePrintCommandsReachThePrinter) {
    printing::setAvailabilityForTesting(printing::Availability::FileOnly);
    const std::string pdf = folder + "printed.pdf";
    printing::setPrintFileForTesting(pdf.c_str());
    // SetUp started the window before the printer setting was changed, so it is started again
    // under the file-only setting.
    start();
    ASSERT_EQ(view->isCommandEnabled(141), 1);
    // A running total, so the tests compare it before and after a command, not with a fixed
    // number.
    const int before = printing::pagesPrinted();
    // Return accepts the print dialog with its default button.
    guitest::onNextModalLoop([](HWND) { guitest::key(VK_RETURN); });
    EXPECT_EQ(view->printMap(), 1);
    guitest::pump();
    const int afterMap = printing::pagesPrinted();
    EXPECT_GT(afterMap, before);
    guitest::onNextModalLoop([](HWND) { guitest::key(VK_RETURN); });
    EXPECT_EQ(view->printSummaryCommand(), 1);
    guitest::pump();
    EXPECT_GT(printing::pagesPrinted(), afterMap);
    // A cancelled Printer Setup changes nothing.
    guitest::onNextModalLoop([](HWND) { guitest::key(VK_ESCAPE); });
    EXPECT_EQ(view->printSetupCommand(), 1);
    EXPECT_EQ(maps().size(), 1u);
    EXPECT_TRUE(boxes.shown.empty());
    printing::setPrintFileForTesting(nullptr);
    // The window goes away before the availability it was started with is put back. These settings
    // are not tied to the fixture, so leaving them changed would affect later tests.
    view.reset();
    printing::setAvailabilityForTesting(printing::Availability::System);
}

} // namespace
