/*
 * Registers the byte container and compares two containers by their content.
 */
#include "platform/base/VByteArray.h"

V_DEFINE_CLASS(VByteArray, VObject)

bool VByteArray::isEqual(const VObject* other) const {
    auto* b = dynamic_cast<const VByteArray*>(other);
    return b && b->bytes == bytes;
}
