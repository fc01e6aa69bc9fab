// The loop's labels: the title, the total, the phase figures and the customer and performer,
// their boxes, and how far they widen the loop's bounds.
#include "editor/MapColors.h"
#include "editor/MapFont.h"
#include "editor/MapLoop.h"
#include "editor/MapPort.h"
#include "editor/MapView.h"
#include "model/AppSettings.h"
#include "model/CycleCost.h"
#include "model/CycleTime.h"
#include "model/WfBusProcess.h"
#include "model/WfWorkflow.h"
#include "platform/base/VString.h"
#include "platform/views/VPen.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// These are compared with the display's title setting. A value other than these two draws no
// title.
constexpr int16_t TITLE_CONDITIONS = 0;
constexpr int16_t TITLE_NAME = 1;
// With a data setting other than these two, phaseTexts and totalText give 0 and no figures appear.
constexpr int16_t DATA_CYCLE_TIMES = 1;
constexpr int16_t DATA_VALUES = 2;
// A label's box reaches this far beyond its text on either side in the bounds.
constexpr int32_t LABEL_MARGIN = 7;
// The height of a customer or performer box when nothing can be measured.
constexpr int32_t UNMEASURED_HEIGHT = 24;
// TextMeasure::layout depends on this flag: it reads the fitted size back from the box it passed
// in.
constexpr int16_t CALC_RECT = 0x0400;

constexpr int16_t TITLE_FLAGS = TEXT_NOPREFIX | TEXT_WORDBREAK | TEXT_VCENTER | TEXT_CENTER;
constexpr int16_t FIGURE_FLAGS = TEXT_NOPREFIX | TEXT_VCENTER | TEXT_CENTER;
// The customer stands left of the loop and is aligned right, the performer stands right of it and
// is aligned left, so both texts keep close to the ring.
constexpr int16_t CUSTOMER_FLAGS = TEXT_NOPREFIX | TEXT_WORDBREAK | TEXT_RIGHT;
constexpr int16_t PERFORMER_FLAGS = TEXT_NOPREFIX | TEXT_WORDBREAK;
constexpr int16_t LAYOUT_RIGHT = CALC_RECT | TEXT_NOPREFIX | TEXT_WORDBREAK | TEXT_RIGHT;
constexpr int16_t LAYOUT_LEFT = CALC_RECT | TEXT_NOPREFIX | TEXT_WORDBREAK;
constexpr int16_t LAYOUT_CENTER = CALC_RECT | TEXT_NOPREFIX | TEXT_WORDBREAK | TEXT_CENTER;

// The prefix of an entered figure: the right-pointing double angle quotation mark.
constexpr char ENTERED_MARK = '\xBB';

bool isEmpty(const char* text) {
    return !text || !*text;
}

// Opens a port for measuring when it is closed and makes a font current on it; both are
// undone at the end.
class MeasuringScope {
public:
    // Scopes may be nested on one port: an inner one finds the port open and leaves it open for
    // the outer one. A null font keeps the current font, and a null port makes the whole scope do
    // nothing.
    MeasuringScope(MapPort* p, VFont* f) : port(p) {
        if (!port)
            return;
        if (!port->isOpen())
            opened = port->open();
        if (f) {
            previous = port->useFont(f);
            fontSet = true;
        }
    }
    ~MeasuringScope() {
        if (!port)
            return;
        // The font goes back before the port is closed. The separate flag is needed because the
        // previous font may itself be null, which is still a value to restore.
        if (fontSet)
            port->useFont(previous);
        if (opened)
            port->close();
    }
    MeasuringScope(const MeasuringScope&) = delete;
    MeasuringScope& operator=(const MeasuringScope&) = delete;

private:
    MapPort* port;
    VFont* previous{nullptr};
    bool opened{false};
    bool fontSet{false};
};

// A text measured on a port at a 1:1 mapping, whatever the zoom: the transform is off while
// the object lives.
class TextMeasure {
public:
    // The port must not be null, which the box methods check beforehand. The scope is a member
    // initialised before this body runs, so the port is open and the font is current when the
    // sizes are taken.
    TextMeasure(MapPort* p, VFont* f, const char* text) : port(p), scope(p, f) {
        port->useXform(0);
        int16_t w = 0, h = 0, aw = 0;
        port->textSize(text, &w, &h);
        port->textSize("a", &aw, nullptr);
        tw = w, th = h, wa = aw;
        // A label is at most as wide as twenty letters "a". With an "a" of 6 units the cap is 120,
        // while a text 90 wide keeps 90.
        cap = std::min(tw, 20 * wa);
    }
    // Runs before the scope member is destroyed, so the transform is switched back while the port
    // is still open. It is switched on without regard to its earlier state, so two of these
    // objects must not overlap on one port.
    ~TextMeasure() { port->useXform(1); }
    TextMeasure(const TextMeasure&) = delete;
    TextMeasure& operator=(const TextMeasure&) = delete;

