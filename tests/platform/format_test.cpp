/*
 * Checks the program's own version of the Windows wsprintf family. formatText returns a string,
 * while wsprintfn and wsprintf write into a buffer and return the number of characters without the
 * terminator. The arguments keep their types, so a missing or unsuitable one gives an empty text
 * or 0 instead of undefined behaviour.
 */
#include "platform/base/VString.h"
#include "platform/base/WsPrintf.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

// Without the l modifier, integers are cut to 16 bits: 40000 becomes 40000 - 65536 = -25536, and
// -1 printed with %u becomes 65535. Values beyond that range need %ld, %lu or %lx. An unknown
// conversion such as %y leaves its letter, and a lone % at the end disappears.
TEST(WsPrintf, ConversionsAsTheProgramUsesThem) {
    struct Case {
        std::string got;
        const char* expected;
    } cases[] = {
        {formatText("File Open on %s Failed", "C:\\MAPS\\A.QZA"),
         "File Open on C:\\MAPS\\A.QZA Failed"},
        {formatText(" %02i:%02i:%02i  %s  %s", 9, 5, 0, "05 Dec 1995", "x"),
         " 09:05:00  05 Dec 1995  x"},
        {formatText("%04u%02u%02u", 1995, 12, 31), "19951231"},
        {formatText("%02u %3s %04u", 5, "Dec", 1995), "05 Dec 1995"},
        {formatText("%d,%d,%d,%d", -1, 0, 640, -32768), "-1,0,640,-32768"},
        {formatText("%d %s %d %s %d %s", 2, "days", 3, "hrs", 4, "mins"), "2 days 3 hrs 4 mins"},
        {formatText("%ld", int32_t(-70000)), "-70000"},
        {formatText("%lu", uint32_t(4000000000u)), "4000000000"},
        {formatText("%d", 40000), "-25536"}, // 16 bits, as Windows 3.1 reads an int
        {formatText("%u", -1), "65535"},
        {formatText("%x %X %#x %lx", 255, 255, 255, 0x12345678), "ff FF 0xff 12345678"},
        {formatText("[%5d][%-5d][%05d][%.3d]", 42, 42, -42, 7), "[   42][42   ][-0042][007]"},
        {formatText("[%5s][%-5s][%.2s]", "ab", "ab", "abcdef"), "[   ab][ab   ][ab]"},
        {formatText("%c%c", 'o', 'k'), "ok"},
        {formatText("100%% sure"), "100% sure"},
        {formatText("%s and %s", "one"), "one and "}, // no second argument: nothing
        {formatText("%d-%d", 7), "7-0"},
        {formatText("%s", 12), ""}, // a number is no text
        {formatText("%y"), "y"},
        {formatText("%s", VString("views")), "views"},
        {formatText("%s", static_cast<const char*>(nullptr)), ""},
        {formatText("trailing %"), "trailing "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected);
}

TEST(WsPrintf, NeverWritesPastTheBuffer) {
    char small[8];
    std::memset(small, 'z', sizeof small);
    // The size includes the terminator, so 5 leaves room for four characters. The z at index 5
    // proves that nothing was written beyond them.
    EXPECT_EQ(wsprintfn(small, 5, "%s", "abcdefgh"), 4);
    EXPECT_STREQ(small, "abcd");
    EXPECT_EQ(small[5], 'z');

    char array[6];
    // No size is passed: it comes from the array type. Six bytes hold the five digits and the
    // terminator, so the text argument is dropped completely.
    EXPECT_EQ(wsprintf(array, "%d%s", 12345, "xyz"), 5);
    EXPECT_STREQ(array, "12345");

    // A size of 0 leaves no room even for a terminator, so the buffer still starts with the a from
    // the first call.
    EXPECT_EQ(wsprintfn(small, 0, "abc"), 0);
    EXPECT_EQ(small[0], 'a'); // untouched

    // At most 1023 characters, however large the buffer.
    std::string big(3000, 'x');
    std::vector<char> out(4000, 'z');
    EXPECT_EQ(wsprintfn(out.data(), out.size(), "%s", big), 1023);
    EXPECT_EQ(std::strlen(out.data()), 1023u);
    // The limit also applies to padding: a field width of 2000 yields 1023 characters.
    EXPECT_EQ(formatText("%2000d", 1).size(), 1023u);
}

} // namespace
