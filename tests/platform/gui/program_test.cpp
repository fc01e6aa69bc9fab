// Programs started by the program: a DOS name finds the Linux program in any case and
// without its ".EXE", the arguments arrive one by one without a shell between, and the
// usage count says when the program has ended.
#include "GuiFixture.h"

#include "platform/win/Program.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace {

class Programs : public ::testing::Test {
protected:
    void SetUp() override {
        guitest::start();
        folder = (std::filesystem::temp_directory_path() /
                  ("tessaly_programs_" + std::to_string(::getpid())))
                     .string();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder + "/Cbt");
        // Writes each argument on a line of its own.
        program = folder + "/Cbt/Tutorial";
        std::ofstream(program) << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"" << folder
                               << "/args.txt\"\n";
        ::chmod(program.c_str(), 0755);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::string written() {
        std::ifstream in(folder + "/args.txt");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Waits for the started program's end as the usage count tells it.
    bool ends(HINSTANCE h) {
        for (int i = 0; i < 200; ++i) {
            if (GetModuleUsage(h) == 0)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    std::string folder, program;
};

TEST_F(Programs, ADosNameFindsTheProgramInAnyCaseWithoutItsExtension) {
    const struct {
        std::string name;
        bool found;
    } cases[] = {
        {folder + "\\CBT\\TUTORIAL.EXE", true},
        {folder + "/cbt/tutorial", true},
        {folder + "/CBT/TUTORIAL.exe", true},
        {folder + "/CBT/TUTORIAL.COM", false},
        {folder + "/CBT", false},
        {folder + "/nothing.exe", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(win::findProgram(c.name.c_str()), c.found ? program : std::string()) << c.name;
    std::ofstream(folder + "/plain.exe") << "not a program";
    EXPECT_EQ(win::findProgram((folder + "/plain.exe").c_str()), "");
}

TEST_F(Programs, ArgumentsArriveWholeAndNoShellReadsThem) {
    const HINSTANCE h =
        win::winExec((folder + "/CBT/TUTORIAL.EXE").c_str(), {"two words", "$HOME", "a;b", ""}, 5);
    ASSERT_GE(h, 32);
    ASSERT_TRUE(ends(h));
    EXPECT_EQ(written(), "two words\n$HOME\na;b\n\n");
    EXPECT_EQ(GetModuleUsage(h), 0);
}

TEST_F(Programs, WinExecSplitsItsCommandLineAtBlanks) {
    const HINSTANCE h = WinExec((program + " one  two").c_str(), 5);
    ASSERT_GE(h, 32);
    EXPECT_TRUE(ends(h));
    EXPECT_EQ(written(), "one\ntwo\n");
    EXPECT_EQ(WinExec((folder + "/missing").c_str(), 5), 2);
    EXPECT_EQ(WinExec("", 5), 2);
    EXPECT_EQ(GetModuleUsage(1), 0);
}

TEST_F(Programs, TheUsageCountHoldsWhileTheProgramRuns) {
    std::ofstream(program) << "#!/bin/sh\nsleep 0.4\n";
    const HINSTANCE h = win::winExec(program.c_str(), {}, 5);
    ASSERT_GE(h, 32);
    EXPECT_EQ(GetModuleUsage(h), 1);
    EXPECT_TRUE(ends(h));
}

} // namespace
