// Painting a map of 1,000 workflows into the map window's retained image: the whole map at
// 100 % (the window as large as the map area), and one exposed 200 x 200 rectangle of it, for
// which the shapes outside the rectangle are passed over by their bounds.
#include "editor/MapView.h"
#include "frame/KelvoModel.h"
#include "frame/KelvoView.h"
#include "model/ActStateTables.h"
#include "model/AppSettings.h"
#include "model/BasicActState.h"
#include "model/WfBusProcess.h"
#include "model/WfWorkflow.h"
#include "platform/testing/GuiTest.h"
#include "platform/views/VMdiClient.h"
#include "platform/win/Paint.h"
#include "platform/win/Window.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int Workflows = 1000;
constexpr int Columns = 32;

// The workflows in a grid over the map area of the default pages (3840 x 2880).
WfBusProcess* gridMap() {
    auto* p = new WfBusProcess();
    p->processName.puts("Grid");
    for (int i = 0; i < Workflows; ++i) {
        auto* w = new WfWorkflow(("Workflow " + std::to_string(i + 1)).c_str(), p);
        w->customer.puts("Customer");
        w->performer.puts("Performer");
        w->conditionsOfSatisfaction.puts("Done");
        w->setWidth(100);
        w->setHeight(50);
        w->phaseColours[i % 4] = i % 11;
        w->location.set(int16_t(60 + (i % Columns) * 120), int16_t(45 + (i / Columns) * 90));
        p->addComponent(w);
    }
    p->recalcNeeded = 0;
    return p;
}

// One main window with the map window maximized in it, sized to show the whole map area.
struct Fixture {
    Fixture() {
        guitest::start();
        initActStateTables();
        buildActStateCatalogs();
        model = std::make_unique<KelvoModel>();
        app = std::make_unique<KelvoView>(model.get(), nullptr);
        app->move(0, 0, 3960, 3000);
        app->show();
        guitest::pump();
        // The main window's own first map goes: the grid is the only one.
        for (VMdiView* first : app->client()->children())
            delete first;
        model->openMaps.removeAll();
        guitest::pump();
        view = new MapView(app.get(), gridMap());
        guitest::pump();
    }
    ~Fixture() {
        delete view;
        app.reset();
        model.reset();
        freeActStateCatalogs();
    }
    std::unique_ptr<KelvoModel> model;
    std::unique_ptr<KelvoView> app;
    MapView* view{nullptr};
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void paintRect(HWND hwnd, const RECT* r) {
    InvalidateRect(hwnd, r, TRUE);
    UpdateWindow(hwnd);
}

void BM_PaintWholeMap(benchmark::State& state) {
    Fixture& f = fixture();
    HWND h = f.view->hwnd();
    RECT client;
    GetClientRect(h, &client);
    state.counters["width"] = client.right;
    state.counters["height"] = client.bottom;
    for (auto _ : state)
        paintRect(h, nullptr);
}

void BM_PaintExposedRect(benchmark::State& state) {
    Fixture& f = fixture();
    HWND h = f.view->hwnd();
    const RECT exposed{1000, 1000, 1200, 1200};
    for (auto _ : state)
        paintRect(h, &exposed);
}

BENCHMARK(BM_PaintWholeMap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintExposedRect)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
