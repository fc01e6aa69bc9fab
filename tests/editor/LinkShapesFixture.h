// A small map for the tests of links, diamonds and free texts: an empty business process in
// a map window, conditionals as the anchors links attach to, and a port on a white bitmap of
// 400 by 300 pixels at 100 %, apart from the window.
#pragma once

#include "editor/MapDiamond.h"
#include "editor/MapFreeText.h"
#include "editor/MapLink.h"
#include "editor/MapPort.h"
#include "editor/MapView.h"
#include "model/WfBusProcess.h"
#include "model/WfConditional.h"
#include "model/WfFreeText.h"
#include "model/WfLink.h"
#include "model/WfPosition.h"
#include "platform/views/VBitMap.h"
#include "platform/win/GdiInternal.h"

#include "MapViewFixture.h"

#include <memory>

class LinkShapes : public MapViewTest {
protected:
    void SetUp() override {
        MapViewTest::SetUp();
        process = emptyMap("Links");
        view = open(process);
        image().fill(0xFFFFFFFFu);
        port.open();
    }
    void TearDown() override {
        port.close();
        MapViewTest::TearDown();
    }

    WfConditional* addDiamond(int16_t x, int16_t y) {
        auto* c = new WfConditional;
        c->location.set(x, y);
        process->addComponent(c);
        view->addShape(new MapDiamond(view, c));
        return c;
    }
    WfLink* addLink(WfComponent* from, int16_t fromType, WfComponent* to, int16_t toType) {
        auto* l = new WfLink(process);
        l->connect(from, new WfPosition(END_ORIGIN, 0, fromType), to,
                   new WfPosition(END_TARGET, 0, toType), 0, 1);
        view->addShape(new MapLink(view, l, 1));
        return l;
    }
    WfFreeText* addText(const char* text, int16_t x, int16_t y) {
        auto* t = new WfFreeText(text);
        t->location.set(x, y);
        process->addComponent(t);
        view->addShape(new MapFreeText(view, t));
        return t;
    }

public:
    QImage& image() { return gdi::bitmap(bm.bitmapHandle())->image; }
    uint32_t at(int x, int y) { return image().pixel(x, y) & 0xFFFFFF; }
    // Pixels of a colour (Qt's order, red high) inside the rectangle.
    int count(uint32_t rgb, int l, int t, int r, int b) {
        int n = 0;
        for (int y = t; y < b; ++y)
            for (int x = l; x < r; ++x)
                n += at(x, y) == rgb;
        return n;
    }

protected:
    template <class S> S* shapeOf(WfComponent* c) { return dynamic_cast<S*>(view->shapeOf(c)); }

    // The map window owns the map.
    WfBusProcess* process{nullptr};
    MapView* view{nullptr};
    VBitMap bm{400, 300};
    MapPort port{&bm};
};
