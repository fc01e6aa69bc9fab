/*
 * Checks string tables, defines, includes and error messages of the resource compiler, then the
 * text that RcOutput writes. Most cases go through compile(), which runs a script in a fresh
 * RcScript and hands back copies of its results; stringIn() then decodes the string blocks to find
 * one text by its id. The output tests feed such results to writeResourceSource() and look for the
 * module line in the generated source.
 */
#include "platform/rc/RcOutput.h"
#include "platform/rc/RcScript.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

namespace {

// The text of string `id` in compiled string blocks, or "<none>".
std::string stringIn(const std::vector<RcResource>& resources, uint16_t id) {
    for (const RcResource& r : resources) {
        // Strings are stored in blocks of sixteen, numbered from 1: id 17 is in block 17 / 16 + 1
        // = 2, at slot 17 % 16 = 1.
        if (!r.type.isNumber() || r.type.number != 6 || r.name.number != id / 16 + 1)
            continue;
        size_t pos = 0;
        for (unsigned k = 0; k < 16; ++k) {
            // Slots have no index, so the ones before the wanted slot must be stepped over by
            // their length bytes. at() throws on a block that is too short, which fails the test
            // instead of reading past the end.
            size_t n = r.data.at(pos);
            // A length of zero means the id has no text, so an empty string and an undefined one
            // look the same here.
            if (k == id % 16)
                return n ? std::string(r.data.begin() + long(pos + 1),
                                       r.data.begin() + long(pos + 1 + n))
                         : "<none>";
            pos += 1 + n;
        }
    }
    return "<none>";
}

struct Compiled {
    bool ok;
    std::vector<RcResource> resources;
    std::string firstError;
};

Compiled compile(const std::string& script, const std::string& path = "test.rc") {
    RcScript rc;
    bool ok = rc.compileText(script, path);
    // The results are copied because rc ends with this function. An empty error list gives an
    // empty text, as front() must not be called on it.
    return {ok, rc.resources(), rc.errors().empty() ? "" : rc.errors().front()};
}

struct TextCase {
    const char* name;
    const char* script;
    uint16_t id;
    const char* expected; // Windows-1252 bytes
};

// Sources are UTF-8 and results Windows-1252, so the euro sign comes out as the single byte 0x80.
// In blocks_join, ids 16 and 17 share block 2 although two statements define them; stringIn()
// stops at the first block with that number, so both must end up in one resource. In
// missing_neighbour, id 19 shares the block of 18 and must read as a slot of length zero.
const TextCase textCases[] = {
    {"numeric_id", "STRINGTABLE BEGIN 4005, \"File Open on %s Failed\" END", 4005,
     "File Open on %s Failed"},
    {"comma_optional", "STRINGTABLE\nBEGIN\n 12 \"twelve\"\nEND", 12, "twelve"},
    {"defined_id", "#define IDS_HELP 4001\nSTRINGTABLE BEGIN IDS_HELP \"Help System Error\" END",
     4001, "Help System Error"},
    {"expression_id", "#define BASE 5600\nSTRINGTABLE BEGIN BASE + 5, \"Undo\" END", 5605, "Undo"},
    {"braces_and_options", "STRINGTABLE PRELOAD DISCARDABLE { 1, \"one\" }", 1, "one"},
    {"doubled_quote", "STRINGTABLE BEGIN 2, \"say \"\"hi\"\"\" END", 2, "say \"hi\""},
    {"escapes", "STRINGTABLE BEGIN 3, \"a\\tb\\\\c\\x41\\101\" END", 3, "a\tb\\cAA"},
    {"utf8_to_1252", "STRINGTABLE BEGIN 1007, \"Ostrelle® Tessaly\" END", 1007,
     "Ostrelle\xAE Tessaly"},
    {"guillemet_and_euro", "STRINGTABLE BEGIN 9, \"»€\" END", 9, "\xBB\x80"},
    {"adjacent_literals", "STRINGTABLE BEGIN 10, \"first \" \"second\" END", 10, "first second"},
    {"blocks_join", "STRINGTABLE BEGIN 16, \"a\" END\nSTRINGTABLE BEGIN 17, \"b\" END", 17, "b"},
    {"comments", "// note\nSTRINGTABLE /* x */ BEGIN 5, \"five\" // five\nEND", 5, "five"},
    {"hex_id", "STRINGTABLE BEGIN 0x10, \"sixteen\" END", 16, "sixteen"},
    {"missing_neighbour", "STRINGTABLE BEGIN 18, \"x\" END", 19, "<none>"},
};

class RcTexts : public ::testing::TestWithParam<TextCase> {};

TEST_P(RcTexts, CompileToTheExpectedBytes) {
    const TextCase& c = GetParam();
    Compiled out = compile(c.script);
    ASSERT_TRUE(out.ok) << out.firstError;
    EXPECT_EQ(stringIn(out.resources, c.id), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, RcTexts, ::testing::ValuesIn(textCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct ErrorCase {
    const char* name;
    const char* script;
    const char* message; // part of the first error
};

// In bad_utf8 the byte C3 opens a two-byte sequence, but the closing quote follows it. In
// self_reference the expansion of A leads back to A, so it has to be detected for the compiler to
// stop.
const ErrorCase errorCases[] = {
    {"duplicate_id", "STRINGTABLE BEGIN 1, \"a\"\n 1, \"b\" END",
     "test.rc:2: string 1 is defined twice"},
    {"not_in_1252", "STRINGTABLE BEGIN 1, \"arrow \xE2\x86\x92\" END", "Windows-1252"},
    {"bad_utf8", "STRINGTABLE BEGIN 1, \"\xC3\" END", "Windows-1252"},
    {"unterminated", "STRINGTABLE BEGIN 1, \"open\nEND", "unterminated string"},
    {"no_end", "STRINGTABLE BEGIN 1, \"a\"", "STRINGTABLE without END"},
    {"unknown_kind", "MAIN FROBNICATE BEGIN END", "unknown resource kind 'FROBNICATE'"},
    {"undefined_name", "STRINGTABLE BEGIN IDS_NOWHERE, \"a\" END", "expected a number"},
    {"id_out_of_range", "STRINGTABLE BEGIN 70000, \"a\" END", "out of 16-bit range"},
    {"self_reference", "#define A A\nSTRINGTABLE BEGIN A, \"a\" END", "in terms of itself"},
    {"unknown_escape", "STRINGTABLE BEGIN 1, \"\\q\" END", "unknown escape"},
    {"unknown_directive", "#ifdef X\n", "unsupported directive #ifdef"},
    {"missing_include", "#include \"nowhere.h\"\n", "cannot read included file nowhere.h"},
};

class RcErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(RcErrors, AreRefusedWithTheirLine) {
    const ErrorCase& c = GetParam();
    Compiled out = compile(c.script);
    EXPECT_FALSE(out.ok);
    EXPECT_NE(out.firstError.find(c.message), std::string::npos) << out.firstError;
}

INSTANTIATE_TEST_SUITE_P(Cases, RcErrors, ::testing::ValuesIn(errorCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The length is kept in one byte, so 255 characters is the longest text that fits and 256 must
// fail.
TEST(RcStringTable, TextsLongerThanALengthByteAreRefused) {
    Compiled fits = compile("STRINGTABLE BEGIN 1, \"" + std::string(255, 'x') + "\" END");
    EXPECT_TRUE(fits.ok);
    Compiled over = compile("STRINGTABLE BEGIN 1, \"" + std::string(256, 'x') + "\" END");
    EXPECT_FALSE(over.ok);
    EXPECT_NE(over.firstError.find("longer than 255"), std::string::npos);
}

TEST(RcStringTable, BlocksHoldSixteenLengthPrefixedStrings) {
    Compiled out = compile("STRINGTABLE BEGIN 33, \"ab\" 47, \"c\" END");
    ASSERT_TRUE(out.ok);
    ASSERT_EQ(out.resources.size(), 1u);
    const RcResource& block = out.resources[0];
    EXPECT_EQ(block.type.number, 6);
    EXPECT_EQ(block.name.number, 3); // strings 32 to 47
    // Slot 0 (id 32) is empty, slot 1 (id 33) holds "ab", thirteen empty slots stand for 34 to 46,
    // and slot 15 (id 47) holds "c". Empty slots still take their length byte.
    std::vector<uint8_t> expected = {0, 2, 'a', 'b', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 'c'};
    EXPECT_EQ(block.data, expected);
}

TEST(RcScript, IncludedHeadersGiveTheirDefines) {
    // The process id in the name keeps test runs that go on at the same time out of each other's
    // directory.
    auto dir = std::filesystem::temp_directory_path() / ("tessaly_rc_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "ids.h")
        << "#define IDS_FIRST 100 // the first\n#define IDS_NEXT (IDS_FIRST + 1)\n";
    // Only the path of main.rc is passed; the file itself is not written. Its directory is what
    // lets the include find ids.h.
    Compiled out = compile("#include \"ids.h\"\nSTRINGTABLE BEGIN IDS_NEXT, \"next\" END",
                           (dir / "main.rc").string());
    // Removed before the assertions, because a failing ASSERT leaves the test at once and would
    // leave the directory behind.
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(out.ok) << out.firstError;
    EXPECT_EQ(stringIn(out.resources, 101), "next");
}

TEST(RcOutput, WritesTheModuleTable) {
    Compiled out = compile("STRINGTABLE BEGIN 1, \"a\\\"b\" END");
    ASSERT_TRUE(out.ok);
    std::ostringstream source;
    writeResourceSource(source, out.resources, "sampleModule");
    EXPECT_NE(source.str().find("const RcModule sampleModule = {entries, 1};"), std::string::npos);
    // With no resources there is no entries array to point to, so the module holds a null pointer
    // and a count of zero.
    std::ostringstream empty;
    writeResourceSource(empty, {}, "none");
    EXPECT_NE(empty.str().find("const RcModule none = {nullptr, 0};"), std::string::npos);
}

TEST(RcOutput, DependenciesNameEveryInput) {
    std::ostringstream deps;
    writeDependencies(deps, "out.cpp", {"a.rc", "my dir/b.h"});
    // This is a make rule: a backslash at the end of a line continues it, and the space inside a
    // path is escaped so that make reads one name instead of two.
    EXPECT_EQ(deps.str(), "out.cpp: \\\n  a.rc \\\n  my\\ dir/b.h\n");
}

} // namespace
