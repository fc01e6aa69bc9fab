// The whole map painted into the map window's retained image: the grey surround, the page
// lines and the frame, the loops' arcs and labels at 100 % and at 50 %; maps written byte by
// byte by "another program" (the sibling's kind, fields out of every range) open and paint;
// the metafile of a map reads back and draws what the window draws.
#include "MapBytes.h"
#include "MapViewFixture.h"

#include "editor/MapDiamond.h"
#include "editor/MapFreeText.h"
#include "editor/MapLink.h"
#include "editor/MapLoop.h"
#include "editor/MapMetafile.h"
#include "editor/MapPort.h"
#include "foundation/ArtFile.h"
#include "foundation/StorageSeq.h"
#include "model/WfConditional.h"
#include "model/WfFreeText.h"
#include "model/WfLink.h"
#include "model/WfPosition.h"
#include "platform/base/GlobalMemory.h"
#include "platform/base/VLocation.h"
#include "platform/base/VPointArray.h"
#include "platform/base/VRectangle.h"
#include "platform/views/VBitMap.h"
#include "platform/win/GdiInternal.h"
#include "platform/win/ScrollBar.h"
#include "platform/win/WinGdi.h"
#include "reports/MapPrinter.h"
#include "tests/platform/gui/MetafileRecords.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

constexpr COLORREF WHITE = 0xFFFFFF;
constexpr COLORREF SURROUND = 0xC0C0C0;
constexpr COLORREF PAGE_LINE = 0x6E6E6E;
// Colours of the map's table as a pixel shows them.
constexpr COLORREF BLUE = 0xFF0000;
constexpr COLORREF BLACK = 0x000000;
constexpr COLORREF GREEN = 0x007F00;
constexpr COLORREF RED = 0x00007F;

class MapPaint : public MapViewTest {
protected:
    void SetUp() override {
        MapViewTest::SetUp();
        // Small pages, so that page lines cross the visible part of the map: 50 x 40 printer
        // pixels at 10 per inch make a page of 480 - 96 by 384 - 96 screen pixels.
        app->printer->horzRes = 50;
        app->printer->vertRes = 40;
    }

