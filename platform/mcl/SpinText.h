// The texts of the spin box's own styles: a 16-bit number, a time of day (minutes since
// midnight, shown hours and minutes with the [intl] time separator) and a date in the
// WIN.INI [intl] short or long date layout. Each reads its text back, tells where its parts
// begin, and steps the part a caret stands in.
#pragma once

#include "platform/mcl/Spin.h"

#include <string>
#include <vector>

namespace mcl {

// Where the stepped part of a text lies: the selection to show after a step.
struct SpinPart {
    int start{0};
    int end{0};
};

// Numbers: decimal, an optional '-'; within -32768 .. 32767.
std::string formatNumber(int16_t value);
bool parseNumber(const char* text, int16_t& value);
bool stepNumber(std::string& text, int caret, int delta, SpinPart& part);

// Times of day: 0 .. 1439 minutes.
std::string formatTime(int16_t minutes);
bool parseTime(const char* text, int16_t& minutes);
bool stepTime(std::string& text, int caret, int delta, SpinPart& part);

// Dates in the short (M/d/yy) or long (dddd, MMMM d, yyyy) layout of WIN.INI [intl]
// (sShortDate, sLongDate). A two-digit year means 1950 .. 2049.
std::string dateLayout(bool longForm);
std::string formatDate(const SpinDate& date, const std::string& layout);
bool parseDate(const char* text, const std::string& layout, SpinDate& date);
bool stepDate(std::string& text, const std::string& layout, int caret, int delta, SpinPart& part);
bool isValidDate(int day, int month, int year);

} // namespace mcl
