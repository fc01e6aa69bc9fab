/*
 * Works out what a cost amounts to over a duration, and stores and restores its fields. Rates use
 * the working-day length from AppSettings, so the same rate and duration can give another amount
 * when that setting changes.
 */
#include "model/CycleCost.h"

#include "foundation/StorageSeq.h"
#include "model/AppSettings.h"

V_DEFINE_CLASS(CycleCost, WfStorableObject)

void CycleCost::clear() {
    value = 0.0;
    specified = 0;
}

double CycleCost::valueFor(CycleTime t) const {
    const double v = value;
    const double d = t.days;
    const double h = t.hours;
    const double m = t.minutes;
    const uint16_t hoursPerDay = workingDayHours();
    if (unit == COST_FIXED)
        return v;
    if (unit == COST_PER_DAY) {
        // The minutes of a day are a 16-bit product, as they always were.
        const uint16_t minutesPerDay = uint16_t(hoursPerDay * 60);
        // At 80 per day and 8 hours a day, 1 day and 4 hours give 80 + 40 = 120.
        return d * v + (h / double(hoursPerDay)) * v + (m / double(minutesPerDay)) * v;
    }
    // Any other unit counts as per hour.
    return d * v * double(hoursPerDay) + h * v + (m / 60.0) * v;
}

void CycleCost::store(StorageSeq& seq) {
    seq.add(value, ID_CC_VALUE);
    seq.add(unit, ID_CC_UNIT);
    seq.add(specified, ID_CC_SPECIFIED);
}

void CycleCost::restore(StorageSeq& seq) {
    seq.get(value, ID_CC_VALUE);
    seq.get(unit, ID_CC_UNIT);
    // This guess serves records without the flag: a nonzero value counts as entered. A stored flag
    // overrides it, even with 0.
    specified = value != 0.0 ? 1 : 0;
    int16_t flag = 0;
    if (seq.get(flag, ID_CC_SPECIFIED))
        specified = flag;
}