    // The device pixel of a map point, as the window's port maps it.
    static VLocation device(MapView* v, int16_t x, int16_t y) {
        MapPort* port = v->mapPort();
        const bool wasOpen = port->isOpen();
        port->open();
        port->setWindowOrg(v->scrollX, v->scrollY);
        port->useXform(1);
        VLocation p(x, y);
        port->xForm(&p);
        if (!wasOpen)
            port->close();
        return p;
    }
    static COLORREF mapPixel(MapView* v, int16_t x, int16_t y) {
        VLocation d = device(v, x, y);
        return guitest::pixel(v->hwnd(), d.x(), d.y());
    }
    // Whether a pixel of the colour lies within r device pixels of the map point.
    static bool colourNear(MapView* v, int16_t x, int16_t y, COLORREF c, int r = 2) {
        VLocation d = device(v, x, y);
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx)
                if (guitest::pixel(v->hwnd(), d.x() + dx, d.y() + dy) == c)
                    return true;
        return false;
    }
    // Pixels in the map rectangle that are neither white nor the surround.
    static int inkIn(MapView* v, const VRectangle& r) {
        VLocation a = device(v, r.left(), r.top()), b = device(v, r.right(), r.bottom());
        int n = 0;
        for (int y = a.y(); y < b.y(); ++y)
            for (int x = a.x(); x < b.x(); ++x) {
                COLORREF c = guitest::pixel(v->hwnd(), x, y);
                if (c != WHITE && c != SURROUND && c != 0xFFFFFFFF)
                    ++n;
            }
        return n;
    }
    // The point of a loop's ellipse half-way along a quadrant (0 upper left, 1 upper right,
    // 2 lower right, 3 lower left).
    static VLocation arcPoint(MapLoop* loop, int16_t quadrant) {
        const MapBox e = loop->ellipse();
        const double a = e.width() / 2.0, b = e.height() / 2.0, c = std::sqrt(0.5);
        const int sx = quadrant == 1 || quadrant == 2 ? 1 : -1;
        const int sy = quadrant >= 2 ? 1 : -1;
        return VLocation(int16_t(std::lround(e.centerX() + sx * a * c)),
                         int16_t(std::lround(e.centerY() + sy * b * c)));
    }
    static void repaint(MapView* v) {
        v->update();
        guitest::pump();
    }

    // Workflows in several colours and styles, one collapsed, one with entered cycle times.
    WfBusProcess* everyKindMap() {
        WfBusProcess* p = emptyMap("Every kind");
        WfWorkflow* order = addWorkflow(p, "Order", 180, 140);
        order->primary = 1;
        p->primaryId = order->id;
        order->customer.puts("Client");
        order->performer.puts("Shop");
        order->conditionsOfSatisfaction.puts("Goods delivered");
        const int32_t colours[4] = {8, 6, 0, 1};
        const int16_t styles[4] = {0, 1, 2, 3};
        for (int i = 0; i < 4; ++i) {
            order->phaseColours[i] = colours[i];
            order->phaseLineStyles[i] = styles[i];
        }
        WfWorkflow* supply = addWorkflow(p, "Supply", 180, 420);
        supply->collapsed = 1;
        WfWorkflow* pay = addWorkflow(p, "Pay", 620, 150);
        pay->cycleTimes.setPhases({1, 0, 0, 1}, {0, 4, 30, 1}, {3, 0, 0, 1}, {0, 2, 0, 1});
        for (int i = 0; i < 4; ++i)
            pay->phaseColours[i] = 8;
        auto* note = new WfFreeText("A note");
        note->location.set(620, 420);
        note->border = 1;
        p->addComponent(note);
        auto* empty = new WfFreeText("");
        empty->location.set(330, 280);
        p->addComponent(empty);
        // A conditional between the first and third loops, and links of every kind.
        auto* decision = new WfConditional;
        decision->decision.puts("In stock?");
        decision->location.set(400, 145);
        p->addComponent(decision);
        link(p, order, 1, decision, DIAMOND_LEFT, 6, 0); // normal, green
        WfLink* onward = link(p, decision, DIAMOND_RIGHT, pay, 0, 1, 0);
        onward->condition.puts("yes");
        WfLink* bent = link(p, supply, 2, pay, 3, 8, 2); // exception, red, dotted
        bent->bendPoints.add(new VLocation(150, -40));
        bent->bendPoints.add(new VLocation(300, -160));
        return p;
    }
    static WfLink* link(WfBusProcess* p, WfComponent* from, int16_t fromPos, WfComponent* to,
                        int16_t toPos, int32_t colour, int16_t style) {
        auto* l = new WfLink(p);
        l->connect(from, new WfPosition(END_ORIGIN, 0, fromPos), to,
                   new WfPosition(END_TARGET, 0, toPos), 0, 1);
        l->colour = colour;
        l->lineStyle = style;
        return l;
    }
    template <class S> static std::vector<S*> shapesOf(MapView* v) {
        std::vector<S*> out;
        for (VObject* o : v->allShapes())
            if (auto* s = dynamic_cast<S*>(o))
                out.push_back(s);
        return out;
    }
    // A point half-way along a link's curve (between its ends when it is straight).
    static VLocation midway(MapLink* l) {
        const MapCurve::Points& pts = l->getCurve().polylinePoints();
        if (pts.empty())
            return VLocation();
        if (pts.size() == 2)
            return VLocation(int16_t((pts[0].x + pts[1].x) / 2),
                             int16_t((pts[0].y + pts[1].y) / 2));
        const MapCurve::Point& p = pts[pts.size() / 2];
        return VLocation(int16_t(p.x), int16_t(p.y));
    }
    // Links, the diamond and the texts where the map puts them, at any zoom.
    void expectLinksDiamondAndTexts(MapView* v) {
        std::vector<MapLink*> links = shapesOf<MapLink>(v);
        ASSERT_EQ(links.size(), 3u);
        const COLORREF colours[3] = {GREEN, BLACK, RED};
        for (size_t i = 0; i < links.size(); ++i) {
            ASSERT_GE(links[i]->getCurve().polylinePoints().size(), 2u) << i;
            VLocation m = midway(links[i]);
            EXPECT_TRUE(colourNear(v, m.x(), m.y(), colours[i], 3)) << "link " << i;
        }
        // The exception link runs through its bend points' region, far from a straight line.
        VPointArray points;
        ASSERT_EQ(links[2]->collectPoints(&points), 1);
        ASSERT_EQ(points.count(), 4);
        VRectangle b;
        links[2]->bounds(&b);
        EXPECT_LT(b.top(), 300);
        // The diamond's corners in black, its middle not filled.
        std::vector<MapDiamond*> diamonds = shapesOf<MapDiamond>(v);
        ASSERT_EQ(diamonds.size(), 1u);
        VPointArray corners;
        diamonds[0]->vertices(&corners, 1);
        ASSERT_EQ(corners.count(), 4);
        int black = 0;
        for (auto& c : corners)
            black += colourNear(v, c.x, c.y, BLACK, 2);
        EXPECT_GE(black, 3);
        // The texts: ink in the note's box, the placeholder in grey in the empty one's.
        std::vector<MapFreeText*> texts = shapesOf<MapFreeText>(v);
        ASSERT_EQ(texts.size(), 2u);
        VRectangle box;
        texts[0]->box(&box);
        EXPECT_GT(inkIn(v, box), 10);
        texts[1]->box(&box);
        EXPECT_GT(greyIn(v, box), 5);
    }
    static int greyIn(MapView* v, const VRectangle& r) {
        VLocation a = device(v, r.left(), r.top()), b = device(v, r.right(), r.bottom());
        int n = 0;
        for (int y = a.y(); y < b.y(); ++y)
            for (int x = a.x(); x < b.x(); ++x)
                n += guitest::pixel(v->hwnd(), x, y) == PAGE_LINE;
        return n;
    }
    MapLoop* loopOf(MapView* v, const char* name) {
        for (VObject* o : v->allShapes())
            if (auto* l = dynamic_cast<MapLoop*>(o); l && l->getWorkflow()->name.str() == name)
                return l;
        return nullptr;
    }
};

} // namespace

