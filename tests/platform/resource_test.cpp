/*
 * Checks the resource calls against a small module built by hand, and the string calls also
 * against the program's own table. The fixture adds the module before each of its tests and
 * removes it afterwards; the instance it gets back is what the calls take. A resource goes from
 * FindResource through LoadResource and LockResource to FreeResource, and the live block count
 * shows when its memory is given back.
 */
#include "platform/base/GlobalMemory.h"
#include "platform/base/ResourceTable.h"
#include "platform/base/Resources.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

// A module of its own: a named dialog-like blob, a numbered one and one string block.
const uint8_t blob[] = {1, 2, 3, 4, 5};
const uint8_t numbered[] = {9};
// Each string is a length byte and its characters, with no ending zero. Slot 0 is empty and slot 1
// holds "one".
const uint8_t strings[] = {0, 3, 'o', 'n', 'e', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
// An entry is known by number or by text; where a name is given, the number beside it is 0. Types
// 5, 2 and 6 are dialog, bitmap and string table.
const RcEntry entries[] = {
    {5, nullptr, 0, "FILEOPEN", blob, sizeof blob},
    {2, nullptr, 300, nullptr, numbered, sizeof numbered},
    {0, "CUSTOM", 0, "THING", numbered, sizeof numbered},
    {6, nullptr, 1, nullptr, strings, sizeof strings},
};
const RcModule sample = {entries, 4};

class Resources : public ::testing::Test {
protected:
    void SetUp() override { instance = resources::addModule(&sample); }
    void TearDown() override { resources::removeModule(instance); }
    HINSTANCE instance{0};
};

// Names and type names match in either case. "#300" means number 300, while "300" is an ordinary
// name that no entry has.
TEST_F(Resources, FindByNameNumberOrHashNumber) {
    struct Case {
        LPCSTR name;
        LPCSTR type;
        bool found;
    } cases[] = {
        {"FILEOPEN", RT_DIALOG, true},  {"fileOpen", RT_DIALOG, true},
        {"FILEOPEN", RT_BITMAP, false}, {MAKEINTRESOURCE(300), RT_BITMAP, true},
        {"#300", RT_BITMAP, true},      {"#301", RT_BITMAP, false},
        {"300", RT_BITMAP, false},      {"thing", "custom", true},
        {"MISSING", RT_DIALOG, false},
    };
    // A numeric name is an integer in pointer form, so it must not be streamed as text.
    for (const Case& c : cases)
        EXPECT_EQ(FindResource(instance, c.name, c.type) != 0, c.found)
            << (IS_INTRESOURCE(c.name) ? "number" : c.name);
}

TEST_F(Resources, LoadLockSizeAndFree) {
    HRSRC r = FindResource(instance, "FILEOPEN", RT_DIALOG);
    ASSERT_NE(r, 0);
    EXPECT_EQ(SizeofResource(instance, r), 5u);
    int blocks = globalMemory::liveBlocks();
    HGLOBAL h = LoadResource(instance, r);
    ASSERT_NE(h, 0);
    EXPECT_EQ(LoadResource(instance, r), h); // loaded again: the same block, one more use
    auto* bytes = static_cast<const uint8_t*>(LockResource(h));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::memcmp(bytes, blob, 5), 0);
    EXPECT_EQ(GlobalSize(h), 5u);
    UnlockResource(h);
    EXPECT_EQ(FreeResource(h), 0);
    // Two loads need two frees: the first leaves the block alive and the second releases it.
    EXPECT_EQ(globalMemory::liveBlocks(), blocks + 1);
    EXPECT_EQ(FreeResource(h), 0);
    EXPECT_EQ(globalMemory::liveBlocks(), blocks);
    EXPECT_NE(FreeResource(h), 0); // no longer loaded
}

TEST_F(Resources, BadHandlesAnswerNothing) {
    EXPECT_EQ(SizeofResource(instance, 0), 0u);
    EXPECT_EQ(LoadResource(instance, 0), 0);
    EXPECT_EQ(LockResource(0), nullptr);
    EXPECT_EQ(FindResource(HINSTANCE(instance + 5), "FILEOPEN", RT_DIALOG), 0);
    // A handle of one module means nothing in another.
    HRSRC r = FindResource(instance, "FILEOPEN", RT_DIALOG);
    EXPECT_EQ(SizeofResource(PROGRAM_INSTANCE, r), 0u);
}

TEST_F(Resources, LoadStringOfAnotherModule) {
    char buf[16];
    EXPECT_EQ(LoadString(instance, 1, buf, sizeof buf), 3);
    EXPECT_STREQ(buf, "one");
    // Id 2 falls in the same block as id 1, but its slot is empty.
    EXPECT_EQ(LoadString(instance, 2, buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "");
}

// The program's own table, compiled from resources/tessaly.rc at build time.
TEST(ProgramStrings, LoadStringCutsAtTheBufferAndAnswersEmptyForAMissingId) {
    // The size counts the ending zero and the count does not: 22 characters fit whole in 23 bytes,
    // and 5 bytes leave "File".
    struct Case {
        UINT id;
        int16_t size;
        int16_t count;
        const char* text;
    } cases[] = {
        {4005, 64, 22, "File Open on %s Failed"},
        {4005, 23, 22, "File Open on %s Failed"},
        {4005, 5, 4, "File"},
        {4005, 1, 0, ""},
        {7001, 64, 20, "Fatal: Out of Memory"},
        {1, 64, 0, ""},
        {4006, 64, 0, ""},
    };
    for (const Case& c : cases) {
        char buf[80];
        std::memset(buf, 'z', sizeof buf);
        EXPECT_EQ(LoadString(PROGRAM_INSTANCE, c.id, buf, c.size), c.count) << c.id;
        EXPECT_STREQ(buf, c.text) << c.id << " in " << c.size;
        // This is the first byte past the stated size; buf has 80 bytes and the largest size is
        // 64, so the index stays inside.
        EXPECT_EQ(buf[c.size], 'z') << "wrote past the buffer";
    }
    // With size 0 not even the ending zero may be written.
    char none = 'z';
    EXPECT_EQ(LoadString(PROGRAM_INSTANCE, 4005, &none, 0), 0);
    EXPECT_EQ(none, 'z');
}

TEST(ProgramStrings, InstanceZeroAndLoadTextServeTheProgram) {
    char buf[32];
    EXPECT_EQ(LoadString(0, 7002, buf, sizeof buf), 5);
    EXPECT_STREQ(buf, "Error");
    EXPECT_EQ(loadText(4005), "File Open on %s Failed");
    EXPECT_EQ(loadText(4006), "");
    // A string block is a resource of its own: block 4005 / 16 + 1.
    HRSRC block = FindResource(PROGRAM_INSTANCE, MAKEINTRESOURCE(4005 / 16 + 1), RT_STRING);
    EXPECT_NE(block, 0);
    // The sixteen length bytes alone make 16, so a block with any text is larger.
    EXPECT_GT(SizeofResource(PROGRAM_INSTANCE, block), 16u);
}

} // namespace
