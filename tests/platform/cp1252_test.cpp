/*
 * Checks the conversion between Windows-1252 bytes, Unicode code points and UTF-8. Single
 * characters are tested first, then whole strings, including input that is malformed or cannot be
 * represented.
 */
#include "platform/base/Cp1252.h"

#include <gtest/gtest.h>

TEST(Cp1252, TableAndRoundTrips) {
    struct Case {
        uint8_t byte;
        // Byte 0x81 has no character of its own and maps to the code point of the same number, so
        // it survives the round trip.
        char32_t code;
    } cases[] = {{'A', U'A'},  {0x80, U'€'}, {0x99, U'™'}, {0xAE, U'®'},
                 {0xBB, U'»'}, {0x81, 0x81}, {0xFF, U'ÿ'}};
    for (const Case& c : cases) {
        EXPECT_EQ(cp1252::toUnicode(c.byte), c.code) << int(c.byte);
        EXPECT_EQ(cp1252::fromUnicode(c.code), c.byte) << int(c.byte);
    }
    EXPECT_EQ(cp1252::fromUnicode(U'→'), -1);
    EXPECT_EQ(cp1252::fromUnicode(0x0080), -1); // the C1 control that € displaced
}

TEST(Cp1252, Utf8BothWays) {
    std::string out;
    EXPECT_TRUE(cp1252::fromUtf8("Ostrelle® »x€", out));
    EXPECT_EQ(out, "Ostrelle\xAE \xBBx\x80");
    EXPECT_EQ(cp1252::toUtf8(out), "Ostrelle® »x€");
    // On failure, bad receives the byte offset at which the offending sequence starts, and out
    // keeps what was converted before it, as the last case shows with "a".
    size_t bad = 0;
    EXPECT_FALSE(cp1252::fromUtf8("ab\xC3", out, &bad)); // cut short
    EXPECT_EQ(bad, 2u);
    EXPECT_FALSE(cp1252::fromUtf8("a\xC0\xAF", out, &bad)); // overlong '/'
    EXPECT_EQ(bad, 1u);
    EXPECT_FALSE(cp1252::fromUtf8("a→", out, &bad));
    EXPECT_EQ(out, "a");
}
