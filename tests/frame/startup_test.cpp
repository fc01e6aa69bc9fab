// The program's entry: the in-place split of a command line, the arguments of the process,
// the map file among them and its path from the start folder, the messages an MDI child
// passes on, the whole run from the entry to File > Exit with the 3-D look's calls, a map
// saved back where it was found, and the end of the program when the controls library is
// missing.
#include "FrameTestSupport.h"

#include "frame/HelpSystem.h"
#include "frame/StartUp.h"
#include "platform/base/Resources.h"
#include "platform/views/VTimer.h"
#include "platform/win/Ctl3d.h"
#include "platform/win/Message.h"
#include "platform/win/Module.h"
#include "platform/win/Window.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using StartUp = FrameTest;

// The split works in place and its argv entries point into the buffer. It therefore needs a
// writable copy of the line, and the words are copied into strings before that buffer goes away.
std::vector<std::string> split(const char* line) {
    std::string buffer = line;
    char* argv[quelmaro::ARGUMENT_ROOM + 1] = {};
    const int16_t argc = quelmaro::splitCommandLine(buffer.data(), argv);
    return std::vector<std::string>(argv, argv + argc);
}

TEST(CommandLine, IsSplitAtWhiteSpaceWithoutQuoting) {
    std::string words;
    for (int i = 1; i <= 25; ++i)
        words += (i > 1 ? " w" : "w") + std::to_string(i);
    // The program's name always comes first, although it is not on the command line.
    std::vector<std::string> many{"quelmaro"};
    for (int i = 1; i <= 18; ++i)
        many.push_back("w" + std::to_string(i));
    // The list ends at twenty entries: the name, w1 to w18, and a last one that keeps the rest of
    // the line unsplit, blanks included.
    many.push_back("w19 w20 w21 w22 w23 w24 w25");
    // Blanks are not treated alike everywhere. One at the start yields an empty argument, a run of
    // separators between words counts as one, and one at the end adds nothing. Quotes are ordinary
    // characters and stay in the words.
    const struct {
        const char* name;
        std::string line;
        std::vector<std::string> argv;
    } cases[] = {
        {"empty", "", {"quelmaro"}},
        {"one_file", "a.qza", {"quelmaro", "a.qza"}},
        {"leading_blank", " a.qza", {"quelmaro", "", "a.qza"}},
        {"run_of_separators", "a.qza \t\r\n b.qza", {"quelmaro", "a.qza", "b.qza"}},
        {"quotes_do_not_group", "\"my map.qza\"", {"quelmaro", "\"my", "map.qza\""}},
        {"slash_options", "/x a.qza", {"quelmaro", "/x", "a.qza"}},
        {"trailing_blank", "a.qza ", {"quelmaro", "a.qza"}},
        {"twenty_five_words", words, many},
    };
    for (const auto& c : cases)
        EXPECT_EQ(split(c.line.c_str()), c.argv) << c.name;
}

// Arguments are tried in order. One that begins with a slash is passed over unless it names an
// existing file, so a folder or an unknown option lets the next argument have its turn. An empty
// argument does not begin with a slash and is therefore the answer, as an empty string and not as
// null.
TEST_F(StartUp, TheMapFileIsTheFirstArgumentNotBeginningWithASlash) {
    // An absolute path begins with a slash too: an existing file is a map, a folder is not.
    const std::string file = folder + "plan.qza";
    // The temporary stream is closed at the end of this statement, so the file exists before any
    // case runs.
    std::ofstream(file) << "x";
    const struct {
        const char* name;
        std::vector<const char*> argv;
        const char* map;
    } cases[] = {
        {"none", {"quelmaro"}, nullptr},
        {"two_files_first_wins", {"quelmaro", "a.qza", "b.qza"}, "a.qza"},
        {"slash_then_file", {"quelmaro", "/x", "a.qza"}, "a.qza"},
        {"two_slashes", {"quelmaro", "/x", "/y"}, nullptr},
        {"empty_counts", {"quelmaro", "", "a.qza"}, ""},
        {"existing_absolute_file", {"quelmaro", "/no/such/option", file.c_str()}, file.c_str()},
        {"folder_is_no_map", {"quelmaro", folder.c_str(), "b.qza"}, "b.qza"},
    };
    for (const auto& c : cases) {
        std::vector<char*> argv;
        for (const char* a : c.argv)
            argv.push_back(const_cast<char*>(a));
        const char* found = quelmaro::mapFileArgument(int(argv.size()), argv.data());
        if (!c.map)
            EXPECT_EQ(found, nullptr) << c.name;
        else
            EXPECT_STREQ(found, c.map) << c.name;
    }
}

