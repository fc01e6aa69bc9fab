/*
 * Ties WfStorableObject to its base VObject through the class macro.
 */
#include "foundation/WfStorableObject.h"

V_DEFINE_CLASS(WfStorableObject, VObject)
