/*
 * Shows a text box on the map, edits it in a dialog, and moves or resizes it with the mouse. The
 * size is held here and in the component: setSize writes both, while drawing and hit tests use the
 * copy here around the component's location. A resize goes through mouseDn, which picks the
 * corner, beginDrag, which saves the starting size, dragTo, which works from the saved values, and
 * mouseUp, which records the undo. undoResize then swaps saved and current geometry.
 */
#include "editor/MapFreeText.h"

#include "dialogs/FreeTextDlg.h"
#include "editor/MapBox.h"
#include "editor/MapFont.h"
#include "editor/MapPort.h"
#include "editor/MapView.h"
#include "editor/UndoMgr.h"
#include "frame/KelvoView.h"
#include "model/ModelText.h"
#include "model/WfBusProcess.h"
#include "model/WfFreeText.h"
#include "platform/views/VBrush.h"
#include "platform/views/VPen.h"

V_DEFINE_CLASS(MapFreeText, MapShape)

namespace {

constexpr int16_t TXT_NO_TEXT = 5500;
constexpr int16_t UNDO_RESIZE = 5635;
constexpr int16_t BORDER_INSET = 3;
constexpr uint32_t BLACK = 0x000000;
constexpr uint32_t GREY = 0x6E6E6E;

MapFont* previousDefault() {
    return new MapFont("Arial", 8, 0, 0, 0, 0);
}

} // namespace

MapFreeText::MapFreeText() {
    previousFont.reset(previousDefault());
}

MapFreeText::MapFreeText(MapView* view, WfFreeText* text) : MapShape(view, text) {
    previousFont.reset(previousDefault());
    if (!text)
        return;
    // A stored size of 0 means the text has no font of its own. The fallback's attributes are
    // copied into a new font, because the font member frees what it holds and must not take over
    // the pointer that fallbackFont returns.
    if (text->fontSize != 0) {
        font.reset(new MapFont(text->fontFace.gets(), text->fontSize, text->fontBold,
                               text->fontItalic, 0, 0));
    } else {
        const MapFont* f = fallbackFont(false);
        font.reset(new MapFont(f->face(), f->pointSize(), f->bold(), f->italic(), 0, 0));
        setFont(font.get());
    }
    // A size of none, or one a damaged file gives as negative, takes the default box.
    if (text->height() <= 0)
        text->setHeight(DefaultHeight);
    if (text->width() <= 0)
        text->setWidth(DefaultWidth);
    // Read after the defaults are in place, so this copy starts equal to the component's size and
    // above zero.
    height = text->height();
    width = text->width();
}

MapFreeText::~MapFreeText() = default;

WfFreeText* MapFreeText::text() const {
    return dynamic_cast<WfFreeText*>(component);
}

void MapFreeText::box(VRectangle* out) const {
    if (!out)
        return;
    if (!component) {
        *out = VRectangle();
        return;
    }
    *out = MapBox::centered(component->location.x(), component->location.y(), width, height).rect();
}

// An alignment that is neither right nor centre adds no bit.
int16_t MapFreeText::formatBits(int16_t alignment, int16_t wordWrap) {
    int16_t bits = TEXT_NOPREFIX;
    if (alignment == ALIGN_RIGHT)
        bits |= TEXT_RIGHT;
    else if (alignment == ALIGN_CENTRE)
        bits |= TEXT_CENTER;
    if (wordWrap)
        bits |= TEXT_WORDBREAK;
    return bits;
}

int16_t MapFreeText::extent(VLocation* min, VLocation* max) {
    if (!min || !max || !component)
        return 0;
    const MapBox b =
        MapBox::centered(component->location.x(), component->location.y(), width, height);
    min->set(clamp16(std::min<int32_t>(min->x(), b.l)), clamp16(std::min<int32_t>(min->y(), b.t)));
    max->set(clamp16(std::max<int32_t>(max->x(), b.r)), clamp16(std::max<int32_t>(max->y(), b.b)));
    return 1;
}

int16_t MapFreeText::bounds(VRectangle* out) {
    box(out);
    return 1;
}

// The whole box answers, whatever kind is asked for, and a hidden text can't be hit.
int16_t MapFreeText::hitTest(VLocation* point, int16_t) {
    if (!point || !component || component->hidden)
        return 0;
    const MapBox b =
        MapBox::centered(component->location.x(), component->location.y(), width, height);
    return b.contains(point->x(), point->y()) ? 1 : 0;
}

int16_t MapFreeText::hitPart(VLocation* point) {
    // Links never attach to a free text.
    return hitTest(point, HIT_BODY) ? HIT_BODY : 0;
}

void MapFreeText::drawFrame(MapPort* port, VRectangle* frame) {
    if (!port || !frame)
        return;
    // The focus frame takes the place of the border while the text is selected.
    if (selected) {
        port->drawFocusRect(frame);
        return;
    }
    if (!component || !component->border)
        return;
    VPen pen(BLACK, 0, PS_SOLID);
    VPen* previous = port->usePen(&pen);
    port->frameRect(frame);
    port->usePen(previous);
}

