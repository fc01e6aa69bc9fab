/*
 * Supplies the behaviour shared by shapes on the map; hit testing, extent and drawing are stubs
 * here for derived shapes to fill in. A drag goes through mouseDn, which only takes notes,
 * mouseMv, which moves an inverted outline, and mouseUp, which settles the position and repaints
 * the old and new areas. The component holds the position, while the extents are cached under
 * boundsValid; dragging shifts that cache and a font change clears it. Text for a metafile is
 * measured on another context and placed line by line.
 */
#include "editor/MapShape.h"

#include "editor/MapBox.h"
#include "editor/MapFont.h"
#include "editor/MapMetafile.h"
#include "editor/MapPort.h"
#include "editor/MapView.h"
#include "foundation/AppError.h"
#include "frame/KelvoView.h"
#include "model/WfComponent.h"
#include "platform/views/VBrush.h"
#include "platform/views/VRegion.h"

#include <new>
#include <string>
#include <vector>

V_DEFINE_ABSTRACT_CLASS(MapShape, VObject)

namespace {

constexpr int16_t MSG_CANNOT_CONTINUE = 4010;
constexpr int16_t SET_FONT_LINE = 806;

// Returns null instead of throwing when memory runs out, so callers test the result; they also own
// it. The source font must not be null.
MapFont* copyOf(const VFont* f) {
    return new (std::nothrow)
        MapFont(f->face(), f->pointSize(), f->bold(), f->italic(), f->underline(), f->strikeOut());
}

// Measures text for a metafile port, which has no font metrics of its own: on the port's
// reference display with the port's current font, or on a screen-compatible context when
// the port has no reference.
class TextMeter {
public:
    explicit TextMeter(MapPort* port) : reference(port->referenceDisplay()) {
        if (reference)
            dc = reference->getHndl();
        // This also covers a reference display that yields no context, not just a missing one.
        if (!dc) {
            ownDc = CreateCompatibleDC(0);
            dc = ownDc;
        }
        if (VFont* f = port->font(); dc && f)
            previousFont = SelectObject(dc, f->handle());
    }
    ~TextMeter() {
        // The font is taken out while the context still exists, before it is deleted or given back
        // to the reference display.
        if (previousFont)
            SelectObject(dc, previousFont);
        if (ownDc)
            DeleteDC(ownDc);
        if (reference)
            reference->ungetHndl();
    }
    // A copy would release the same context a second time in its destructor.
    TextMeter(const TextMeter&) = delete;
    TextMeter& operator=(const TextMeter&) = delete;

    void size(const std::string& text, int32_t* width, int32_t* height) const {
        // The extent arrives as one value, width in the low word and height in the high word. The
        // length is capped because the call takes 16 bits; without a context both results are 0.
        DWORD ext =
            dc ? GetTextExtent(dc, text.c_str(), int16_t(std::min<size_t>(text.size(), 32767))) : 0;
        *width = LOWORD(ext);
        *height = HIWORD(ext);
    }
    int32_t averageWidth() const {
        TEXTMETRIC tm{};
        return dc && GetTextMetrics(dc, &tm) ? tm.tmAveCharWidth : 0;
    }

private:
    VDisplay* reference{nullptr};
    HDC dc{0};
    HDC ownDc{0};
    HGDIOBJ previousFont{0};
};

bool onMetafile(MapPort* port) {
    return port && dynamic_cast<MapMetafile*>(port->display()) != nullptr;
}

// Where a line of width w starts in a box from x of width bw.
int32_t lineStart(int32_t x, int32_t bw, int32_t w, int16_t flags) {
    if (flags & TEXT_CENTER)
        return x + bw / 2 - w / 2;
    if (flags & TEXT_RIGHT)
        return x + bw - w;
    return x;
}

// The lines of a text broken only at carriage returns; CR LF ends a line, and the last piece
// is a line unless the text ends with a line feed.
std::vector<std::string> returnSeparated(const std::string& text) {
    std::vector<std::string> lines;
    std::string cur;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            lines.push_back(cur);
            cur.clear();
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            continue;
        }
        cur += text[i];
    }
    if (text.empty() || text.back() != '\n')
        lines.push_back(cur);
    return lines;
}

