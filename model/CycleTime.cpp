/*
 * Formats, subtracts, converts and stores durations. Subtracting and restoring carry between hours
 * and days by the working-day length from AppSettings, while toCalendarDays() counts days of 24
 * hours, so the two views of a day must not be mixed.
 */
#include "model/CycleTime.h"

#include "foundation/StorageSeq.h"
#include "model/AppSettings.h"
#include "model/ModelText.h"

#include <string>

V_DEFINE_CLASS(CycleTime, WfStorableObject)

namespace {
constexpr int16_t TXT_TIME_SEPARATOR = 7095;
}

void CycleTime::get(uint16_t& d, uint16_t& h, uint16_t& m) const {
    d = days;
    h = hours;
    m = minutes;
}

// The specified flag stays as it was, unlike in clear().
void CycleTime::set(uint16_t d, uint16_t h, uint16_t m) {
    days = d;
    hours = h;
    minutes = m;
}

void CycleTime::clear() {
    days = hours = minutes = 0;
    specified = 0;
}

void CycleTime::format(VString& out) const {
    const VString sep = modelText(TXT_TIME_SEPARATOR);
    std::string text = std::to_string(days);
    text += sep.str();
    text += std::to_string(hours);
    text += sep.str();
    text += std::to_string(minutes);
    out.puts(text.c_str());
}

void CycleTime::toCalendarDays(double& out) const {
    // Everything is taken to minutes first: 1 day and 12 hours are 1440 + 720 = 2160 minutes,
    // which gives 1.5.
    out = (double(days) * 24 * 60 + double(hours) * 60 + double(minutes)) / 1440.0;
}

CycleTime CycleTime::operator-(CycleTime other) const {
    // The borrowing below only means something while this is not the smaller value.
    if (*this < other)
        return CycleTime();
    const uint16_t h = workingDayHours();
    uint16_t m = minutes;
    uint16_t t = hours;
    uint16_t d = days;
    // With 8 hours a day, 2:0:10 minus 0:1:30 borrows an hour: 10 minutes become 70, and the
    // missing hour comes from a day, leaving 1 day and 7 hours. The result is 1:6:40.
    if (m < other.minutes) {
        m = uint16_t(m + 60);
        if (t > 0) {
            t = uint16_t(t - 1);
        } else {
            t = uint16_t(h - 1);
            d = uint16_t(d - 1);
        }
    }
    // The result starts with the flag at 0, so a difference counts as computed even when both
    // operands were entered.
    CycleTime r;
    r.minutes = uint16_t(m - other.minutes);
    if (t < other.hours) {
        t = uint16_t(t + h);
        d = uint16_t(d - 1);
    }
    r.hours = uint16_t(t - other.hours);
    r.days = uint16_t(d - other.days);
    return r;
}

void CycleTime::store(StorageSeq& seq) {
    // The casts keep the bit pattern: 40000 days are stored as -25536, and restore() turns them
    // back into 40000.
    seq.add(int16_t(days), ID_CT_DAYS);
    seq.add(int16_t(hours), ID_CT_HOURS);
    seq.add(int16_t(minutes), ID_CT_MINUTES);
    seq.add(specified, ID_CT_SPECIFIED);
}

void CycleTime::restore(StorageSeq& seq) {
    int16_t v = 0;
    // A field missing from the record keeps the value the object already had.
    if (seq.get(v, ID_CT_DAYS))
        days = uint16_t(v);
    if (seq.get(v, ID_CT_HOURS))
        hours = uint16_t(v);
    if (seq.get(v, ID_CT_MINUTES))
        minutes = uint16_t(v);
    const uint16_t h = workingDayHours();
    // A full working day may stand as hours; only more than that is carried.
    if (hours > h) {
        // The days must be raised before the hours are cut down. At 8 hours a day, 20 hours become
        // 2 days and 4 hours, while exactly 8 stay 8 hours.
        days = uint16_t(days + hours / h);
        hours = uint16_t(hours % h);
    }
    // Without a stored flag, any duration other than zero counts as entered.
    specified = isZero() ? 0 : 1;
    int16_t flag = 0;
    if (seq.get(flag, ID_CT_SPECIFIED))
        specified = flag;
}
