// An amount of money: a fixed value or a rate per working day or hour, with the flag that
// tells an entered value from a computed one.
#pragma once

#include "foundation/WfStorableObject.h"
#include "model/CycleTime.h"

#include <cstdint>

enum CostUnit : int16_t {
    COST_FIXED = 0,
    COST_PER_DAY = 1,
    COST_PER_HOUR = 2,
};

// Final, as CycleTime is.
class CycleCost final : public WfStorableObject {
    V_DECLARE_CLASS(CycleCost)
public:
    CycleCost() = default;
    explicit CycleCost(double v) : value(v) {}
    CycleCost(double v, int16_t u, int16_t entered = 0) : value(v), unit(u), specified(entered) {}

    int16_t isZero() const { return value == 0.0; }
    // Value and flag go; the unit stays.
    void clear();
    // The amount over the duration: a rate is multiplied out on the working day.
    double valueFor(CycleTime t) const;

    CycleCost operator+(CycleCost other) const { return CycleCost(value + other.value); }
    CycleCost operator-(CycleCost other) const { return CycleCost(value - other.value); }
    bool operator>(const CycleCost& other) const { return value > other.value; }
    bool operator==(const CycleCost& other) const {
        return value == other.value && unit == other.unit;
    }

    void store(StorageSeq& seq) override;
    void restore(StorageSeq& seq) override;

    double value{0.0};
    int16_t unit{COST_FIXED};
    int16_t specified{0};
};

// a when its value is greater, else b; each keeps its unit and flag, so a tie gives b.
inline CycleCost maxCycleCost(CycleCost a, CycleCost b) {
    return a.value > b.value ? a : b;
}

constexpr int16_t ID_CC_VALUE = 3900;
constexpr int16_t ID_CC_UNIT = 3905;
constexpr int16_t ID_CC_SPECIFIED = 3910;

// Display texts of the units.
constexpr int16_t TXT_UNIT_FIXED = 4601;
constexpr int16_t TXT_UNIT_PER_DAY = 4602;
constexpr int16_t TXT_UNIT_PER_HOUR = 4603;