TEST_F(MapPaint, ASurroundOfGreyAPageFrameAndDottedPageLines) {
    MapView* v = open(emptyMap());
    repaint(v);
    int16_t pw = 0, ph = 0;
    v->pageSize(&pw, &ph);
    ASSERT_EQ(pw, 384);
    ASSERT_EQ(ph, 288);
    // 50 units of grey left of the map, the frame one unit outside it.
    EXPECT_EQ(guitest::pixel(v->hwnd(), 10, 100), SURROUND);
    EXPECT_EQ(guitest::pixel(v->hwnd(), 48, 100), SURROUND);
    EXPECT_EQ(mapPixel(v, -1, 100), PAGE_LINE);
    EXPECT_EQ(mapPixel(v, 0, 100), WHITE);
    EXPECT_EQ(mapPixel(v, 100, 100), WHITE);
    // A vertical page line at the page width, dotted: some pixels grey, some white.
    int grey = 0, white = 0;
    for (int16_t y = 0; y < 280; ++y) {
        COLORREF c = mapPixel(v, pw, y);
        grey += c == PAGE_LINE;
        white += c == WHITE;
    }
    EXPECT_GT(grey, 60);
    EXPECT_GT(white, 60);
    EXPECT_EQ(grey + white, 280);
    // The horizontal one at the page height.
    grey = 0;
    for (int16_t x = 0; x < 380; ++x)
        grey += mapPixel(v, x, ph) == PAGE_LINE;
    EXPECT_GT(grey, 80);
    EXPECT_LT(grey, 380);
    EXPECT_EQ(mapPixel(v, 100, ph - 1), WHITE);
}

TEST_F(MapPaint, WithoutPageBreaksThereAreNoLinesAndNoFrame) {
    AppSettings.PageBreaks = 0;
    MapView* v = open(emptyMap());
    repaint(v);
    EXPECT_EQ(mapPixel(v, -1, 100), SURROUND);
    for (int16_t y = 0; y < 280; ++y)
        ASSERT_EQ(mapPixel(v, 384, y), WHITE) << y;
}

TEST_F(MapPaint, AnExposedPartWhollyOutsideTheMapIsOnlyGrey) {
    MapView* v = open(everyKindMap());
    repaint(v);
    // Scroll the map away to the right: everything shown left of it is surround.
    v->horizontal()->setPos(-50);
    RECT strip{0, 0, 40, 200};
    InvalidateRect(v->hwnd(), &strip, TRUE);
    guitest::pump();
    for (int y = 0; y < 200; y += 7)
        for (int x = 0; x < 40; x += 3)
            ASSERT_EQ(guitest::pixel(v->hwnd(), x, y), SURROUND) << x << "," << y;
}

TEST_F(MapPaint, LoopsDrawTheirArcsInTheirPhaseColours) {
    MapView* v = open(everyKindMap());
    repaint(v);
    MapLoop* order = loopOf(v, "Order");
    ASSERT_NE(order, nullptr);
    const COLORREF expected[4] = {RED, GREEN, BLUE, BLACK};
    for (int16_t q = 0; q < 4; ++q) {
        VLocation p = arcPoint(order, q);
        EXPECT_TRUE(colourNear(v, p.x(), p.y(), expected[q])) << "quadrant " << q;
    }
    // The centre of the ellipse holds no arc.
    const MapBox e = order->ellipse();
    EXPECT_FALSE(colourNear(v, int16_t(e.centerX()), int16_t(e.centerY() - 5), RED, 1));
    MapLoop* pay = loopOf(v, "Pay");
    for (int16_t q = 0; q < 4; ++q) {
        VLocation p = arcPoint(pay, q);
        EXPECT_TRUE(colourNear(v, p.x(), p.y(), RED)) << "quadrant " << q;
    }
}

