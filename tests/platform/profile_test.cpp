/*
 * Checks reading and writing of INI files through the Windows profile calls, against real files in
 * a folder made for each test. The fixture points XDG_CONFIG_HOME at that folder, so bare file
 * names and WIN.INI resolve inside it and not in the user's own settings. Two tables drive most
 * cases: one compares the value read, the other the whole file after a write, byte for byte. The
 * remaining tests cover numbers, key and section lists, path lookup and the write hook.
 */
#include "platform/base/Profile.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test name keep runs at the same time out of each other's files.
        root = fs::temp_directory_path() /
               ("tessaly_ini_" + std::to_string(::getpid()) + "_" + info->name());
        fs::remove_all(root);
        // In a table-driven test the name holds a slash between test and case, so more than one
        // folder level may have to be made.
        fs::create_directories(root);
        ::setenv("XDG_CONFIG_HOME", root.c_str(), 1);
    }
    // The environment variable and the write hook belong to the whole process and would otherwise
    // reach into the next test.
    void TearDown() override {
        ::unsetenv("XDG_CONFIG_HOME");
        profile::setWriteHook(nullptr);
        fs::remove_all(root);
    }
    std::string file() const { return (root / "test.ini").string(); }
    // Binary mode keeps CR and LF exactly as the case spells them. The temporary stream closes at
    // the end of the statement, so the text is in the file before the code under test opens it.
    void put(const std::string& text) const { std::ofstream(file(), std::ios::binary) << text; }
    // A missing file gives a marker text and not an empty string, so a file that was never created
    // can be told from an empty one.
    std::string content(const std::string& path) const {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            return "<missing>";
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::string content() const { return content(file()); }
    fs::path root;
};

struct ReadCase {
    const char* name;
    const char* file; // nullptr: no file
    const char* section;
    const char* key;
    // The buffer size passed to the call, terminator included: size 4 leaves abc of abcdef, and
    // size 3 cuts the default dflt to df.
    int16_t size;
    const char* expected;
};

// Names match without regard to case or surrounding blanks, and the first of two equal keys or
// sections wins. One pair of matching quotes is dropped from a value, while an unmatched quote
// stays. An empty value is a found value, so it does not give the default.
const ReadCase readCases[] = {
    {"case_insensitive", "[Ostrelle Tessaly]\r\nShowQuads=ON\r\n", "ostrelle tessaly", "SHOWQUADS",
     121, "ON"},
    {"blanks_trimmed", "[s]\r\n  key  =  some value  \r\n", "s", "key", 121, "some value"},
    {"double_quotes_dropped", "[s]\r\nk=\"quoted\"\r\n", "s", "k", 121, "quoted"},
    {"single_quotes_dropped", "[s]\r\nk='quoted'\r\n", "s", "k", 121, "quoted"},
    {"unmatched_quotes_kept", "[s]\r\nk=\"half'\r\n", "s", "k", 121, "\"half'"},
    {"missing_key_gives_default", "[s]\r\nother=1\r\n", "s", "k", 121, "dflt"},
    {"missing_section_gives_default", "[t]\r\nk=1\r\n", "s", "k", 121, "dflt"},
    {"missing_file_gives_default", nullptr, "s", "k", 121, "dflt"},
    {"empty_value_is_empty", "[s]\r\nk=\r\n", "s", "k", 121, ""},
    {"first_of_two_wins", "[s]\r\nk=1\r\nk=2\r\n", "s", "k", 121, "1"},
    {"first_section_of_two_wins", "[s]\r\nk=1\r\n[S]\r\nk=2\r\n", "s", "k", 121, "1"},
    {"buffer_cuts", "[s]\r\nk=abcdef\r\n", "s", "k", 4, "abc"},
    {"comment_is_no_key", "[s]\r\n;k=1\r\n", "s", ";k", 121, "dflt"},
    {"other_section_not_searched", "[s]\r\na=1\r\n[t]\r\nk=2\r\n", "s", "k", 121, "dflt"},
    {"lf_file", "[s]\nk=lf\n", "s", "k", 121, "lf"},
    {"blanks_in_header", "[  s  ]\r\nk=1\r\n", "s", "k", 121, "1"},
    {"blanks_around_the_asked_names", "[s]\r\nk=1\r\n", " s\t", "  k ", 121, "1"},
    {"value_with_equals", "[s]\r\nk=a=b\r\n", "s", "k", 121, "a=b"},
    {"default_cut_too", nullptr, "s", "k", 3, "df"},
};