    // The text laid out in a box of that size: its resulting width and height.
    MapBox layout(const char* text, int32_t width, int32_t height, int16_t flags) const {
        // The width is a wrapping limit, not the result. A width of 0 forces a break at every
        // word, which the callers use to find the greatest height.
        VRectangle box(CornerDim, 0, 0, clamp16(width), clamp16(height));
        port->textInRect(text, &box, UINT(uint16_t(flags)));
        return MapBox::of(box);
    }
    // h cut to whole lines; no cut when nothing can be measured.
    int32_t wholeLines(int32_t h) const {
        // With lines of 16 units, 50 becomes 48, and a height below one line becomes 0. The test
        // on th also avoids a division by zero.
        h = std::max(h, 0);
        return th > 0 ? h - h % th : h;
    }
    // At most three lines, or 24 units when nothing can be measured.
    int32_t capLines(int32_t h) const {
        if (th <= 0)
            return UNMEASURED_HEIGHT;
        // Four or more lines are reduced to three: with lines of 16 units, 64 becomes 48, while 48
        // stays.
        return h >= 4 * th ? 3 * th : h;
    }

    MapPort* port;
    MeasuringScope scope;
    int32_t tw{0};
    int32_t th{0};
    int32_t wa{0};
    // The width cap of every label but the title.
    int32_t cap{0};
};

// Only ever enlarges the range, so the caller has to give min and max starting values. Either may
// be null.
void widen(VLocation* min, VLocation* max, const MapBox& b) {
    if (min)
        min->set(clamp16(std::min<int32_t>(min->x(), b.l)),
                 clamp16(std::min<int32_t>(min->y(), b.t)));
    if (max)
        max->set(clamp16(std::max<int32_t>(max->x(), b.r)),
                 clamp16(std::max<int32_t>(max->y(), b.b)));
}

// True as well whenever the application is not set to draw on screen, whatever the port is. If the
// printer class is not registered, the port does not count as a printer.
bool onPrinter(MapPort* port) {
    if (!AppSettings.onScreen)
        return true;
    VClass* printer = VClass::find("VPrinter");
    return printer && port->display() && port->display()->iam()->isA(printer);
}

} // namespace

MapPort* MapLoop::measuringPort(MapPort* port) const {
    if (port)
        return port;
    // Null without a map window, so callers have to be ready for having nothing to measure on.
    return mapView ? mapView->mapPort() : nullptr;
}

VFont* MapLoop::measuringFont(MapPort* port) const {
    // A port given keeps its own font; on the window's port the loop measures in its font.
    if (port)
        return nullptr;
    return font ? font.get() : fallbackFont(true);
}

void MapLoop::moneyText(double value, VString* out) const {
    if (workflow && workflow->owner)
        workflow->owner->formatMoney(value, *out);
    else
        out->prints("%.2f", value);
}

int16_t MapLoop::phaseTexts(VString texts[4], int16_t flags[4]) {
    const int16_t data = display().data;
    // On 0 the texts and flags are left as they were, so a caller may use them only after a result
    // of 1.
    if (!workflow || (data != DATA_CYCLE_TIMES && data != DATA_VALUES))
        return 0;
    CycleTime times[4];
    CycleCost values[4];
    if (data == DATA_CYCLE_TIMES)
        workflow->getPhaseCycleTimes(times, flags);
    else
        workflow->getPhaseValues(values, flags);
    for (int q = 0; q < 4; ++q) {
        texts[q].clear();
        // The text stays empty, and phaseBox refuses empty texts, so such a phase gets neither a
        // label nor room in the bounds.
        if (flags[q] & PHASE_BEFORE_START)
            continue;
        VString figure;
        if (data == DATA_CYCLE_TIMES)
            times[q].format(figure);
        else
            moneyText(values[q].value, &figure);
        // Any flag left at this point puts the mark in front of the figure.
        if (flags[q])
            texts[q].concat(ENTERED_MARK);
        texts[q].concat(figure.gets());
    }
    return 1;
}

