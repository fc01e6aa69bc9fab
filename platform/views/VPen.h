// A pen value: colour, width and line type (the Windows pen styles). Colours of the class
// library's kind may carry a flag byte on top; the pen draws with the low 24 bits.
#pragma once

#include "platform/base/VObject.h"
#include "platform/win/WinGdi.h"

#include <cstdint>

class VPen : public VObject {
    V_DECLARE_CLASS(VPen)
public:
    // Deletes a handle left over from attributes changed while it was selected.
    void flush();
    VPen() = default;
    explicit VPen(uint32_t color, int16_t width = 0, int16_t type = PS_SOLID)
        : penColor(color), penWidth(width), penType(type) {}
    ~VPen() override;
    VPen(const VPen&) = delete;
    VPen& operator=(const VPen&) = delete;

    uint32_t color() const { return penColor; }
    int16_t width() const { return penWidth; }
    int16_t type() const { return penType; }
    void color(uint32_t c);
    void width(int16_t w);
    void type(int16_t t);

    // The GDI pen of the current attributes, made when first asked for; owned by the pen.
    HPEN handle();

private:
    void drop();
    uint32_t penColor{0};
    int16_t penWidth{0};
    int16_t penType{PS_SOLID};
    HPEN hpen{0};
    // The handle of attributes changed while a port may still hold it: deleted once a port
    // has selected the new one (flush) or with the object.
    HPEN retired{0};
};
