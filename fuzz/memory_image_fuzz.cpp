// The memory-image reader on any bytes: they fill a global memory block, as a clipboard
// record of another program would, which is then read; everything read is used, and its
// components are pasted into the map the record holds (or an empty one).
#include "foundation/StorageSeq.h"
#include "fuzz/ProcessRestore.h"
#include "fuzz/TreeWalk.h"
#include "model/WfBusProcess.h"
#include "platform/base/GlobalMemory.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {
volatile size_t sink;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    prepareModel();
    HGLOBAL block = GlobalAlloc(GHND, DWORD(size));
    if (!block)
        return 0;
    if (size)
        std::memcpy(GlobalLock(block), data, size);
    GlobalUnlock(block);
    uint32_t offset = 0;
    StorageSeq seq(block, offset);
    if (offset > size)
        std::abort();
    size_t sum = walkTree(seq);
    sum += pasteComponents(seq, seq.getSeq(SEQ_BUSINESS_PROCESS));
    checkMemoryRoundTrip(seq);
    GlobalFree(block);
    if (globalMemory::liveBlocks() != 0)
        std::abort();
    sink = sum;
    return 0;
}