int16_t MapLoop::totalText(VString* out) {
    const int16_t data = display().data;
    if (!out || !workflow || (data != DATA_CYCLE_TIMES && data != DATA_VALUES))
        return 0;
    int16_t flags[4] = {};
    if (data == DATA_CYCLE_TIMES) {
        CycleTime times[4];
        workflow->getPhaseCycleTimes(times, flags);
        CycleTime total;
        // Phases before the start have no label and are left out of the sum too, so the total
        // agrees with the figures shown.
        for (int q = 0; q < 4; ++q)
            if (!(flags[q] & PHASE_BEFORE_START))
                total = total + times[q];
        total.format(*out);
        return 1;
    }
    CycleCost values[4];
    workflow->getPhaseValues(values, flags);
    CycleCost total(0.0);
    for (int q = 0; q < 4; ++q)
        if (!(flags[q] & PHASE_BEFORE_START))
            total = total + values[q];
    CycleCost additional;
    // Only the value total has this extra part. With phases of 10, 20, 30 and 40, the first of
    // them before the start, and an additional 5, the total is 95.
    if (workflow->getAdditionalValue(additional))
        total = total + additional;
    out->clear();
    moneyText(total.value, out);
    return 1;
}

// ---- Boxes ------------------------------------------------------------------------------

int16_t MapLoop::phaseBox(int16_t phase, VRectangle* out, MapPort* port, const char* text) {
    MapPort* p = measuringPort(port);
    if (!out || !p || !workflow || isEmpty(text) || phase < 0 || phase > 3)
        return 0;
    TextMeasure m(p, measuringFont(port), text);
    // The phases run clockwise from the upper left: 0 and 1 are at the top, 2 and 3 at the bottom,
    // 0 and 3 on the left.
    const bool leftSide = phase == 0 || phase == 3;
    const int32_t wl =
        m.layout(text, m.cap + 1, m.th + 1, leftSide ? LAYOUT_RIGHT : LAYOUT_LEFT).width();
    // The width 0 breaks the text at every word, so the height is that of one word per line. It is
    // then limited to the loop's height and cut to whole lines.
    const int32_t hw = m.layout(text, 0, m.th + 1, LAYOUT_LEFT).height();
    const int32_t h = m.wholeLines(std::min<int32_t>(workflow->height(), hw));
    const int32_t w = std::min(wl, m.cap);
    const MapBox ring = ringBox();
    const int32_t cx = workflow->location.x(), cy = workflow->location.y();
    const int32_t third = ring.width() / 3;
    // A left label ends at a fixed distance from the centre and grows outwards. For a loop 100
    // wide at x = 200 the ring is 108 wide and a third is 36. A text of 40 with an "a" of 6 then
    // runs from 118 to 164, and a right label starts at 236.
    const int32_t left = leftSide ? cx - third - w - m.wa : cx + third;
    const int32_t top = phase <= 1 ? cy - ring.height() / 2 : cy + ring.height() / 2 - m.th;
    *out = MapBox::cornerSize(left, top, w + m.wa, h + 1).rect();
    return 1;
}

int16_t MapLoop::customerBox(VRectangle* out, MapPort* port, const char* text) {
    if (!text && workflow)
        text = workflow->customer.gets();
    MapPort* p = measuringPort(port);
    if (!out || !p || !workflow || isEmpty(text))
        return 0;
    TextMeasure m(p, measuringFont(port), text);
    const int32_t wl = m.layout(text, m.cap + 1, m.th + 1, LAYOUT_RIGHT).width();
    // One word a line: the box is as high as the name has words.
    const int32_t hw = m.layout(text, 0, m.th + 1, LAYOUT_LEFT).height();
    // The limits apply in this order: the loop's height, whole lines, three lines. Five words at
    // 16 units need 80: a loop 50 high allows 48, and one 100 high would allow all 80 but is cut
    // to 48 by the last limit.
    const int32_t h = m.capLines(m.wholeLines(std::min<int32_t>(workflow->height(), hw)));
    const int32_t w = std::min(wl, m.cap);
    const int32_t cx = workflow->location.x(), cy = workflow->location.y();
    // The right edge stays on the ring's left edge, so a longer name moves only the left edge.
    const int32_t left = cx - ringBox().width() / 2 - w - m.wa;
    *out = MapBox::cornerSize(left, cy - h / 2, w + m.wa, h + 1).rect();
    return 1;
}

