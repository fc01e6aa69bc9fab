// A mouse cursor: one of the system's stock cursors or a CURSOR resource of the program. A
// window shows its current cursor while the mouse is over it (VWindow::setCursor).
#pragma once

#include "platform/base/VObject.h"
#include "platform/win/WinDef.h"

#include <cstdint>

class VMouseCursor : public VObject {
    V_DECLARE_CLASS(VMouseCursor)
public:
    enum Stock : int16_t {
        Arrow = 0,
        IBeam,
        Wait,
        Cross,
        UpArrow,
        SizeAll,
        SizeNWSE,
        SizeNESW,
        SizeWE,
        SizeNS
    };

    // The arrow.
    VMouseCursor();
    explicit VMouseCursor(Stock stock);
    // The program's CURSOR resource of that name; the arrow when there is none.
    explicit VMouseCursor(const char* resourceName);
    ~VMouseCursor() override;
    VMouseCursor(const VMouseCursor&) = delete;
    VMouseCursor& operator=(const VMouseCursor&) = delete;

    HCURSOR handle() const { return cursor; }
    // False when a resource cursor was asked for and the arrow stands in for it.
    bool isValid() const { return found; }

private:
    HCURSOR cursor{0};
    bool found{true};
};
