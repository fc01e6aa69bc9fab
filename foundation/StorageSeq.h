// An ordered list of typed items that can hold other sequences, with its file and memory
// images.
#pragma once

#include "foundation/ItemArena.h"
#include "foundation/SeqItem.h"
#include "platform/base/VOrdCollect.h"
#include "platform/base/VPathString.h"

#include <cstdint>
#include <memory>
#include <memory_resource>
#include <vector>

class WfStorableObject;

// The room a memory image's block starts with and grows by, and the room below which it
// grows before a sequence begins.
constexpr uint32_t MEMORY_IMAGE_STEP = 32535;
constexpr uint32_t MEMORY_IMAGE_RESERVE = 4096;
// Positions in a memory image are 16-bit offsets.
constexpr uint32_t MEMORY_IMAGE_LIMIT = 65535;
// Deeper nesting than this in an image is taken for damage.
constexpr int MAX_NESTING = 64;
constexpr uint32_t SEQ_HEADER_SIZE = 10;

class StorageSeq : public VObject {
    V_DECLARE_CLASS(StorageSeq)
public:
    StorageSeq() = default;
    // Reads itself from the file image at position.
    StorageSeq(HFILE file, int32_t position);
    // Reads itself from the memory image at offset, and sets offset to the end of it.
    StorageSeq(HGLOBAL block, uint32_t& offset);
    // An empty sequence whose items, and the sequences that objects store themselves into
    // inside it, are made in blocks of its own: for a tree built to be written once, whose
    // million small objects then cost no heap allocation and free each.
    struct InBlocks {};
    explicit StorageSeq(InBlocks);
    ~StorageSeq() override;
    StorageSeq(const StorageSeq&) = delete;
    StorageSeq& operator=(const StorageSeq&) = delete;

    // A new empty sequence; it does not use this one.
    StorageSeq* newSeq() const { return new StorageSeq; }

    int add(int8_t value, int32_t id);
    int add(int16_t value, int32_t id);
    int add(int32_t value, int32_t id);
    int add(float value, int32_t id);
    int add(double value, int32_t id);
    int add(const char* text, int16_t id);
    int add(const VString& text, int16_t id) { return add(text.gets(), id); }
    int add(const VByteArray& bytes, int16_t id);
    int addItem(SeqItem* item);
    // Appends a nested-sequence item for seq, which this sequence now owns.
    int addSeq(StorageSeq* seq, int16_t id);
    // Appends a nested-sequence item for a new empty sequence, made in this sequence's blocks
    // when it has them, and gives that sequence to be filled.
    StorageSeq* addNewSeq(int16_t id);
    int putObject(WfStorableObject* object, int16_t id);
    int addObjects(const VOrdCollect& objects);
    int addObject(WfStorableObject* object);

    // Lookups compare the items' 32-bit ids with id sign-extended. They read the id an item
    // had when it was added: it is not changed while the item is in a sequence.
    SeqItem* findItem(int16_t id);
    int get(int8_t& value, int16_t id);
    int get(int16_t& value, int16_t id);
    int get(int32_t& value, int16_t id);
    int get(float& value, int16_t id);
    int get(double& value, int16_t id);
    int get(VString& value, int16_t id);
    // At most n characters, with no terminating zero when the text has n or more.
    int get(char* buffer, int16_t id, size_t n);
    int get(VByteArray& bytes, int16_t id);
    // The nested sequence of the first item with the id; null when that item is not a
    // nested-sequence item.
    StorageSeq* getSeq(int16_t id);
    int getObject(WfStorableObject* object, int16_t id);
    // Every nested sequence with the id, in list order; items of another type are passed over.
    int32_t getSeqs(VOrdCollect& sequences, int16_t id) const;
    int32_t getItems(VOrdCollect& items, int16_t id) const;

    int removeAt(int32_t index);
    int remove(SeqItem* item);
    SeqItem* first();
    SeqItem* next();
    SeqItem* previous();
    SeqItem* last() const;
    SeqItem* itemAt(int32_t index);
    int32_t count() const { return int32_t(items.size()); }

    // The position after the last byte written, or -1 after a failed write.
    int32_t writeFile(HFILE file, int32_t position);
    // The same file image, put together in bytes (which grow as needed) instead of a file.
    int32_t writeFile(std::vector<uint8_t>& bytes, int32_t position);
    // 1; see damaged() for whether the image was whole.
    int readFile(HFILE file, int32_t position);
    // The same from the file's bytes in memory.
    int readFile(const uint8_t* bytes, uint32_t size, int32_t position);
    // A new block holding the memory image, owned by the caller; 0 when it cannot be had or
    // the image would pass 65,535 bytes.
    HGLOBAL writeMemory();
    // The offset after the last byte of the image read.
    uint32_t readMemory(HGLOBAL block, uint32_t offset);

    // Files up to a limit are read into memory whole, larger ones record by record; tests
    // lower the limit to read small files the second way (0 restores it).
    static void setWholeReadLimitForTesting(uint32_t bytes);

    // True when the last read of an image stopped early here or in a nested sequence: the
    // image was cut short, held a record or position that does not fit, looped, nested too
    // deeply or held an unknown type code.
    bool damaged() const { return wasDamaged; }

    int16_t ownId{0};
    uint32_t contentSize{0};
    int32_t cursor{0};

private:
    friend class ItemArena;
    // A nested sequence of an image, in the image's arena with its item list.
    explicit StorageSeq(ItemArena* arena);
    StorageSeq* newNested();
    // The blocks that a read of an image makes its items in.
    void freshArena();

    struct ReadState;
    // An item, its id (lookups scan the list, not the items), and whether it lives in the
    // arena of its tree (where it owns nothing) rather than on the heap.
    struct Slot {
        SeqItem* item;
        int32_t id;
        bool pooled;
    };
    template <class Source>
    void readFileImage(Source& source, uint32_t position, ReadState& state, int depth);
    void readMemoryImage(const uint8_t* base, uint32_t size, uint32_t& offset, ReadState& state,
                         int depth);
    bool writeMemoryImage(HGLOBAL& block, MemCursor& cursor);
    template <class Sink> int32_t writeFileImage(Sink& sink, int32_t position);
    void append(SeqItem* item, bool pooled = false);
    // An item of the arena just read, with its id, whose record takes size bytes.
    void appendRead(SeqItem* item, int32_t id, uint32_t size);
    template <class Item, class... Args> void appendNew(Args&&... args);
    StorageSeq* storedObject(WfStorableObject& object);
    void appendNested(StorageSeq* seq, int16_t id);
    void release(const Slot& slot);
    void clearItems();
    SeqItem* item(int32_t index) const { return items[size_t(index)].item; }
    // What findItem answers, inlined in the lookups.
    SeqItem* lookUp(int32_t wanted);
    static unsigned idBucket(int32_t id) { return (uint32_t(id) * 0x9E3779B1u) >> 25; }
    void noteId(int32_t id) { idBits[idBucket(id) / 64] |= uint64_t(1) << (idBucket(id) % 64); }
    bool mayHold(int32_t id) const { return idBits[idBucket(id) / 64] >> (idBucket(id) % 64) & 1; }

    // Made by the root of one image (or one tree built in blocks), which keeps it; declared
    // first, so that it outlives the item list it holds. Every sequence of the tree uses it.
    std::unique_ptr<ItemArena> ownArena;
    ItemArena* arena{nullptr};
    std::pmr::vector<Slot> items;
    // A bit for the ids of the items added since the list was last empty (128 buckets of
    // ids): most lookups of an id that is not there end here.
    uint64_t idBits[2]{};
    bool wasDamaged{false};
};