int16_t MapLoop::performerBox(VRectangle* out, MapPort* port, const char* text) {
    if (!text && workflow)
        text = workflow->performer.gets();
    MapPort* p = measuringPort(port);
    if (!out || !p || !workflow || isEmpty(text))
        return 0;
    TextMeasure m(p, measuringFont(port), text);
    // One layout gives both sizes here, so the height is that of the text wrapped at the cap and
    // not of one word per line as for the customer.
    const MapBox laid = m.layout(text, m.cap + 1, m.th + 1, LAYOUT_LEFT);
    const int32_t h =
        m.capLines(m.wholeLines(std::min<int32_t>(workflow->height(), laid.height())));
    const int32_t w = std::min(laid.width(), m.cap);
    const int32_t cx = workflow->location.x(), cy = workflow->location.y();
    // Begins at the ring's right edge and grows away from the loop.
    const int32_t left = cx + ringBox().width() / 2;
    *out = MapBox::cornerSize(left, cy - h / 2, w + m.wa, h + 1).rect();
    return 1;
}

int16_t MapLoop::conditionsBox(VRectangle* out, MapPort* port, const char* text) {
    if (!text && workflow)
        text = workflow->conditionsOfSatisfaction.gets();
    MapPort* p = measuringPort(port);
    if (!out || !p || !workflow || isEmpty(text))
        return 0;
    TextMeasure m(p, measuringFont(port), text);
    // The text may fill 63 percent of the loop's width and half of that in height: a loop 120 wide
    // gives 75 by 37.
    const int32_t a = int32_t(std::trunc(workflow->width() * 0.63));
    const int32_t b = a / 2;
    const MapBox laid = m.layout(text, a, b, LAYOUT_CENTER);
    const int32_t w = std::min(laid.width(), a);
    int32_t hl = laid.height();
    // Text too high for the area is cut at a line boundary, so no line is shown in part. With 37
    // units and lines of 14 the height becomes 28.
    if (hl > b)
        hl = m.wholeLines(b);
    *out = MapBox::centered(workflow->location.x(), workflow->location.y(), w + 1, hl + 1).rect();
    return 1;
}

int16_t MapLoop::nameBox(VRectangle* out, MapPort*, const char*) {
    if (!out || !workflow)
        return 1;
    // A loop of 160 by 80 gives a box 151 wide and 31 high, centred 2 units above the location.
    // The text is not consulted, so a long name does not enlarge the box.
    const int32_t w = workflow->width(), h = workflow->height();
    *out = MapBox::centered(workflow->location.x(), int32_t(workflow->location.y()) - 2,
                            w - w / 16 + 1, h - 5 * (h / 8) + 1)
               .rect();
    return 1;
}

int16_t MapLoop::totalBox(VRectangle* out, MapPort*, const char*) {
    if (!out || !workflow)
        return 1;
    // The box is centred a quarter of the height above the location: for 160 by 80 it is 151 wide
    // and 27 high, 20 units up.
    const int32_t w = workflow->width(), h = workflow->height();
    *out = MapBox::centered(workflow->location.x(), int32_t(workflow->location.y()) - h / 4,
                            w - w / 16 + 1, h / 3 + 1)
               .rect();
    return 1;
}

// ---- Drawing and extent -----------------------------------------------------------------

