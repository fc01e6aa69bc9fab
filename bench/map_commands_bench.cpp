// The map commands on large maps: Check Consistency (F5) of an opened map of 1,000
// workflows, from the key press until the window is repainted, and Paste of 500 copied
// workflows with the links between them into another map window.
#include "ChainMap.h"

#include "editor/MapShape.h"
#include "editor/MapView.h"
#include "editor/UndoMgr.h"
#include "foundation/ArtFile.h"
#include "foundation/StorageSeq.h"
#include "frame/KelvoModel.h"
#include "frame/KelvoView.h"
#include "model/ActStateTables.h"
#include "model/BasicActState.h"
#include "model/WfBusProcess.h"
#include "model/WfLink.h"
#include "model/WfPosition.h"
#include "model/WfWorkflow.h"
#include "platform/base/Files.h"
#include "platform/base/MessageBoxService.h"
#include "platform/base/VirtualKeys.h"
#include "platform/testing/GuiTest.h"
#include "platform/views/VMdiClient.h"
#include "platform/win/Message.h"
#include "platform/win/Window.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <unistd.h>

namespace {

constexpr int CheckedWorkflows = 1000;
constexpr int PastedWorkflows = 500;

// The chain written to a map file and read back as opening a map does.
WfBusProcess* openedChain(const std::string& path) {
    {
        std::unique_ptr<WfBusProcess> map = gridChainMap(CheckedWorkflows);
        ArtFile out(path.c_str(), ART_WRITE);
        out.open();
        out.root()->addObject(map.get());
        const bool written = out.writeRoot() > 0;
        out.close();
        out.commit(written);
    }
    auto* process = new WfBusProcess();
    ArtFile in(path.c_str(), ART_READ);
    in.open();
    in.checkMagic();
    VOrdCollect sequences;
    if (StorageSeq* root = in.root(); root && root->getSeqs(sequences, ID_BUSINESS_PROCESS) > 0)
        process->restore(*sequences.at<StorageSeq>(0), path.c_str());
    in.close();
    process->checkAndRecalculate(1);
    return process;
}

// Workflows in rows, each linked from its right side to the next one's left side.
WfBusProcess* linkedRows() {
    auto* p = new WfBusProcess();
    p->processName.puts("Rows");
    WfWorkflow* previous = nullptr;
    for (int i = 0; i < PastedWorkflows; ++i) {
        auto* w = new WfWorkflow(("Workflow " + std::to_string(i + 1)).c_str(), p);
        w->customer.puts("Customer");
        w->performer.puts("Performer");
        w->conditionsOfSatisfaction.puts("Done");
        w->location.set(int16_t(100 + (i % 25) * 150), int16_t(60 + (i / 25) * 110));
        p->addComponent(w);
        if (previous) {
            auto* l = new WfLink(p);
            l->connect(previous, new WfPosition(END_ORIGIN, 0, 2), w,
                       new WfPosition(END_TARGET, 0, 0), 0, 1);
        }
        previous = w;
    }
    p->recalcNeeded = 0;
    return p;
}

struct Fixture {
    Fixture() {
        guitest::start();
        initActStateTables();
        buildActStateCatalogs();
        boxes = std::make_unique<ScriptedMessageBoxes>();
        model = std::make_unique<KelvoModel>();
        app = std::make_unique<KelvoView>(model.get(), nullptr);
        app->show();
        guitest::pump();
        for (VMdiView* first : app->client()->children())
            delete first;
        model->openMaps.removeAll();
        guitest::pump();
        path = (std::filesystem::temp_directory_path() /
                ("tessaly_bench_" + std::to_string(::getpid()) + ".qza"))
                   .string();
        checked = new MapView(app.get(), openedChain(path));
        source = new MapView(app.get(), linkedRows());
        target = new MapView(app.get(), new WfBusProcess());
        guitest::pump();
    }
    ~Fixture() {
        delete target;
        delete source;
        delete checked;
        app.reset();
        model.reset();
        boxes.reset();
        freeActStateCatalogs();
        std::filesystem::remove(path);
    }
    void activate(MapView* view) {
        SendMessage(app->client()->hwnd(), WM_MDIACTIVATE, WPARAM(view->hwnd()), 0);
        SetFocus(view->hwnd());
        guitest::pump();
    }
    std::unique_ptr<ScriptedMessageBoxes> boxes;
    std::unique_ptr<KelvoModel> model;
    std::unique_ptr<KelvoView> app;
    std::string path;
    MapView* checked{nullptr};
    MapView* source{nullptr};
    MapView* target{nullptr};
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_CheckConsistencyKey(benchmark::State& state) {
    Fixture& f = fixture();
    f.activate(f.checked);
    for (auto _ : state) {
        // F5 as the keyboard gives it; the consistent map's box is answered at once.
        guitest::key(VK_F5);
        guitest::pump();
    }
    state.counters["components"] = double(f.checked->businessProcess()->components.count());
    state.counters["findings"] = f.checked->businessProcess()->findings
                                     ? double(f.checked->businessProcess()->findings->count())
                                     : 0.0;
    state.counters["boxes"] = double(f.boxes->shown.size());
    guitest::dropModalScripts();
}

// The clipboard record of the source map's first n workflows and the links between them.
std::unique_ptr<StorageSeq> recordOf(WfBusProcess* map, int n) {
    auto record = std::make_unique<StorageSeq>();
    VOrdCollect chosen;
    std::set<int16_t> ids;
    for (VObject* o : map->components) {
        auto* c = static_cast<WfComponent*>(o);
        if (c->kind == KIND_WORKFLOW && int(ids.size()) < n) {
            chosen.add(c);
            ids.insert(c->id);
        }
    }
    for (VObject* o : map->components)
        if (auto* l = dynamic_cast<WfLink*>(o);
            l && ids.count(l->originId) && ids.count(l->targetId))
            chosen.add(l);
    record->addObjects(chosen);
    record->add(int16_t(map->inputModel), 3155);
    return record;
}

// The bytes a record takes as an image.
size_t imageSize(StorageSeq& record) {
    HFILE image = dosFile::openMemory();
    const int32_t end = record.writeFile(image, 0);
    _lclose(image);
    return end > 0 ? size_t(end) : 0;
}

// Every paste starts from the empty map: the paste is taken back and given up, untimed,
// and the map's ids start again (a map never hands an id out twice, so 33 pastes of 999
// components would use up its id space).
void takeBack(Fixture& f) {
    f.target->undoCommand();
    f.target->undoManager()->release();
    f.target->businessProcess()->lastId = 0;
    guitest::pump();
}

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The clipboard's record is a memory image of 16-bit offsets: 500 workflows with their
// links do not fit it. What pasting them costs is measured from the record restored in
// memory: the steps of Paste after the clipboard block is read, and the repaint.
void BM_PasteFiveHundredLinkedWorkflows(benchmark::State& state) {
    Fixture& f = fixture();
    f.activate(f.target);
    std::unique_ptr<StorageSeq> record = recordOf(f.source->businessProcess(), PastedWorkflows);
    WfBusProcess* map = f.target->businessProcess();
    int32_t pasted = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        VOrdCollect list;
        map->restoreComponents(list, *record);
        f.target->pasteRestored(&list);
        guitest::pump();
        state.SetIterationTime(secondsSince(start));
        pasted = map->components.count();
        takeBack(f);
    }
    state.counters["imageKB"] = double(imageSize(*record)) / 1024.0;
    state.counters["pasted"] = pasted;
}

// The largest copy of the linked rows that the clipboard takes, pasted by Ctrl+V.
void BM_PasteLargestClipboardCopy(benchmark::State& state) {
    Fixture& f = fixture();
    WfBusProcess* source = f.source->businessProcess();
    int n = PastedWorkflows;
    while (n > 1) {
        std::unique_ptr<StorageSeq> record = recordOf(source, n);
        if (imageSize(*record) <= MEMORY_IMAGE_LIMIT - MEMORY_IMAGE_RESERVE)
            break;
        n = n * 9 / 10;
    }
    // The first n workflows and the links between them, selected and copied.
    std::unique_ptr<StorageSeq> chosen = recordOf(source, n);
    std::set<int16_t> ids;
    for (int32_t i = 0; i < chosen->count(); ++i) {
        int16_t id = 0;
        if (StorageSeq* nested = chosen->itemAt(i)->nested())
            nested->get(id, ID_COMPONENT_ID);
        ids.insert(id);
    }
    f.activate(f.source);
    f.source->selectAll(0);
    for (VObject* o : f.source->allShapes()) {
        auto* s = static_cast<MapShape*>(o);
        if (s->getComponent() && ids.count(s->getComponent()->id))
            s->select(1);
    }
    f.source->copyCommand();
    f.activate(f.target);
    WfBusProcess* map = f.target->businessProcess();
    int32_t pasted = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        guitest::key('V', false, true);
        guitest::pump();
        state.SetIterationTime(secondsSince(start));
        pasted = map->components.count();
        takeBack(f);
    }
    state.counters["workflows"] = n;
    state.counters["pasted"] = pasted;
}

BENCHMARK(BM_CheckConsistencyKey)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PasteFiveHundredLinkedWorkflows)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PasteLargestClipboardCopy)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
