// A picture button of the tool bar and the tool palette: a strip of three pictures (up,
// pressed, disabled) drawn by the button itself, a latched look for the pressed button of a
// radio group, and hover notices that name the button's command after the mouse has rested
// on it.
#pragma once

#include "platform/views/VBinding.h"
#include "platform/views/VPushButton.h"

#include <cstdint>

class VBitMap;
class VBrush;
class VTimer;

class BarButton : public VPushButton {
    V_DECLARE_CLASS(BarButton)
public:
    // Pictures of the strip, by their place in it.
    enum Frame : int16_t { Up = 0, Pressed = 1, Disabled = 2 };
    // Draw-state words: normal and pressed.
    static constexpr int16_t NormalState = 6;
    static constexpr int16_t PressedState = 22;
    // How long the mouse rests before the notice, and how often the button looks.
    static constexpr uint32_t HoverDelay = 200;
    static constexpr uint16_t HoverTick = 100;

    BarButton();
    // names: the bitmap resource first (null: no picture). Made at (x, y) in the parent with
    // the size of one picture; without a window when it cannot be made.
    BarButton(int16_t x, int16_t y, const char* const* names, VWindow* parent, int16_t style,
              VBrush* brush);
    ~BarButton() override;

    // Stores the draw-state word, repaints and gives the previous word.
    int16_t setState(int16_t state);
    void setCommand(int16_t id) { commandId = id; }
    int16_t command() const { return commandId; }
    // The receiver of the hover notices, called as method(text, command id).
    void bind(VObject* client, VMethod method);
    void setNoticeTarget(VObject* client, VMethod method) { bind(client, method); }

    // The picture, not owned, or the bitmap resource of that name, owned; the button takes
    // the size of one picture.
    void setBitmap(VBitMap* picture);
    void setBitmap(const char* resourceName);
    VBitMap* getBitmap() const { return bitmap; }

    int16_t isLatched() const { return latched; }
    void setLatched(int16_t on) { latched = on ? 1 : 0; }
    int16_t isRadio() const { return radio; }
    void setRadio(int16_t on) { radio = on ? 1 : 0; }
    // The picture drawn last.
    int16_t shownFrame() const { return lastFrame; }
    bool hovering() const { return hoverTimer != nullptr; }

    int16_t paint() override;
    int16_t mouseEnter(int16_t keys) override;
    int16_t mouseMv(int16_t x, int16_t y, int16_t keys) override;
    int16_t mouseExit(int16_t keys) override;

    // The hover timer's tick.
    void hoverCheck(VTimer* timer);

private:
    int16_t chooseFrame();
    void releaseBitmap();
    void fitToBitmap();
    void startHover();
    void stopHover();
    void sendNotice(int16_t id);

    int16_t latched{0};
    int16_t radio{0};
    VBitMap* bitmap{nullptr};
    int16_t lastFrame{Up};
    int16_t ownsBitmap{0};
    VTimer* hoverTimer{nullptr};
    int16_t commandId{0};
    VBinding notice;
    uint32_t hoverStart{0};
    int16_t noticeSent{0};
};
