// The program's entry: the in-place split of a command line, the arguments of the process,
// the map file among them, the messages an MDI child passes on, and the end of the program
// when the controls library is missing.
#include "FrameTestSupport.h"

#include "frame/StartUp.h"
#include "platform/win/Ctl3d.h"
#include "platform/win/Module.h"
#include "platform/win/Window.h"

#include <cstring>
#include <vector>

namespace {

using StartUp = FrameTest;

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
    std::vector<std::string> many{"quelmaro"};
    for (int i = 1; i <= 18; ++i)
        many.push_back("w" + std::to_string(i));
    many.push_back("w19 w20 w21 w22 w23 w24 w25");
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

TEST(CommandLine, TheMapFileIsTheFirstArgumentNotBeginningWithASlash) {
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

TEST(CommandLine, EveryArgumentOfTheProcessStaysOneArgument) {
    std::vector<std::string> given{"tessaly", "/home/ann/my maps/sales plan.qza"};
    for (int i = 1; i <= 22; ++i)
        given.push_back("x" + std::to_string(i));
    std::vector<char*> argv;
    for (std::string& s : given)
        argv.push_back(s.data());
    std::string rest;
    char* out[quelmaro::ARGUMENT_ROOM + 1] = {};
    const int16_t n = quelmaro::processArguments(int(argv.size()), argv.data(), rest, out);
    ASSERT_EQ(n, 20);
    EXPECT_STREQ(out[0], "quelmaro");
    EXPECT_STREQ(out[1], "/home/ann/my maps/sales plan.qza");
    EXPECT_STREQ(out[18], "x17");
    EXPECT_STREQ(out[19], "x18 x19 x20 x21 x22");
    // Exactly nineteen arguments: the last is one of them.
    std::vector<char*> nineteen(argv.begin(), argv.begin() + 20);
    EXPECT_EQ(quelmaro::processArguments(20, nineteen.data(), rest, out), 20);
    EXPECT_STREQ(out[19], "x18");
}

TEST(WindowProcedures, AnMdiChildPassesItsEightMessagesOn) {
    const UINT passed[] = {WM_MOVE,          WM_SIZE,       WM_SETFOCUS,   WM_CHILDACTIVATE,
                           WM_GETMINMAXINFO, WM_SYSCOMMAND, WM_MENUSELECT, WM_MENUCHAR};
    for (UINT m : passed)
        EXPECT_EQ(quelmaro::isMdiChildDefaultMessage(m), 1) << m;
    for (UINT m : {WM_PAINT, WM_CLOSE, WM_COMMAND, WM_KEYDOWN, WM_MDIACTIVATE, WM_ACTIVATE})
        EXPECT_EQ(quelmaro::isMdiChildDefaultMessage(m), 0) << m;
}

TEST_F(StartUp, WithoutTheControlsLibraryTheProgramEndsSilentlyWithZero) {
    win::hideModuleForTesting("MCL.DLL", true);
    const int registrations = win::ctl3dCalls().registrations;
    char line[] = "a.qza";
    EXPECT_EQ(quelmaro::WinMain(1, 0, line, 1), 0);
    win::hideModuleForTesting("MCL.DLL", false);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(win::ctl3dCalls().registrations, registrations);
    EXPECT_FALSE(std::filesystem::exists(settingsPath()));
}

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
    EXPECT_EQ(std::string(path).rfind(win::programFolder(), 0), 0u);
    char small[5];
    EXPECT_EQ(GetModuleFileName(1, small, sizeof small), 4);
}

} // namespace
