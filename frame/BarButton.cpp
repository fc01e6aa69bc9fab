#include "frame/BarButton.h"

V_DEFINE_CLASS(BarButton, VPushButton)

BarButton::BarButton() = default;
BarButton::BarButton(int16_t, int16_t, const char* const*, VWindow*, int16_t, VBrush*) {}
BarButton::~BarButton() = default;

int16_t BarButton::setState(int16_t state) {
    int16_t previous = drawState();
    setDrawState(state);
    return previous;
}

void BarButton::bind(VObject* client, VMethod method) { notice.set(client, method); }
