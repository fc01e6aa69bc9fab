// The cost of the exports and of printing: the comprehensive, cycle time and value exports
// of a 1,000-workflow map in each file form, and that map printed to the PDF printer over
// its 16 pages, in a map window on the offscreen screen.
#include "editor/MapView.h"
#include "frame/DosMapFileDI.h"
#include "frame/KelvoModel.h"
#include "frame/KelvoView.h"
#include "model/ActStateTables.h"
#include "model/AppSettings.h"
#include "model/BasicActState.h"
#include "model/WfBusProcess.h"
#include "model/WfLink.h"
#include "model/WfPosition.h"
#include "model/WfWorkflow.h"
#include "platform/base/VirtualKeys.h"
#include "platform/testing/GuiTest.h"
#include "platform/win/Printing.h"
#include "reports/MapPrinter.h"
#include "reports/MapReport.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

// With 32 by 32 cells the indexes run from 0 to 1023, and a cell's index is row * 32 + column.
constexpr int kColumns = 32;
constexpr int kRows = 32;

// Joins two workflows by their ids and by one act text at each end. It copies the ids at once, so
// both workflows must already have theirs.
void link(WfBusProcess& map, WfWorkflow* from, const char* origin, int16_t originAt, WfWorkflow* to,
          const char* target, int16_t targetAt) {
    auto* l = new WfLink;
    l->originId = from->id;
    l->targetId = to->id;
    l->originText.puts(origin);
    l->targetText.puts(target);
    l->originPosition = std::make_unique<WfPosition>(END_ORIGIN, 0, originAt);
    l->targetPosition = std::make_unique<WfPosition>(END_TARGET, 0, targetAt);
    map.addComponent(l);
}

// 1,024 workflows on the 4 x 4 pages of the map area, each row a chain of subordinates of the
// Primary Workflow's, their figures entered.
std::unique_ptr<WfBusProcess> bigMap() {
    auto map = std::make_unique<WfBusProcess>();
    map->processName.puts("Big map");
    map->path.puts("C:\\MAPS\\BIG.QZA");
    map->inputModel = 0;
    map->header = map->footer = map->border = 1;
    WfWorkflow* primary = nullptr;
    std::vector<WfWorkflow*> all;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            auto* w =
                new WfWorkflow(("Workflow " + std::to_string(r * kColumns + c)).c_str(), map.get());
            w->customer.puts("Customer");
            w->performer.puts("Performer");
            w->conditionsOfSatisfaction.puts("Done");
            // The last column lands at 70 + 31 * 118 = 3728 and the last row at 50 + 31 * 88 =
            // 2778, both well inside int16_t. A larger grid or step has to keep within that range.
            w->location.set(int16_t(70 + c * 118), int16_t(50 + r * 88));
            w->cycleTimes.setPhases(CycleTime(), CycleTime(0, 1, 0, 1), CycleTime(),
                                    CycleTime(0, 2, 0, 1));
            // The first amount varies by column, from 10 in column 0 to 41 in column 31, so the
            // rows are alike but the columns are not.
            w->values.setPhases(CycleCost(), CycleCost(10.0 + c, 0, 1), CycleCost(),
                                CycleCost(1250.0, 0, 1));
            map->addComponent(w);
            all.push_back(w);
        }
    }
    primary = all[0];
    primary->primary = 1;
    map->primaryId = primary->id;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            WfWorkflow* w = all[size_t(r * kColumns + c)];
            // A workflow hangs from its left neighbour, and one in column 0 from column 0 of the
            // row above. Index 101 (row 3, column 5) gets parent 100, and index 96 (row 3, column
            // 0) gets parent 64. Index 0 has no parent, which leaves 1,023 pairs.
            WfWorkflow* parent = c ? all[size_t(r * kColumns + c - 1)]
                                   : (r ? all[size_t((r - 1) * kColumns)] : nullptr);
            if (!parent)
                continue;
            // Two links per pair, one out to the subordinate and one back to its parent, make
            // 2,046 links in the map.
            link(*map, parent, "P:Agree", 2, w, "C:Initiate", 1);
            link(*map, w, "C:Declare Satisfaction", 4, parent, "P:Report Completion", 3);
        }
    // The totals are worked out while the map is built, which both benchmarks do before their
    // timed loops.
    map->checkAndRecalculate(1);
    return map;
}

