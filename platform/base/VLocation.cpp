/*
 * Registers the point class and compares and copies points by coordinates; both refuse null and
 * objects of unrelated classes.
 */
#include "platform/base/VLocation.h"

V_DEFINE_CLASS(VLocation, VObject)

bool VLocation::isEqual(const VObject* other) const {
    auto* p = dynamic_cast<const VLocation*>(other);
    return p && p->xv == xv && p->yv == yv;
}

bool VLocation::copyTo(VObject* other) const {
    auto* p = dynamic_cast<VLocation*>(other);
    if (!p)
        return false;
    p->set(xv, yv);
    return true;
}
