#include "foundation/ItemArena.h"

#include <algorithm>
#include <cstdint>

namespace {
// Blocks grow as the image does, to this size; a larger object gets a block of its own.
constexpr size_t LARGEST_BLOCK = 4 * 1024 * 1024;
// What the blocks of arenas that are gone may keep: a map opened again (or the next one)
// then takes memory the system has already paged in instead of fresh pages, which cost more
// than all the parsing when a tree has a million items.
constexpr size_t MOST_KEPT = 128 * 1024 * 1024;

// Set when the thread's kept blocks are gone (at its end): an arena that goes later frees
// its blocks.
thread_local bool keptGone = false;
struct KeptBlocks {
    ~KeptBlocks() { keptGone = true; }
    std::vector<ItemArena::Block> blocks;
    size_t bytes{0};
};
thread_local KeptBlocks kept;
} // namespace

ItemArena::~ItemArena() {
    for (Block& block : blocks)
        giveBack(std::move(block));
}

ItemArena::Block ItemArena::borrow(size_t size) {
    // The smallest kept block that is large enough: an arena grows through the sizes that the
    // one before it left.
    if (keptGone)
        return Block{std::unique_ptr<std::byte[]>(new std::byte[size]), size};
    auto best = kept.blocks.end();
    for (auto it = kept.blocks.begin(); it != kept.blocks.end(); ++it)
        if (it->size >= size && (best == kept.blocks.end() || it->size < best->size))
            best = it;
    if (best == kept.blocks.end()) {
        // Not zeroed: every object made here is constructed before use, every byte of a
        // file's copy is read into. The allocation is aligned for any object.
        return Block{std::unique_ptr<std::byte[]>(new std::byte[size]), size};
    }
    Block block = std::move(*best);
    *best = std::move(kept.blocks.back());
    kept.blocks.pop_back();
    kept.bytes -= block.size;
    return block;
}

void ItemArena::giveBack(Block block) {
    if (keptGone || kept.bytes + block.size > MOST_KEPT)
        return;
    kept.bytes += block.size;
    kept.blocks.push_back(std::move(block));
}

void ItemArena::grow(size_t size) {
    blocks.push_back(borrow(std::max(blockSize, size)));
    // Every object's size is a multiple of the grain.
    next = blocks.back().bytes.get();
    left = blocks.back().size;
    if (blockSize < LARGEST_BLOCK)
        blockSize *= 2;
}

void* ItemArena::do_allocate(size_t bytes, size_t alignment) {
    const size_t skip = (alignment - reinterpret_cast<uintptr_t>(next) % alignment) % alignment;
    if (!next || left < skip + bytes) {
        grow(bytes + alignment);
        return do_allocate(bytes, alignment);
    }
    void* at = next + skip;
    next += skip + bytes;
    left -= skip + bytes;
    return at;
}
