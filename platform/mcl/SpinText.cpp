/*
 * Reads, writes and steps the texts of a spin box that holds a number, a time of day or a date. A
 * step is a round trip: the text is parsed, the value changed, the text formatted afresh, and the
 * place of the stepped part handed back for selection. For dates, tokenize cuts a layout string
 * into tokens that drive both readDate and formatDate, so a text must be read with the layout it
 * was written in. The time separator is fetched from the profile on use, while the date functions
 * take their layout as an argument. A text that does not parse makes a step return false and stays
 * as it was.
 */
#include "platform/mcl/SpinText.h"

#include "platform/base/Profile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace mcl {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char lowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c + 32) : c;
}

// Digits from at, at most maxDigits of them (the rest are skipped), as a value that cannot
// overflow; false when there is no digit.
bool readDigits(const char* text, size_t& at, long& value, int maxDigits = 6) {
    if (!isDigit(text[at]))
        return false;
    value = 0;
    int n = 0;
    while (isDigit(text[at])) {
        // The limit stops the value, not the scan, so at still ends behind the whole run. Six
        // digits give at most 999999, which fits a long; 1234567 reads as 123456, still beyond the
        // 16-bit range that parseNumber checks.
        if (n++ < maxDigits)
            value = value * 10 + (text[at] - '0');
        ++at;
    }
    return true;
}

// ---- numbers

bool readNumber(const char* text, long& value, size_t* start, size_t* end) {
    size_t at = 0;
    while (text[at] == ' ' || text[at] == '\t')
        ++at;
    // start is where the sign stands, if there is one, and end lies just behind the last digit.
    // Both pointers may be null.
    if (start)
        *start = at;
    bool negative = text[at] == '-';
    if (negative || text[at] == '+')
        ++at;
    if (!readDigits(text, at, value))
        return false;
    if (negative)
        value = -value;
    if (end)
        *end = at;
    while (text[at] == ' ' || text[at] == '\t')
        ++at;
    // Blanks may follow the number but nothing else: "12 " is read, "12a" is refused.
    return text[at] == 0;
}

// ---- times

std::string timeSeparator() {
    char sep[8] = {};
    GetProfileString("intl", "sTime", ":", sep, int16_t(sizeof sep));
    // An empty entry would run 9 and 05 together into 905, which readTime cannot split, so a colon
    // stands in.
    return sep[0] ? sep : ":";
}

// Hours and minutes with where the minutes begin.
bool readTime(const char* text, int& hours, int& minutes, size_t& minuteStart) {
    size_t at = 0;
    while (text[at] && !isDigit(text[at]))
        ++at;
    long h, m;
    if (!readDigits(text, at, h))
        return false;
    // The text between the two digit runs is not compared with the separator, so 9.05 reads the
    // same as 9:05. With a single run, as in 905, there are no minutes and reading fails.
    while (text[at] && !isDigit(text[at]))
        ++at;
    minuteStart = at;
    if (!readDigits(text, at, m))
        return false;
    // hours and minutes are set after this check, so a refused text leaves them untouched.
    if (h > 23 || m > 59)
        return false;
    hours = int(h);
    minutes = int(m);
    return true;
}

// ---- dates

const char* const monthNames[12] = {"January",   "February", "March",    "April",
                                    "May",       "June",     "July",     "August",
                                    "September", "October",  "November", "December"};
const char* const dayNames[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                 "Thursday", "Friday", "Saturday"};

// width is the length of the run of layout letters, narrowed by tokenize; text is filled for
// literals alone.
struct Token {
    enum Kind { Literal, Day, DayName, Month, MonthName, Year } kind;
    int width;
    std::string text;
};

std::vector<Token> tokenize(const std::string& layout) {
    std::vector<Token> out;
    for (size_t i = 0; i < layout.size();) {
        char c = layout[i];
        // Quoted text becomes one literal without its quotes, so letters such as d or m in it are
        // not taken for date parts. A quote that is not closed runs to the end of the layout.
        if (c == '\'') {
            size_t close = layout.find('\'', i + 1);
            size_t stop = close == std::string::npos ? layout.size() : close;
            out.push_back({Token::Literal, 0, layout.substr(i + 1, stop - i - 1)});
            i = stop == layout.size() ? stop : stop + 1;
            continue;
        }
        char l = lowerAscii(c);
        if (l != 'd' && l != 'm' && l != 'y') {
            out.push_back({Token::Literal, 0, std::string(1, c)});
            ++i;
            continue;
        }
        size_t n = 1;
        while (i + n < layout.size() && lowerAscii(layout[i + n]) == l)
            ++n;
        i += n;
        // Runs longer than four letters count as four. One or two letters of d or m mean a number,
        // three a short name and four a full name; a year has two digits for one or two letters,
        // otherwise four.
        int width = int(std::min<size_t>(n, 4));
        if (l == 'd')
            out.push_back({width <= 2 ? Token::Day : Token::DayName, width, {}});
        else if (l == 'm')
            out.push_back({width <= 2 ? Token::Month : Token::MonthName, width, {}});
        else
            out.push_back({Token::Year, width <= 2 ? 2 : 4, {}});
    }
    return out;
}