void MapLoop::drawLabels(MapPort* port) {
    if (!port || !workflow)
        return;
    // Read once, so that all labels of this pass follow the same settings.
    const Display d = display();
    // The boxes are measured on the window in the loop's font, so that printed and exported
    // maps place the labels as the window does.
    MapPort* measure = measuringPort(nullptr);
    // Without a map window the target port has to serve for measuring as well.
    if (!measure)
        measure = port;
    VFont* measuringFace = font ? font.get() : fallbackFont(true);
    // A print job draws the loop's font at its printer size; the boxes keep the window's,
    // the size the workflow holds.
    std::unique_ptr<MapFont> windowSize;
    if (font && onPrinter(port) && workflow->fontSize > 0 &&
        workflow->fontSize != font->pointSize()) {
        windowSize =
            std::make_unique<MapFont>(font->face(), workflow->fontSize, font->bold(),
                                      font->italic(), font->underline(), font->strikeOut());
        measuringFace = windowSize.get();
    }
    // Keeps the chosen font current for all boxes below: they are given the port explicitly, so
    // measuringFont returns null and their own scopes leave the font alone. It is declared after
    // windowSize and so destroyed first, which takes that font off the port before it is deleted.
    MeasuringScope scope(measure, measuringFace);
    VRectangle box;

    port->enableBkColor(false);
    // The label colours are set through the port's pen, so its colour is remembered here and
    // restored after the total and again at the end.
    const uint32_t noted = port->pen()->color();
    port->penColor(0);
    if (d.title == TITLE_CONDITIONS) {
        const char* text = workflow->conditionsOfSatisfaction.gets();
        if (conditionsBox(&box, measure, text))
            drawTextBlock(port, text, &box, TITLE_FLAGS);
    } else if (d.title == TITLE_NAME) {
        VFont* current = port->font();
        // The underline is switched on in the port's font only for the name. Its former state is
        // noted so that the other labels are not underlined by it.
        const bool wasUnderlined = current && current->underline();
        port->fontUnderline(true);
        nameBox(&box);
        drawText(port, workflow->labelText(0), &box, TITLE_FLAGS);
        port->fontUnderline(wasUnderlined);
    }

    port->penColor(mapColors[onPrinter(port) ? MAP_COLOR_BLACK : MAP_COLOR_DARK_GRAY]);
    VString text;
    if (d.showTotal && totalText(&text)) {
        totalBox(&box);
        drawText(port, text.gets(), &box, FIGURE_FLAGS);
    }
    port->penColor(noted);

    VString figures[4];
    int16_t flags[4] = {};
    if (d.showQuadrants && phaseTexts(figures, flags)) {
        for (int16_t q = 0; q < 4; ++q) {
            // The box doubles as a test: a result of 0 means that there is nothing to draw, and
            // the box still holds the previous label's rectangle.
            if ((flags[q] & PHASE_BEFORE_START) || !phaseBox(q, &box, measure, figures[q].gets()))
                continue;
            port->penColor(mapColor(workflow->phaseColours[q]));
            drawText(port, figures[q].gets(), &box, FIGURE_FLAGS);
        }
    }

    port->penColor(0);
    if (d.showCustomerPerformer) {
        // A missing customer or performer gives 0 here and draws nothing.
        if (customerBox(&box, measure, workflow->customer.gets()))
            drawTextBlock(port, workflow->customer.gets(), &box, CUSTOMER_FLAGS);
        if (performerBox(&box, measure, workflow->performer.gets()))
            drawTextBlock(port, workflow->performer.gets(), &box, PERFORMER_FLAGS);
    }
    port->penColor(noted);
}

int16_t MapLoop::extent(VLocation* min, VLocation* max) {
    if (!workflow)
        return 0;
    // Counted first because it needs no measuring. Without a port the ring alone makes up the
    // extent and the result is still 1.
    widen(min, max, ringBox());
    MapPort* port = measuringPort(nullptr);
    if (!port)
        return 1;
    // Opens the port once for the whole pass. The scopes inside the box methods then find it open,
    // with the loop's font current, and leave both as they are.
    MeasuringScope scope(port, font ? font.get() : fallbackFont(true));
    const Display d = display();
    VRectangle box;
    VString figures[4];
    int16_t flags[4] = {};
    // The same conditions as in drawLabels, so hidden labels take no room. The name and the total
    // are not counted, since their boxes do not reach beyond the ring.
    if (d.showQuadrants && phaseTexts(figures, flags)) {
        for (int16_t q = 0; q < 4; ++q) {
            if ((flags[q] & PHASE_BEFORE_START) || !phaseBox(q, &box, port, figures[q].gets()))
                continue;
            MapBox b = MapBox::of(box);
            widen(min, max, {b.l - LABEL_MARGIN, b.t, b.r + LABEL_MARGIN, b.b});
            // Moves the left limit 7 units further out from wherever it is now, even if another
            // label or the ring had set it. A limit of 111 becomes 104. The customer box is
            // compared with the moved limit afterwards, so the order matters.
            if (q == 3 && d.data == DATA_CYCLE_TIMES && min)
                min->setX(clamp16(int32_t(min->x()) - LABEL_MARGIN));
        }
    }
    if (d.showCustomerPerformer) {
        // A null text stands for the workflow's own name. These boxes are taken without the margin
        // that the figures get.
        if (customerBox(&box, port, nullptr))
            widen(min, max, MapBox::of(box));
        if (performerBox(&box, port, nullptr))
            widen(min, max, MapBox::of(box));
    }
    return 1;
}
