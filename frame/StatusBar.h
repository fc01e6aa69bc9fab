// The status line along the bottom of the main window: a light grey strip with up to four
// sunken fields, showing the text its source gives at every paint, split at tabs and line
// feeds.
#pragma once

#include "platform/base/VRectangle.h"
#include "platform/views/VBinding.h"
#include "platform/views/VWindow.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class VBrush;
class VFont;

// The one buffer the text source fills before every paint: 1023 characters and a zero.
constexpr size_t STATUS_TEXT_SIZE = 1024;
extern char statusTextBuffer[STATUS_TEXT_SIZE];

class StatusBar : public VWindow {
    V_DECLARE_CLASS(StatusBar)
public:
    static constexpr int16_t maxFields = 4;

    // Without a window, height 0.
    StatusBar();
    // Below the parent's image, as wide as the parent; repainting switched off.
    explicit StatusBar(VWindow* parent);
    ~StatusBar() override;

    // The text source, called as method(buffer) with a buffer of STATUS_TEXT_SIZE.
    void setTextSource(VObject* client, VMethod method);
    // Empties the buffer and lets the source fill it; 0 without a source.
    int16_t fetchText(char* buffer);
    int16_t setRedraw(int16_t on);
    // Along the bottom of the parent's image; 1.
    int16_t layout();
    int16_t paint() override;

    int16_t barHeight() const { return height; }
    // 24 pixels; 22 on a screen at most 600 pixels high.
    static int16_t heightForScreen(int16_t screenHeight);
    // The fields of the text: their starts and lengths; at most maxFields, a separator
    // beyond the last one ends the text.
    static int16_t splitFields(const char* text, const char** starts, int16_t* lengths);
    // The boxes of n fields on a bar of width x height, the last n - 1 fieldWidth wide.
    static void fieldBoxes(int16_t width, int16_t height, int16_t fieldWidth, int16_t n,
                           VRectangle* boxes);

private:
    int16_t height{0};
    VWindow* parent{nullptr};
    VBinding textSource;
    std::unique_ptr<VBrush> background;
    // Lives as long as the window that draws with it.
    std::unique_ptr<VFont> font;
};
