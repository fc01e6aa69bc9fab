/*
 * Checks the Windows-style file calls (OpenFile, _lread, _lwrite, _llseek, _lclose) and the
 * dosFile helpers behind them. The FileTest cases work on real files in a temporary directory that
 * is created and removed around each test. The MemoryFile cases need no directory, because
 * openMemory returns a handle that the same calls accept.
 */
#include "platform/base/Files.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

class FileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs that run at the same time out of each other's
        // directories.
        dir = fs::temp_directory_path() / ("tessaly_files_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        // Injected write failures are kept outside the fixture and would otherwise carry over into
        // the next test.
        dosFile::clearFaults();
        fs::remove_all(dir);
    }
    std::string at(const char* name) const { return (dir / name).string(); }
    // The stream is a temporary that closes at the end of the statement, so the text is in the
    // file before the next call looks at it.
    void write(const char* name, const char* text) { std::ofstream(at(name)) << text; }
    fs::path dir;
};

TEST_F(FileTest, CreateWriteSeekRead) {
    OFSTRUCT of;
    HFILE h = OpenFile(at("a.bin").c_str(), &of, OF_CREATE | OF_SHARE_DENY_WRITE | OF_WRITE);
    ASSERT_GT(h, 0);
    EXPECT_EQ(_lwrite(h, "hello", 5), 5);
    // Moving by 0 from the current position changes nothing and returns the position, here 5 after
    // the five bytes written.
    EXPECT_EQ(_llseek(h, 0, FILE_CURRENT), 5);
    _lclose(h);
    h = OpenFile(at("a.bin").c_str(), &of, OF_READ);
    ASSERT_GT(h, 0);
    char buf[8] = {};
    EXPECT_EQ(_llseek(h, 1, FILE_BEGIN), 1);
    // Asks for 8 bytes but gets the 4 left after offset 1. The zeroed buffer supplies the
    // terminator for the comparison that follows.
    EXPECT_EQ(_lread(h, buf, 8), 4);
    EXPECT_STREQ(buf, "ello");
    EXPECT_EQ(_lclose(h), 0);
    EXPECT_EQ(_lclose(h), HFILE_ERROR);
}

TEST_F(FileTest, OpenMissingFails) {
    OFSTRUCT of;
    EXPECT_EQ(OpenFile(at("none").c_str(), &of, OF_READ), HFILE_ERROR);
    EXPECT_EQ(OpenFile(at("none").c_str(), &of, OF_EXIST), HFILE_ERROR);
}

// Follows the DOS rule: an existing target makes the rename fail and the source stays where it is.
// A POSIX rename would replace the target instead.
TEST_F(FileTest, RenameFailsOnExistingTarget) {
    write("a", "1");
    write("b", "2");
    EXPECT_EQ(dosFile::rename(at("a").c_str(), at("b").c_str()), -1);
    EXPECT_TRUE(dosFile::exists(at("a").c_str()));
    EXPECT_EQ(dosFile::rename(at("a").c_str(), at("c").c_str()), 0);
    EXPECT_FALSE(dosFile::exists(at("a").c_str()));
    EXPECT_TRUE(dosFile::exists(at("c").c_str()));
}

// A path with a backslash and capitals must find Maps/Plan.qza even where the file system
// distinguishes case; nativePath returns the spelling found on disk.
TEST_F(FileTest, DosPathsResolveSeparatorsAndCase) {
    fs::create_directories(dir / "Maps");
    write("Maps/Plan.qza", "x");
    std::string dos = at("MAPS") + "\\PLAN.QZA";
    EXPECT_TRUE(dosFile::exists(dos.c_str()));
    EXPECT_EQ(dosFile::nativePath(dos.c_str()), at("Maps/Plan.qza"));
}

TEST_F(FileTest, InjectedWriteFailureIsShort) {
    OFSTRUCT of;
    HFILE h = OpenFile(at("w").c_str(), &of, OF_CREATE | OF_WRITE);
    // The 3 is a number of bytes, not of calls: the first write stores three of its six bytes and
    // returns 3, and the next one, with nothing left, returns -1.
    dosFile::failWritesAfter(3);
    EXPECT_EQ(_lwrite(h, "abcdef", 6), 3);
    EXPECT_EQ(_lwrite(h, "g", 1), -1);
    _lclose(h);
}

TEST(MemoryFile, ReadsWritesAndSeeksAsADiskFile) {
    HFILE h = dosFile::openMemory();
    ASSERT_GT(h, 0);
    EXPECT_EQ(_lwrite(h, "abcdef", 6), 6);
    EXPECT_EQ(_llseek(h, 10, FILE_BEGIN), 10); // past the end: a write there fills with zeros
    EXPECT_EQ(_lwrite(h, "z", 1), 1);
    EXPECT_EQ(_llseek(h, 0, FILE_END), 11);
    EXPECT_EQ(_llseek(h, -1, FILE_BEGIN), -1);
    const std::vector<uint8_t>* bytes = dosFile::memoryContents(h);
    ASSERT_NE(bytes, nullptr);
    // The length 11 is needed because the text contains zero bytes: six letters, four zeros for
    // offsets 6 to 9, and the z at offset 10.
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), std::string("abcdef\0\0\0\0z", 11));
    char buf[8] = {};
    EXPECT_EQ(_llseek(h, 4, FILE_BEGIN), 4);
    // Seven bytes remain from offset 4 to the end at 11. The next read returns 0 for the end of
    // the file, whereas -1 is kept for a closed handle.
    EXPECT_EQ(_lread(h, buf, 8), 7);
    EXPECT_EQ(buf[0], 'e');
    EXPECT_EQ(_lread(h, buf, 8), 0);
    EXPECT_EQ(_lclose(h), 0);
    EXPECT_EQ(dosFile::memoryContents(h), nullptr);
    EXPECT_EQ(_lread(h, buf, 1), -1);
}

TEST(MemoryFile, StartsWithTheBytesItIsGiven) {
    HFILE h = dosFile::openMemory("xyz", 3);
    char buf[4] = {};
    // Reading starts at offset 0 although the file already has contents; the fourth byte of buf
    // stays zero and ends the string.
    EXPECT_EQ(_lread(h, buf, 3), 3);
    EXPECT_STREQ(buf, "xyz");
    _lclose(h);
}
