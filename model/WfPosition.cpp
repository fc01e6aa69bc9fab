/*
 * Compares, copies and labels the position of a link end; comparison and copy accept any VObject
 * and answer false when it is null or not a WfPosition.
 */
#include "model/WfPosition.h"

#include "model/ActStateTables.h"

#include <string>

V_DEFINE_CLASS(WfPosition, VObject)

bool WfPosition::isEqual(const VObject* other) const {
    auto* o = dynamic_cast<const WfPosition*>(other);
    return o && o->end == end && o->loopPosition == loopPosition && o->repeat == repeat;
}

bool WfPosition::copyTo(VObject* other) const {
    auto* o = dynamic_cast<WfPosition*>(other);
    if (!o)
        return false;
    o->end = end;
    o->loopPosition = loopPosition;
    o->repeat = repeat;
    return true;
}

void WfPosition::getLabel(VString& out) const {
    // Only states 0-8 have a name; a position from outside them adds none.
    if (loopPosition >= 0 && loopPosition < 9)
        out.concat(requestStateDefinitions[loopPosition].name);
    // Any repeat but 0 is shown, after whatever out already held: 3 adds " (3)".
    if (repeat != 0)
        out.concat((" (" + std::to_string(repeat) + ")").c_str());
}
