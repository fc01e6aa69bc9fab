/*
 * Draws a loop as an ellipse in quadrants, each with its own colour, line style, width, arrow and
 * hatching, on a push button. setQuadrant and clearQuadrant only store these values and ask for a
 * repaint; paint() draws the whole picture from them. The control owns the brush that serves both
 * as window background and as paint()'s fill, and the constructor creates it through resetAll()
 * before anything is drawn.
 */
#include "dialogs/LoopControl.h"

#include "editor/MapColors.h"
#include "editor/MapPort.h"
#include "platform/base/VRectangle.h"
#include "platform/views/VBrush.h"
#include "platform/views/VPen.h"
#include "platform/win/WinGdi.h"

V_DEFINE_CLASS(LoopControl, VPushButton)

namespace {

constexpr uint32_t LIGHT_GRAY = RGB(192, 192, 192);
// Room left around the loop on every side.
constexpr int MARGIN = 5;

} // namespace

LoopControl::LoopControl(int16_t id, VWindow* parent) : VPushButton(id, parent) {
    resetAll();
}

LoopControl::~LoopControl() {
    // The window must not keep a brush that is about to be deleted; a background set by someone
    // else is left alone.
    if (backgroundBrush && getBackground() == backgroundBrush)
        setBackground(nullptr);
    delete backgroundBrush;
}

void LoopControl::resetAll() {
    // The brush is made once and kept, so later resets neither leak it nor replace it while in
    // use.
    if (!backgroundBrush)
        backgroundBrush = new VBrush(LIGHT_GRAY, LIGHT_GRAY);
    setBackground(backgroundBrush);
    for (int16_t q = 0; q < LOOP_QUADRANTS; ++q)
        clearQuadrant(q);
}

void LoopControl::setQuadrant(int16_t quadrant, int16_t color, int16_t style, int16_t width,
                              int16_t arrow, int16_t hatched) {
    // A quadrant outside the arrays is ignored, without a repaint.
    if (quadrant < 0 || quadrant >= LOOP_QUADRANTS)
        return;
    quadrantColor[quadrant] = color;
    quadrantStyle[quadrant] = style;
    quadrantWidth[quadrant] = width;
    quadrantArrow[quadrant] = arrow;
    quadrantHatched[quadrant] = hatched;
    update();
}

void LoopControl::clearQuadrant(int16_t quadrant) {
    setQuadrant(quadrant, MAP_COLOR_DARK_GRAY, 0, 0, 0, 0);
}

int16_t LoopControl::paint() {
    int16_t width = 0, height = 0;
    sizeOfImage(&width, &height);
    MapPort port(this);
    if (!port.open())
        return 1;
    // The whole picture is drawn again, so the hatching of a quadrant no longer marked goes.
    VRectangle client(Corners, 0, 0, width, height);
    VBrush* oldBrush = port.useBrush(backgroundBrush);
    port.fillRect(&client);
    port.useBrush(oldBrush);
    VRectangle ellipse(Corners, MARGIN, MARGIN, width - MARGIN, height - MARGIN);
    // The gaps of a styled line show the background.
    port.enableBkColor(false);
    // The loop below changes the port's own pen in place, so its colour, type and width are saved
    // as values and put back before the port closes.
    VPen* pen = port.pen();
    uint32_t color = pen->color();
    int16_t type = pen->type();
    int16_t penWidth = pen->width();
    for (int16_t q = 0; q < LOOP_QUADRANTS; ++q) {
        port.penColor(mapColor(quadrantColor[q]));
        port.penType(mapLineStyle(quadrantStyle[q]));
        port.penWidth(quadrantWidth[q]);
        // Hatching goes first so that the quadrant's line and arrow are drawn over it.
        if (quadrantHatched[q])
            port.drawQuadrant(&ellipse, q, 0, 1);
        port.drawQuadrant(&ellipse, q, quadrantArrow[q], 0);
    }
    port.penWidth(penWidth);
    port.penType(type);
    port.penColor(color);
    port.close();
    return 1;
}

int16_t LoopControl::erased() {
    VWindow::erased();
    return 1;
}
