// A duration in working days, hours and minutes, with the flag that tells an entered value
// from a computed one.
#pragma once

#include "foundation/WfStorableObject.h"
#include "model/AppSettings.h"
#include "platform/base/VString.h"

#include <bit>
#include <cstdint>
#include <cstring>

// Final: nothing derives from it, so that arrays of durations are destroyed without virtual calls.
class CycleTime final : public WfStorableObject {
    V_DECLARE_CLASS(CycleTime)
public:
    CycleTime() = default;
    explicit CycleTime(uint16_t dayCount) : days(dayCount) {}
    CycleTime(const CycleTime& other) : WfStorableObject(other) { copyFields(other); }
    // The four fields in one move: an analysis copies durations by the million.
    CycleTime& operator=(const CycleTime& other) {
        copyFields(other);
        return *this;
    }
    CycleTime(uint16_t d, uint16_t h, uint16_t m, int16_t entered = 0)
        : minutes(m), hours(h), days(d), specified(entered) {}

    int16_t isZero() const { return days == 0 && hours == 0 && minutes == 0; }
    void get(uint16_t& d, uint16_t& h, uint16_t& m) const;
    void set(uint16_t d, uint16_t h, uint16_t m);
    void clear();
    // Days, hours and minutes in decimal joined by the separator text: 2:3:15.
    void format(VString& out) const;
    // The duration in 24-hour days.
    void toCalendarDays(double& out) const;

    // The arithmetic is inline: an analysis adds and compares durations by the million.
    CycleTime operator+(CycleTime other) const { return sum(*this, other, workingDayHours()); }
    // The sum with the hours of a working day at hand, for the loops that add many.
    static CycleTime sum(const CycleTime& a, const CycleTime& b, uint16_t h) {
        // Mostly less than an hour of minutes and a day of hours: no division then.
        const uint16_t m = uint16_t(a.minutes + b.minutes);
        const bool carriesMinutes = m >= 60;
        const uint16_t rm = carriesMinutes ? uint16_t(m % 60) : m;
        const uint16_t t = uint16_t(a.hours + b.hours + (carriesMinutes ? m / 60 : 0));
        const bool carriesHours = t >= h;
        const uint16_t rh = carriesHours ? uint16_t(t % h) : t;
        const uint16_t rd = uint16_t(a.days + b.days + (carriesHours ? t / h : 0));
        CycleTime r;
        r.setFields(rm, rh, rd, 0);
        return r;
    }
    // For other greater than this the result is 0:0:0.
    CycleTime operator-(CycleTime other) const;
    // Days, then hours, then minutes decide: one comparison of the three packed in order.
    bool operator>(const CycleTime& o) const { return order() > o.order(); }
    bool operator<(const CycleTime& other) const { return other > *this; }
    bool operator==(const CycleTime& o) const { return order() == o.order(); }

    // The three fields as one number that orders as the durations do. Minutes, hours and days
    // lie in this order from the lowest address: on a little-endian machine that is one load.
    uint64_t order() const {
        if constexpr (std::endian::native == std::endian::little) {
            uint64_t packed;
            std::memcpy(&packed, &minutes, sizeof packed);
            return packed & 0xFFFF'FFFF'FFFFu;
        } else {
            return uint64_t(minutes) | (uint64_t(hours) << 16) | (uint64_t(days) << 32);
        }
    }

    void store(StorageSeq& seq) override;
    void restore(StorageSeq& seq) override;

    // Minutes, hours, days and the flag in this order, for order() and copyFields().
    uint16_t minutes{0};
    uint16_t hours{0};
    uint16_t days{0};
    int16_t specified{0};

private:
    static constexpr size_t fieldBytes = 4 * sizeof(uint16_t);
    void copyFields(const CycleTime& other) { std::memmove(&minutes, &other.minutes, fieldBytes); }
    // All four in one store, so that a copy of the result that follows reads it whole.
    void setFields(uint16_t m, uint16_t h, uint16_t d, int16_t flag) {
        if constexpr (std::endian::native == std::endian::little) {
            const uint64_t packed = uint64_t(m) | (uint64_t(h) << 16) | (uint64_t(d) << 32) |
                                    (uint64_t(uint16_t(flag)) << 48);
            std::memcpy(&minutes, &packed, fieldBytes);
        } else {
            minutes = m;
            hours = h;
            days = d;
            specified = flag;
        }
    }
};

// a when a > b, else b; each keeps its own flag, so a tie gives b.
inline CycleTime maxCycleTime(CycleTime a, CycleTime b) {
    return a > b ? a : b;
}

constexpr int16_t ID_CT_DAYS = 3800;
constexpr int16_t ID_CT_HOURS = 3805;
constexpr int16_t ID_CT_MINUTES = 3810;
constexpr int16_t ID_CT_SPECIFIED = 3815;
