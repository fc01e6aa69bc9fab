// A child view: a window of the library's own class that paints itself and follows the
// mouse (moves reach mouseMv without a pressed button).
#pragma once

#include "platform/views/VWindow.h"

class VView : public VWindow {
    V_DECLARE_CLASS(VView)
public:
    VView() { track(true); }
    VView(const VFrame& frame, VWindow* parent, int16_t style = 0) : VWindow(frame, parent, style) {
        track(true);
    }
};
