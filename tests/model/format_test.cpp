/*
 * Checks how a map writes numbers and money and where its settings come from. A new WfBusProcess
 * reads the Windows international settings from WIN.INI, so a test that wants others calls intl
 * before constructing it. The map then keeps its own copy, which is also stored with it. When that
 * copy later differs from WIN.INI, the user is asked which to use, and scripted message boxes
 * supply the answer and record the text.
 */
#include "foundation/StorageSeq.h"
#include "platform/base/MessageBoxService.h"

#include "MapBuilding.h"
#include "ModelTestSupport.h"

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>

using Formatting = ModelTest;

namespace {
// The return code is passed on only where a test asks for it; it is 0 when the value cannot be
// shown.
std::string number(const WfBusProcess& p, double v, int16_t* result = nullptr) {
    VString out;
    int16_t r = p.formatNumber(v, out);
    if (result)
        *result = r;
    return out.gets();
}
// formatMoney returns 1 even when the text is the overflow mark, unlike formatNumber, so the check
// holds for every caller here.
std::string money(const WfBusProcess& p, double v) {
    VString out;
    EXPECT_EQ(p.formatMoney(v, out), 1);
    return out.gets();
}
} // namespace

TEST_F(Formatting, TheWindowsDefaultsWithoutWinIni) {
    WfBusProcess p;
    EXPECT_STREQ(p.sCurrency.gets(), "$");
    EXPECT_EQ(p.iCurrency, 0);
    EXPECT_EQ(p.iCurrDigits, 2);
    EXPECT_EQ(p.iNegCurr, 0);
    EXPECT_STREQ(p.sThousand.gets(), ",");
    EXPECT_STREQ(p.sDecimal.gets(), ".");
    EXPECT_EQ(p.iDigits, 2);
    EXPECT_EQ(p.iLzero, 1);
}

TEST_F(Formatting, SettingsComeFromWinIni) {
    intl("sCurrency", "DM");
    intl("iCurrency", "3");
    // Reading stops at the first character that is not a digit, so this gives 1.
    intl("iCurrDigits", "1x");
    intl("iNegCurr", "");
    intl("sThousand", ".");
    intl("sDecimal", ",");
    intl("iDigits", "abc");
    intl("iLzero", "0");
    WfBusProcess p;
    EXPECT_STREQ(p.sCurrency.gets(), "DM");
    EXPECT_EQ(p.iCurrency, 3);
    EXPECT_EQ(p.iCurrDigits, 1);
    EXPECT_EQ(p.iNegCurr, 0); // empty counts as absent
    EXPECT_STREQ(p.sThousand.gets(), ".");
    EXPECT_STREQ(p.sDecimal.gets(), ",");
    EXPECT_EQ(p.iDigits, 0); // no digits read as 0
    EXPECT_EQ(p.iLzero, 0);
    EXPECT_EQ(money(p, 1234.5), "1.234,5 DM");
}

// The sign is dropped: -12.5 gives 12.50, and formatMoney is what shows that a value is negative.
// Rounding comes before grouping, so 999.996 becomes 1,000.00. With no decimals the decimal
// separator is still written, as in "1,234.".
TEST_F(Formatting, Numbers) {
    struct Case {
        double value;
        int16_t useCurrency, digits, lzero;
        const char *thousand, *decimal;
        const char* expected;
    } cases[] = {
        {1234.5, 0, 2, 1, ",", ".", "1,234.50"},
        {0.05, 0, 2, 1, ",", ".", "0.05"},
        {0.05, 0, 2, 0, ",", ".", ".05"},
        {0, 0, 2, 1, ",", ".", "0.00"},
        {1234567, 0, 2, 1, ",", ".", "1,234,567.00"},
        {1234567, 0, 2, 1, "", ".", "1234567.00"},
        {1234, 0, 0, 1, ",", ".", "1,234."},
        {123, 0, 0, 1, ",", ".", "123."},
        {1.5, 0, 2, 1, ",", ".", "1.50"},
        {1.5, 1, 3, 1, ",", ".", "1.500"},
        {-12.5, 0, 2, 1, ",", ".", "12.50"},
        {0.125, 0, 2, 1, ",", ".", "0.13"}, // a tie rounds away from zero
        {999.996, 0, 2, 1, ",", ".", "1,000.00"},
        {12.5, 0, -3, 1, ",", ".", "13."}, // a negative count of decimals means none
        // Without a decimal separator the thousands still count from its place.
        {1234.5, 0, 2, 1, ",", "", "1,23450"},
    };
    for (const auto& c : cases) {
        WfBusProcess p;
        // Decides which of the two digit counts applies. Only that one is set below and the other
        // stays at 2, so the case expecting 1.500 fails if the wrong one is read.
        p.useCurrency = c.useCurrency;
        (c.useCurrency ? p.iCurrDigits : p.iDigits) = c.digits;
        p.iLzero = c.lzero;
        p.sThousand.puts(c.thousand);
        p.sDecimal.puts(c.decimal);
        int16_t result = 0;
        EXPECT_EQ(number(p, c.value, &result), c.expected) << c.value;
        EXPECT_EQ(result, 1);
    }
}