TEST_F(MapPaint, ACollapsedLoopDrawsItsArcsTwiceAsThick) {
    MapView* v = open(everyKindMap());
    repaint(v);
    MapLoop* supply = loopOf(v, "Supply");
    MapLoop* order = loopOf(v, "Order");
    auto thickness = [&](MapLoop* loop) {
        // Blue pixels down the vertical through the top of the ellipse, near its top.
        const MapBox e = loop->ellipse();
        int n = 0;
        for (int32_t y = e.t - 3; y <= e.t + 3; ++y)
            n += mapPixel(v, int16_t(e.centerX() - 12), int16_t(y)) != WHITE;
        return n;
    };
    EXPECT_GT(thickness(supply),
              thickness(order) - (order->getWorkflow()->phaseColours[0] ? 0 : 1));
    EXPECT_GE(thickness(supply), 2);
}

TEST_F(MapPaint, LabelsStandInTheirBoxes) {
    MapView* v = open(everyKindMap());
    repaint(v);
    MapLoop* order = loopOf(v, "Order");
    VRectangle box;
    ASSERT_EQ(order->customerBox(&box, nullptr, nullptr), 1);
    EXPECT_GT(inkIn(v, box), 10);
    ASSERT_EQ(order->performerBox(&box, nullptr, nullptr), 1);
    EXPECT_GT(inkIn(v, box), 10);
    // The title: the workflow's name by the settings' default.
    ASSERT_EQ(order->nameBox(&box), 1);
    EXPECT_GT(inkIn(v, box), 10);
    // Nothing is drawn far below the loop's bounds.
    VRectangle b;
    order->bounds(&b);
    VRectangle below(Corners, b.left(), b.bottom() + 4, b.right(), b.bottom() + 30);
    EXPECT_EQ(inkIn(v, below), 0);
}

TEST_F(MapPaint, CycleTimesAndValuesShowInTheQuadrants) {
    WfBusProcess* p = everyKindMap();
    p->dataDisplay = 1;
    MapView* v = open(p);
    repaint(v);
    MapLoop* pay = loopOf(v, "Pay");
    VString texts[4];
    int16_t flags[4];
    ASSERT_EQ(pay->phaseTexts(texts, flags), 1);
    for (int16_t q = 0; q < 4; ++q) {
        VRectangle box;
        if (!pay->phaseBox(q, &box, nullptr, texts[q].gets()))
            continue;
        EXPECT_GT(inkIn(v, box), 5) << "phase " << q;
    }
    v->showNoData();
    guitest::pump();
    EXPECT_EQ(v->dataDisplay, 0);
    EXPECT_EQ(pay->phaseTexts(texts, flags), 0);
}

TEST_F(MapPaint, AtHalfSizeTheMapIsDrawnAtHalfItsSize) {
    MapView* v = open(everyKindMap());
    v->zoomOut();
    v->zoomOut();
    ASSERT_EQ(v->zoomLevel, 2);
    guitest::pump();
    // The grey strip is 50 pixels at every zoom; the map is half its size.
    EXPECT_EQ(guitest::pixel(v->hwnd(), 48, 100), SURROUND);
    EXPECT_EQ(device(v, 0, 0).x(), 50);
    EXPECT_EQ(device(v, 384, 0).x(), 50 + 192);
    int grey = 0;
    for (int16_t y = 0; y < 280; y += 2)
        grey += mapPixel(v, 384, y) == PAGE_LINE;
    EXPECT_GT(grey, 20);
    MapLoop* order = loopOf(v, "Order");
    const COLORREF expected[4] = {RED, GREEN, BLUE, BLACK};
    for (int16_t q = 0; q < 4; ++q) {
        VLocation p = arcPoint(order, q);
        // Far enough along the arc to pass the gaps of a styled quadrant.
        EXPECT_TRUE(colourNear(v, p.x(), p.y(), expected[q], 4)) << "quadrant " << q;
    }
    // Labels keep their size in map units at every zoom: their boxes still hold ink.
    VRectangle box;
    ASSERT_EQ(order->customerBox(&box, nullptr, nullptr), 1);
    EXPECT_GT(inkIn(v, box), 3);
}