class ProfileReads : public ProfileTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ProfileReads, GetPrivateProfileString) {
    const ReadCase& c = GetParam();
    if (c.file)
        put(c.file);
    char buf[200];
    // The buffer is larger than any size in the table, so the cut comes from c.size. The result
    // counts the characters copied without the terminator, for a default as well as for a value
    // found.
    int16_t n = GetPrivateProfileString(c.section, c.key, "dflt", buf, c.size, file().c_str());
    EXPECT_STREQ(buf, c.expected);
    EXPECT_EQ(n, int16_t(std::strlen(c.expected)));
}

INSTANTIATE_TEST_SUITE_P(Win16, ProfileReads, ::testing::ValuesIn(readCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A null value deletes the key, and a null key deletes the whole section.
struct WriteCase {
    const char* name;
    const char* before; // nullptr: no file
    const char* section;
    const char* key;
    const char* value;
    BOOL result;
    // Null means the content must equal what was there before the call, which is how the refused
    // writes are checked.
    const char* after; // nullptr: as before
};

// A rewrite keeps everything up to the equals sign, so "  Key = 1" becomes "  Key =2". A new key
// goes in before the blank line that closes its section, and a new section gets a blank line
// before it. Added lines take the line ending the file already uses. Names and values that would
// break the line structure, such as a value with a line break or a key with an equals sign, are
// refused.
const WriteCase writeCases[] = {
    {"creates_the_file", nullptr, "s", "k", "v", TRUE, "[s]\r\nk=v\r\n"},
    {"rewrites_in_place", "; note\r\n[S]\r\nA=1\r\nB=2\r\n[T]\r\nA=3\r\n", "s", "a", "9", TRUE,
     "; note\r\n[S]\r\nA=9\r\nB=2\r\n[T]\r\nA=3\r\n"},
    {"keeps_the_key_as_spelt", "[Sec]\r\n  Key = 1\r\n", "SEC", "KEY", "2", TRUE,
     "[Sec]\r\n  Key =2\r\n"},
    {"new_key_ends_its_section", "[S]\r\nA=1\r\n\r\n[T]\r\nC=3\r\n", "S", "B", "2", TRUE,
     "[S]\r\nA=1\r\nB=2\r\n\r\n[T]\r\nC=3\r\n"},
    {"new_section_at_the_end", "[S]\r\nA=1\r\n", "T", "X", "y", TRUE,
     "[S]\r\nA=1\r\n\r\n[T]\r\nX=y\r\n"},
    {"null_value_deletes_the_key", "[S]\r\nA=1\r\nB=2\r\n", "S", "A", nullptr, TRUE,
     "[S]\r\nB=2\r\n"},
    {"null_key_deletes_the_section", "[S]\r\nA=1\r\n[T]\r\nB=2\r\n", "S", nullptr, nullptr, TRUE,
     "[T]\r\nB=2\r\n"},
    {"deleting_a_missing_key", "[S]\r\nA=1\r\n", "S", "Z", nullptr, TRUE, nullptr},
    {"deleting_from_no_file", nullptr, "S", "Z", nullptr, TRUE, "<missing>"},
    {"empty_value", "[S]\r\nA=1\r\n", "S", "A", "", TRUE, "[S]\r\nA=\r\n"},
    {"lf_file_stays_lf", "[S]\nA=1\n", "S", "B", "2", TRUE, "[S]\nA=1\nB=2\n"},
    {"last_line_without_end", "[S]\r\nA=1", "S", "B", "2", TRUE, "[S]\r\nA=1\r\nB=2\r\n"},
    {"last_line_ending_in_cr", "[S]\r\nA=1\r", "S", "B", "2", TRUE, "[S]\r\nA=1\r\nB=2\r\n"},
    {"new_section_after_a_last_cr", "[S]\r\nA=1\r", "T", "X", "y", TRUE,
     "[S]\r\nA=1\r\n\r\n[T]\r\nX=y\r\n"},
    {"blanks_around_a_written_key", "[S]\r\nA=1\r\n", " S ", " A ", "2", TRUE, "[S]\r\nA=2\r\n"},
    {"lf_file_keeps_a_last_cr", "[S]\nA=1\r", "S", "B", "2", TRUE, "[S]\nA=1\r\nB=2\n"},
    {"value_with_cr_lf_refused", "[S]\r\nA=1\r\n", "S", "A", "x\r\nB=2", FALSE, nullptr},
    {"value_with_lf_refused", "[S]\r\nA=1\r\n", "S", "A", "x\n[T]", FALSE, nullptr},
    {"value_with_cr_refused", "[S]\r\nA=1\r\n", "S", "A", "x\ry", FALSE, nullptr},
    {"key_with_equals_refused", "[S]\r\nA=1\r\n", "S", "A=B", "1", FALSE, nullptr},
    {"key_with_lf_refused", "[S]\r\nA=1\r\n", "S", "A\nB", "1", FALSE, nullptr},
    {"key_as_header_refused", "[S]\r\nA=1\r\n", "S", "[T]", "1", FALSE, nullptr},
    {"section_with_bracket_refused", "[S]\r\nA=1\r\n", "S]\r\n[T", "A", "1", FALSE, nullptr},
    {"null_section_refused", "[S]\r\nA=1\r\n", nullptr, "A", "1", FALSE, nullptr},
};

class ProfileWrites : public ProfileTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(ProfileWrites, WritePrivateProfileString) {
    const WriteCase& c = GetParam();
    if (c.before)
        put(c.before);
    // Read before the call for the cases without an expected text; with no file it holds the
    // marker, so the comparison works there too.
    std::string before = content();
    EXPECT_EQ(WritePrivateProfileString(c.section, c.key, c.value, file().c_str()), c.result);
    EXPECT_EQ(content(), c.after ? std::string(c.after) : before);
}

INSTANTIATE_TEST_SUITE_P(Win16, ProfileWrites, ::testing::ValuesIn(writeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Reading stops at the first character that is no digit, so 55zz gives 55, and abc gives 0 and not
// the default. The default 7 is for a missing key or an empty value. Hexadecimal is understood,
// 0x1F being 31, and 70000 keeps its low sixteen bits, 4464.
TEST_F(ProfileTest, GetPrivateProfileIntReadsTheLeadingNumberAsSixteenBits) {
    put("[n]\r\na=12\r\nb=55zz\r\nc=abc\r\nd=-5\r\ne=\r\nf=0x1F\r\ng= 42 \r\nh=70000\r\n");
    struct Case {
        const char* key;
        UINT expected;
    } cases[] = {{"a", 12},     {"b", 55}, {"c", 0},  {"d", UINT(-5)},
                 {"e", 7},      {"f", 31}, {"g", 42}, {"h", UINT(70000 & 0xFFFF)},
                 {"missing", 7}};
    for (const Case& c : cases)
        EXPECT_EQ(GetPrivateProfileInt("N", c.key, 7, file().c_str()), c.expected) << c.key;
}

TEST_F(ProfileTest, NullKeyListsTheKeysAndNullSectionTheSections) {
    put("[s]\r\nalpha=1\r\n;x=2\r\nbeta=2\r\n[t]\r\ngamma=3\r\n");
    char buf[32];
    // The count takes in the terminator of each name but not the extra one that closes the list: 6
    // for alpha and 5 for beta make 11. The line starting with a semicolon is a comment and is not
    // listed.
    EXPECT_EQ(GetPrivateProfileString("S", nullptr, "", buf, sizeof buf, file().c_str()), 11);
    EXPECT_EQ(std::string(buf, 12), std::string("alpha\0beta\0\0", 12));
    EXPECT_EQ(GetPrivateProfileString(nullptr, nullptr, "", buf, sizeof buf, file().c_str()), 4);
    EXPECT_EQ(std::string(buf, 5), std::string("s\0t\0\0", 5));
    // A list that does not fit is cut and closed with two terminators.
    EXPECT_EQ(GetPrivateProfileString("s", nullptr, "", buf, 8, file().c_str()), 6);
    EXPECT_EQ(std::string(buf, 8),
              std::string("alpha\0b\0", 8).substr(0, 6) + std::string(2, '\0'));
    // An unknown section gives an empty list, with a count of 0 and a terminator at the start of
    // the buffer.
    EXPECT_EQ(GetPrivateProfileString("none", nullptr, "", buf, sizeof buf, file().c_str()), 0);
    EXPECT_EQ(buf[0], '\0');
}

TEST_F(ProfileTest, ABareNameLivesInTheSettingsFolder) {
    EXPECT_EQ(profile::settingsFolder(), root.string() + "/tessaly/");
    // SetUp makes only the root, so the write itself has to create the tessaly folder below it.
    EXPECT_TRUE(WritePrivateProfileString("Ostrelle Tessaly", "MapAuthor", "Ann", "QZS.INI"));
    EXPECT_EQ(content((root / "tessaly" / "QZS.INI").string()),
              "[Ostrelle Tessaly]\r\nMapAuthor=Ann\r\n");
    // The name is found again whatever its case.
    char buf[121];
    EXPECT_EQ(GetPrivateProfileString("ostrelle tessaly", "mapauthor", "", buf, 121, "qzs.ini"), 3);
    EXPECT_STREQ(buf, "Ann");
}

TEST_F(ProfileTest, WithoutXdgTheSettingsFolderIsBelowHome) {
    ::unsetenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    // Copied, because the setenv below may make the pointer from getenv invalid; after that, home
    // only tells whether the variable was set at all.
    std::string saved = home ? home : "";
    ::setenv("HOME", root.c_str(), 1);
    EXPECT_EQ(profile::settingsFolder(), root.string() + "/.config/tessaly/");
    // HOME is put back as it was, including the case where it did not exist, since later tests
    // share the environment.
    if (home)
        ::setenv("HOME", saved.c_str(), 1);
    else
        ::unsetenv("HOME");
}

TEST_F(ProfileTest, WinIniIsTheProfileOfTheGetProfileCalls) {
    EXPECT_TRUE(WriteProfileString("intl", "sCurrency", "$"));
    char buf[16];
    EXPECT_EQ(GetProfileString("INTL", "scurrency", "", buf, sizeof buf), 1);
    EXPECT_STREQ(buf, "$");
    // The same entry is read through the private call with the file's name, which shows that both
    // families of calls use one file.
    EXPECT_EQ(GetPrivateProfileString("intl", "sCurrency", "", buf, sizeof buf, "WIN.INI"), 1);
    EXPECT_TRUE(WriteProfileString("intl", "iDigits", "2"));
    EXPECT_EQ(GetProfileInt("intl", "iDigits", 9), 2u);
    // This key was not written, so the default comes back.
    EXPECT_EQ(GetProfileInt("intl", "iLzero", 9), 9u);
    EXPECT_TRUE(fs::exists(root / "tessaly" / "WIN.INI"));
}

TEST_F(ProfileTest, DosPathsResolveWithoutRegardToCase) {
    fs::create_directories(root / "Apps");
    // Mixes a drive letter, both kinds of separator and the wrong case for the folder. The drive
    // must be dropped and APPS matched to the existing Apps; the new file keeps its name as given.
    std::string dosPath = "C:" + root.string() + "/APPS\\qzs.ini";
    EXPECT_TRUE(WritePrivateProfileString("s", "k", "v", dosPath.c_str()));
    EXPECT_EQ(content((root / "Apps" / "qzs.ini").string()), "[s]\r\nk=v\r\n");
}

TEST_F(ProfileTest, AWriteIntoAMissingFolderFailsAndTheHookHearsOnlySuccesses) {
    // Static, so the hook can count without capturing anything. It is set to 0 separately because
    // a static keeps its value if the test is run again in the same process.
    static int heard = 0;
    heard = 0;
    profile::setWriteHook([](const char*, const char* section) {
        if (std::string(section) == "intl")
            ++heard;
    });
    std::string missing = (root / "nowhere" / "x.ini").string();
    // Only the settings folder is created on demand; a path into any other missing folder fails,
    // and the hook must not be called for it.
    EXPECT_FALSE(WritePrivateProfileString("intl", "k", "v", missing.c_str()));
    EXPECT_EQ(heard, 0);
    EXPECT_TRUE(WriteProfileString("intl", "k", "v"));
    EXPECT_EQ(heard, 1);
}

TEST_F(ProfileTest, RefusedWritesLeaveNoFileBehind) {
    EXPECT_FALSE(WritePrivateProfileString("s", "k", "a\r\nb=c", file().c_str()));
    EXPECT_FALSE(fs::exists(file()));
    // The whole folder must be empty, so a refused write may not leave a temporary file under
    // another name either.
    EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 0);
}

} // namespace
