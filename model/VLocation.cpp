/*
 * Compares locations by their coordinates; null or a non-location is unequal.
 */
#include "model/VLocation.h"

V_DEFINE_CLASS(VLocation, VObject)

bool VLocation::isEqual(const VObject* other) const {
    auto* o = dynamic_cast<const VLocation*>(other);
    return o && *o == *this;
}
