// A calendar date with its own validity rule and four text layouts:
// 0 "19951231", 1 "05 Dec 1995", 2 "Dec 1995", 3 "05 Dec".
#pragma once

#include "platform/base/VObject.h"

#include <cstddef>
#include <cstdint>

class VString;

class Date : public VObject {
    V_DECLARE_CLASS(Date)
public:
    // 1 January 1900.
    Date() = default;
    Date(const Date&) = default;
    Date& operator=(const Date&) = default;
    Date(uint16_t year, uint16_t month, uint16_t day);
    Date(const char* text, int16_t layout);

    // 1 for a valid date; otherwise the date becomes the invalid marker (1 / 13 / 1) and 0.
    int16_t set(uint16_t year, uint16_t month, uint16_t day);
    int16_t setToday();
    int16_t isValid() const;
    uint16_t daysInMonth() const;
    uint16_t daysInYear() const;

    // 1 for a valid date read in the layout; 0 leaves the invalid marker, or for an unknown
    // layout the date as it was. Layout 3 has no year: the date keeps the year it had.
    int16_t parse(const char* text, int16_t layout);
    int16_t parse(const VString& text, int16_t layout);
    // 1 with the text of the date; 0 for an invalid date or an unknown layout, the string
    // unchanged.
    int16_t format(VString& text, int16_t layout) const;
    // The same into a buffer, which is left empty on 0.
    int16_t format(char* buffer, size_t size, int16_t layout) const;

    // By the layout-0 texts; an invalid date's text is empty and sorts first.
    int compare(const VObject* other) const override;
    bool isEqual(const VObject* other) const override;

    // Day number counted so that 1 January 1900 is day 693962.
    int32_t serialDay() const;
    // 0 Sunday to 6 Saturday.
    int16_t weekday() const;

    uint16_t day{1};
    uint16_t month{1};
    uint16_t year{1900};
};