// The largest finite double is refused just like infinity and NaN, even without decimals, while
// 1e300 further down is still written out in full.
TEST_F(Formatting, ValuesThatCannotBeShown) {
    struct Case {
        double value;
        int16_t digits;
    } cases[] = {{DBL_MAX, 0},
                 {-DBL_MAX, 0},
                 {DBL_MAX, 2},
                 {std::numeric_limits<double>::quiet_NaN(), 2},
                 {std::numeric_limits<double>::infinity(), 2},
                 {-std::numeric_limits<double>::infinity(), 0}};
    for (const auto& c : cases) {
        WfBusProcess p;
        p.iDigits = c.digits;
        p.iCurrDigits = c.digits;
        p.useCurrency = 0;
        // Starts at 1 so that the 0 expected below must have been written by the call.
        int16_t result = 1;
        EXPECT_EQ(number(p, c.value, &result), "<Overflow>") << c.value;
        EXPECT_EQ(result, 0);
        p.useCurrency = 1;
        EXPECT_EQ(money(p, c.value), "<Overflow>") << c.value;
    }
    // Long results are whole: no work area cuts them.
    WfBusProcess p;
    p.useCurrency = 0;
    const std::string big = number(p, 1e300);
    // 1e300 has 301 digits before the point and 2 after it, which makes 303. The point adds 1, and
    // grouping 301 digits by threes adds 100 separators.
    EXPECT_EQ(big.size(), 303u + 1u + 100u);
    EXPECT_EQ(big[big.size() - 3], '.');
}

// iCurrency picks the pattern for zero and positive amounts, iNegCurr alone the one for negative
// amounts. Valid settings run from 0 to 3 and from 0 to 10.
TEST_F(Formatting, Money) {
    struct Case {
        double value;
        int16_t iCurrency, iNegCurr;
        const char* expected;
    } cases[] = {
        {12.5, 0, 0, "$12.50"},
        {-12.5, 0, 0, "($12.50)"},
        {-12.5, 0, 8, "-12.50 $"},
        {12.5, 1, 0, "12.50$"},
        {12.5, 2, 0, "$ 12.50"},
        {12.5, 3, 0, "12.50 $"},
        {-12.5, 0, 1, "-$12.50"},
        {-12.5, 0, 2, "$-12.50"},
        {-12.5, 0, 3, "$12.50-"},
        {-12.5, 0, 4, "(12.50$)"},
        {-12.5, 0, 5, "-12.50$"},
        {-12.5, 0, 6, "12.50-$"},
        {-12.5, 0, 7, "12.50$-"},
        {-12.5, 0, 9, "-$ 12.50"},
        {-12.5, 0, 10, "$ 12.50-"},
        {0, 0, 0, "$0.00"},
        // Settings outside their ranges take the first pattern.
        {12.5, 4, 0, "$12.50"},
        {12.5, -1, 0, "$12.50"},
        {-12.5, 0, 11, "($12.50)"},
        {-12.5, 0, -2, "($12.50)"},
    };
    for (const auto& c : cases) {
        WfBusProcess p;
        p.useCurrency = 1;
        p.iCurrency = c.iCurrency;
        p.iNegCurr = c.iNegCurr;
        EXPECT_EQ(money(p, c.value), c.expected)
            << c.value << " " << c.iCurrency << " " << c.iNegCurr;
    }
    // Without currency formatting the result is that of a plain number: no symbol, and no sign
    // either.
    WfBusProcess plain;
    plain.useCurrency = 0;
    EXPECT_EQ(money(plain, -12.5), "12.50");
    WfBusProcess symbol;
    // The symbol is the user's own text, so percent signs in it must come out unchanged and not
    // act as a format.
    symbol.sCurrency.puts("%s%d");
    EXPECT_EQ(money(symbol, 1), "%s%d1.00");
}