TEST_F(MapPaint, TheWholeMapPaintsTheSameFromKeptFiguresAsFromFreshOnes) {
    // Every kind of component, a selected loop, each data display, at 50 %, 100 % and 200 %.
    WfBusProcess* p = everyKindMap();
    MapView* v = open(p);
    MapLoop* order = loopOf(v, "Order");
    ASSERT_NE(order, nullptr);
    order->select(1);
    struct Case {
        int16_t data;
        int zoomOuts; // from 100 %
        int zoomIns;
    };
    const Case cases[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {1, 2, 0}, {2, 0, 2}, {0, 0, 2}};
    for (const Case& c : cases) {
        while (v->zoomLevel < 4)
            v->zoomIn();
        while (v->zoomLevel > 4)
            v->zoomOut();
        for (int i = 0; i < c.zoomOuts; ++i)
            v->zoomOut();
        for (int i = 0; i < c.zoomIns; ++i)
            v->zoomIn();
        p->dataDisplay = c.data;
        v->dataDisplay = c.data;
        gdi::setFigureReuse(true);
        repaint(v);
        // Twice, so that the second paint draws from what the first one kept.
        repaint(v);
        const std::vector<COLORREF> kept = guitest::pixels(v->hwnd());
        gdi::setFigureReuse(false);
        repaint(v);
        const std::vector<COLORREF> fresh = guitest::pixels(v->hwnd());
        gdi::setFigureReuse(true);
        ASSERT_EQ(kept.size(), fresh.size());
        size_t differing = 0;
        for (size_t i = 0; i < kept.size(); ++i)
            differing += kept[i] != fresh[i];
        EXPECT_EQ(differing, 0u) << "data " << c.data << " zoom " << v->zoomLevel;
        int ink = 0;
        for (COLORREF px : kept)
            ink += px != WHITE && px != SURROUND && px != 0xFFFFFFFF;
        EXPECT_GT(ink, 500) << "data " << c.data << " zoom " << v->zoomLevel;
    }
}

TEST_F(MapPaint, LinksTheDiamondAndTextsStandWhereTheMapPutsThem) {
    // Pages as large as the window, so that no page line crosses what is checked.
    app->printer->horzRes = 110;
    app->printer->vertRes = 85;
    MapView* v = open(everyKindMap());
    repaint(v);
    expectLinksDiamondAndTexts(v);
    v->zoomOut();
    v->zoomOut();
    guitest::pump();
    expectLinksDiamondAndTexts(v);
}

TEST_F(MapPaint, LinksAreDrawnOverTheLoopsTheyCross) {
    WfBusProcess* p = emptyMap("Crossing");
    WfWorkflow* a = addWorkflow(p, "A", 150, 200);
    WfWorkflow* b = addWorkflow(p, "B", 450, 200);
    WfWorkflow* under = addWorkflow(p, "Under", 300, 200);
    for (int i = 0; i < 4; ++i)
        under->phaseColours[i] = 8;
    link(p, a, 1, b, 3, 6, 0);
    MapView* v = open(p);
    repaint(v);
    MapLink* l = shapesOf<MapLink>(v).front();
    MapLoop* loop = loopOf(v, "Under");
    const MapCurve::Points& pts = l->getCurve().polylinePoints();
    ASSERT_GE(pts.size(), 2u);
    // Where the green link crosses the red loop's ellipse, green wins.
    const MapBox e = loop->ellipse();
    const double cx = e.centerX(), cy = e.centerY(), rx = e.width() / 2.0, ry = e.height() / 2.0;
    int onArc = 0, green = 0, red = 0;
    for (size_t i = 0; i + 1 < pts.size(); ++i)
        for (int k = 0; k <= 100; ++k) {
            const double x = pts[i].x + (pts[i + 1].x - pts[i].x) * k / 100.0;
            const double y = pts[i].y + (pts[i + 1].y - pts[i].y) * k / 100.0;
            const double f = ((x - cx) / rx) * ((x - cx) / rx) + ((y - cy) / ry) * ((y - cy) / ry);
            if (std::abs(f - 1.0) > 0.03)
                continue;
            ++onArc;
            const COLORREF c = mapPixel(v, int16_t(std::lround(x)), int16_t(std::lround(y)));
            green += c == GREEN;
            red += c == RED;
        }
    ASSERT_GT(onArc, 0) << "the link crosses the loop";
    EXPECT_GT(green, 0);
    EXPECT_EQ(red, 0);
}

TEST_F(MapPaint, ADragOutlineDrawnTwiceLeavesTheImageAsItWas) {
    MapView* v = open(everyKindMap());
    repaint(v);
    MapLoop* order = loopOf(v, "Order");
    const std::vector<COLORREF> before = guitest::pixels(v->hwnd());
    MapPort* port = v->mapPort();
    port->open();
    port->rule(R2_NOTXORPEN);
    order->drawOutline(port);
    EXPECT_NE(guitest::pixels(v->hwnd()), before);
    order->drawOutline(port);
    port->rule(R2_COPYPEN);
    port->close();
    EXPECT_EQ(guitest::pixels(v->hwnd()), before);
}

// ---- maps from another program

