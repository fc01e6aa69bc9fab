/*
 * Finds resources in the compiled tables of the program and of added modules, and serves them as
 * global memory blocks or as strings. FindResource yields a handle, LoadResource copies that entry
 * into a block which further loads share, and FreeResource drops one use until the block goes.
 * Strings skip this path and are read straight from the table. Modules and loaded blocks live in
 * one static state that is not synchronised.
 */
#include "platform/base/Resources.h"

#include "platform/base/GlobalMemory.h"
#include "platform/base/ResourceTable.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <strings.h>
#include <unordered_map>
#include <vector>

namespace {

constexpr uint16_t STRING_TYPE = 6;
constexpr unsigned STRINGS_PER_BLOCK = 16;

// Every module's resources share one 16-bit handle space: a module's resources are
// numbered from its base on.
struct Module {
    const RcModule* table; // null once removed
    // Handles run from base to base + count - 1. The program starts at 1, which leaves 0 free to
    // mean not found.
    uint32_t base;
    // Repeats the table's count because removal clears the table pointer, while the range must
    // stay reserved.
    uint32_t count;
    // Where each string block stands in the table (the first of a number), made when a
    // string is first asked for: texts are asked for often, and the table has hundreds.
    mutable std::shared_ptr<std::unordered_map<uint16_t, uint32_t>> stringBlocks{};
};

// One shared copy of a resource; uses counts the loads not yet matched by a FreeResource.
struct Loaded {
    HGLOBAL block;
    int uses;
};

struct State {
    std::vector<Module> modules; // index + PROGRAM_INSTANCE is the instance handle
    std::map<HRSRC, Loaded> loaded;
    State() { modules.push_back({&tessalyResources, 1, tessalyResources.count}); }
};

State& state() {
    static State s;
    return s;
}

// Instance 0 stands for the program. The result points into the vector, so adding a module can
// invalidate it.
const Module* moduleOf(HINSTANCE instance) {
    auto& mods = state().modules;
    size_t index = instance == 0 ? 0 : size_t(instance - PROGRAM_INSTANCE);
    if (index >= mods.size() || !mods[index].table)
        return nullptr;
    return &mods[index];
}

const RcEntry* entryOf(HINSTANCE instance, HRSRC resource, const Module** owner = nullptr) {
    const Module* m = moduleOf(instance);
    // The lower bound is tested first because the subtraction is unsigned and would wrap for a
    // handle below the base.
    if (!m || resource < m->base || resource - m->base >= m->table->count)
        return nullptr;
    if (owner)
        *owner = m;
    return &m->table->entries[resource - m->base];
}

// A name or type as the caller gives it: a number, "#number", or a text.
bool matches(LPCSTR wanted, uint16_t number, const char* text) {
    if (IS_INTRESOURCE(wanted))
        return !text && number == uint16_t(reinterpret_cast<uintptr_t>(wanted));
    // The whole rest must be a number: "#12" matches the numbered entry 12, while "#12x" and "#"
    // match nothing.
    if (wanted[0] == '#') {
        char* end = nullptr;
        long n = std::strtol(wanted + 1, &end, 10);
        return !text && end != wanted + 1 && *end == '\0' && n >= 0 && n <= 0xFFFF &&
               number == uint16_t(n);
    }
    return text && strcasecmp(text, wanted) == 0;
}

// The string's length and characters inside its block, false when the block lacks it.
bool findString(HINSTANCE instance, UINT id, const char*& chars, size_t& length) {
    const Module* m = moduleOf(instance);
    if (!m)
        return false;
    // Blocks count from 1 and hold 16 strings each: id 35 is in block 35 / 16 + 1 = 3, at position
    // 35 % 16 = 3.
    uint16_t block = uint16_t((id / STRINGS_PER_BLOCK) + 1);
    if (!m->stringBlocks) {
        m->stringBlocks = std::make_shared<std::unordered_map<uint16_t, uint32_t>>();
        for (uint32_t i = 0; i < m->table->count; ++i) {
            const RcEntry& e = m->table->entries[i];
            // emplace ignores a number already present, so the first block of a number wins, as in
            // the linear search of FindResource.
            if (!e.typeName && e.typeNumber == STRING_TYPE && !e.name)
                m->stringBlocks->emplace(e.nameNumber, i);
        }
    }
    auto found = m->stringBlocks->find(block);
    if (found != m->stringBlocks->end()) {
        const RcEntry& e = m->table->entries[found->second];
        uint32_t pos = 0;
        // Each string is a length byte followed by its characters, without a terminator, so
        // reaching one means stepping over those before it.
        for (unsigned k = 0; k < STRINGS_PER_BLOCK && pos < e.size; ++k) {
            size_t n = e.data[pos];
            // A length that runs past the block's end stops the walk before any such bytes are
            // used.
            if (pos + 1 + n > e.size)
                return false;
            if (k == id % STRINGS_PER_BLOCK) {
                chars = reinterpret_cast<const char*>(e.data + pos + 1);
                length = n;
                // An empty slot has length 0 and counts as no string.
                return n > 0;
            }
            pos += uint32_t(1 + n);
        }
        return false;
    }
    return false;
}

} // namespace

