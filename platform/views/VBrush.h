// A solid brush value with a foreground colour (what it paints) and a background colour
// (what erasing with it paints). Colours use their low 24 bits.
#pragma once

#include "platform/base/VObject.h"
#include "platform/win/WinGdi.h"

#include <cstdint>

class VBrush : public VObject {
    V_DECLARE_CLASS(VBrush)
public:
    // Deletes a handle left over from attributes changed while it was selected.
    void flush();
    VBrush() = default;
    explicit VBrush(uint32_t foreground, uint32_t background = 0xFFFFFF)
        : fg(foreground), bg(background) {}
    ~VBrush() override;
    VBrush(const VBrush&) = delete;
    VBrush& operator=(const VBrush&) = delete;

    uint32_t foreground() const { return fg; }
    uint32_t background() const { return bg; }
    void foreground(uint32_t c);
    void background(uint32_t c) { bg = c; }

    HBRUSH handle();

private:
    uint32_t fg{0xFFFFFF};
    uint32_t bg{0xFFFFFF};
    HBRUSH hbrush{0};
    // The handle of attributes changed while a port may still hold it: deleted once a port
    // has selected the new one (flush) or with the object.
    HBRUSH retired{0};
};