// Only a relative name gets the current folder put before it. A path from the root, one with a
// drive letter and an empty one come back unchanged.
TEST(CommandLine, ARelativeMapPathIsTakenFromTheStartFolder) {
    const std::string here = std::filesystem::current_path().string();
    const struct {
        const char* given;
        std::string path;
    } cases[] = {
        {"plan.qza", here + "/plan.qza"},
        {"maps/plan.qza", here + "/maps/plan.qza"},
        {"/home/ann/plan.qza", "/home/ann/plan.qza"},
        {"c:\\maps\\plan.qza", "c:\\maps\\plan.qza"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(quelmaro::startFolderPath(c.given), c.path) << c.given;
}

// Unlike a split command line, a process argument with blanks in it stays whole. Of the 24 entries
// given, the name, the path and x1 to x17 fill places 0 to 18; x18 to x22 are joined with blanks
// in place 19, the last.
TEST(CommandLine, EveryArgumentOfTheProcessStaysOneArgument) {
    std::vector<std::string> given{"tessaly", "/home/ann/my maps/sales plan.qza"};
    for (int i = 1; i <= 22; ++i)
        given.push_back("x" + std::to_string(i));
    // These pointers lead into the strings of the list above, which must not change from here on.
    std::vector<char*> argv;
    for (std::string& s : given)
        argv.push_back(s.data());
    std::string rest;
    char* out[quelmaro::ARGUMENT_ROOM + 1] = {};
    const int16_t n = quelmaro::processArguments(int(argv.size()), argv.data(), rest, out);
    ASSERT_EQ(n, 20);
    // The first entry is the fixed program name, not the name the process was started under.
    EXPECT_STREQ(out[0], "quelmaro");
    EXPECT_STREQ(out[1], "/home/ann/my maps/sales plan.qza");
    EXPECT_STREQ(out[18], "x17");
    EXPECT_STREQ(out[19], "x18 x19 x20 x21 x22");
    // Exactly nineteen arguments: the last is one of them.
    std::vector<char*> nineteen(argv.begin(), argv.begin() + 20);
    EXPECT_EQ(quelmaro::processArguments(20, nineteen.data(), rest, out), 20);
    EXPECT_STREQ(out[19], "x18");
}

// Windows relies on its own MDI child procedure seeing messages like these, even when the child
// handles them itself, to keep sizes, focus and menus right. The second list holds messages a
// child may keep, WM_MDIACTIVATE among them.
TEST(WindowProcedures, AnMdiChildPassesItsEightMessagesOn) {
    const UINT passed[] = {WM_MOVE,          WM_SIZE,       WM_SETFOCUS,   WM_CHILDACTIVATE,
                           WM_GETMINMAXINFO, WM_SYSCOMMAND, WM_MENUSELECT, WM_MENUCHAR};
    for (UINT m : passed)
        EXPECT_EQ(quelmaro::isMdiChildDefaultMessage(m), 1) << m;
    for (UINT m : {WM_PAINT, WM_CLOSE, WM_COMMAND, WM_KEYDOWN, WM_MDIACTIVATE, WM_ACTIVATE})
        EXPECT_EQ(quelmaro::isMdiChildDefaultMessage(m), 0) << m;
}

TEST_F(StartUp, WithoutTheControlsLibraryTheProgramEndsSilentlyWithZero) {
    // The switch holds for the whole process, so it is turned back right after the run and before
    // any check.
    win::hideModuleForTesting("MCL.DLL", true);
    // The counter runs on through all tests of the process; only its difference means anything.
    const int registrations = win::ctl3dCalls().registrations;
    char line[] = "a.qza";
    EXPECT_EQ(quelmaro::WinMain(1, 0, line, 1), 0);
    win::hideModuleForTesting("MCL.DLL", false);
    EXPECT_TRUE(boxes.shown.empty());
    // The unchanged counter and the missing settings file show that the program gave up before it
    // set up the 3-D look or wrote any settings.
    EXPECT_EQ(win::ctl3dCalls().registrations, registrations);
    EXPECT_FALSE(std::filesystem::exists(settingsPath()));
}

// Chooses File > Exit of the main window once the program's message loop runs.
class ExitWhenRunning : public VObject {
public:
    // The timer is started before the program, so early ticks may find no main window yet. They
    // return and leave the timer running for another try.
    void tick(VTimer* timer) {
        if (!helpOwnerWindow || !IsWindow(helpOwnerWindow))
            return;
        // Stopped first, so that the Exit command is posted just once.
        timer->stop();
        // Taken while the program still runs, to tell an early unregistration from the one at the
        // end.
        unregisteredWhileRunning = win::ctl3dCalls().unregistrations;
        // Posted rather than sent: the command is handled by the message loop after this tick has
        // returned, not from inside it.
        PostMessage(helpOwnerWindow, WM_COMMAND, 191, 0);
    }
    // A value no counter can have, so a tick that never found the window shows up in the check.
    int unregisteredWhileRunning{-1};
};

// Runs the whole program three times in one process. The last three numbers of a case are the
// subclassings, the unregistrations counted while the program runs, and those counted after its
// end. A failed subclassing gives 1, 1, 1, because the unregistration happens at once and is not
// repeated; a failed registration leaves nothing to subclass or to undo.
TEST_F(StartUp, TheProgramOpensTheMapOfItsCommandLineAndEndsThroughExit) {
    WfBusProcess map("Plan", nullptr);
    const std::string path = folder + "Plan.qza";
    ASSERT_TRUE(writeMapFile(map, path));
    // The recent files hold paths in lower case, so the expected path is lowered too.
    std::string lower = path;
    for (char& ch : lower)
        ch = char(std::tolower(static_cast<unsigned char>(ch)));
    const struct {
        const char* name;
        bool registrationFails, subclassingFails;
        int subclassings, unregisteredWhileRunning, unregistered;
    } cases[] = {
        {"three_d_look", false, false, 1, 0, 1},
        {"subclassing_fails", false, true, 1, 1, 1}, // unregistered at once, not again
        {"registration_fails", true, false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        AppSettings = AppSettingsRecord{};
        std::filesystem::remove(settingsPath());
        win::failCtl3dForTesting(c.registrationFails, c.subclassingFails);
        // A copy, while the later one can be a reference: the counters go on changing during the
        // run.
        const win::Ctl3dCalls before = win::ctl3dCalls();
        // A handle left from the previous run must not be taken for the window of this one.
        helpOwnerWindow = 0;
        ExitWhenRunning exit;
        VTimer timer(&exit, &ExitWhenRunning::tick);
        // WinMain returns only when the program has ended, so whatever ends it has to be set going
        // first.
        ASSERT_TRUE(timer.start(20));
        // An option before the map; nothing groups the words of a command line.
        std::string line = "/x " + path;
        EXPECT_EQ(quelmaro::WinMain(PROGRAM_INSTANCE, 0, line.data(), 1), 0) << c.name;
        win::failCtl3dForTesting(false, false);
        const win::Ctl3dCalls& after = win::ctl3dCalls();
        // The registration is tried once in each case, also where it is made to fail.
        EXPECT_EQ(after.registrations - before.registrations, 1) << c.name;
        EXPECT_EQ(after.subclassings - before.subclassings, c.subclassings) << c.name;
        EXPECT_EQ(exit.unregisteredWhileRunning - before.unregistrations,
                  c.unregisteredWhileRunning)
            << c.name;
        EXPECT_EQ(after.unregistrations - before.unregistrations, c.unregistered) << c.name;
        // Every load of the library during the run was matched by a release, whichever step
        // failed.
        EXPECT_EQ(win::moduleUsage("MCL.DLL"), 0) << c.name;
        EXPECT_TRUE(boxes.shown.empty()) << c.name;
        // The map was opened (it heads the recent files) and the window settings written.
        EXPECT_EQ(setting("LastFile1"), lower) << c.name;
        EXPECT_EQ(setting("AppMaximized"), "TRUE") << c.name;
    }
}

TEST_F(StartUp, AMapOfTheCommandLineThatIsNotThereIsReportedAndANewMapOpens) {
    ExitWhenRunning exit;
    VTimer timer(&exit, &ExitWhenRunning::tick);
    ASSERT_TRUE(timer.start(20));
    helpOwnerWindow = 0;
    // Named from the start folder: an absolute path that names no file counts as an option.
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    // Read back after the change instead of built from folder, so that it has the form in which
    // the program sees its start folder.
    const std::string path = std::filesystem::current_path().string() + "/gone.qza";
    char line[] = "gone.qza";
    EXPECT_EQ(quelmaro::WinMain(PROGRAM_INSTANCE, 0, line, 1), 0);
    // The current folder belongs to the whole process. It is put back before the checks, one of
    // which can leave the test early.
    std::filesystem::current_path(before);
    // The test's answers stay the program's message boxes.
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "File " + path + " Not Found");
    // A file that was not found does not get into the recent files.
    EXPECT_EQ(setting("LastFiles"), "0");
    EXPECT_EQ(setting("AppMaximized"), "TRUE");
}

// Saves the active map, then chooses File > Exit, once the program's message loop runs.
class SaveAndExitWhenRunning : public VObject {
public:
    void tick(VTimer* timer) {
        if (!helpOwnerWindow || !IsWindow(helpOwnerWindow))
            return;
        timer->stop();
        // Posted messages are handled in the order they were posted, so the save is done before
        // the exit begins.
        PostMessage(helpOwnerWindow, WM_COMMAND, 121, 0);
        PostMessage(helpOwnerWindow, WM_COMMAND, 191, 0);
    }
};

TEST_F(StartUp, AMapNamedFromTheStartFolderIsSavedThereWhenTheMapFolderIsAnother) {
    // The settings hold at most 120 characters of the map folder: a short one of its own.
    char shortFolder[] = "/tmp/tessaly-XXXXXX";
    // mkdtemp writes the finished name over the X characters, which is why the template is a
    // writable array.
    ASSERT_NE(::mkdtemp(shortFolder), nullptr);
    // Deletes the folder and its contents however the test ends, also when an assertion returns
    // early.
    struct Removed {
        std::string path;
        ~Removed() { std::filesystem::remove_all(path); }
    } removed{shortFolder};
    const std::string start = removed.path + "/start/", maps = removed.path + "/maps/";
    std::filesystem::create_directories(start);
    std::filesystem::create_directories(maps);
    WfBusProcess map("Plan", nullptr);
    ASSERT_TRUE(writeMapFile(map, start + "plan.qza"));
    // Written before the program starts, since the settings are read when its model is built.
    writeSettings("MapPath=" + maps + "\n");
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(start);
    SaveAndExitWhenRunning script;
    VTimer timer(&script, &SaveAndExitWhenRunning::tick);
    ASSERT_TRUE(timer.start(20));
    char line[] = "plan.qza";
    EXPECT_EQ(quelmaro::WinMain(PROGRAM_INSTANCE, 0, line, 1), 0);
    // Read before the old folder is restored: this is where the program left the process.
    const std::filesystem::path after = std::filesystem::current_path();
    std::filesystem::current_path(before);
    // The map folder became the current folder; the map went back where it came from.
    EXPECT_EQ(after, std::filesystem::path(maps).parent_path());
    // A map remembered by its bare name would have been saved here, in the folder that had become
    // current.
    EXPECT_FALSE(std::filesystem::exists(maps + "plan.qza"));
    EXPECT_TRUE(std::filesystem::exists(start + "plan.qza"));
    std::string listed = start + "plan.qza";
    for (char& ch : listed)
        ch = char(std::tolower(static_cast<unsigned char>(ch)));
    EXPECT_EQ(setting("LastFile1"), listed);
    EXPECT_TRUE(boxes.shown.empty());
}

// Folder, extension and case of a library name make no difference, so both loads give the same
// module. Each one adds to its usage, and two releases bring it back to 0. By the convention of
// LoadLibrary a result below 32 is an error and not a handle.
TEST(Modules, BuiltInLibrariesLoadByNameOnly) {
    const HINSTANCE mcl = LoadLibrary("MCL.DLL");
    EXPECT_GE(mcl, 32);
    EXPECT_EQ(LoadLibrary("c:\\windows\\mcl"), mcl);
    EXPECT_EQ(win::moduleUsage("mcl.dll"), 2);
    EXPECT_LT(LoadLibrary("OTHER.DLL"), 32);
    FreeLibrary(mcl);
    FreeLibrary(mcl);
    EXPECT_EQ(win::moduleUsage("MCL.DLL"), 0);
    char path[256];
    ASSERT_GT(GetModuleFileName(1, path, sizeof path), 0);
    // Searching backwards from position 0 can only match at the start, so this checks that the
    // path begins with the program's folder.
    EXPECT_EQ(std::string(path).rfind(win::programFolder(), 0), 0u);
    char small[5];
    // A room of five takes four characters and the closing zero; the result counts the characters
    // copied, not the full length.
    EXPECT_EQ(GetModuleFileName(1, small, sizeof small), 4);
}

} // namespace
