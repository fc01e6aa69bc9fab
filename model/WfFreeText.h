// An annotated text box on the map; its text is the component's name.
#pragma once

#include "model/WfComponent.h"

enum TextAlignment : int16_t {
    ALIGN_LEFT = 0,
    ALIGN_RIGHT = 1,
    ALIGN_CENTRE = 2,
};

constexpr int16_t SEQ_FREE_TEXT = 1025;
constexpr int16_t ID_TEXT_WIDTH = 3405;
constexpr int16_t ID_TEXT_HEIGHT = 3410;
constexpr int16_t ID_TEXT_BORDER = 3445;
constexpr int16_t ID_TEXT_ALIGNMENT = 3450;
constexpr int16_t ID_TEXT_WORD_WRAP = 3455;

class WfFreeText : public WfComponent {
    V_DECLARE_CLASS(WfFreeText)
public:
    // The component's default name; a free text by its class.
    WfFreeText() { kind = KIND_FREE_TEXT; }
    explicit WfFreeText(const char* text) : WfComponent(text, KIND_FREE_TEXT) {}

    void store(StorageSeq& seq) override;
    void restore(StorageSeq& seq) override;

    int16_t setWidth(int16_t w) override { return boxWidth = w; }
    int16_t width() const override { return boxWidth; }
    int16_t setHeight(int16_t h) override { return boxHeight = h; }
    int16_t height() const override { return boxHeight; }

    int16_t boxWidth{0};
    int16_t boxHeight{0};
    int16_t alignment{ALIGN_LEFT};
    int16_t wordWrap{1};
};
