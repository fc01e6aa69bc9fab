// The storage of what is read from one image (its items, its nested sequences and their item
// lists): made one after another in large blocks, which go all together when the last
// sequence of the tree is gone, instead of a heap allocation and a free for each of the
// image's (often a million) objects.
#pragma once

#include <cstddef>
#include <memory>
#include <memory_resource>
#include <new>
#include <utility>
#include <vector>

class ItemArena : public std::pmr::memory_resource {
public:
    ItemArena() = default;
    ItemArena(const ItemArena&) = delete;
    ItemArena& operator=(const ItemArena&) = delete;
    // The blocks are kept for the next arena of this thread, up to a bound.
    ~ItemArena() override;

    // A block of at least size bytes, taken from the blocks kept, or new; and one given back
    // to be kept. For memory a read needs only while it runs (the bytes of a file).
    struct Block {
        std::unique_ptr<std::byte[]> bytes;
        size_t size{0};
    };
    static Block borrow(size_t size);
    static void giveBack(Block block);

    // An object made in the arena. The arena never destroys it: its owner calls the destructor
    // and leaves the memory to the arena.
    template <class T, class... Args> T* make(Args&&... args) {
        static_assert(alignof(T) <= GRAIN, "the arena keeps every object on an 8-byte boundary");
        return new (room(sizeof(T))) T(std::forward<Args>(args)...);
    }

    // Room for n bytes (a payload), which keeps the next object on its boundary.
    void* room(size_t n) {
        const size_t size = (n + GRAIN - 1) / GRAIN * GRAIN;
        if (left < size)
            grow(size);
        void* at = next;
        next += size;
        left -= size;
        return at;
    }

    // How many objects of the tree that uses the arena own memory of their own or live on the
    // heap; while there are none, the tree needs no destruction: its memory goes all at once.
    size_t owningObjects{0};

protected:
    // As a memory resource (for the item lists): freeing leaves the memory to the arena.
    void* do_allocate(size_t bytes, size_t alignment) override;
    void do_deallocate(void*, size_t, size_t) override {}
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override {
        return this == &other;
    }

private:
    static constexpr size_t GRAIN = 8;
    // A new block with room for at least size bytes.
    void grow(size_t size);

    std::vector<Block> blocks;
    std::byte* next{nullptr};
    size_t left{0};
    size_t blockSize{16 * 1024};
};
