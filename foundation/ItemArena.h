// The storage of the items read from one image: they are made one after another in large
// blocks and the blocks go all together when the last sequence of the tree is gone, instead of
// a heap allocation and a free for each of the image's (often a million) items.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

class ItemArena {
public:
    ItemArena() = default;
    ItemArena(const ItemArena&) = delete;
    ItemArena& operator=(const ItemArena&) = delete;

    // An object made in the arena. The arena never destroys it: its owner calls the destructor
    // and leaves the memory to the arena.
    template <class T, class... Args> T* make(Args&&... args) {
        static_assert(alignof(T) <= GRAIN, "the arena keeps every object on an 8-byte boundary");
        constexpr size_t size = (sizeof(T) + GRAIN - 1) / GRAIN * GRAIN;
        if (left < size)
            grow(size);
        void* at = next;
        next += size;
        left -= size;
        return new (at) T(std::forward<Args>(args)...);
    }

private:
    static constexpr size_t GRAIN = 8;
    // A new block with room for at least size bytes.
    void grow(size_t size);

    std::vector<std::unique_ptr<std::byte[]>> blocks;
    std::byte* next{nullptr};
    size_t left{0};
    size_t blockSize{16 * 1024};
};