void MapFreeText::drawText(MapPort* port, VRectangle* frame) {
    WfFreeText* t = text();
    if (!port || !frame || !t)
        return;
    const bool empty = t->name.empty();
    const VString shown = empty ? modelText(TXT_NO_TEXT) : t->name;
    VRectangle inner = *frame;
    // Depends on the border setting and not on whether the border is drawn, so the text doesn't
    // shift when selection swaps the border for the focus frame. A box 100 wide leaves 94 for the
    // text.
    if (t->border)
        inner.inset(BORDER_INSET, BORDER_INSET);
    VPen pen(empty ? GREY : BLACK, 0, PS_SOLID);
    VPen* previous = port->usePen(&pen);
    drawTextBlock(port, shown.gets(), &inner, formatBits(t->alignment, t->wordWrap));
    port->usePen(previous);
}

void MapFreeText::drawHandles(MapPort* port) {
    if (!port || !selected)
        return;
    VRectangle b;
    box(&b);
    const int32_t l = b.left(), t = b.top(), r = b.right(), bo = b.bottom();
    VBrush black(BLACK, BLACK);
    VBrush* previous = port->useBrush(&black);
    // The squares lie inside the box, hence the subtraction at the right and bottom. mouseDn tests
    // the same four squares, so a change here must be made there too.
    const MapBox squares[] = {
        MapBox::cornerSize(l, t, HandleSize, HandleSize),
        MapBox::cornerSize(l, bo - HandleSize, HandleSize, HandleSize),
        MapBox::cornerSize(r - HandleSize, t, HandleSize, HandleSize),
        MapBox::cornerSize(r - HandleSize, bo - HandleSize, HandleSize, HandleSize)};
    for (const MapBox& s : squares) {
        VRectangle square = s.rect();
        port->fillRect(&square);
    }
    port->useBrush(previous);
}

int16_t MapFreeText::draw(MapPort* port) {
    if (!port)
        return 0;
    VRectangle b;
    box(&b);
    // The text's font stays on the port through the three steps and the previous one is put back
    // afterwards.
    VFont* previous = port->useFont(font.get());
    drawFrame(port, &b);
    drawText(port, &b);
    drawHandles(port);
    port->useFont(previous);
    return 1;
}

int16_t MapFreeText::paintIn(MapPort* port, VRectangle* area) {
    if (!area)
        return 0;
    VRectangle b;
    box(&b);
    if (!b.meets(*area))
        return 0;
    return draw(port);
}

// Frame and handles without the text.
int16_t MapFreeText::drawOutline(MapPort* port) {
    if (!port)
        return 0;
    VRectangle b;
    box(&b);
    VFont* previous = port->useFont(font.get());
    drawFrame(port, &b);
    drawHandles(port);
    port->useFont(previous);
    return 1;
}

int16_t MapFreeText::runDialog(int16_t page) {
    WfFreeText* t = text();
    if (!t)
        return 0;
    // Taken before the dialog, which may change the box. Both the old and the new box are
    // repainted at the end, whatever the dialog's result.
    VRectangle before;
    box(&before);
    KelvoView* app = view ? view->mainWindow() : nullptr;
    if (app)
        app->enterModal();
    int16_t ok = 0;
    {
        // The block destroys the dialog before modal mode is left.
        FreeTextDlg dialog(view, t, this);
        ok = dialog.status();
    }
    if (app)
        app->leaveModal();
    if (ok == 1) {
        if (t->owner)
            t->owner->modified = 1;
        // Page 0 releases the undo manager after a confirmed change. runTextDialog passes its
        // keepUndo as the page, so a nonzero value skips this.
        if (page == 0 && view && view->undoManager())
            view->undoManager()->release();
    }
    if (view) {
        VRectangle after;
        box(&after);
        view->update(&before, true);
        view->update(&after, true);
    }
    return ok;
}

void MapFreeText::editProperties(int16_t page) {
    runDialog(page);
}

int16_t MapFreeText::runTextDialog(int16_t keepUndo) {
    const int16_t ok = runDialog(keepUndo);
    // Without keepUndo the result is 1 even if the dialog was cancelled; with it, 1 means the
    // dialog was confirmed.
    return ok == 1 || !keepUndo ? 1 : 0;
}

// Clamps first and hands the clamped values on, so both copies of the size stay equal.
void MapFreeText::setSize(int32_t w, int32_t h) {
    width = clamp16(w);
    height = clamp16(h);
    if (component) {
        component->setWidth(width);
        component->setHeight(height);
    }
}

