// The picture button of the About box. A double click with Ctrl and Alt held turns the
// picture about its vertical axis, then shows a hand and scrolls the credits up past it.
#pragma once

#include "platform/views/VPicButton.h"

#include <cstdint>
#include <memory>

class VBitMap;
class VTimer;

class CreditBox : public VPicButton {
    V_DECLARE_CLASS(CreditBox)
public:
    enum Mode : int16_t { Still = 0, Turning = 1, Credits = 2 };

    CreditBox() = default;
    CreditBox(int16_t id, VWindow* parent);
    ~CreditBox() override;

    // Stops what runs, then starts the mode's timer; the button is repainted.
    void setMode(int16_t newMode);
    int16_t currentMode() const { return mode; }

    int16_t mouseDbl(int16_t x, int16_t y) override;
    int16_t erased() override { return 1; }
    int16_t paint() override;

    // The timers' ticks.
    int turnTick(VTimer*);
    int creditsTick(VTimer*);

    // The width the picture is drawn at after step turning steps (negative: mirrored).
    static int16_t turnWidth(int16_t width, int16_t step);

    int16_t mode{Still};
    VTimer* timer{nullptr};
    int16_t scrollTop{0};
    int16_t creditTicks{0};
    int16_t turnStep{0};

private:
    void paintTurning(int16_t w, int16_t h);
    void paintCredits(int16_t w, int16_t h);
    VBitMap* hand(bool second);

    std::unique_ptr<VBitMap> handA;
    std::unique_ptr<VBitMap> handB;
};
