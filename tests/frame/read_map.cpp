// Reads a map file back for the end-to-end test and prints what it checks: the business
// process's name and kind, then one line per workflow with its name and place.
// Usage: read_map FILE; exit status 1 when the file is not a map.
#include "foundation/ArtFile.h"
#include "model/WfBusProcess.h"
#include "model/WfWorkflow.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: read_map FILE\n");
        return 2;
    }
    ArtFile in(argv[1], ART_READ);
    in.open();
    if (in.errorFlag || !in.checkMagic() || !in.root())
        return 1;
    VOrdCollect sequences;
    if (in.root()->getSeqs(sequences, ID_BUSINESS_PROCESS) < 1)
        return 1;
    WfBusProcess map;
    map.restore(*sequences.at<StorageSeq>(0));
    std::printf("map %s kind %04X version %04X\n", map.name(), unsigned(map.mapKind),
                unsigned(map.mapVersion));
    int workflows = 0;
    for (VObject* item : map.components)
        if (auto* w = dynamic_cast<WfWorkflow*>(item)) {
            ++workflows;
            std::printf("workflow %s at %d %d\n", w->name.gets(), w->location.x(), w->location.y());
        }
    std::printf("workflows %d\n", workflows);
    return 0;
}
