// A component that links attach to (workflow or conditional link): a component with a size.
#pragma once

#include "model/WfComponent.h"

constexpr int16_t ID_ANCHOR_WIDTH = 3500;
constexpr int16_t ID_ANCHOR_HEIGHT = 3505;

class WfAnchor : public WfComponent {
    V_DECLARE_CLASS(WfAnchor)
public:
    WfAnchor* asAnchor() override { return this; }
    // Width and height stay for restore to fill.
    WfAnchor() = default;
    WfAnchor(const char* name, int16_t kind) : WfComponent(name, kind) {}

    void store(StorageSeq& seq) override;
    void restore(StorageSeq& seq) override;

    // 1 when a link entering or leaving the anchor is an exception flow.
    int16_t isExceptionFlow() override;
    int16_t setWidth(int16_t w) override { return boxWidth = w; }
    int16_t width() const override { return boxWidth; }
    int16_t setHeight(int16_t h) override { return boxHeight = h; }
    int16_t height() const override { return boxHeight; }

    int16_t boxWidth{100};
    int16_t boxHeight{40};
    int16_t unreached{0};
};
