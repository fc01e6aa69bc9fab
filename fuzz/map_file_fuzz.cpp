// The map file reader on any bytes: they are written to a file, which is then opened and read
// as the open command reads a map; everything read is used and the map restored from it.
#include "foundation/ArtFile.h"
#include "fuzz/ProcessRestore.h"
#include "fuzz/Scratch.h"
#include "fuzz/TreeWalk.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

const std::string& scratch() {
    return scratchPath(".qza");
}

volatile size_t sink;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    prepareModel();
    if (!writeScratch(scratch(), data, size))
        return 0;
    ArtFile file(scratch().c_str(), ART_READ);
    if (file.open() == HFILE_ERROR)
        return 0;
    // The open command refuses a file without the magic word; the reader behind it is run
    // either way, since the word is only two bytes of what a hostile file controls.
    file.checkMagic();
    StorageSeq* root = file.root();
    if (!root)
        return 0;
    VOrdCollect processes;
    root->getSeqs(processes, ID_BUSINESS_PROCESS);
    size_t sum = walkTree(*root);
    for (VObject* process : processes)
        sum += walkTree(*static_cast<StorageSeq*>(process));
    if (!processes.empty())
        sum += restoreProcess(*processes.at<StorageSeq>(0), scratch().c_str());
    checkMemoryRoundTrip(*root);
    file.close();
    sink = sum;
    return 0;
}