// Takes the next line of a word-wrapped block off rest: at a carriage return among the
// first n characters, else before the last blank at or before n, else the first n
// characters. A shorter rest ends at its carriage return (more follows: *more set) or is
// the whole line. Every call takes at least one character.
std::string takeLine(std::string& rest, size_t n, bool* more) {
    *more = false;
    // Returns the first end characters and removes them from rest, along with skip separator
    // characters; a line feed behind a dropped carriage return goes too.
    auto cut = [&](size_t end, size_t skip) {
        std::string line = rest.substr(0, end);
        size_t drop = std::min(rest.size(), end + skip);
        if (skip && rest[end] == '\r' && drop < rest.size() && rest[drop] == '\n')
            ++drop;
        rest.erase(0, drop);
        return line;
    };
    size_t cr = rest.find('\r');
    if (rest.size() > n) {
        if (cr != std::string::npos && cr < n)
            return cut(cr, 1);
        // The search includes position n, because a blank there still leaves a line of n
        // characters. With "hello big world" and n of 8 the blank at 5 is found: the line is
        // "hello" and "big world" remains.
        size_t blank = rest.rfind(' ', n);
        if (blank != std::string::npos)
            return cut(blank, 1);
        return cut(n, 0);
    }
    if (cr != std::string::npos) {
        *more = true;
        return cut(cr, 1);
    }
    return cut(rest.size(), 0);
}

} // namespace

MapShape::MapShape() = default;

MapShape::MapShape(MapView* v, WfComponent* c) : view(v), component(c) {}

MapShape::~MapShape() {
    // The view is called here, so it must still exist when a shape attached to it is destroyed.
    if (view)
        view->removeShape(this);
}

int16_t MapShape::drawOutline(MapPort*) {
    return 0;
}

int16_t MapShape::moveTo(int16_t x, int16_t y) {
    if (!component)
        return 0;
    component->location.set(x, y);
    return 1;
}

void MapShape::select(int16_t on) {
    selected = on;
}

// Swaps the current and saved positions, so a second call redoes the move: from (40, 40) with (10,
// 10) saved, the component ends at (10, 10) with (40, 40) saved.
void MapShape::undoMove() {
    if (!component)
        return;
    VLocation current = component->location;
    component->location = savedPosition;
    repaintMoved();
    savedPosition = current;
}

void MapShape::rightClick(VLocation*) {}

int16_t MapShape::extent(VLocation*, VLocation*) {
    return 0;
}

int16_t MapShape::bounds(VRectangle* out) {
    if (!boundsValid) {
        // The start values are deliberately inverted so that extent can lower the minimum and
        // raise the maximum. An extent that sets neither leaves the rectangle inverted, which
        // erase takes as empty.
        VLocation min(30000, 30000), max(0, 0);
        extent(&min, &max);
        extentMin = min;
        extentMax = max;
        // Shapes that do not cache have their extent computed again on each call.
        if (cachesBounds)
            boundsValid = 1;
    }
    if (out)
        out->set(Corners, extentMin.x(), extentMin.y(), extentMax.x(), extentMax.y());
    return 1;
}

void MapShape::bodyRect(VRectangle* out) {
    bounds(out);
}

int16_t MapShape::hitTest(VLocation*, int16_t) {
    return 0;
}

int16_t MapShape::inRect(VRectangle* rect) {
    if (!rect)
        return 0;
    VRectangle body;
    bodyRect(&body);
    // Only the four corners of the body are tested, and one of them inside the rectangle is
    // enough.
    const int16_t xs[2] = {body.left(), body.right()};
    const int16_t ys[2] = {body.top(), body.bottom()};
    for (int16_t x : xs)
        for (int16_t y : ys)
            if (rect->contains(x, y))
                return 1;
    return 0;
}

int16_t MapShape::hitPart(VLocation*) {
    return 0;
}

int16_t MapShape::paintIn(MapPort*, VRectangle*) {
    return 0;
}

int16_t MapShape::draw(MapPort*) {
    return 0;
}

int16_t MapShape::erase(MapPort* port) {
    VRectangle area;
    bounds(&area);
    // The sentinel of a shape that draws nothing is inverted: there is nothing to erase.
    if (!port || area.isEmpty())
        return 1;
    VBrush white(0xFFFFFF, 0xFFFFFF);
    VBrush* background = view && view->backgroundBrush() ? view->backgroundBrush() : &white;
    VBrush* previous = port->useBrush(background);
    VRegion region(&area);
    port->eraseRegion(&region);
    // The previous brush must be back in the port before white, a local object, goes out of scope.
    port->useBrush(previous);
    return 1;
}

