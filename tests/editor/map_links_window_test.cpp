// Links, diamonds and free texts in a map window's retained image at 100 %: the map area
// starts 50 pixels right of the window's left border, so map (x, y) is pixel (x + 50, y).
#include "MapViewFixture.h"

#include "editor/MapDiamond.h"
#include "editor/MapFreeText.h"
#include "editor/MapLink.h"
#include "editor/MapPort.h"
#include "model/WfConditional.h"
#include "model/WfFreeText.h"
#include "model/WfLink.h"
#include "model/WfPosition.h"

#include <gtest/gtest.h>

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kGrey = RGB(110, 110, 110);
constexpr COLORREF kSurround = RGB(192, 192, 192);
// The pixel colours that links with colour index 6 (green) and 8 (red) leave in the window.
constexpr COLORREF kGreen = RGB(0, 127, 0);
constexpr COLORREF kRed = RGB(127, 0, 0);

// A test fills the map with components first and then calls show(), which opens the window on
// them. After that it reads single pixels of the window's image in map coordinates through at()
// and count().
class LinksInAWindow : public MapViewTest {
protected:
    WfConditional* diamond(int16_t x, int16_t y) {
        auto* c = new WfConditional;
        c->location.set(x, y);
        map->addComponent(c);
        return c;
    }
    // Connects two diamonds at the given corners. Unlike diamond() and text(), it makes no
    // addComponent() call: the link gets the map in its constructor.
    WfLink* link(WfComponent* from, int16_t fromType, WfComponent* to, int16_t toType) {
        auto* l = new WfLink(map);
        l->connect(from, new WfPosition(END_ORIGIN, 0, fromType), to,
                   new WfPosition(END_TARGET, 0, toType), 0, 1);
        return l;
    }
    WfFreeText* text(const char* s, int16_t x, int16_t y) {
        auto* t = new WfFreeText(s);
        t->location.set(x, y);
        map->addComponent(t);
        return t;
    }
    // An x from -50 to -1 reads the strip beside the map area, which the erase test relies on.
    COLORREF at(int x, int y) { return guitest::pixel(view->hwnd(), x + 50, y); }
    // Counts the pixels of colour c in a half-open box: column r and row b are left out.
    int count(COLORREF c, int l, int t, int r, int b) {
        int n = 0;
        for (int y = t; y < b; ++y)
            for (int x = l; x < r; ++x)
                n += at(x, y) == c;
        return n;
    }
    void show() {
        view = open(map);
        ASSERT_EQ(view->isBuilt(), 1);
        guitest::repaint(view->hwnd());
        guitest::pump();
    }

    WfBusProcess* map{emptyMap("Links")};
    MapView* view{nullptr};
};

TEST_F(LinksInAWindow, ShapesAreWhereTheirComponentsPutThem) {
    WfConditional* a = diamond(200, 150);
    WfConditional* b = diamond(400, 150);
    WfLink* l = link(a, DIAMOND_RIGHT, b, DIAMOND_LEFT);
    l->colour = 6; // green, solid
    l->lineStyle = 0;
    WfConditional* c = diamond(200, 300);
    WfLink* bent = link(a, DIAMOND_BOTTOM, c, DIAMOND_TOP);
    bent->colour = 8; // red
    bent->lineStyle = 0;
    // The offset counts from the link's start, A's bottom corner at (200, 165), hence (260, 225).
    bent->bendPoints.add(new VLocation(60, 60)); // at (260, 225)
    WfFreeText* note = text("Order entry", 500, 250);
    note->border = 1;
    text("", 600, 80);
    show();

    // The diamonds' corners.
    EXPECT_EQ(at(185, 150), kBlack);
    EXPECT_EQ(at(200, 135), kBlack);
    EXPECT_EQ(at(200, 150), kWhite) << "a diamond is not filled";
    // The straight link between them, and its black arrowhead at B's left corner.
    EXPECT_EQ(at(300, 150), kGreen);
    EXPECT_EQ(at(250, 150), kGreen);
    // B's left corner is at 400 - 15 = 385, so this pixel lies just inside the tip.
    EXPECT_EQ(at(382, 150), kBlack);
    EXPECT_EQ(at(300, 151), kWhite);
    // The bent link runs through its bend point.
    EXPECT_EQ(at(260, 225), kRed);
    // The bordered text: its frame and its black text inside.
    EXPECT_EQ(at(440, 250), kBlack);
    EXPECT_EQ(at(559, 250), kBlack);
    // The text box is 120 x 80 about its location, x 440 to 560. The counted area stays inside the
    // frame, so the black found here belongs to the letters.
    EXPECT_GT(count(kBlack, 443, 213, 557, 287), 10);
    // The empty text's placeholder in grey.
    EXPECT_GT(count(kGrey, 540, 40, 660, 120), 10);
    EXPECT_EQ(count(kBlack, 540, 40, 660, 120), 0);
}

