/*
 * Stores, compares and copies the points of a shape by value. Reads outside the array give (0, 0)
 * and writes there do nothing, so setAt cannot lengthen the array; only add does that.
 */
#include "platform/base/VPointArray.h"

V_DEFINE_CLASS(VPointArray, VObject)

VPointArray::Point VPointArray::at(int32_t index) const {
    if (index < 0 || index >= count())
        return {0, 0};
    return points[size_t(index)];
}

void VPointArray::setAt(int32_t index, int x, int y) {
    if (index >= 0 && index < count())
        points[size_t(index)] = {int16_t(x), int16_t(y)};
}

bool VPointArray::isEqual(const VObject* other) const {
    auto* o = dynamic_cast<const VPointArray*>(other);
    return o && o->points == points;
}

bool VPointArray::copyTo(VObject* other) const {
    auto* o = dynamic_cast<VPointArray*>(other);
    if (!o)
        return false;
    o->points = points;
    return true;
}
