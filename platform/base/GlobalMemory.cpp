/*
 * Keeps zeroed heap blocks in one static table and hands out their slot numbers as handles.
 * GlobalAlloc takes the lowest free slot, the later calls turn the handle back into its slot
 * through lookup, and GlobalFree empties the slot for reuse, so a freed number can come to name a
 * new block. Nothing here synchronises access to the table or the limit.
 */
#include "platform/base/GlobalMemory.h"

#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

struct Block {
    std::unique_ptr<uint8_t[]> bytes;
    DWORD size{0};
    int locks{0};
    bool used{false};
};

std::vector<Block>& table() {
    static std::vector<Block> blocks(1); // handle 0 is never given out
    return blocks;
}

DWORD limit = 0;

DWORD totalAllocated() {
    DWORD total = 0;
    for (const Block& b : table())
        if (b.used)
            total += b.size;
    return total;
}

// The pointer leads into the vector, so it must not be kept across a GlobalAlloc, which may grow
// the table.
Block* lookup(HGLOBAL h) {
    auto& blocks = table();
    if (h == 0 || h >= blocks.size() || !blocks[h].used)
        return nullptr;
    return &blocks[h];
}

std::unique_ptr<uint8_t[]> allocate(DWORD bytes) {
    // A block of 0 bytes still gets storage so that GlobalLock answers a valid address.
    return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[bytes ? bytes : 1]);
}

bool fits(DWORD oldSize, DWORD newSize) {
    if (newSize > GLOBAL_BLOCK_LIMIT)
        return false;
    // The old size comes off first: with a limit of 100 and 80 in use, growing a block from 30 to
    // 50 gives 80 - 30 + 50 = 100 and passes.
    return limit == 0 || totalAllocated() - oldSize + newSize <= limit;
}

} // namespace

HGLOBAL GlobalAlloc(UINT flags, DWORD bytes) {
    if (!fits(0, bytes))
        return 0;
    auto storage = allocate(bytes);
    if (!storage)
        return 0;
    // Fixed blocks are zeroed too: no block ever shows leftover memory.
    (void)flags;
    std::memset(storage.get(), 0, bytes ? bytes : 1);
    auto& blocks = table();
    size_t h = 1;
    while (h < blocks.size() && blocks[h].used)
        ++h;
    if (h > 0xFFFF)
        return 0;
    if (h == blocks.size())
        blocks.emplace_back();
    Block& b = blocks[h];
    b.bytes = std::move(storage);
    b.size = bytes;
    b.locks = 0;
    b.used = true;
    return HGLOBAL(h);
}

HGLOBAL GlobalReAlloc(HGLOBAL h, DWORD bytes, UINT) {
    Block* b = lookup(h);
    if (!b || !fits(b->size, bytes))
        return 0;
    auto storage = allocate(bytes);
    if (!storage)
        return 0;
    // Zeroing before the copy leaves a grown tail zero whatever the flags say. The lock count
    // carries over to the new storage.
    std::memset(storage.get(), 0, bytes ? bytes : 1);
    std::memcpy(storage.get(), b->bytes.get(), std::min(b->size, bytes));
    b->bytes = std::move(storage);
    b->size = bytes;
    return h;
}

void* GlobalLock(HGLOBAL h) {
    Block* b = lookup(h);
    if (!b)
        return nullptr;
    ++b->locks;
    return b->bytes.get();
}

BOOL GlobalUnlock(HGLOBAL h) {
    Block* b = lookup(h);
    if (!b || b->locks == 0)
        return FALSE;
    --b->locks;
    return b->locks > 0;
}

DWORD GlobalSize(HGLOBAL h) {
    Block* b = lookup(h);
    return b ? b->size : 0;
}

HGLOBAL GlobalFree(HGLOBAL h) {
    Block* b = lookup(h);
    if (!b)
        return h;
    *b = Block();
    return 0;
}

int globalMemory::liveBlocks() {
    int n = 0;
    for (const Block& b : table())
        n += b.used;
    return n;
}

void globalMemory::setLimitForTesting(DWORD totalBytes) {
    limit = totalBytes;
}
