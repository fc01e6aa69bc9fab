// Writes a map file of a chain of workflows laid out in a grid, for the start-up benchmark
// and the end-to-end test of the program: make_map FILE WORKFLOWS.
#include "MapShapes.h"

#include "foundation/ArtFile.h"
#include "model/WfBusProcess.h"
#include "model/WfWorkflow.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_map FILE WORKFLOWS\n");
        return 2;
    }
    const int workflows = std::atoi(argv[2]);
    std::unique_ptr<WfBusProcess> map = buildMap(MapShape::chain, workflows < 1 ? 1 : workflows);
    map->processName.puts("Generated");
    int i = 0;
    for (VObject* item : map->components)
        if (auto* w = dynamic_cast<WfWorkflow*>(item)) {
            // Twenty columns of loops, thirty rows deep, then again over the same places.
            w->location.set(int16_t(120 + (i % 20) * 160), int16_t(90 + ((i / 20) % 30) * 120));
            ++i;
        }
    ArtFile out(argv[1], ART_WRITE);
    if (out.open() == HFILE_ERROR)
        return 1;
    out.root()->addObject(map.get());
    const bool written = out.writeRoot() > 0;
    out.close();
    return out.commit(written) ? 0 : 1;
}
