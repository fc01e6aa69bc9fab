// A map window edited the way the user edits it: mouse presses, moves and releases and keys
// as messages of the window at 100 %, where map (x, y) lies at client (x + 50, y); message
// boxes answered by script; small maps built in code.
#pragma once

#include "MapViewFixture.h"

#include "editor/MapShape.h"
#include "editor/UndoMgr.h"
#include "model/WfConditional.h"
#include "model/WfFreeText.h"
#include "model/WfLink.h"
#include "model/WfPosition.h"
#include "platform/base/VirtualKeys.h"
#include "platform/win/Clipboard.h"
#include "platform/win/Window.h"

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

class EditingTest : public MapViewTest {
protected:
    void SetUp() override {
        MapViewTest::SetUp();
        clipboard::resetForTesting();
        boxes = std::make_unique<ScriptedMessageBoxes>();
    }
    void TearDown() override {
        boxes.reset();
        clipboard::resetForTesting();
        MapViewTest::TearDown();
    }

    // The window on the map, active and with the keyboard focus.
    MapView* show(WfBusProcess* p) {
        view = open(p);
        EXPECT_EQ(view->isBuilt(), 1);
        SetFocus(view->hwnd());
        guitest::pump();
        return view;
    }

    // Client coordinates of a map point at the window's zoom and scroll position.
    int cx(int x) const {
        return (x - view->scrollX) * view->zoomViewportExtent / view->zoomWindowExtent;
    }
    int cy(int y) const {
        return (y - view->scrollY) * view->zoomViewportExtent / view->zoomWindowExtent;
    }

    // A second press near the last one comes as a double click within the system's
    // interval: a plain press waits the interval out.
    void press(int x, int y, WPARAM keys = 0x0001) {
        const auto now = std::chrono::steady_clock::now();
        if (std::abs(x - lastX) < 8 && std::abs(y - lastY) < 8 &&
            now - lastPress < std::chrono::milliseconds(600))
            guitest::pumpFor(int(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     lastPress + std::chrono::milliseconds(600) - now)
                                     .count()));
        guitest::mouseDown(view->hwnd(), cx(x), cy(y), keys);
        lastPress = std::chrono::steady_clock::now();
        lastX = x;
        lastY = y;
        guitest::pump();
    }
    void moveTo(int x, int y, WPARAM keys = 0x0001) {
        guitest::mouseMove(view->hwnd(), cx(x), cy(y), keys);
        guitest::pump();
    }
    void release(int x, int y, WPARAM keys = 0) {
        guitest::mouseUp(view->hwnd(), cx(x), cy(y), keys);
        guitest::pump();
    }
    void click(int x, int y) {
        press(x, y);
        release(x, y);
    }
    // Press, a few moves along the way and the release.
    void drag(int x0, int y0, int x1, int y1) {
        press(x0, y0);
        for (int step = 1; step <= 4; ++step)
            moveTo(x0 + (x1 - x0) * step / 4, y0 + (y1 - y0) * step / 4);
        release(x1, y1);
    }
    void rightPress(int x, int y) {
        guitest::rightDown(view->hwnd(), cx(x), cy(y));
        guitest::pump();
    }
    void rightRelease(int x, int y) {
        guitest::rightUp(view->hwnd(), cx(x), cy(y));
        guitest::pump();
    }
    void key(int16_t vk, bool shift = false, bool ctrl = false, bool alt = false) {
        SetFocus(view->hwnd());
        guitest::key(vk, shift, ctrl, alt);
        guitest::pump();
    }

    // Components of the window's map.
    WfBusProcess* map() const { return view->businessProcess(); }
    static WfConditional* addDiamond(WfBusProcess* p, int16_t x, int16_t y) {
        auto* c = new WfConditional;
        c->location.set(x, y);
        p->addComponent(c);
        return c;
    }
    static WfFreeText* addText(WfBusProcess* p, const char* s, int16_t x, int16_t y) {
        auto* t = new WfFreeText(s);
        t->location.set(x, y);
        p->addComponent(t);
        return t;
    }
    static WfLink* addLink(WfBusProcess* p, WfComponent* from, int16_t fromType, WfComponent* to,
                           int16_t toType) {
        auto* l = new WfLink(p);
        l->connect(from, new WfPosition(END_ORIGIN, 0, fromType), to,
                   new WfPosition(END_TARGET, 0, toType), 0, 1);
        return l;
    }
    MapShape* shapeOf(WfComponent* c) const { return view->shapeOf(c); }
    int selectedCount() const {
        VOrdCollect s;
        view->selectedShapes(&s);
        return int(s.count());
    }
    int16_t undoCode() const { return view->undoManager()->recordCode(); }
    std::string undoLabel() const {
        VString label;
        view->undoManager()->menuText(&label);
        return label.gets();
    }
    // The texts of the boxes shown so far.
    std::vector<std::string> boxTexts() const {
        std::vector<std::string> out;
        for (const auto& b : boxes->shown)
            out.push_back(b.text);
        return out;
    }

    std::unique_ptr<ScriptedMessageBoxes> boxes;
    MapView* view{nullptr};

private:
    std::chrono::steady_clock::time_point lastPress{};
    int lastX{-1000};
    int lastY{-1000};
};