TEST_F(LinksInAWindow, AHiddenOrFilteredLinkIsNotPainted) {
    WfConditional* a = diamond(200, 150);
    WfConditional* b = diamond(400, 150);
    WfLink* l = link(a, DIAMOND_RIGHT, b, DIAMOND_LEFT);
    show();
    EXPECT_EQ(at(300, 150), kBlack);
    // The field is set directly, so update() has to ask for the repaint that pump() then carries
    // out.
    view->viewFilter = 2; // exception flow only
    view->update();
    guitest::pump();
    EXPECT_EQ(at(300, 150), kWhite);
    // The filter is taken off first, so that it cannot be what keeps the hidden link out of the
    // image.
    view->viewFilter = 0;
    l->hidden = 1;
    view->update();
    guitest::pump();
    EXPECT_EQ(at(300, 150), kWhite);
}

TEST_F(LinksInAWindow, FollowStepsAndTheirRemovalLeaveTheImage) {
    WfConditional* a = diamond(200, 150);
    WfConditional* b = diamond(400, 250);
    WfLink* l = link(a, DIAMOND_RIGHT, b, DIAMOND_LEFT);
    l->bendPoints.add(new VLocation(80, -40));
    show();
    auto before = guitest::pixels(view->hwnd());
    auto* anchor = dynamic_cast<MapDiamond*>(view->shapeOf(a));
    auto* shape = dynamic_cast<MapLink*>(view->shapeOf(l));
    ASSERT_TRUE(anchor && shape);
    MapPort* port = view->mapPort();
    ASSERT_TRUE(port->open());
    VLocation p(200, 150);
    anchor->beginLinkDrag(&p);
    // Three steps must leave just one outline behind, so a step has to take away the one before
    // it.
    for (int16_t y : {160, 175, 190}) {
        a->location.set(200, y);
        anchor->dragLinks(port);
    }
    EXPECT_NE(guitest::pixels(view->hwnd()), before);
    // Drawing the same curve twice with this raster operation restores the pixels. One more pass
    // therefore removes the last outline, and the image must match the one before the drag.
    port->rule(R2_NOTXORPEN);
    shape->getCurve().drawRubber(port, 1);
    // The port goes back to ordinary drawing before it is closed.
    port->rule(R2_COPYPEN);
    port->close();
    EXPECT_EQ(guitest::pixels(view->hwnd()), before);
    a->location.set(200, 150);
    anchor->dropLinks(&p);
}

TEST_F(LinksInAWindow, ErasingNeverPaintsTheGreyAroundTheMap) {
    WfConditional* a = diamond(30, 100);
    WfConditional* b = diamond(30, 300);
    WfLink* l = link(a, DIAMOND_LEFT, b, DIAMOND_LEFT);
    l->bendPoints.add(new VLocation(-60, 100)); // the curve swings out of the map's left edge
    show();
    auto* shape = dynamic_cast<MapLink*>(view->shapeOf(l));
    ASSERT_TRUE(shape);
    // Makes sure that the curve really leaves the map; otherwise the checks on the grey strip
    // would prove nothing.
    ASSERT_LT(shape->getCurve().polylinePoints()[10].x, -20);
    EXPECT_EQ(at(-10, 200), kSurround);
    MapPort* port = view->mapPort();
    ASSERT_TRUE(port->open());
    shape->erase(port);
    port->close();
    EXPECT_EQ(at(-10, 200), kSurround);
    EXPECT_EQ(at(-30, 200), kSurround);
    // Where the curve crossed the map area it is white now.
    EXPECT_EQ(count(kBlack, 0, 120, 14, 280), 0);
}

TEST_F(LinksInAWindow, UndoOfAFreeTextResizeRepaintsTheBoxItLeaves) {
    WfFreeText* t = text("", 300, 200);
    show();
    auto* shape = dynamic_cast<MapFreeText*>(view->shapeOf(t));
    ASSERT_TRUE(shape);
    shape->select(1);
    MapPort* port = view->mapPort();
    port->open();
    int16_t handle = 0;
    // The box spans x 240 to 360 and y 160 to 240, so the press lands just inside its bottom-right
    // corner. The drag adds 42 to the width, 120 + 42 = 162, while the left edge stays.
    VLocation corner(358, 238), to(400, 280);
    shape->mouseDn(&corner, port, &handle);
    shape->mouseMv(&to, port);
    shape->mouseUp(&to, port);
    port->close();
    guitest::pump();
    EXPECT_EQ(t->width(), 162);
    EXPECT_EQ(at(399, 279), kBlack); // the bottom-right handle where the corner went
    shape->undoResize();
    // undoResize() is called with no port, so the repaint comes through the window's messages and
    // needs the pump before the pixel is read.
    guitest::pump();
    EXPECT_EQ(t->width(), 120);
    EXPECT_EQ(at(399, 279), kWhite);
}

} // namespace
