/*
 * Pins down how a date is written, read, checked, numbered and compared, mostly through tables of
 * rows. Two helpers turn a date into a string: one goes through the layout formatter, the other
 * reads the members directly, so the marker left by a refused date can be seen even where the
 * formatter won't print it. Each test builds its own dates and shares no state with the others.
 */
#include "foundation/Date.h"
#include "platform/base/VString.h"

#include <gtest/gtest.h>

namespace {

std::string text(const Date& d, int16_t layout) {
    // This filler shows whether format wrote anything: a refused layout or date leaves it
    // standing, which an empty start could not tell from an emptied result.
    VString s("<unchanged>");
    d.format(s, layout);
    return s.gets();
}

std::string fields(const Date& d) {
    // No padding and no validity check, so the invalid marker shows up as "1/13/1", with a month
    // no real date has.
    return std::to_string(d.day) + "/" + std::to_string(d.month) + "/" + std::to_string(d.year);
}

TEST(Dates, Layouts) {
    struct Case {
        Date date;
        int16_t layout;
        const char* expected;
    } cases[] = {
        {Date(), 0, "19000101"},
        {Date(), 1, "01 Jan 1900"},
        {Date(1995, 12, 31), 0, "19951231"},
        {Date(1995, 12, 5), 1, "05 Dec 1995"},
        {Date(1995, 12, 5), 2, "Dec 1995"},
        {Date(1995, 12, 5), 3, "05 Dec"},
        {Date(7, 9, 3), 0, "00070903"},
        {Date(1995, 12, 5), 4, "<unchanged>"},
        {Date(1995, 2, 30), 0, "<unchanged>"}, // the invalid marker
    };
    for (const Case& c : cases)
        EXPECT_EQ(text(c.date, c.layout), c.expected) << fields(c.date) << " layout " << c.layout;

    // Unlike the VString form, the buffer form empties its target when the date is invalid.
    char buffer[16] = "stale";
    EXPECT_EQ(Date(1995, 2, 30).format(buffer, sizeof buffer, 1), 0);
    EXPECT_STREQ(buffer, "");
    // Room for four characters and the terminator: "19951231" ends as "1995" and still counts as
    // success.
    char small[5];
    EXPECT_EQ(Date(1995, 12, 31).format(small, sizeof small, 0), 1);
    EXPECT_STREQ(small, "1995"); // cut to the buffer
}

TEST(Dates, ParsingAndValidity) {
    struct Case {
        const char* text;
        int16_t layout;
        int16_t result;
        const char* fields; // day/month/year after parsing
    } cases[] = {
        {"19951231", 0, 1, "31/12/1995"},
        {"29 Feb 1900", 1, 0, "1/13/1"},
        {"29 feb 2000", 1, 1, "29/2/2000"},
        {"05 DEC 1995", 1, 1, "5/12/1995"},
        {"1 September 1995", 1, 0, "1/13/1"},
        {"Mar 1995", 2, 1, "1/3/1995"},
        {"Xyz 1995", 2, 0, "1/13/1"},
        {"19950230", 0, 0, "1/13/1"},
        {"1995", 0, 0, "1/13/1"},
        {"", 1, 0, "1/13/1"},
        {"00000101", 0, 1, "1/1/0"},    // the year 0 is valid
        {"31 dec", 3, 1, "31/12/1900"}, // no year: the one the date had
    };
    for (const Case& c : cases) {
        // A fresh date per row starts at 1 January 1900, which is where "31 dec" gets its year.
        Date d;
        EXPECT_EQ(d.parse(c.text, c.layout), c.result) << c.text;
        EXPECT_EQ(fields(d), c.fields) << c.text;
        // The parse result doubles as the expected validity, because refused text leaves the
        // marker behind.
        EXPECT_EQ(d.isValid(), c.result) << c.text;
    }
    Date d(1995, 6, 1);
    EXPECT_EQ(d.parse("19951231", 7), 0);
    EXPECT_EQ(fields(d), "1/6/1995"); // unknown layout: unchanged
    EXPECT_EQ(Date(VString("05 Dec 1995").gets(), 1).serialDay(), Date(1995, 12, 5).serialDay());
}

TEST(Dates, SetAndTheCalendar) {
    Date d;
    EXPECT_EQ(d.set(1995, 2, 30), 0);
    EXPECT_EQ(fields(d), "1/13/1");
    EXPECT_EQ(d.set(10000, 1, 1), 0);
    EXPECT_EQ(d.set(0, 1, 1), 1);
    EXPECT_EQ(d.set(2000, 2, 29), 1);
    // 1900 divides by 100 but not by 400, so it has no 29 February; 2000 has one.
    EXPECT_EQ(d.set(1900, 2, 29), 0);
    EXPECT_EQ(d.set(1996, 2, 29), 1);
    EXPECT_EQ(d.set(1995, 4, 31), 0);
    EXPECT_EQ(d.set(1995, 0, 1), 0);
    EXPECT_EQ(d.set(1995, 1, 0), 0);

    struct Case {
        uint16_t year, month, days;
    } months[] = {{1995, 1, 31}, {1995, 2, 28}, {1996, 2, 29},  {1900, 2, 28},
                  {2000, 2, 29}, {1995, 4, 30}, {1995, 11, 30}, {1995, 12, 31}};
    for (const Case& c : months) {
        Date m;
        // Direct assignment bypasses the checks in set, so daysInMonth is tested on its own.
        m.year = c.year;
        m.month = c.month;
        EXPECT_EQ(m.daysInMonth(), c.days) << c.year << "-" << c.month;
    }
    Date outside;
    outside.month = 13;
    EXPECT_EQ(outside.daysInMonth(), 0);
    EXPECT_EQ(Date(2000, 1, 1).daysInYear(), 366);
    EXPECT_EQ(Date(1900, 1, 1).daysInYear(), 365);
}

TEST(Dates, SerialDayAndWeekday) {
    // Serials count from year 0: that leap year takes 366 days, so 1 January of year 1 is 367.
    // Weekdays run from Sunday as 0.
    struct Case {
        Date date;
        int32_t serial;
        int16_t weekday;
    } cases[] = {
        {Date(1900, 1, 1), 693962, 1},                                   // Monday
        {Date(1970, 1, 1), 719529, 4},                                   // Thursday
        {Date(1, 1, 1), 367, 1},         {Date(2000, 2, 29), 730545, 2}, // Tuesday
        {Date(1995, 12, 31), 729024, 0},                                 // Sunday
        {Date(2024, 3, 2), 739313, 6},                                   // Saturday
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.date.serialDay(), c.serial) << fields(c.date);
        EXPECT_EQ(c.date.weekday(), c.weekday) << fields(c.date);
    }
    EXPECT_EQ(Date(1995, 3, 1).serialDay() - Date(1995, 2, 28).serialDay(), 1);
}

TEST(Dates, CompareByTheFirstLayout) {
    // Becomes the marker, which must still compare, and sort below a real date.
    Date invalid(1995, 2, 30);
    Date early(1995, 1, 31), late(1995, 12, 1);
    EXPECT_LT(early.compare(&late), 0);
    EXPECT_GT(late.compare(&early), 0);
    EXPECT_EQ(early.compare(&early), 0);
    EXPECT_LT(invalid.compare(&early), 0);
    Date copy = early;
    EXPECT_TRUE(copy.isEqual(&early));
    EXPECT_FALSE(copy.isEqual(&late));
    EXPECT_TRUE(VClass::find("Date") == &Date::classRecord());
}

TEST(Dates, TodayIsValid) {
    Date d(1995, 2, 30);
    EXPECT_EQ(d.setToday(), 1);
    EXPECT_TRUE(d.isValid());
    EXPECT_GE(d.year, 2024);
}

} // namespace
