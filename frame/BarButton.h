// A picture button of the tool bar and the tool palette: a strip of pictures (up, pressed,
// disabled) drawn by the button itself, with hover notices naming its command.
#pragma once

#include "platform/views/VBinding.h"
#include "platform/views/VPushButton.h"

#include <cstdint>

class VBrush;

class BarButton : public VPushButton {
    V_DECLARE_CLASS(BarButton)
public:
    BarButton();
    // names: the bitmap resource first. Made at (x, y) with the size of one picture.
    BarButton(int16_t x, int16_t y, const char* const* names, VWindow* parent, int16_t style,
              VBrush* brush);
    ~BarButton() override;

    // The previous state word.
    int16_t setState(int16_t state);
    void setCommand(int16_t id) { commandId = id; }
    int16_t command() const { return commandId; }
    // The receiver of the hover notices, called as method(text, command id).
    void bind(VObject* client, VMethod method);

protected:
    int16_t commandId{0};
    VBinding notice;
};
