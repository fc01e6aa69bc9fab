// Store and load through a map file, then check and recalculate, for generated maps of three
// shapes; the cost is reported per workflow.
#include "MapShapes.h"

#include "foundation/ArtFile.h"
#include "model/ActStateTables.h"
#include "model/BasicActState.h"
#include "model/WfBusProcess.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

namespace {

std::string mapPath(MapShape shape, int workflows) {
    const auto dir = std::filesystem::temp_directory_path();
    return (dir / ("tessaly-bench-" + std::string(shapeName(shape)) + "-" +
                   std::to_string(workflows) + ".qza"))
        .string();
}

bool store(WfBusProcess& map, const std::string& path) {
    ArtFile out(path.c_str(), ART_WRITE);
    if (out.open() == HFILE_ERROR)
        return false;
    out.root()->addObject(&map);
    const bool written = out.writeRoot() > 0;
    out.close();
    return out.commit(written) == 1;
}

std::unique_ptr<WfBusProcess> load(const std::string& path) {
    ArtFile in(path.c_str(), ART_READ);
    if (in.open() == HFILE_ERROR || in.checkMagic() != 1)
        return nullptr;
    StorageSeq* root = in.root();
    StorageSeq* stored = root ? root->getSeq(ID_BUSINESS_PROCESS) : nullptr;
    if (!stored)
        return nullptr;
    auto map = std::make_unique<WfBusProcess>(nullptr);
    map->restore(*stored, path.c_str());
    in.close();
    return map;
}

enum class Measure { storeAndLoad, check, both };

void run(benchmark::State& state, MapShape shape, Measure measure) {
    const int workflows = int(state.range(0));
    auto built = buildMap(shape, workflows);
    const std::string path = mapPath(shape, workflows);
    std::unique_ptr<WfBusProcess> map;
    if (measure == Measure::check) {
        if (!store(*built, path) || !(map = load(path))) {
            state.SkipWithError("the map could not be stored and loaded");
            return;
        }
    }
    int16_t errors = -1;
    for (auto _ : state) {
        if (measure != Measure::check) {
            if (!store(*built, path) || !(map = load(path))) {
                state.SkipWithError("the map could not be stored and loaded");
                return;
            }
        }
        if (measure != Measure::storeAndLoad)
            errors = map->checkAndRecalculate(1);
        benchmark::DoNotOptimize(map.get());
    }
    std::remove(path.c_str());
    // Seconds per workflow, shown with their SI prefix (u for microseconds).
    state.counters["per_workflow"] =
        benchmark::Counter(double(workflows), benchmark::Counter::kIsIterationInvariantRate |
                                                  benchmark::Counter::kInvert);
    if (measure != Measure::storeAndLoad)
        state.counters["errors"] = errors;
}

void registerAll() {
    const std::pair<const char*, Measure> measures[] = {{"storeAndLoad", Measure::storeAndLoad},
                                                        {"check", Measure::check},
                                                        {"storeLoadAndCheck", Measure::both}};
    for (MapShape shape : {MapShape::chain, MapShape::tree, MapShape::shared}) {
        for (const auto& [name, measure] : measures) {
            const std::string title = std::string(name) + "/" + shapeName(shape);
            benchmark::RegisterBenchmark(
                title.c_str(),
                [shape = shape, measure = measure](benchmark::State& s) { run(s, shape, measure); })
                ->Arg(100)
                ->Arg(1000)
                ->Arg(10000)
                ->Unit(benchmark::kMillisecond);
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    initActStateTables();
    buildActStateCatalogs();
    registerAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    freeActStateCatalogs();
    termActStateTables();
    return 0;
}
