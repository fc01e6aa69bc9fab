/*
 * Keeps a calendar date as three plain numbers and converts it to and from text, day numbers and
 * weekdays. Setting and parsing end in the same validity check, which leaves an impossible marker
 * date on failure. Comparison works on the layout-0 text, so it relies on format giving nothing
 * for an invalid date. The fields are public, so validity is tested again whenever a date is
 * formatted.
 */
#include "foundation/Date.h"

#include "platform/base/VString.h"
#include "platform/base/WsPrintf.h"

#include <cstdio>
#include <ctime>
#include <strings.h>

V_DEFINE_CLASS(Date, VObject)

namespace {

const char* const monthNames[12] = {"January",   "February", "March",    "April",
                                    "May",       "June",     "July",     "August",
                                    "September", "October",  "November", "December"};

// 1 to 12 for the first three letters of a month's name, in any case; 0 for none.
uint16_t monthOf(const char* text) {
    // The whole text must be three letters long: "JUN" gives 6, while "June" gives 0.
    for (uint16_t m = 0; m < 12; ++m)
        if (strncasecmp(text, monthNames[m], 3) == 0 && text[0] && text[1] && text[2] && !text[3])
            return uint16_t(m + 1);
    return 0;
}

// The month must be 1 to 12, as the index is not checked; format calls this only after isValid.
std::string abbreviation(uint16_t month) {
    return std::string(monthNames[month - 1], 3);
}

// The layout-0 text, empty for an invalid date.
std::string key(const Date& d) {
    char text[16];
    d.format(text, sizeof text, 0);
    return text;
}

} // namespace

Date::Date(uint16_t y, uint16_t m, uint16_t d) {
    set(y, m, d);
}

Date::Date(const char* text, int16_t layout) {
    parse(text, layout);
}

int16_t Date::set(uint16_t y, uint16_t m, uint16_t d) {
    year = y;
    month = m;
    day = d;
    // The fields are stored first because isValid reads them. Month 13 in the marker can never
    // pass that test.
    if (isValid())
        return 1;
    day = 1;
    month = 13;
    year = 1;
    return 0;
}

int16_t Date::setToday() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    day = uint16_t(local.tm_mday);
    month = uint16_t(local.tm_mon + 1);
    year = uint16_t(local.tm_year + 1900);
    return 1;
}

uint16_t Date::daysInMonth() const {
    switch (month) {
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    case 2:
        return daysInYear() == 366 ? 29 : 28;
    default:
        return month >= 1 && month <= 12 ? 31 : 0;
    }
}

uint16_t Date::daysInYear() const {
    // 2000 is a leap year through the 400 rule, 1900 is not, and 1996 is through the 4 rule.
    bool leap = year % 400 == 0 || (year % 4 == 0 && year % 100 != 0);
    return leap ? 366 : 365;
}

int16_t Date::isValid() const {
    // The limit of 9999 keeps the year at four digits, which the fixed-width layout-0 text needs
    // to sort by date.
    return year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= daysInMonth();
}

int16_t Date::parse(const VString& text, int16_t layout) {
    return parse(text.gets(), layout);
}

int16_t Date::parse(const char* text, int16_t layout) {
    if (layout < 0 || layout > 3)
        return 0;
    const char* s = text ? text : "";
    // The year starts from the present one for layout 3. So "29 Feb" read into a date of 1900
    // fails, as that year has no such day.
    unsigned y = year, m = 0, d = 1;
    char name[4] = {};
    bool ok = false;
    switch (layout) {
    case 0:
        ok = std::sscanf(s, "%4u%2u%2u", &y, &m, &d) == 3;
        break;
    case 1:
        ok = std::sscanf(s, "%2u %3s %4u", &d, name, &y) == 3;
        break;
    case 2:
        ok = std::sscanf(s, "%3s %4u", name, &y) == 2;
        d = 1;
        break;
    case 3:
        ok = std::sscanf(s, "%2u %3s", &d, name) == 2;
        break;
    }
    if (ok && layout != 0) {
        m = monthOf(name);
        ok = m != 0;
    }
    if (!ok)
        return set(1, 13, 1);
    return set(uint16_t(y), uint16_t(m), uint16_t(d));
}

int16_t Date::format(VString& text, int16_t layout) const {
    char buffer[16];
    if (!format(buffer, sizeof buffer, layout))
        return 0;
    text.puts(buffer);
    return 1;
}

int16_t Date::format(char* buffer, size_t size, int16_t layout) const {
    if (!buffer || size == 0)
        return 0;
    // Emptied before the checks, so that each later return of 0 leaves an empty text.
    buffer[0] = '\0';
    if (!isValid())
        return 0;
    switch (layout) {
    case 0:
        wsprintfn(buffer, size, "%04u%02u%02u", year, month, day);
        return 1;
    case 1:
        wsprintfn(buffer, size, "%02u %3s %04u", day, abbreviation(month), year);
        return 1;
    case 2:
        wsprintfn(buffer, size, "%3s %04u", abbreviation(month), year);
        return 1;
    case 3:
        wsprintfn(buffer, size, "%02u %3s", day, abbreviation(month));
        return 1;
    default:
        return 0;
    }
}

int Date::compare(const VObject* other) const {
    auto* d = dynamic_cast<const Date*>(other);
    if (!d)
        return VObject::compare(other);
    // Year, month and day with leading zeros sort as text in date order: "19951231" comes before
    // "19960101".
    return key(*this).compare(key(*d));
}

bool Date::isEqual(const VObject* other) const {
    auto* d = dynamic_cast<const Date*>(other);
    // Two invalid dates are equal, since both texts are empty.
    return d && key(*this) == key(*d);
}

int32_t Date::serialDay() const {
    // Counts years from March, so that a leap day falls at the end; January and February belong to
    // the year before. The extra 400 years keep the sum positive and are taken off again in the
    // constant. For 1 January 1900, y is 2299 and m is 10: 839135 + 574 - 22 + 5 + 306 + 1 -
    // 146037 = 693962.
    uint16_t y = uint16_t(year + (month + 9) / 12 + 399);
    uint16_t m = uint16_t((month + 9) % 12);
    return 365 * int32_t(y) + y / 4 - y / 100 + y / 400 + (153 * int32_t(m) + 2) / 5 + day - 146037;
}

int16_t Date::weekday() const {
    int16_t m, y;
    // March is month 1 here, and January and February are 11 and 12 of the previous year. For 1
    // January 1900 the sum is 28 + 1 + 99 + 24 + 4 - 36 = 120, and 120 % 7 = 1, a Monday.
    if (month <= 2) {
        m = int16_t(month + 10);
        y = int16_t(year - 1);
    } else {
        m = int16_t(month - 2);
        y = int16_t(year);
    }
    int16_t c = int16_t(y / 100);
    int16_t r = int16_t(y % 100);
    int16_t w = int16_t(((26 * m - 2) / 10 + day + r + r / 4 + c / 4 - 2 * c) % 7);
    // The century term can make the sum negative, and % keeps the sign: 1 March 2000 gives -32,
    // then -4, then 3, a Wednesday.
    return w < 0 ? int16_t(w + 7) : w;
}