namespace {

using mapbytes::component;
using mapbytes::MapFileBytes;
using mapbytes::Seq;

// Opens a map file as the program does: read, restore, check, then its window.
WfBusProcess* readMap(const std::string& path) {
    ArtFile in(path.c_str(), ART_READ);
    if (in.open() == HFILE_ERROR || !in.checkMagic())
        return nullptr;
    VOrdCollect seqs;
    StorageSeq* root = in.root();
    if (!root || root->getSeqs(seqs, ID_BUSINESS_PROCESS) == 0)
        return nullptr;
    auto* p = new WfBusProcess(nullptr);
    p->restore(*seqs.at<StorageSeq>(0), path.c_str());
    in.close();
    p->checkAndRecalculate(1);
    return p;
}

void businessProcess(Seq& p, int16_t kind, int16_t lastId, int16_t primaryId) {
    p.i16(3003, kind).i16(3004, int16_t(0xAAA0)).i16(3005, lastId).i16(3010, primaryId);
    p.text(3020, "From elsewhere").text(3040, "Someone");
    for (int16_t i = 0; i < 4; ++i)
        p.f32(3065 + 5 * i, 0.5f);
}

Seq& workflowBytes(Seq& p, int16_t id, const std::string& name, int16_t x, int16_t y,
                   int16_t primary = 0) {
    Seq& w = component(p, 1005, id, 0, name, x, y);
    w.i16(3500, 120).i16(3505, 60).i16(3700, primary).i16(3701, 0);
    w.text(3702, "Customer").text(3705, "Performer").text(3725, "Conditions");
    w.nest(4770);
    return w;
}

Seq& linkBytes(Seq& p, int16_t id, int16_t from, int16_t fromPos, int16_t to, int16_t toPos) {
    Seq& l = component(p, 1010, id, 1, "", 0, 0);
    l.i16(3300, from).i16(3305, to).i16(3310, fromPos).i16(3315, 0).i16(3320, toPos);
    l.i16(3325, 0).i16(3330, 0).text(3335, "P:Agree").text(3340, "C:Initiate");
    l.i32(3360, 1).i16(3365, 0);
    return l;
}

int32_t bend(int16_t x, int16_t y) {
    return int32_t(uint32_t(uint16_t(x)) | (uint32_t(uint16_t(y)) << 16));
}

} // namespace

TEST_F(MapPaint, TheBuilderLaysOutASequenceAsTheFileFormatDoes) {
    // Root R with a 16-bit integer, a nested sequence of one integer, the text "xy" and an
    // empty nested sequence.
    Seq r(0);
    r.i16(1, 5);
    r.nest(2).i16(3, 7);
    r.text(4, "xy");
    r.nest(5);
    const std::vector<uint8_t> b = r.image();
    ASSERT_EQ(b.size(), 94u);
    auto get32 = [&](size_t at) {
        return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
               uint32_t(b[at + 3]) << 24;
    };
    EXPECT_EQ(get32(2), 52u);
    EXPECT_EQ(get32(22 + 10), 62u);
    EXPECT_EQ(get32(48 + 10), 84u);
}

TEST_F(MapPaint, ASiblingProgramsMapOpensAndPaints) {
    MapFileBytes file;
    Seq& p = *file.process;
    businessProcess(p, int16_t(0xBB00), 4, 1);
    // The sibling program's own items, of kinds and ids this program does not know.
    p.i16(9000, 3).text(9001, "sibling's note").i32(9002, 77);
    p.nest(9003).text(9004, "nested extra").f32(9005, 1.5f);
    Seq& a = workflowBytes(p, 1, "Primary", 200, 150, 1);
    a.i16(9100, 1).text(9101, "sibling workflow data");
    workflowBytes(p, 2, "Second", 500, 300);
    Seq& l = linkBytes(p, 3, 1, 2, 2, 0);
    l.i32(1015, bend(300, 200));
    l.nest(3355).i32(1015, bend(300, 200));
    component(p, 1025, 4, 3, "Sibling text", 450, 100).i16(3405, 120).i16(3410, 60);
    ASSERT_TRUE(file.writeTo("sibling.qzm"));

    WfBusProcess* map = readMap("sibling.qzm");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->mapKind, 0xBB00);
    EXPECT_EQ(map->components.count(), 4);
    MapView* v = open(map);
    EXPECT_EQ(v->isBuilt(), 1);
    EXPECT_EQ(v->allShapes().count(), 4);
    repaint(v);
    MapLoop* primary = loopOf(v, "Primary");
    ASSERT_NE(primary, nullptr);
    VLocation q = arcPoint(primary, 1);
    EXPECT_TRUE(colourNear(v, q.x(), q.y(), BLUE));
    v->zoomOut();
    guitest::pump();
}