int16_t MapShape::mouseDn(VLocation* point, MapPort*, int16_t* handle) {
    firstMove = 1;
    if (point)
        pressPoint = *point;
    if (component)
        component->getLocation(pressPosition);
    bounds(&pressBounds);
    if (handle)
        *handle = 0;
    return 1;
}

// Runs on the first movement, not on the press, so a plain click keeps the position saved for
// undoing the previous move.
void MapShape::beginDrag() {
    savedPosition = pressPosition;
    oldBounds = pressBounds;
}

void MapShape::dragTo(const VLocation& point) {
    // The offset is taken from the press point, not from the last mouse position, so steps do not
    // add up. A press at (100, 100) on a shape at (40, 60), dragged to (130, 90), gives (70, 50).
    // The difference of two 16-bit values needs 32 bits.
    const int32_t dx = int32_t(point.x()) - pressPoint.x();
    const int32_t dy = int32_t(point.y()) - pressPoint.y();
    moveTo(clamp16(int32_t(savedPosition.x()) + dx), clamp16(int32_t(savedPosition.y()) + dy));
    // A valid cache would keep reporting the old place, so it is shifted from the bounds at the
    // press by the same offset.
    if (boundsValid) {
        MapBox moved = MapBox::of(oldBounds);
        moved = {moved.l + dx, moved.t + dy, moved.r + dx, moved.b + dy};
        extentMin.set(clamp16(moved.l), clamp16(moved.t));
        extentMax.set(clamp16(moved.r), clamp16(moved.b));
    }
}

// Drawing the same outline twice removes it, and the drag handlers depend on that. The copy rule
// is put back for whatever is drawn next.
void MapShape::invertOutline(MapPort* port) {
    if (!port)
        return;
    port->rule(RULE_OUTLINE);
    drawOutline(port);
    port->rule(RULE_COPY);
}

int16_t MapShape::mouseMv(VLocation* point, MapPort* port) {
    if (!point)
        return 1;
    if (firstMove) {
        beginDrag();
        firstMove = 0;
    } else {
        // The old outline has to be removed before dragTo changes the position it is drawn from;
        // on the first move there is none yet.
        invertOutline(port);
    }
    dragTo(*point);
    invertOutline(port);
    return 1;
}

int16_t MapShape::mouseUp(VLocation* point, MapPort* port) {
    // If firstMove is still set the mouse never moved, so there is no outline to remove and no
    // position to settle.
    if (firstMove || !point)
        return 1;
    invertOutline(port);
    dragTo(*point);
    repaintMoved();
    return 1;
}

void MapShape::repaintMoved() {
    if (!view)
        return;
    VRectangle now;
    // By now bounds gives the new place, while oldBounds still holds the place at the press; both
    // need painting.
    bounds(&now);
    view->update(&now, false);
    view->update(&oldBounds, false);
}

// A workflow font comes straight from the view. A text font is looked for in the view, then in its
// main window, and last among the shared defaults below.
MapFont* MapShape::fallbackFont(bool workflow) const {
    if (view && workflow)
        return view->fallbackWorkflowFont();
    if (view) {
        if (MapFont* f = view->defaultTextFont())
            return f;
        if (KelvoView* app = view->mainWindow(); app && app->defaultTextFont)
            return app->defaultTextFont;
    }
    // The main window's own defaults when there is no main window; never freed, as the
    // fonts of the main window outlive every shape.
    static MapFont* const workflowDefault = new MapFont("Arial", 10, 0, 0, 0, 0);
    static MapFont* const textDefault = new MapFont("Arial", 12, 0, 0, 0, 0);
    return workflow ? workflowDefault : textDefault;
}

int16_t MapShape::setFont(VFont* f) {
    if (!f)
        return 0;
    // The copy is made first: the argument may be the previous font about to be replaced.
    std::unique_ptr<MapFont> replacement;
    // Setting the shape's own current font makes no replacement, but the steps below still run.
    // Either way font is not null after the move.
    if (f != font.get()) {
        replacement.reset(copyOf(f));
        if (!replacement) {
            AppError::report(MSG_CANNOT_CONTINUE, "mapshape", SET_FONT_LINE);
            return 0;
        }
    }
    previousFont.reset(copyOf(font ? font.get() : fallbackFont(false)));
    if (replacement)
        font = std::move(replacement);
    if (view) {
        MapPort realise(view);
        realise.open();
        realise.useFont(font.get());
        realise.close();
        realise.useFont(nullptr);
    }
    if (component)
        component->setFont(font->face(), font->pointSize(), font->bold(), font->italic(),
                           font->underline(), font->strikeOut());
    // Text size depends on the font, so the extent has to be worked out again.
    boundsValid = 0;
    return 1;
}

