// Where a window goes: corner and size in pixels, in dialog units, or as fractions of the
// parent's client area.
#pragma once

#include <cstdint>

class VFrame {
public:
    enum Units : int16_t { Pixels = 0, DialogUnits = 1, Fractions = 2 };

    VFrame() = default;
    VFrame(int x, int y, int width, int height, Units units = Pixels)
        : fx(float(x)), fy(float(y)), fw(float(width)), fh(float(height)), kind(units) {}
    // Fractions of the parent's client area (0.5 is half of it).
    VFrame(float x, float y, float width, float height)
        : fx(x), fy(y), fw(width), fh(height), kind(Fractions) {}

    float x() const { return fx; }
    float y() const { return fy; }
    float width() const { return fw; }
    float height() const { return fh; }
    Units units() const { return kind; }

private:
    float fx{0}, fy{0}, fw{0}, fh{0};
    Units kind{Pixels};
};

// The class library's window and control style codes (Views styles), given to the
// constructors that build a window from a frame.
namespace vstyle {
// Windows: a frame line, a caption, the system menu, a modal frame, a pop-up window.
constexpr int16_t Border = 0x0001;
constexpr int16_t Caption = 0x0008;
constexpr int16_t SysMenu = 0x0020;
constexpr int16_t ModalFrame = 0x0040;
constexpr int16_t Popup = 0x0800;
// The dialog of a box built in code: pop-up, modal frame, system menu and caption.
constexpr int16_t Dialog = Popup | ModalFrame | SysMenu | Caption;
// Controls: a frame line, drawn by its owner, without a frame of its own, the default
// button of its dialog.
constexpr int16_t CtlBorder = 0x0001;
constexpr int16_t CtlOwnerDraw = 0x0002;
constexpr int16_t CtlFlat = 0x0008;
constexpr int16_t CtlDefault = 0x0010;
} // namespace vstyle
