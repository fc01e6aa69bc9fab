/*
 * Keeps a list of connectors and draws each as a bent line with an arrowhead between two list
 * rows. Changing a connector invalidates the window, which leads to erased() filling it grey and
 * paint() drawing all connectors again. Row numbers become heights through originTop and
 * targetTop, which the owner must keep equal to the lists' top rows and follow with update(). The
 * pane owns its connectors and deletes them itself when they are replaced or removed.
 */
#include "dialogs/LnkRelation.h"

#include "dialogs/LinkConnector.h"
#include "editor/MapPort.h"
#include "platform/base/VPointArray.h"
#include "platform/base/VRectangle.h"
#include "platform/views/VBrush.h"
#include "platform/views/VFont.h"
#include "platform/views/VPen.h"
#include "platform/win/Paint.h"

V_DEFINE_CLASS(LnkRelation, VControl)

namespace {

constexpr uint32_t LIGHT_GREY = 0xFFC0C0C0;
// The pane's control style: a frame line.
constexpr int16_t PANE_STYLE = 1;
constexpr int16_t ARROW_LENGTH = 6;
constexpr int16_t ARROW_HALF_WIDTH = 3;

// The cast gives delete the real type; the collection holds plain VObject pointers, and
// LinkConnector::free() deletes nothing.
void destroy(VObject* connector) {
    delete static_cast<LinkConnector*>(connector);
}

} // namespace

LnkRelation::LnkRelation(const VFrame& frame, VWindow* parent)
    : VControl(frame, parent, PANE_STYLE) {}

LnkRelation::~LnkRelation() {
    // Removing index 0 moves the next connector down to it, until the empty collection returns
    // null and ends the loop.
    while (removeConnector(0)) {
    }
}

int16_t LnkRelation::addConnector(int16_t originRow, int16_t targetRow, uint32_t color,
                                  int16_t arrowAtOrigin) {
    connectors.add(new LinkConnector(originRow, targetRow, color, arrowAtOrigin));
    update();
    return 1;
}

int16_t LnkRelation::setConnector(int16_t index, int16_t originRow, int16_t targetRow,
                                  uint32_t color, int16_t arrowAtOrigin) {
    if (index < 0 || index >= connectors.count())
        return 0;
    // replaceAt hands back the connector that was at index, which nothing else owns any more.
    destroy(
        connectors.replaceAt(index, new LinkConnector(originRow, targetRow, color, arrowAtOrigin)));
    update();
    return 1;
}

int16_t LnkRelation::connectorAt(int16_t index, int16_t* originRow, int16_t* targetRow,
                                 uint32_t* color, int16_t* arrowAtOrigin) const {
    auto* c = static_cast<LinkConnector*>(connectors.idAt(index));
    if (!c)
        return 0;
    if (originRow)
        *originRow = c->originRow;
    if (targetRow)
        *targetRow = c->targetRow;
    if (color)
        *color = c->color;
    if (arrowAtOrigin)
        *arrowAtOrigin = c->arrowAtOrigin;
    return 1;
}

int16_t LnkRelation::removeConnector(int16_t index) {
    VObject* c = connectors.removeAt(index);
    if (!c)
        return 0;
    destroy(c);
    update();
    return 1;
}

void LnkRelation::update() {
    // TRUE has the background erased too, without which the old line would stay beside the new
    // one. A pane without a window has nothing to repaint.
    if (hwnd())
        InvalidateRect(hwnd(), nullptr, TRUE);
}

int16_t LnkRelation::paint() {
    MapPort port(this);
    if (!port.open())
        return 1;
    VFont font("Helv", 8);
    VFont* old = port.useFont(&font);
    for (VObject* o : connectors) {
        auto* c = static_cast<LinkConnector*>(o);
        drawConnector(&port, c->originRow, c->targetRow, c->color, c->arrowAtOrigin);
    }
    port.useFont(old);
    port.close();
    return 1;
}

void LnkRelation::drawConnector(MapPort* port, int16_t originRow, int16_t targetRow, uint32_t color,
                                int16_t arrowAtOrigin) {
    if (!port)
        return;
    int16_t w = 0, h = 0, rowHeight = 0;
    sizeOfImage(&w, &h);
    port->textSize("A", nullptr, &rowHeight);
    const int16_t d = int16_t(w / 10);
    // The middle of the row, counted from the top visible one: row 5 with top row 2 and a height
    // of 13 gives 3 * 13 + 6 = 45. A row scrolled off above gives a negative height, outside the
    // pane.
    const int16_t yO = int16_t((originRow - originTop) * rowHeight + rowHeight / 2);
    const int16_t yT = int16_t((targetRow - targetTop) * rowHeight + rowHeight / 2);
    VPen pen(color, 1, PS_SOLID);
    VBrush brush(color, color);
    VPen* oldPen = port->usePen(&pen);
    VBrush* oldBrush = port->useBrush(&brush);
    VPointArray arrow;
    // The arrow's tip touches the pane's edge at its row, left for the origin and right for the
    // target, and its base lies ARROW_LENGTH further in.
    if (arrowAtOrigin) {
        arrow.add(0, yO);
        arrow.add(ARROW_LENGTH, int16_t(yO - ARROW_HALF_WIDTH));
        arrow.add(ARROW_LENGTH, int16_t(yO + ARROW_HALF_WIDTH));
    } else {
        arrow.add(w, yT);
        arrow.add(int16_t(w - ARROW_LENGTH), int16_t(yT - ARROW_HALF_WIDTH));
        arrow.add(int16_t(w - ARROW_LENGTH), int16_t(yT + ARROW_HALF_WIDTH));
    }
    port->drawPolygon(&arrow);
    // Level for a tenth of the width at each end and slanted between: a pane 60 wide runs through
    // x 0, 6, 54 and 60.
    port->moveTo(0, yO);
    port->lineTo(d, yO);
    port->lineTo(int16_t(w - d), yT);
    port->lineTo(w, yT);
    // The pen and brush are locals, so the port must let go of them before this method returns.
    port->usePen(oldPen);
    port->useBrush(oldBrush);
}

int16_t LnkRelation::erased() {
    MapPort port(this);
    if (!port.open())
        return 1;
    int16_t w = 0, h = 0;
    sizeOfImage(&w, &h);
    VBrush grey(LIGHT_GREY, LIGHT_GREY);
    VBrush* old = port.useBrush(&grey);
    VRectangle all(Corners, 0, 0, w + 1, h + 1);
    port.fillRect(&all);
    port.useBrush(old);
    port.close();
    return 1;
}
