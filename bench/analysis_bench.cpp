// Building, storing, loading (beside a raw read of the same file's bytes), pasting into a new
// map, and checking and recalculating generated maps of four shapes; every time is also
// reported per workflow.
#include "MapShapes.h"

#include "foundation/ArtFile.h"
#include "foundation/StorageSeq.h"
#include "model/ActStateTables.h"
#include "model/BasicActState.h"
#include "model/WfBusProcess.h"
#include "platform/base/Files.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// A folder of the benchmark's own: a name that is not there yet (the work and backup files of
// a save) is looked for without regard to case, and a crowded folder would cost every save
// a scan of it.
const std::filesystem::path& benchFolder() {
    static const std::filesystem::path folder = [] {
        auto dir = std::filesystem::temp_directory_path() /
                   ("tessaly-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        return dir;
    }();
    return folder;
}

std::string mapPath(MapShape shape, int workflows) {
    return (benchFolder() /
            (std::string(shapeName(shape)) + "-" + std::to_string(workflows) + ".qza"))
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

// The least a load has to do: open the file and read its bytes into memory.
size_t rawRead(const std::string& path, std::vector<uint8_t>& bytes) {
    OFSTRUCT info;
    HFILE file = OpenFile(path.c_str(), &info, OF_READ);
    if (file == HFILE_ERROR)
        return 0;
    const LONG size = _llseek(file, 0, FILE_END);
    bytes.resize(size_t(size > 0 ? size : 0));
    _llseek(file, 0, FILE_BEGIN);
    const int32_t got = _lread(file, bytes.data(), uint32_t(bytes.size()));
    _lclose(file);
    return got > 0 ? size_t(got) : 0;
}

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

enum class Measure { build, store, load, rawRead, check, loadAndCheck, paste };

void perWorkflow(benchmark::State& state, int workflows) {
    // Seconds per workflow, shown with their SI prefix (u for microseconds).
    state.counters["per_workflow"] =
        benchmark::Counter(double(workflows), benchmark::Counter::kIsIterationInvariantRate |
                                                  benchmark::Counter::kInvert);
}

void run(benchmark::State& state, MapShape shape, Measure measure) {
    const int workflows = int(state.range(0));
    auto built = buildMap(shape, workflows);
    const std::string path = mapPath(shape, workflows);
    if (!store(*built, path)) {
        state.SkipWithError("the map could not be stored");
        return;
    }
    std::unique_ptr<WfBusProcess> map;
    std::vector<uint8_t> bytes;
    int16_t errors = -1;
    // A load is timed beside a raw read of the same bytes, interleaved, so that both see the
    // same machine; the ratio of the two is the load's cost over the disk's.
    double loadSeconds = 0, rawSeconds = 0;
    StorageSeq clipboard;
    if (measure == Measure::paste)
        clipboard.addObjects(built->components);
    if (measure == Measure::check && !(map = load(path))) {
        state.SkipWithError("the map could not be loaded");
        return;
    }
    for (auto _ : state) {
        switch (measure) {
        case Measure::build:
            map.reset();
            map = buildMap(shape, workflows);
            break;
        case Measure::store:
            if (!store(*built, path))
                state.SkipWithError("the map could not be stored");
            break;
        case Measure::rawRead:
            benchmark::DoNotOptimize(rawRead(path, bytes));
            break;
        case Measure::load: {
            state.PauseTiming();
            const auto rawStart = Clock::now();
            benchmark::DoNotOptimize(rawRead(path, bytes));
            rawSeconds += secondsSince(rawStart);
            map.reset();
            state.ResumeTiming();
            const auto loadStart = Clock::now();
            map = load(path);
            loadSeconds += secondsSince(loadStart);
            if (!map)
                state.SkipWithError("the map could not be loaded");
            break;
        }
        case Measure::check:
            errors = map->checkAndRecalculate(1);
            break;
        case Measure::loadAndCheck:
            // The last round's map goes outside the time, as in the load alone.
            state.PauseTiming();
            map.reset();
            state.ResumeTiming();
            map = load(path);
            if (!map) {
                state.SkipWithError("the map could not be loaded");
                break;
            }
            errors = map->checkAndRecalculate(1);
            break;
        case Measure::paste: {
            state.PauseTiming();
            map = std::make_unique<WfBusProcess>("Pasted into", nullptr);
            state.ResumeTiming();
            VOrdCollect pasted;
            map->restoreComponents(pasted, clipboard);
            map->pasteComponents(pasted);
            break;
        }
        }
        benchmark::DoNotOptimize(map.get());
    }
    std::remove(path.c_str());
    perWorkflow(state, workflows);
    if (measure == Measure::load && rawSeconds > 0)
        state.counters["load_to_raw_read"] = loadSeconds / rawSeconds;
    if (measure == Measure::check || measure == Measure::loadAndCheck) {
        state.counters["errors"] = errors;
        state.counters["findings"] = map && map->findings ? map->findings->count() : 0;
    }
    if (measure == Measure::paste)
        state.counters["components"] = map ? map->components.count() : 0;
}

void registerAll() {
    const std::pair<const char*, Measure> measures[] = {
        {"build", Measure::build},     {"store", Measure::store},
        {"rawRead", Measure::rawRead}, {"load", Measure::load},
        {"check", Measure::check},     {"loadAndCheck", Measure::loadAndCheck},
        {"paste", Measure::paste}};
    for (MapShape shape :
         {MapShape::chain, MapShape::tree, MapShape::shared, MapShape::backLinked}) {
        for (const auto& [name, measure] : measures) {
            const std::string title = std::string(name) + "/" + shapeName(shape);
            // Pasted components take fresh 16-bit ids above the ones the clipboard holds,
            // so a paste keeps all of a map of at most 5,000 workflows of any shape.
            benchmark::RegisterBenchmark(
                title.c_str(),
                [shape = shape, measure = measure](benchmark::State& s) { run(s, shape, measure); })
                ->Arg(1000)
                ->Arg(measure == Measure::paste ? 5000 : 10000)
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
    std::filesystem::remove_all(benchFolder());
    freeActStateCatalogs();
    termActStateTables();
    return 0;
}
