// Where one end of a link sits: which end, the loop position on its anchor, a repeat count.
#pragma once

#include "platform/base/VObject.h"
#include "platform/base/VString.h"

#include <cstdint>

enum LinkEnd : int16_t {
    END_TARGET = 0,
    END_ORIGIN = 1,
};

class WfPosition : public VObject {
    V_DECLARE_CLASS(WfPosition)
public:
    WfPosition() = default;
    WfPosition(int16_t end, int16_t repeat, int16_t loopPosition)
        : end(end), loopPosition(loopPosition), repeat(repeat) {}

    bool isEqual(const VObject* other) const override;
    bool copyTo(VObject* other) const override;
    // Appends the request state name of the loop position and, with a repeat, " (n)".
    void getLabel(VString& out) const;

    int16_t end{END_TARGET};
    int16_t loopPosition{0};
    int16_t repeat{0};
};
