// Shared parts of the tests of the class library's windows: a fixture on the offscreen
// screen and a view that records the operations the notifier calls on it.
#pragma once

#include "platform/testing/GuiTest.h"
#include "platform/views/VNotifier.h"
#include "platform/views/VView.h"
#include "platform/win/Message.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Every operation called, as "name" or "name a,b,c", in order.
class Probe : public VView {
public:
    Probe(const VFrame& frame, VWindow* parent = nullptr, int16_t style = 0)
        : VView(frame, parent, style) {}

    std::vector<std::string> log;
    // Where the calls go (another probe's log, to see the order across windows), and the
    // prefix they get there.
    std::vector<std::string>* sink{&log};
    std::string tag;
    // What the operations answer.
    int16_t answer{1};
    int16_t quitAnswer{0};
    // Only these operations are logged when not empty.
    std::vector<std::string> only;
    bool logMoves{true};

    void note(const std::string& op, std::initializer_list<int> values = {}) {
        if (!only.empty() && std::find(only.begin(), only.end(), op) == only.end())
            return;
        std::string s = tag + op;
        const char* sep = " ";
        for (int v : values) {
            s += sep + std::to_string(v);
            sep = ",";
        }
        sink->push_back(s);
    }
    std::vector<std::string> take() {
        std::vector<std::string> out;
        out.swap(log);
        return out;
    }

    int16_t paint() override {
        note("paint");
        return answer;
    }
    int16_t erased() override {
        note("erased");
        return VView::erased();
    }
    int16_t resized(int16_t w, int16_t h) override {
        note("resized", {w, h});
        return answer;
    }
    int16_t moved(int16_t x, int16_t y) override {
        note("moved", {x, y});
        return answer;
    }
    int16_t quit() override {
        note("quit");
        return quitAnswer;
    }
    int16_t mouseDn(int16_t x, int16_t y, int16_t k) override {
        note("mouseDn", {x, y, k});
        return answer;
    }
    int16_t mouseUp(int16_t x, int16_t y, int16_t k) override {
        note("mouseUp", {x, y, k});
        return answer;
    }
    int16_t mouseMv(int16_t x, int16_t y, int16_t k) override {
        if (logMoves)
            note("mouseMv", {x, y, k});
        return answer;
    }
    int16_t mouseDbl(int16_t x, int16_t y) override {
        note("mouseDbl", {x, y});
        return answer;
    }
    int16_t rmouseDn(int16_t x, int16_t y, int16_t k) override {
        note("rmouseDn", {x, y, k});
        return answer;
    }
    int16_t rmouseUp(int16_t x, int16_t y, int16_t k) override {
        note("rmouseUp", {x, y, k});
        return answer;
    }
    int16_t mouseEnter(int16_t) override {
        note("mouseEnter");
        return answer;
    }
    int16_t mouseExit(int16_t) override {
        note("mouseExit");
        return answer;
    }
    int16_t key(int16_t code, int16_t ch) override {
        note("key", {code, ch});
        return answer;
    }
    int16_t givenFocus() override {
        note("givenFocus");
        return 0;
    }
    int16_t clearFocus() override {
        note("clearFocus");
        return 0;
    }
    int16_t setChildFocus(VWindow*) override {
        note("setChildFocus");
        return 0;
    }
};

class ViewsTest : public ::testing::Test {
protected:
    void SetUp() override {
        guitest::start();
        guitest::pump();
    }
    void TearDown() override { guitest::pump(); }

    // A shown top-level view with the focus, its messages pumped.
    std::unique_ptr<Probe> shownProbe(int x = 10, int y = 10, int w = 200, int h = 150) {
        auto p = std::make_unique<Probe>(VFrame(x, y, w, h), nullptr, vstyle::Popup);
        p->show();
        p->takeFocus();
        guitest::pump();
        p->log.clear();
        return p;
    }
};