int16_t MapFreeText::mouseDn(VLocation* point, MapPort* port, int16_t* handle) {
    MapShape::mouseDn(point, port, handle);
    // Kept apart from the saved size, which undoResize needs: a mere click must not overwrite it,
    // so beginDrag copies these over once a drag starts.
    pressWidth = width;
    pressHeight = height;
    resizing = 0;
    if (handle)
        *handle = 0;
    if (!point)
        return 1;
    if (view) {
        VOrdCollect chosen;
        view->selectedShapes(&chosen);
        // With several shapes selected a press on a corner square doesn't start a resize, and the
        // drag moves the text instead.
        if (chosen.count() > 1)
            return 1;
    }
    VRectangle b;
    box(&b);
    struct Corner {
        int32_t x, y;
        int16_t xDir, yDir;
    };
    // The directions tell which way growth goes. On a left corner xDir is -1, so dragging 10 to
    // the left, a dx of -10, adds 10 to the width.
    const Corner corners[] = {{b.left(), b.top(), -1, -1},
                              {b.left(), b.bottom() - HandleSize, -1, +1},
                              {b.right() - HandleSize, b.top(), +1, -1},
                              {b.right() - HandleSize, b.bottom() - HandleSize, +1, +1}};
    for (const Corner& c : corners) {
        if (MapBox::cornerSize(c.x, c.y, HandleSize, HandleSize).contains(point->x(), point->y())) {
            xDirection = c.xDir;
            yDirection = c.yDir;
            resizing = 1;
            if (handle)
                *handle = 1;
            break;
        }
    }
    return 1;
}

void MapFreeText::beginDrag() {
    MapShape::beginDrag();
    savedWidth = pressWidth;
    savedHeight = pressHeight;
}

void MapFreeText::resizeLimits(int32_t* dx, int32_t* dy) {
    if (!dx || !dy)
        return;
    // Since the direction is 1 or -1, multiplying by it twice cancels out, and the corrected step
    // gives exactly the minimum size.
    if (savedWidth + xDirection * *dx < MinimumSize)
        *dx = (MinimumSize - savedWidth) * xDirection;
    if (savedHeight + yDirection * *dy < MinimumSize)
        *dy = (MinimumSize - savedHeight) * yDirection;
    if (!view)
        return;
    VRectangle area;
    view->mapArea(&area);
    const int32_t x0 = area.left(), y0 = area.top(), w = area.width(), h = area.height();
    // The size and top left corner the step would give, checked against the map area. With centre
    // 100, width 40 and a right corner dragged by 20, the width is 60 and the left edge stays at
    // 80. If the area ends at 130, the right edge of 140 is 10 too far and the step shrinks to 10.
    const int32_t a = savedWidth + xDirection * *dx;
    const int32_t b = savedHeight + yDirection * *dy;
    const int32_t left = savedPosition.x() + *dx / 2 - a / 2;
    const int32_t top = savedPosition.y() + *dy / 2 - b / 2;
    if (left < x0)
        *dx += x0 - left;
    if (top < y0)
        *dy += y0 - top;
    if (x0 + w < left + a)
        *dx += (x0 + w) - left - a;
    if (y0 + h < top + b)
        *dy += (y0 + h) - top - b;
}

void MapFreeText::dragTo(const VLocation& point) {
    // Measured from the press and applied to the saved values, not to the last move, so rounding
    // doesn't add up during a drag.
    int32_t dx = int32_t(point.x()) - pressPoint.x();
    int32_t dy = int32_t(point.y()) - pressPoint.y();
    if (!resizing) {
        moveTo(clamp16(savedPosition.x() + dx), clamp16(savedPosition.y() + dy));
        return;
    }
    // Must come before both the size and the centre are set, as they have to use the same limited
    // step.
    resizeLimits(&dx, &dy);
    setSize(savedWidth + xDirection * dx, savedHeight + yDirection * dy);
    // Half the step moves the centre, so the opposite corner stays where it was.
    moveTo(clamp16(savedPosition.x() + dx / 2), clamp16(savedPosition.y() + dy / 2));
}

int16_t MapFreeText::mouseUp(VLocation* point, MapPort* port) {
    // Read before the base class handles the release, which may change firstMove.
    const bool moved = !firstMove && point;
    MapShape::mouseUp(point, port);
    if (moved && resizing && view && view->undoManager())
        view->undoManager()->record(UNDO_RESIZE, this);
    return 1;
}

// Swaps the current geometry with the saved one, so a second call brings the resize back. With 100
// saved and 140 current, the box returns to 100 and 140 is saved for the next call.
void MapFreeText::undoResize() {
    if (!component)
        return;
    VRectangle before;
    box(&before);
    // Copied before setSize and the new location overwrite them.
    const int16_t w = width, h = height;
    const VLocation at = component->location;
    setSize(savedWidth, savedHeight);
    component->location = savedPosition;
    savedWidth = w;
    savedHeight = h;
    savedPosition = at;
    if (view) {
        VRectangle after;
        box(&after);
        view->update(&after, true);
        // The box the undo leaves repaints too, or a shrinking undo would leave it drawn.
        view->update(&before, true);
    }
}