TEST_F(MapPaint, AMapWithFieldsOutOfEveryRangeOpensAndPaints) {
    MapFileBytes file;
    Seq& p = *file.process;
    businessProcess(p, int16_t(0xAA00), 12, 1);
    // A default workflow font with a face far longer than a font takes, and no size.
    p.text(3095, std::string(300, 'F')).i16(3100, -20).i16(3105, 7);
    p.text(3115, "Arial").i16(3120, 30000);
    Seq& a = workflowBytes(p, 1, "Primary", 200, 150, 1);
    const int32_t colours[4] = {99, -5, 1000000, 11};
    const int16_t styles[4] = {42, -1, 5, 32767};
    for (int16_t i = 0; i < 4; ++i) {
        a.i32(3740 + 5 * i, colours[i]);
        a.i16(3760 + 5 * i, styles[i]);
    }
    a.text(3415, std::string(500, 'x')).i16(3420, 0);
    Seq& b = workflowBytes(p, 2, "Tiny", 500, 300);
    b.i16(3500, 0).i16(3505, -40).i16(3420, -12);
    Seq& c = workflowBytes(p, 3, "Huge", 32000, -32000);
    c.i16(3500, 32767).i16(3505, 32767).i16(3420, 32767);
    // A conditional at the edge of the coordinates, and free texts of no size or worse.
    component(p, 1020, 4, 2, "", -32768, 32767).text(3600, std::string(2000, 'd'));
    component(p, 1025, 5, 3, std::string(3000, 't'), 300, 400)
        .i16(3405, -50)
        .i16(3410, 0)
        .i16(3450, 9)
        .i16(3455, 3)
        .i16(3420, 0);
    component(p, 1025, 6, 3, "", 100, 100).i16(3405, 32767).i16(3410, 32767).i16(3445, -1);
    // Links: colours and styles outside the tables, five bend points at the coordinate
    // limits, a link to itself, links to ids that do not exist, act positions out of range.
    Seq& l = linkBytes(p, 7, 1, 2, 2, 0);
    l.i32(3360, 1000).i16(3365, -7);
    Seq& bends = l.nest(3355);
    const int16_t at[5][2] = {{32767, 32767}, {-32768, -32768}, {0, 0}, {32767, -32768}, {5, 5}};
    for (const auto& pt : at) {
        l.i32(1015, bend(pt[0], pt[1]));
        bends.i32(1015, bend(pt[0], pt[1]));
    }
    linkBytes(p, 8, 1, 99, 1, -3);
    linkBytes(p, 9, 40, 0, 1, 0).i32(3360, -1).i16(3365, 4);
    linkBytes(p, 10, 1, 3, 4, 12);
    linkBytes(p, 11, 4, 7, 3, 1);
    // An item whose payload is shorter than its type, and one of an unknown type.
    Seq& d = workflowBytes(p, 12, "Odd items", 700, 200);
    d.raw(1001, 3701, {1}).raw(1002, 3740, {1, 2}).raw(1234, 3760, {0, 0});
    ASSERT_TRUE(file.writeTo("outofrange.qza"));

    WfBusProcess* map = readMap("outofrange.qza");
    ASSERT_NE(map, nullptr);
    MapView* v = open(map);
    repaint(v);
    // Every zoom level and a scroll to the far corner paint without harm.
    for (int i = 0; i < 3; ++i)
        v->zoomOut();
    guitest::pump();
    for (int i = 0; i < 6; ++i)
        v->zoomIn();
    guitest::pump();
    v->horizontal()->scroll(SB_BOTTOM);
    v->vertical()->scroll(SB_BOTTOM);
    guitest::pump();
    VRectangle content;
    v->contentBounds(&content);
    v->selectAll(1);
    repaint(v);
    VRectangle bounds;
    delete v->makeMetafile(v, &bounds);
    MapLoop* primary = loopOf(v, "Primary");
    ASSERT_NE(primary, nullptr);
    // Colours outside the table draw in its first colour.
    v->originalSize();
    v->horizontal()->scroll(SB_TOP);
    v->vertical()->scroll(SB_TOP);
    v->selectAll(0);
    guitest::pump();
    repaint(v);
    VLocation q = arcPoint(primary, 0);
    EXPECT_TRUE(colourNear(v, q.x(), q.y(), BLUE));
}

// ---- the metafile of the whole map

