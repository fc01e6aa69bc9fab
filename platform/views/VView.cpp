/*
 * Supplies VView's class definition; its constructors are inline in the header.
 */
#include "platform/views/VView.h"

V_DEFINE_CLASS(VView, VWindow)