// setFont stores the outgoing font as the previous one, so calling this twice returns to the font
// it started from.
void MapShape::undoFontChange() {
    if (!previousFont)
        return;
    std::unique_ptr<MapFont> copy(copyOf(previousFont.get()));
    if (copy)
        setFont(copy.get());
}

int16_t MapShape::drawText(MapPort* port, const char* text, VRectangle* box, int16_t flags) {
    if (!port || !text || !box)
        return 0;
    if (!onMetafile(port)) {
        port->textInRect(text, box, UINT(uint16_t(flags)));
        return 1;
    }
    TextMeter meter(port);
    int32_t w = 0, h = 0;
    meter.size(text, &w, &h);
    const MapBox b = MapBox::of(*box);
    const int32_t cx = b.centerX(), cy = b.centerY();
    // For a box from 0 to 100 and a text 40 wide the start is 30 centred, 60 right-aligned and 0
    // otherwise. The text is neither wrapped nor cut.
    const int32_t x = (flags & TEXT_CENTER)  ? cx - w / 2
                      : (flags & TEXT_RIGHT) ? cx + b.width() / 2 - w
                                             : cx - b.width() / 2;
    const int32_t y = (flags & TEXT_VCENTER) ? cy - h / 2 : cy - b.height() / 2;
    port->wrtText(text, clamp16(x), clamp16(y));
    return 1;
}

int16_t MapShape::drawTextBlock(MapPort* port, const char* text, VRectangle* box, int16_t flags) {
    if (!port || !text || !box)
        return 0;
    if (!onMetafile(port)) {
        port->textInRect(text, box, UINT(uint16_t(flags)));
        return 1;
    }
    const MapBox b = MapBox::of(*box);
    const int32_t bw = b.width(), bh = b.height();
    const std::string whole(text);
    TextMeter meter(port);
    int32_t tw = 0, th = 0;
    meter.size(whole, &tw, &th);
    if (tw <= bw)
        return drawText(port, text, box, flags);
    // A font that measures nothing, or a box without height, holds no line.
    const int32_t fits = th > 0 && bh > 0 ? bh / th : 0;
    std::vector<std::string> lines;
    int32_t count = 0;
    bool fitsAll = false;
    if (flags & TEXT_WORDBREAK) {
        const int32_t average = meter.averageWidth();
        // The line length in characters is an estimate: width 100 with an average of 6 gives 16.
        // Without metrics the width itself is used, and the minimum of 1 keeps takeLine advancing.
        const size_t n = size_t(std::max<int32_t>(1, average > 0 ? bw / average : bw));
        // A text 250 wide in a box of 100 is expected to need 250 / 100 + 1 = 3 lines.
        const int32_t estimate = (bw > 0 ? tw / bw : tw) + 1;
        fitsAll = estimate <= fits;
        count = std::min(estimate, fits);
        std::string rest = whole;
        int32_t limit = count;
        while (!rest.empty() && int32_t(lines.size()) < limit) {
            bool more = false;
            lines.push_back(takeLine(rest, n, &more));
            // A carriage return uses up a line that the width estimate did not count, so it earns
            // one more, up to what the box holds. With an estimate of 3 and room for 4, only the
            // first one raises the limit.
            if (more && limit < fits)
                ++limit;
        }
    } else {
        lines = returnSeparated(whole);
        fitsAll = int32_t(lines.size()) <= fits;
        // Lines beyond the box's height are dropped; with room for none, nothing is drawn.
        if (!fitsAll)
            lines.resize(size_t(fits));
        count = int32_t(lines.size());
    }
    // A block cut to the box starts at its top; one that fits may be centred.
    int32_t y = b.t;
    // Three lines of height 12 in a box 50 high start (50 - 36) / 2 = 7 below its top.
    if ((flags & TEXT_VCENTER) && fitsAll)
        y += (bh - th * count) / 2;
    for (const std::string& line : lines) {
        int32_t lw = 0, lh = 0;
        meter.size(line, &lw, &lh);
        // An empty line may measure no height; it then takes that of the whole text, so blank
        // lines keep their space.
        if (lh <= 0)
            lh = th;
        port->wrtText(line.c_str(), clamp16(lineStart(b.l, bw, lw, flags)), clamp16(y));
        y += lh;
    }
    return 1;
}