// month must be 1 to 12, as it indexes the table; isValidDate tests the month before calling here.
int daysInMonth(int month, int year) {
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0))
        return 29;
    return days[month - 1];
}

// Days since 1 March of year 0 of the proleptic Gregorian calendar, and back.
long serialOf(int day, int month, int year) {
    // The year is counted from March, which puts the leap day at its end, so the lengths of the
    // months before it do not depend on the year. January and February belong to the year before.
    int y = month <= 2 ? year - 1 : year;
    int m = month <= 2 ? month + 9 : month - 3;
    long era = (y >= 0 ? y : y - 399) / 400;
    long yoe = y - era * 400;
    // (153 * m + 2) / 5 gives the days before month m, with March as 0: 0 for March, 31 for April,
    // 61 for May.
    long doy = (153 * m + 2) / 5 + day - 1;
    long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe;
}

void dateOf(long serial, int& day, int& month, int& year) {
    // An era is 400 years, or 146097 days. The adjustment for negative serials makes the division
    // round down, which keeps doe within 0 to 146096.
    long era = (serial >= 0 ? serial : serial - 146096) / 146097;
    long doe = serial - era * 146097;
    // The leap days are taken out before dividing by 365. For 29 February 2000, doe is 146096 and
    // this gives (146096 - 100 + 4 - 1) / 365 = 399, the last year of its era, rather than 400.
    long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    long mp = (5 * doy + 2) / 153;
    day = int(doy - (153 * mp + 2) / 5 + 1);
    month = int(mp < 10 ? mp + 3 : mp - 9);
    year = int(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

int weekdayOf(int day, int month, int year) {
    // 1 March 2000 was a Wednesday.
    long d = serialOf(day, month, year) - serialOf(1, 3, 2000);
    // d % 7 is negative for dates before the reference day, so 7 is added first; the 3 is
    // Wednesday's index in dayNames. The day before the reference gives (-1 + 7 + 3) % 7 = 2,
    // Tuesday.
    return int(((d % 7) + 7 + 3) % 7);
}

// The parts of a date text: where day, month and year begin and end.
struct DateParts {
    int day{0}, month{0}, year{0};
    SpinPart at[3];
    bool found[3]{false, false, false};
};

enum { PartDay = 0, PartMonth = 1, PartYear = 2 };

// Walks the text once, guided by the layout's tokens, and records the value and place of each
// part. Text left over after the last token is ignored.
bool readDate(const char* text, const std::vector<Token>& tokens, DateParts& parts) {
    size_t at = 0;
    for (const Token& t : tokens) {
        switch (t.kind) {
        case Token::Literal: {
            // Literal text is passed over where the text has it (words may hold letters).
            size_t k = 0;
            while (k < t.text.size() && text[at + k] &&
                   lowerAscii(text[at + k]) == lowerAscii(t.text[k]))
                ++k;
            // A literal that does not match is no error: the position stays and the next token
            // searches on from there, so 3-15-24 is read under M/d/yy.
            if (k == t.text.size())
                at += k;
            break;
        }
        case Token::DayName:
            // The weekday is passed over without being compared with the date. It has to be there,
            // though: with "March 5, 2024" under the long layout, March is taken for the weekday
            // and the month is then not found.
            while (text[at] && !isLetter(text[at]))
                ++at;
            while (isLetter(text[at]))
                ++at;
            break;
        case Token::MonthName: {
            while (text[at] && !isLetter(text[at]))
                ++at;
            size_t start = at;
            std::string word;
            while (isLetter(text[at]))
                word += lowerAscii(text[at++]);
            // Three letters are enough to tell the English month names apart, so "mar" is March
            // and "sept" September, while "ma" is refused.
            if (word.size() < 3)
                return false;
            int month = 0;
            for (int m = 0; m < 12 && !month; ++m) {
                std::string name = monthNames[m];
                std::transform(name.begin(), name.end(), name.begin(), lowerAscii);
                if (name.compare(0, word.size(), word) == 0)
                    month = m + 1;
            }
            if (!month)
                return false;
            parts.month = month;
            parts.at[PartMonth] = {int(start), int(at)};
            parts.found[PartMonth] = true;
            break;
        }
        case Token::Day:
        case Token::Month:
        case Token::Year: {
            while (text[at] && !isDigit(text[at]))
                ++at;
            size_t start = at;
            long value;
            if (!readDigits(text, at, value))
                return false;
            int which = t.kind == Token::Day     ? PartDay
                        : t.kind == Token::Month ? PartMonth
                                                 : PartYear;
            // The number of digits typed decides, not the value: 49 becomes 2049 and 50 becomes
            // 1950, but 0050 stays the year 50.
            if (which == PartYear && at - start <= 2)
                value += value < 50 ? 2000 : 1900;
            (which == PartDay     ? parts.day
             : which == PartMonth ? parts.month
                                  : parts.year) = int(value);
            parts.at[which] = {int(start), int(at)};
            parts.found[which] = true;
            break;
        }
        }
    }
    return parts.found[PartDay] && parts.found[PartMonth] && parts.found[PartYear] &&
           isValidDate(parts.day, parts.month, parts.year);
}

} // namespace

std::string formatNumber(int16_t value) {
    return std::to_string(value);
}

bool parseNumber(const char* text, int16_t& value) {
    long v;
    // The range is checked on the long, before the narrowing below could wrap it.
    if (!text || !readNumber(text, v, nullptr, nullptr) || v < -32768 || v > 32767)
        return false;
    value = int16_t(v);
    return true;
}

bool stepNumber(std::string& text, int, int delta, SpinPart& part) {
    int16_t v;
    if (!parseNumber(text.c_str(), v))
        return false;
    // The sum is formed as an int and held at the limits, so 32767 stepped up stays 32767 instead
    // of wrapping to a negative number.
    text = formatNumber(int16_t(std::clamp(int(v) + delta, -32768, 32767)));
    part = {0, int(text.size())};
    return true;
}

std::string formatTime(int16_t minutes) {
    // Values outside the day are pulled to its ends: -5 shows as 0:00 and 1500 as 23:59.
    int m = std::clamp<int>(minutes, 0, 1439);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d%s%02d", m / 60, timeSeparator().c_str(), m % 60);
    return buf;
}

bool parseTime(const char* text, int16_t& minutes) {
    int h, m;
    size_t minuteStart;
    if (!text || !readTime(text, h, m, minuteStart))
        return false;
    minutes = int16_t(h * 60 + m);
    return true;
}

bool stepTime(std::string& text, int caret, int delta, SpinPart& part) {
    int h, m;
    size_t minuteStart;
    if (!readTime(text.c_str(), h, m, minuteStart))
        return false;
    // A caret right before the first minute digit already counts as in the minutes; on the
    // separator it still means the hours.
    bool minutesPart = caret >= int(minuteStart);
    int value = h * 60 + m + (minutesPart ? delta : 60 * delta);
    // Steps wrap around midnight in both directions, and minutes carry into the hour. 23:59 up a
    // minute gives 1440, hence 0:00; 0:30 down an hour gives -30, hence 1410 or 23:30.
    value = ((value % 1440) + 1440) % 1440;
    text = formatTime(int16_t(value));
    // The new text is read again because the minutes may have moved: 9:59 to 10:00 shifts their
    // start from 2 to 3.
    readTime(text.c_str(), h, m, minuteStart);
    part = minutesPart ? SpinPart{int(minuteStart), int(text.size())}
                       : SpinPart{0, int(text.find_first_not_of("0123456789"))};
    return true;
}

std::string dateLayout(bool longForm) {
    char layout[64] = {};
    if (longForm)
        GetProfileString("intl", "sLongDate", "dddd, MMMM d, yyyy", layout, int16_t(sizeof layout));
    else
        GetProfileString("intl", "sShortDate", "M/d/yy", layout, int16_t(sizeof layout));
    // An entry that is present but empty gets the same layout as a missing one; without it,
    // formatDate would return an empty text.
    if (!layout[0])
        return longForm ? "dddd, MMMM d, yyyy" : "M/d/yy";
    return layout;
}

bool isValidDate(int day, int month, int year) {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= daysInMonth(month, year);
}

std::string formatDate(const SpinDate& date, const std::string& layout) {
    std::string out;
    char buf[16];
    // An invalid date may still be formatted. It takes index 0, which keeps the lookup in dayNames
    // within bounds.
    int weekday = isValidDate(date.day, date.month, date.year)
                      ? weekdayOf(date.day, date.month, date.year)
                      : 0;
    for (const Token& t : tokenize(layout)) {
        switch (t.kind) {
        case Token::Literal:
            out += t.text;
            break;
        case Token::Day:
        case Token::Month:
            std::snprintf(buf, sizeof buf, t.width == 2 ? "%02d" : "%d",
                          t.kind == Token::Day ? date.day : date.month);
            out += buf;
            break;
        case Token::Year:
            std::snprintf(buf, sizeof buf, t.width == 2 ? "%02d" : "%d",
                          t.width == 2 ? date.year % 100 : date.year);
            out += buf;
            break;
        case Token::DayName:
            out += std::string(dayNames[weekday]).substr(0, t.width == 3 ? 3 : std::string::npos);
            break;
        case Token::MonthName:
            if (date.month >= 1 && date.month <= 12)
                out += std::string(monthNames[date.month - 1])
                           .substr(0, t.width == 3 ? 3 : std::string::npos);
            break;
        }
    }
    return out;
}

bool parseDate(const char* text, const std::string& layout, SpinDate& date) {
    DateParts parts;
    if (!text || !readDate(text, tokenize(layout), parts))
        return false;
    // readDate has accepted the date through isValidDate by now, so the parts fit these narrower
    // types. On failure date is left alone.
    date.day = uint8_t(parts.day);
    date.month = uint8_t(parts.month);
    date.year = uint16_t(parts.year);
    return true;
}

bool stepDate(std::string& text, const std::string& layout, int caret, int delta, SpinPart& part) {
    std::vector<Token> tokens = tokenize(layout);
    DateParts parts;
    if (!readDate(text.c_str(), tokens, parts))
        return false;
    // The part the caret stands in: the last one beginning at or before it.
    int which = -1;
    // In 3/15/24 the month, day and year begin at 0, 2 and 5, so a caret at 3 picks the day.
    int bestStart = -1;
    for (int k = 0; k < 3; ++k)
        if (parts.at[k].start <= caret && parts.at[k].start > bestStart) {
            bestStart = parts.at[k].start;
            which = k;
        }
    // The caret stands before all three parts, for instance in the weekday of a long date; the
    // leftmost part is stepped then.
    if (which < 0) {
        which = 0;
        for (int k = 1; k < 3; ++k)
            if (parts.at[k].start < parts.at[which].start)
                which = k;
    }
    int day = parts.day, month = parts.month, year = parts.year;
    if (which == PartDay) {
        // Going through the day count carries into month and year: 31 December 2024 plus one day
        // is 1 January 2025. A result outside years 1 to 9999 leaves the date as it was.
        long serial = serialOf(day, month, year) + delta;
        int d, m, y;
        dateOf(serial, d, m, y);
        if (y >= 1 && y <= 9999) {
            day = d;
            month = m;
            year = y;
        }
    } else if (which == PartMonth) {
        // Months are counted through from year 0, so the year carries by itself. December 2024 is
        // 2024 * 12 + 11 = 24299; one more is 24300, which divides into year 2025 and month 1.
        int index = (year * 12 + (month - 1)) + delta;
        int y = index / 12, m = index % 12 + 1;
        if (y >= 1 && y <= 9999) {
            year = y;
            month = m;
        }
        // The day is cut to the length of the new month: 31 January 2025 up one month becomes 28
        // February.
        day = std::min(day, daysInMonth(month, year));
    } else {
        year = std::clamp(year + delta, 1, 9999);
        // This matters for 29 February, which becomes the 28th when the new year is not a leap
        // year.
        day = std::min(day, daysInMonth(month, year));
    }
    SpinDate stepped{uint8_t(day), uint8_t(month), uint16_t(year)};
    text = formatDate(stepped, layout);
    DateParts again;
    // The second reading serves to find where the part now lies. Stepping the day of 9/30/24 gives
    // 10/1/24, where the day begins at 3 instead of 2.
    readDate(text.c_str(), tokens, again);
    part = again.at[which];
    return true;
}

} // namespace mcl