// Each position counts in the text as it stands after the earlier insertions: "xabc", then
// "xa-bc". A position past the end appends.
TEST_F(Formatting, InsertCharacters) {
    VString t("abc");
    insertChar(t, 0, 'x');
    insertChar(t, 2, '-');
    insertChar(t, 99, '!');
    EXPECT_STREQ(t.gets(), "xa-bc!");
}

TEST_F(Formatting, CurrencyQuestion) {
    ScriptedMessageBoxes boxes;
    WfBusProcess p;
    p.path.puts("C:\\MAPS\\OLD.QZA");
    EXPECT_EQ(p.checkCurrencySettings(), 1);
    EXPECT_TRUE(boxes.shown.empty()); // WIN.INI holds none of the four keys

    // Only keys present in WIN.INI are compared; these two match the map, and the missing ones
    // raise no question.
    intl("iCurrDigits", "2");
    intl("sCurrency", "$");
    EXPECT_EQ(p.checkCurrencySettings(), 1);
    EXPECT_TRUE(boxes.shown.empty()); // equal where present

    intl("sCurrency", "EUR");
    intl("iNegCurr", "8");
    // Two settings differ by now, but they lead to a single question. Answering no keeps the map's
    // settings and leaves it unmodified, and the call still returns 1.
    boxes.answers.push_back(IDNO);
    EXPECT_EQ(p.checkCurrencySettings(), 1);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text,
              "Currency formatting for C:\\MAPS\\OLD.QZA is different from Windows "
              "International settings. Do you want to use Windows settings?");
    EXPECT_EQ(boxes.shown[0].caption, "Warning");
    // The low four bits of the flags hold the set of buttons; icon and default button lie above
    // them.
    EXPECT_EQ(boxes.shown[0].flags & 0x0F, MB_YESNO);
    EXPECT_STREQ(p.sCurrency.gets(), "$");
    EXPECT_EQ(p.modified, 0);

    boxes.answers.push_back(IDYES);
    // The path passed in replaces the map's own in the question, and the %s in it must appear as
    // it is.
    EXPECT_EQ(p.checkCurrencySettings("C:\\100%s\\NEW.QZA"), 1);
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1].text,
              "Currency formatting for C:\\100%s\\NEW.QZA is different from Windows "
              "International settings. Do you want to use Windows settings?");
    EXPECT_STREQ(p.sCurrency.gets(), "EUR");
    EXPECT_EQ(p.iNegCurr, 8);
    EXPECT_EQ(p.modified, 1);
}

TEST_F(Formatting, TheQuestionAfterARestoreNamesTheFileOpened) {
    WfBusProcess saved;
    saved.path.puts("D:\\ELSEWHERE\\MAP.QZA");
    StorageSeq seq;
    saved.store(seq);
    // Set only after the saved map was built and stored; earlier, that map would have taken EUR
    // itself and there would be no difference to ask about.
    intl("sCurrency", "EUR");
    ScriptedMessageBoxes boxes;
    boxes.answers.push_back(IDNO);
    WfBusProcess r;
    r.restore(seq, "C:\\MAPS\\MAP.QZA");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].text.find("C:\\MAPS\\MAP.QZA"), std::string::npos);
    // The new map started with EUR from WIN.INI; restoring brought back the stored symbol, and the
    // answer no kept it. The stored path stays as well, although the question named the file
    // opened.
    EXPECT_STREQ(r.sCurrency.gets(), "$");
    EXPECT_STREQ(r.path.gets(), "D:\\ELSEWHERE\\MAP.QZA");
}