TEST_F(MapPaint, TheMetafileOfTheMapReadsBackAndDrawsTheSameShapes) {
    MapView* v = open(everyKindMap());
    repaint(v);
    VRectangle bounds;
    std::unique_ptr<MapMetafile> mf(v->makeMetafile(v, &bounds));
    ASSERT_NE(mf, nullptr);
    ASSERT_NE(mf->metafile(), 0);
    VRectangle content;
    v->contentBounds(&content);
    EXPECT_FALSE(bounds.isEmpty());
    ASSERT_EQ(mf->writeFile("map.wmf", &bounds), 1);

    std::vector<uint8_t> file;
    {
        std::ifstream in("map.wmf", std::ios::binary);
        file.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_GT(file.size(), 22u + 18u);
    EXPECT_EQ(file[0], 0xD7);
    EXPECT_EQ(file[1], 0xCD);
    const std::vector<uint8_t> recording(file.begin() + 22, file.end());
    const std::vector<MetaRecord> records = metafileRecords(recording);
    ASSERT_FALSE(records.empty());
    // The window of the picture is the map's bounds.
    const auto org = recordsOf(records, 0x020B), ext = recordsOf(records, 0x020C);
    ASSERT_FALSE(org.empty());
    ASSERT_FALSE(ext.empty());
    EXPECT_EQ(org.front().at(1), bounds.left());
    EXPECT_EQ(org.front().at(0), bounds.top());
    EXPECT_EQ(ext.front().at(1), bounds.width());
    EXPECT_EQ(ext.front().at(0), bounds.height());
    // Four arcs per loop, and text.
    EXPECT_GE(recordsOf(records, 0x0817).size(), 12u);
    EXPECT_FALSE(recordsOf(records, 0x0521).empty() && recordsOf(records, 0x0A32).empty());

    // Played back 1:1 onto a bitmap of the bounds' size, the arcs stand where the window
    // draws them.
    HGLOBAL bits = GlobalAlloc(GMEM_MOVEABLE, DWORD(recording.size()));
    ASSERT_NE(bits, 0);
    std::memcpy(GlobalLock(bits), recording.data(), recording.size());
    GlobalUnlock(bits);
    HMETAFILE played = SetMetaFileBits(bits);
    ASSERT_NE(played, 0);
    VBitMap canvas(int16_t(bounds.width()), int16_t(bounds.height()));
    HDC dc = canvas.getHndl();
    RECT all{0, 0, int16_t(bounds.width()), int16_t(bounds.height())};
    FillRect(dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
    SetMapMode(dc, MM_ANISOTROPIC);
    SetViewportExt(dc, int16_t(bounds.width()), int16_t(bounds.height()));
    ASSERT_TRUE(PlayMetaFile(dc, played));
    SetMapMode(dc, MM_TEXT);
    auto playedNear = [&](VLocation p, COLORREF c) {
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (GetPixel(dc, int16_t(p.x() - bounds.left() + dx),
                             int16_t(p.y() - bounds.top() + dy)) == c)
                    return true;
        return false;
    };
    MapLoop* order = loopOf(v, "Order");
    const COLORREF expected[4] = {RED, GREEN, BLUE, BLACK};
    for (int16_t q = 0; q < 4; ++q) {
        VLocation p = arcPoint(order, q);
        EXPECT_TRUE(playedNear(p, expected[q])) << "quadrant " << q;
        EXPECT_TRUE(colourNear(v, p.x(), p.y(), expected[q])) << "quadrant " << q;
    }
    for (MapLink* l : shapesOf<MapLink>(v)) {
        VLocation m = midway(l);
        const bool inWindow = [&] {
            for (COLORREF c : {GREEN, BLACK, RED})
                if (colourNear(v, m.x(), m.y(), c, 3))
                    return true;
            return false;
        }();
        EXPECT_TRUE(inWindow);
        EXPECT_TRUE(playedNear(m, GREEN) || playedNear(m, BLACK) || playedNear(m, RED));
    }
    VLocation inside(int16_t(order->ellipse().centerX()), int16_t(order->ellipse().centerY() - 8));
    EXPECT_FALSE(playedNear(inside, RED));
    canvas.ungetHndl();
    DeleteMetaFile(played);
}

TEST_F(MapPaint, TheMetafileDrawsSelectedShapesUnselectedAndLeavesThemSelected) {
    MapView* v = open(everyKindMap());
    VRectangle plainBounds, selectedBounds;
    std::unique_ptr<MapMetafile> plain(v->makeMetafile(v, &plainBounds));
    v->selectAll(1);
    std::unique_ptr<MapMetafile> selected(v->makeMetafile(v, &selectedBounds));
    VOrdCollect still;
    v->selectedShapes(&still);
    EXPECT_EQ(still.count(), v->allShapes().count());
    EXPECT_TRUE(plainBounds.isEqual(&selectedBounds));
    EXPECT_EQ(metafileBytes(plain->metafile()), metafileBytes(selected->metafile()));
}