HRSRC FindResource(HINSTANCE instance, LPCSTR name, LPCSTR type) {
    const Module* m = moduleOf(instance);
    if (!m || !name || !type)
        return 0;
    for (uint32_t i = 0; i < m->table->count; ++i) {
        const RcEntry& e = m->table->entries[i];
        if (matches(type, e.typeNumber, e.typeName) && matches(name, e.nameNumber, e.name))
            return HRSRC(m->base + i);
    }
    return 0;
}

HGLOBAL LoadResource(HINSTANCE instance, HRSRC resource) {
    const RcEntry* e = entryOf(instance, resource);
    if (!e)
        return 0;
    auto& loaded = state().loaded;
    // Resource handles are unique across modules, so the handle alone identifies the shared copy.
    auto it = loaded.find(resource);
    if (it != loaded.end()) {
        ++it->second.uses;
        return it->second.block;
    }
    // An empty resource gets a one-byte block; SizeofResource still answers 0 for it, though
    // GlobalSize gives 1.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, e->size ? e->size : 1);
    if (!block)
        return 0;
    if (e->size)
        std::memcpy(GlobalLock(block), e->data, e->size);
    GlobalUnlock(block);
    loaded[resource] = {block, 1};
    return block;
}

void* LockResource(HGLOBAL loaded) {
    return loaded ? GlobalLock(loaded) : nullptr;
}

BOOL UnlockResource(HGLOBAL loaded) {
    return GlobalUnlock(loaded);
}

BOOL FreeResource(HGLOBAL block) {
    auto& loaded = state().loaded;
    // The map is keyed by resource, not by block, hence the search. The result is 0 when a use was
    // dropped and 1 when the block is not a loaded resource.
    for (auto it = loaded.begin(); it != loaded.end(); ++it) {
        if (it->second.block != block)
            continue;
        if (--it->second.uses == 0) {
            GlobalFree(block);
            loaded.erase(it);
        }
        return 0;
    }
    return 1;
}

DWORD SizeofResource(HINSTANCE instance, HRSRC resource) {
    const RcEntry* e = entryOf(instance, resource);
    return e ? e->size : 0;
}

int16_t LoadString(HINSTANCE instance, UINT id, char* buffer, int16_t size) {
    if (!buffer || size <= 0)
        return 0;
    const char* chars = nullptr;
    size_t length = 0;
    if (!findString(instance, id, chars, length)) {
        buffer[0] = '\0';
        return 0;
    }
    // One byte is kept for the terminator: a size of 4 cuts "Hello" to "Hel" and returns 3.
    size_t n = std::min(length, size_t(size - 1));
    std::memcpy(buffer, chars, n);
    buffer[n] = '\0';
    return int16_t(n);
}

std::string loadText(UINT id) {
    const char* chars = nullptr;
    size_t length = 0;
    if (!findString(PROGRAM_INSTANCE, id, chars, length))
        return {};
    // The table's characters have no terminator, so the length must be passed along.
    return std::string(chars, length);
}

HINSTANCE resources::addModule(const RcModule* module) {
    auto& mods = state().modules;
    const Module& last = mods.back();
    // A removed last module still counts here, so its old resource handles never come to name
    // another module's entries. After a program with 200 entries the next base is 1 + 200 = 201.
    uint32_t base = last.base + last.count;
    if (!module || base + module->count > 0xFFFF || mods.size() + PROGRAM_INSTANCE > 0xFFFF)
        return 0;
    mods.push_back({module, base, module->count});
    return HINSTANCE(mods.size() - 1 + PROGRAM_INSTANCE);
}

void resources::removeModule(HINSTANCE instance) {
    auto& mods = state().modules;
    // The program's own module cannot be removed.
    if (instance <= PROGRAM_INSTANCE || size_t(instance - PROGRAM_INSTANCE) >= mods.size())
        return;
    Module& m = mods[instance - PROGRAM_INSTANCE];
    auto& loaded = state().loaded;
    for (auto it = loaded.begin(); it != loaded.end();) {
        // Blocks of this module are freed whatever their use count, so pointers locked from them
        // end here too.
        if (it->first >= m.base && it->first - m.base < m.count) {
            GlobalFree(it->second.block);
            it = loaded.erase(it);
        } else {
            ++it;
        }
    }
    // The slot stays so that later handles keep their meaning.
    m.table = nullptr;
}