// Start-up comes first, then the act tables, then the print settings, and only then the model and
// the main window that use them.
struct Program {
    Program() {
        guitest::start();
        initActStateTables();
        buildActStateCatalogs();
        printing::setAvailabilityForTesting(printing::Availability::FileOnly);
        printing::setPrintFileForTesting("bench.pdf");
        model = std::make_unique<KelvoModel>();
        app = std::make_unique<KelvoView>(model.get(), nullptr);
        app->show();
        guitest::pump();
    }
    // Declared before the window because members are destroyed in reverse order: the view holds a
    // raw pointer to the model and has to go first.
    std::unique_ptr<KelvoModel> model;
    std::unique_ptr<KelvoView> app;
};

// The static is built on the first call and shared by the benchmarks. They call it ahead of their
// loops, so its start-up cost is not measured.
Program& program() {
    static Program p;
    return p;
}

void exportMap(benchmark::State& state, const char* extension, int16_t kind) {
    program();
    auto map = bigMap();
    // The extension goes both into the shared export choice and into the file name, so that the
    // two agree.
    std::strcpy(exportChoice.extension, extension);
    std::string file = std::string("bench") + extension;
    for (auto _ : state) {
        // A new report is made in each pass, so its construction is part of the measured time. The
        // passes write to the same file name.
        MapReport job(nullptr, nullptr, nullptr, kind);
        benchmark::DoNotOptimize(job.writeCostReport(map.get(), file.c_str()));
    }
    std::remove(file.c_str());
}

void printMap(benchmark::State& state) {
    Program& p = program();
    // After release() this function no longer frees the map; the view receives it as a plain
    // pointer.
    auto* view = new MapView(p.app.get(), bigMap().release());
    guitest::pump();
    int pages = 0;
    for (auto _ : state) {
        MapPrinter printer(p.app.get());
        // Registered before printMap because that call does not return while its modal loop runs;
        // the Return key is sent from inside that loop. Each pass registers it again.
        guitest::onNextModalLoop([](HWND) { guitest::key(VK_RETURN); });
        // The page counter runs on across passes, so the difference gives the pages of this one:
        // 16 before and 32 after means 16.
        int before = printing::pagesPrinted();
        printer.printMap(view);
        pages = printing::pagesPrinted() - before;
    }
    // Reports the page count of the last pass, not a sum or a mean.
    state.counters["pages"] = pages;
    delete view;
    std::remove("bench.pdf");
}

BENCHMARK_CAPTURE(exportMap, ComprehensiveXls, ".xls", REPORT_COMPREHENSIVE)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(exportMap, ComprehensiveWk3, ".wk3", REPORT_COMPREHENSIVE)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(exportMap, ComprehensiveCsv, ".csv", REPORT_COMPREHENSIVE)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(exportMap, CycleTimesXls, ".xls", REPORT_CYCLE_TIMES)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(exportMap, CycleTimesWk3, ".wk3", REPORT_CYCLE_TIMES)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(exportMap, CycleTimesCsv, ".csv", REPORT_CYCLE_TIMES)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(exportMap, ValuesXls, ".xls", REPORT_VALUES)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(exportMap, ValuesWk3, ".wk3", REPORT_VALUES)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(exportMap, ValuesCsv, ".csv", REPORT_VALUES)->Unit(benchmark::kMillisecond);
// The count is fixed at three passes instead of being left to the library to choose.
BENCHMARK(printMap)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
