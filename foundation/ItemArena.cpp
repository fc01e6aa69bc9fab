#include "foundation/ItemArena.h"

#include <algorithm>
#include <cstdint>

namespace {
// Blocks grow as the image does, to this size; a larger object gets a block of its own.
constexpr size_t LARGEST_BLOCK = 4 * 1024 * 1024;
} // namespace

void ItemArena::grow(size_t size) {
    const size_t bytes = std::max(blockSize, size);
    // Not zeroed: every object made here is constructed before use. The allocation is aligned
    // for any object, and every object's size is a multiple of the grain.
    blocks.push_back(std::unique_ptr<std::byte[]>(new std::byte[bytes]));
    next = blocks.back().get();
    left = bytes;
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
