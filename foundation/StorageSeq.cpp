#include "foundation/StorageSeq.h"

#include "foundation/ItemArena.h"
#include "foundation/WfStorableObject.h"
#include "platform/base/ByteOrder.h"
#include "platform/base/Files.h"
#include "platform/base/GlobalMemory.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <unordered_set>

V_DEFINE_CLASS(StorageSeq, VObject)

namespace {

// The nested positions one read has met. Positions inside the image are kept as bits, one
// per byte of the image (up to a bound, so that a huge file costs no huge table), in a block
// an earlier read may have left; the others (damage, or past the bound) in a set.
class PositionSet {
public:
    PositionSet() = default;
    PositionSet(const PositionSet&) = delete;
    PositionSet& operator=(const PositionSet&) = delete;
    ~PositionSet() { ItemArena::giveBack(std::move(block)); }
    void cover(uint32_t size) {
        constexpr uint32_t MOST_BITS = 256 * 1024 * 1024;
        bitCount = size_t(std::min(size, MOST_BITS)) + 1;
        const size_t bytes = (bitCount + 7) / 8;
        block = ItemArena::borrow(bytes);
        std::memset(block.bytes.get(), 0, bytes);
    }
    // True when the position was not met before.
    bool insert(uint32_t position) {
        if (position >= bitCount)
            return beyond.insert(position).second;
        auto& byte = reinterpret_cast<uint8_t*>(block.bytes.get())[position / 8];
        const auto bit = uint8_t(1u << (position % 8));
        if (byte & bit)
            return false;
        byte |= bit;
        return true;
    }

private:
    ItemArena::Block block;
    size_t bitCount{0};
    std::unordered_set<uint32_t> beyond;
};

} // namespace

// What one read of an image shares across its nested sequences: the positions already read,
// so that positions which lead back into the image, or that two items share, are read once,
// and (for a file image) the bytes that headers and records may still take.
struct StorageSeq::ReadState {
    explicit ReadState(uint32_t size)
        : end(size), untaken(size), slotsLeft(size / ITEM_HEADER_SIZE) {
        visited.cover(size);
    }
    // Room for the records a sequence's header counts, made at once while the counts of all
    // the read's headers stay within the records the image could hold (every record takes
    // ten bytes at least): a sound image gets all its lists made to size, a damaged one makes
    // the lists grow as records come.
    void reserve(std::pmr::vector<Slot>& items, uint32_t n) {
        constexpr uint32_t FIRST_ROOM = 16;
        if (n <= slotsLeft) {
            slotsLeft -= n;
            items.reserve(n);
        } else {
            items.reserve(std::min(n, FIRST_ROOM));
        }
    }
    uint32_t end{0};
    uint32_t untaken{0};
    uint32_t slotsLeft{0};
    PositionSet visited;
    bool stop{false};
};

StorageSeq::StorageSeq(HFILE file, int32_t position) {
    readFile(file, position);
}

StorageSeq::StorageSeq(HGLOBAL block, uint32_t& offset) {
    offset = readMemory(block, offset);
}

StorageSeq::~StorageSeq() {
    clearItems();
}

void StorageSeq::append(SeqItem* item, bool pooled) {
    items.push_back(Slot{item, item->id, pooled});
    noteId(item->id);
    contentSize += item->recordSize();
    // A heap item in a tree of the arena has to be deleted when the tree goes.
    if (!pooled && arena)
        ++arena->owningObjects;
}

[[gnu::always_inline]] inline void StorageSeq::appendRead(SeqItem* item, int32_t id,
                                                          uint32_t size) {
    items.push_back(Slot{item, id, true});
    noteId(id);
    contentSize += size;
}

// An item of the arena is only destroyed; its memory goes with the arena.
void StorageSeq::release(const Slot& slot) {
    if (slot.pooled) {
        slot.item->~SeqItem();
    } else {
        if (arena)
            --arena->owningObjects;
        delete slot.item;
    }
}

void StorageSeq::clearItems() {
    // Items of the arena own nothing: while no heap item is in the tree, none needs releasing.
    if (!arena || arena->owningObjects) {
        // Releasing an item touches no other item of this list.
        for (const Slot& slot : items)
            release(slot);
    }
    items.clear();
    std::fill(std::begin(idBits), std::end(idBits), 0);
}

StorageSeq::StorageSeq(ItemArena* inArena) : arena(inArena), items(arena) {}

StorageSeq::StorageSeq(InBlocks)
    : ownArena(std::make_unique<ItemArena>()), arena(ownArena.get()), items(arena) {}

void StorageSeq::freshArena() {
    // An item list that lives in the blocks keeps them; any other read starts blocks anew.
    if (!arena || items.get_allocator().resource() != arena) {
        ownArena = std::make_unique<ItemArena>();
        arena = ownArena.get();
    }
}

StorageSeq* StorageSeq::newNested() {
    return arena->make<StorageSeq>(arena);
}

// ---- adding

// A new item of this sequence: in its blocks when it has them.
template <class Item, class... Args> void StorageSeq::appendNew(Args&&... args) {
    if (arena)
        append(arena->make<Item>(std::forward<Args>(args)...), true);
    else
        append(new Item(std::forward<Args>(args)...));
}

int StorageSeq::add(int8_t value, int32_t id) {
    appendNew<CharItem>(CHAR_ITEM, id, value);
    return 1;
}
int StorageSeq::add(int16_t value, int32_t id) {
    appendNew<IntItem>(INT_ITEM, id, value);
    return 1;
}
int StorageSeq::add(int32_t value, int32_t id) {
    appendNew<LongItem>(LONG_ITEM, id, value);
    return 1;
}
int StorageSeq::add(float value, int32_t id) {
    appendNew<FloatItem>(FLOAT_ITEM, id, value);
    return 1;
}
int StorageSeq::add(double value, int32_t id) {
    appendNew<DoubleItem>(DOUBLE_ITEM, id, value);
    return 1;
}
// In blocks, a text's or bytes' payload lies in them too.
int StorageSeq::add(const char* text, int16_t id) {
    if (arena)
        appendNew<PooledPayloadItem>(STR_ITEM, id, reinterpret_cast<const uint8_t*>(text),
                                     text ? uint32_t(std::strlen(text)) : 0, *arena);
    else
        appendNew<StrItem>(STR_ITEM, id, text);
    return 1;
}
int StorageSeq::add(const VByteArray& bytes, int16_t id) {
    if (arena)
        appendNew<PooledPayloadItem>(BIN_ITEM, id, bytes.data(), uint32_t(bytes.size()), *arena);
    else
        appendNew<BinItem>(BIN_ITEM, id, bytes);
    return 1;
}
int StorageSeq::addItem(SeqItem* item) {
    if (!item)
        return 0;
    append(item);
    return 1;
}

int StorageSeq::addSeq(StorageSeq* seq, int16_t id) {
    if (!seq)
        return 0;
    seq->ownId = id;
    auto* item = new LongItem(SEQ_ITEM, id, 0);
    item->setNested(std::unique_ptr<StorageSeq>(seq));
    append(item);
    return 1;
}

// The sequence an object stores itself into, as a nested one of this sequence: in its blocks
// when it has them.
StorageSeq* StorageSeq::storedObject(WfStorableObject& object) {
    StorageSeq* seq = arena ? newNested() : new StorageSeq;
    object.store(*seq);
    return seq;
}

void StorageSeq::appendNested(StorageSeq* seq, int16_t id) {
    seq->ownId = id;
    if (!arena) {
        addSeq(seq, id);
        return;
    }
    auto* item = arena->make<LongItem>(SEQ_ITEM, id, 0);
    item->setNestedInArena(seq);
    append(item, true);
}

StorageSeq* StorageSeq::addNewSeq(int16_t id) {
    StorageSeq* seq = arena ? newNested() : new StorageSeq;
    appendNested(seq, id);
    return seq;
}

int StorageSeq::putObject(WfStorableObject* object, int16_t id) {
    if (!object)
        return 0;
    appendNested(storedObject(*object), id);
    return 1;
}

int StorageSeq::addObjects(const VOrdCollect& objects) {
    for (VObject* obj : objects) {
        auto* object = dynamic_cast<WfStorableObject*>(obj);
        if (!object)
            continue;
        StorageSeq* seq = storedObject(*object);
        appendNested(seq, seq->ownId);
    }
    return 1;
}

int StorageSeq::addObject(WfStorableObject* object) {
    VOrdCollect one;
    one.add(object);
    return addObjects(one);
}

// ---- looking up

[[gnu::always_inline]] inline SeqItem* StorageSeq::lookUp(int32_t wanted) {
    const int32_t n = count();
    if (cursor < 0 || cursor >= n)
        cursor = 0;
    if (!mayHold(wanted))
        return nullptr;
    const Slot* slots = items.data();
    // From the cursor to the end, then from the first item up to the cursor.
    for (int32_t i = cursor; i < n; ++i)
        if (slots[i].id == wanted) {
            cursor = i;
            return slots[i].item;
        }
    for (int32_t i = 0; i < cursor; ++i)
        if (slots[i].id == wanted) {
            cursor = i;
            return slots[i].item;
        }
    return nullptr;
}

SeqItem* StorageSeq::findItem(int16_t id) {
    return lookUp(id);
}

namespace {
template <class T> int takeValue(SeqItem* it, T& value, T (SeqItem::*getter)() const) {
    if (!it)
        return 0;
    value = (it->*getter)();
    return 1;
}
} // namespace

int StorageSeq::get(int8_t& value, int16_t id) {
    return takeValue(lookUp(id), value, &SeqItem::getChar);
}
int StorageSeq::get(int16_t& value, int16_t id) {
    return takeValue(lookUp(id), value, &SeqItem::getInt);
}
int StorageSeq::get(int32_t& value, int16_t id) {
    return takeValue(lookUp(id), value, &SeqItem::getLong);
}
int StorageSeq::get(float& value, int16_t id) {
    return takeValue(lookUp(id), value, &SeqItem::getFloat);
}
int StorageSeq::get(double& value, int16_t id) {
    return takeValue(lookUp(id), value, &SeqItem::getDouble);
}

int StorageSeq::get(VString& value, int16_t id) {
    SeqItem* it = lookUp(id);
    if (!it)
        return 0;
    const char* s = it->getString();
    // A byte item's bytes are not terminated: take exactly its length.
    if (s && it->type == BIN_ITEM)
        value.puts(s, it->length);
    else
        value.puts(s ? s : "");
    return 1;
}

int StorageSeq::get(char* buffer, int16_t id, size_t n) {
    SeqItem* it = lookUp(id);
    if (!it)
        return 0;
    const char* s = it->getString();
    size_t have = s ? size_t(it->length) : 0;
    // strncpy's rule: copy up to n characters, zero-fill the rest of the n.
    size_t copied = 0;
    for (; copied < n && copied < have && s[copied]; ++copied)
        buffer[copied] = s[copied];
    for (size_t i = copied; i < n; ++i)
        buffer[i] = 0;
    return 1;
}

int StorageSeq::get(VByteArray& bytes, int16_t id) {
    SeqItem* it = lookUp(id);
    if (!it)
        return 0;
    const char* s = it->getString();
    if (!s)
        return 1;
    if (bytes.size() < it->length)
        bytes.resize(it->length);
    // An empty container has no storage to copy into, and an empty payload needs none.
    if (it->length)
        std::memcpy(bytes.data(), s, it->length);
    return 1;
}

StorageSeq* StorageSeq::getSeq(int16_t id) {
    SeqItem* it = lookUp(id);
    return it ? it->nested() : nullptr;
}

int StorageSeq::getObject(WfStorableObject* object, int16_t id) {
    StorageSeq* seq = getSeq(id);
    if (!seq || !object)
        return 0;
    object->restore(*seq);
    return 1;
}

int32_t StorageSeq::getSeqs(VOrdCollect& sequences, int16_t id) const {
    const int32_t wanted = id;
    for (const Slot& slot : items)
        if (slot.id == wanted && slot.item->nested())
            sequences.add(slot.item->nested());
    return sequences.count();
}

int32_t StorageSeq::getItems(VOrdCollect& found, int16_t id) const {
    const int32_t wanted = id;
    for (const Slot& slot : items)
        if (slot.id == wanted)
            found.add(slot.item);
    return found.count();
}

// ---- removing and navigating

int StorageSeq::removeAt(int32_t index) {
    if (index < 0 || index >= count())
        return 0;
    const Slot slot = items[size_t(index)];
    items.erase(items.begin() + index);
    contentSize -= slot.item->recordSize();
    // The cursor keeps pointing at the item it pointed at, or at a valid index.
    if (index < cursor)
        --cursor;
    if (cursor >= count())
        cursor = count() > 0 ? count() - 1 : 0;
    release(slot);
    return 1;
}

int StorageSeq::remove(SeqItem* it) {
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].item == it)
            return removeAt(int32_t(i));
    return 0;
}

SeqItem* StorageSeq::first() {
    if (items.empty())
        return nullptr;
    cursor = 0;
    return item(0);
}

SeqItem* StorageSeq::next() {
    ++cursor;
    if (cursor >= count()) {
        --cursor;
        return nullptr;
    }
    return item(cursor);
}

SeqItem* StorageSeq::previous() {
    --cursor;
    if (cursor < 0) {
        cursor = 0;
        return nullptr;
    }
    return item(cursor);
}

SeqItem* StorageSeq::last() const {
    return items.empty() ? nullptr : items.back().item;
}

SeqItem* StorageSeq::itemAt(int32_t index) {
    if (index < 0 || index >= count())
        return nullptr;
    cursor = index;
    return item(index);
}

// ---- file image

namespace {

bool writeAll(HFILE file, const void* bytes, uint32_t n) {
    return _lwrite(file, bytes, n) == int32_t(n);
}

// Files up to this size are read into memory in one transfer and parsed there; a larger one
// is read record by record.
constexpr uint32_t WHOLE_READ_LIMIT = 256 * 1024 * 1024;
uint32_t wholeReadLimit = WHOLE_READ_LIMIT;

// A file image written to the file, field by field as the record layouts list them.
class FileSink {
public:
    explicit FileSink(HFILE file) : file(file) {}
    bool seek(int32_t position) { return _llseek(file, position, FILE_BEGIN) == position; }
    LONG tell() { return _llseek(file, 0, FILE_CURRENT); }
    bool header(const uint8_t* h) {
        return writeAll(file, h, 2) && writeAll(file, h + 2, 4) && writeAll(file, h + 6, 4);
    }
    bool record(SeqItem& item) { return item.writeFile(file) >= 0; }

private:
    HFILE file;
};

// A file image put together in memory: the bytes grow to every position written, and a gap
// left for later records is zero until they fill it.
class ByteSink {
public:
    explicit ByteSink(std::vector<uint8_t>& bytes) : bytes(bytes) {}
    bool seek(int32_t position) {
        at = uint32_t(position);
        return true;
    }
    LONG tell() const { return LONG(at); }
    bool header(const uint8_t* h) {
        room(SEQ_HEADER_SIZE);
        std::memcpy(bytes.data() + at, h, SEQ_HEADER_SIZE);
        at += SEQ_HEADER_SIZE;
        return true;
    }
    bool record(SeqItem& item) {
        room(item.recordSize());
        MemCursor c;
        c.base = bytes.data();
        c.size = uint32_t(bytes.size());
        c.offset = at;
        item.writeMemory(c);
        at = c.offset;
        return !c.failed;
    }

private:
    void room(uint32_t n) {
        if (bytes.size() < size_t(at) + n)
            bytes.resize(size_t(at) + n);
    }
    std::vector<uint8_t>& bytes;
    uint32_t at{0};
};

// The bytes of an image in memory.
class ByteSource {
public:
    ByteSource(const uint8_t* data, uint32_t size) : data(data), size(size) {}
    // The n bytes at position, or null when they do not all lie in the image.
    const uint8_t* fetch(uint32_t position, uint32_t n) const {
        return position <= size && n <= size - position ? data + position : nullptr;
    }

private:
    const uint8_t* data;
    uint32_t size;
};

// The bytes of a file too large to be read into memory at once, fetched when asked.
class FileSource {
public:
    explicit FileSource(HFILE file) : file(file) {}
    const uint8_t* fetch(uint32_t position, uint32_t n) {
        if (_llseek(file, LONG(position), FILE_BEGIN) != LONG(position))
            return nullptr;
        buffer.resize(n);
        return _lread(file, buffer.data(), n) == int32_t(n) ? buffer.data() : nullptr;
    }

private:
    HFILE file;
    std::vector<uint8_t> buffer;
};

// What a record's header says, as read with its item.
struct Record {
    int16_t type;
    int32_t id;
    uint32_t size;
    // The nested position of a nested-sequence item.
    uint32_t nestedAt;
};

// The item of the record at position, when all of the record lies before limit, its type code
// is known and a number has its width; null otherwise. Inlined, as it runs for each record of
// an image; the caller takes the header's fields from record, not from the item just made.
template <class Source>
[[gnu::always_inline]] inline SeqItem* readRecord(Source& source, uint32_t position, uint32_t limit,
                                                  ItemArena& arena, Record& record) {
    if (position > limit || limit - position < ITEM_HEADER_SIZE)
        return nullptr;
    const uint8_t* header = source.fetch(position, ITEM_HEADER_SIZE);
    if (!header)
        return nullptr;
    const auto type = int16_t(le::get16(header));
    const uint32_t length = le::get32(header + 6);
    const int32_t width = fixedPayloadLength(type);
    if (!isItemType(type) || length > limit - position - ITEM_HEADER_SIZE ||
        (width >= 0 && length != uint32_t(width)))
        return nullptr;
    const auto id = int32_t(le::get32(header + 2));
    const uint8_t* bytes = source.fetch(position, ITEM_HEADER_SIZE + length);
    if (!bytes)
        return nullptr;
    const uint8_t* payload = bytes + ITEM_HEADER_SIZE;
    record = Record{type, id, ITEM_HEADER_SIZE + length, type == SEQ_ITEM ? le::get32(payload) : 0};
    return itemOfPayload(type, id, length, payload, arena);
}

// An item of the arena that is not kept.
void discard(SeqItem* item) {
    item->~SeqItem();
}

} // namespace

void StorageSeq::setWholeReadLimitForTesting(uint32_t bytes) {
    wholeReadLimit = bytes ? bytes : WHOLE_READ_LIMIT;
}

int32_t StorageSeq::writeFile(HFILE file, int32_t position) {
    FileSink sink(file);
    return writeFileImage(sink, position);
}

int32_t StorageSeq::writeFile(std::vector<uint8_t>& bytes, int32_t position) {
    ByteSink sink(bytes);
    return writeFileImage(sink, position);
}

template <class Sink> int32_t StorageSeq::writeFileImage(Sink& sink, int32_t position) {
    if (position < 0)
        return -1;
    int64_t end = int64_t(position) + SEQ_HEADER_SIZE + contentSize;
    if (end > INT32_MAX)
        return -1;
    if (!sink.seek(position))
        return -1;
    uint8_t h[SEQ_HEADER_SIZE];
    le::put16(h, uint16_t(ownId));
    le::put32(h + 2, contentSize);
    le::put32(h + 6, uint32_t(count()));
    if (!sink.header(h))
        return -1;
    for (const Slot& slot : items) {
        SeqItem* it = slot.item;
        if (StorageSeq* nested = it->nested()) {
            LONG here = sink.tell();
            it->setLong(int32_t(end));
            int32_t after = nested->writeFileImage(sink, int32_t(end));
            if (after < 0 || here < 0 || !sink.seek(here))
                return -1;
            end = after;
        }
        if (!sink.record(*it))
            return -1;
    }
    return int32_t(end);
}

int StorageSeq::readFile(HFILE file, int32_t position) {
    LONG size = _llseek(file, 0, FILE_END);
    const uint32_t end = size < 0 ? 0 : uint32_t(size);
    if (end <= wholeReadLimit) {
        // Not zeroed: the read fills every byte or the bytes are not used.
        ItemArena::Block block = ItemArena::borrow(end);
        auto* bytes = reinterpret_cast<uint8_t*>(block.bytes.get());
        const bool whole =
            _llseek(file, 0, FILE_BEGIN) == 0 && _lread(file, bytes, end) == int32_t(end);
        if (whole)
            readFile(bytes, end, position);
        ItemArena::giveBack(std::move(block));
        if (whole)
            return 1;
    }
    ReadState state(end);
    clearItems();
    freshArena();
    FileSource source(file);
    readFileImage(source, position < 0 ? UINT32_MAX : uint32_t(position), state, 0);
    return 1;
}

int StorageSeq::readFile(const uint8_t* bytes, uint32_t size, int32_t position) {
    ReadState state(size);
    clearItems();
    freshArena();
    ByteSource source(bytes, size);
    readFileImage(source, position < 0 ? UINT32_MAX : uint32_t(position), state, 0);
    return 1;
}

// Rules for a damaged file image, enforced here: a sequence whose header does not fit is
// empty; reading a sequence stops at the first record that does not fit, has a length other
// than its type's width or an unknown type code; a nested position must lie behind the
// records of the sequence that names it (where the writer puts it), inside the file, and be
// read only once; nesting stops at MAX_NESTING; the headers and records read never take more
// bytes in all than the file has (each byte of a sound file belongs to one of them, so
// sequences that overlap one another cannot make the tree outgrow the file). Each stop marks
// the sequence damaged, the parent goes on with its next record, and the items read before
// the stop stay.
template <class Source>
void StorageSeq::readFileImage(Source& source, uint32_t position, ReadState& state, int depth) {
    // The list is empty: a nested sequence is new, a root's read has emptied it.
    contentSize = 0;
    cursor = 0;
    wasDamaged = false;
    const uint8_t* h = nullptr;
    if (position > state.end || state.end - position < SEQ_HEADER_SIZE ||
        state.untaken < SEQ_HEADER_SIZE || !(h = source.fetch(position, SEQ_HEADER_SIZE))) {
        wasDamaged = true;
        return;
    }
    state.untaken -= SEQ_HEADER_SIZE;
    ownId = int16_t(le::get16(h));
    const uint64_t recordsEnd = uint64_t(position) + SEQ_HEADER_SIZE + le::get32(h + 2);
    const uint32_t n = le::get32(h + 6);
    uint32_t at = position + SEQ_HEADER_SIZE;
    state.reserve(items, n);
    for (uint32_t i = 0; i < n; ++i) {
        // The record has to fit in the file and in what is not yet taken.
        const auto limit = uint32_t(std::min<uint64_t>(state.end, uint64_t(at) + state.untaken));
        Record record;
        SeqItem* it = readRecord(source, at, limit, *arena, record);
        if (!it) {
            // An unknown code ends this sequence as the format says; it is still damage.
            wasDamaged = true;
            return;
        }
        state.untaken -= record.size;
        at += record.size;
        if (record.type == SEQ_ITEM) {
            auto* seqItem = static_cast<LongItem*>(it);
            const uint32_t nestedAt = record.nestedAt;
            if (depth + 1 >= MAX_NESTING || nestedAt < recordsEnd ||
                !state.visited.insert(nestedAt)) {
                discard(it);
                wasDamaged = true;
                return;
            }
            StorageSeq* nested = newNested();
            seqItem->setNestedInArena(nested);
            nested->readFileImage(source, nestedAt, state, depth + 1);
            wasDamaged = wasDamaged || nested->wasDamaged;
        }
        appendRead(it, record.id, record.size);
    }
}

// ---- memory image

namespace {

// Grows the block (by step, or by what is needed when that is more) so that need bytes fit
// behind the cursor; the cursor follows the block, which moves.
bool ensureRoom(HGLOBAL& block, MemCursor& c, uint32_t need, uint32_t step) {
    if (c.size - c.offset >= need)
        return true;
    uint32_t grow = std::max(step, need - (c.size - c.offset));
    if (uint64_t(c.size) + grow > MEMORY_IMAGE_LIMIT + uint64_t(MEMORY_IMAGE_STEP))
        return false; // the image could never be kept in 16-bit offsets
    GlobalUnlock(block);
    HGLOBAL bigger = GlobalReAlloc(block, c.size + grow, GMEM_MOVEABLE | GMEM_ZEROINIT);
    c.base = static_cast<uint8_t*>(GlobalLock(block));
    if (!bigger || !c.base)
        return false;
    c.size = GlobalSize(block);
    return true;
}

} // namespace

HGLOBAL StorageSeq::writeMemory() {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, MEMORY_IMAGE_STEP);
    if (!block)
        return 0;
    MemCursor c;
    c.base = static_cast<uint8_t*>(GlobalLock(block));
    c.size = GlobalSize(block);
    bool ok = c.base && writeMemoryImage(block, c) && c.offset <= MEMORY_IMAGE_LIMIT;
    GlobalUnlock(block);
    // An image that would pass 16-bit offsets is refused, never wrapped.
    if (!ok || !GlobalReAlloc(block, c.offset, GMEM_MOVEABLE | GMEM_ZEROINIT)) {
        GlobalFree(block);
        return 0;
    }
    return block;
}

bool StorageSeq::writeMemoryImage(HGLOBAL& block, MemCursor& c) {
    if (c.size - c.offset < MEMORY_IMAGE_RESERVE &&
        !ensureRoom(block, c, c.size - c.offset + 1, MEMORY_IMAGE_STEP))
        return false;
    uint8_t h[SEQ_HEADER_SIZE];
    le::put16(h, uint16_t(ownId));
    le::put32(h + 2, contentSize);
    le::put32(h + 6, uint32_t(count()));
    if (!ensureRoom(block, c, SEQ_HEADER_SIZE, MEMORY_IMAGE_STEP) ||
        !cursorWrite(c, h, SEQ_HEADER_SIZE))
        return false;
    for (const Slot& slot : items) {
        SeqItem* it = slot.item;
        // The room is tested before every record, so no record passes the block's end.
        if (!ensureRoom(block, c, it->recordSize(), MEMORY_IMAGE_STEP))
            return false;
        if (StorageSeq* nested = it->nested()) {
            it->setLong(int32_t(c.offset + it->recordSize()));
            if (it->writeMemory(c) != 1 || !nested->writeMemoryImage(block, c))
                return false;
        } else if (it->writeMemory(c) != 1) {
            return false;
        }
        if (c.offset > MEMORY_IMAGE_LIMIT)
            return false;
    }
    return true;
}

uint32_t StorageSeq::readMemory(HGLOBAL block, uint32_t offset) {
    auto* base = static_cast<uint8_t*>(GlobalLock(block));
    const uint32_t size = base ? GlobalSize(block) : 0;
    ReadState state(size);
    clearItems();
    contentSize = 0;
    if (!base) {
        wasDamaged = true;
        return offset;
    }
    freshArena();
    readMemoryImage(base, size, offset, state, 0);
    GlobalUnlock(block);
    return offset;
}

// Rules for a damaged memory image, enforced here: every record must lie in the block; a
// nested offset must lie at or behind the end of the record that names it and be read only
// once; nesting stops at MAX_NESTING. Any damage (as an unknown type code does by the format)
// ends the reading of the whole image where it stands; what was read stays.
void StorageSeq::readMemoryImage(const uint8_t* base, uint32_t size, uint32_t& offset,
                                 ReadState& state, int depth) {
    cursor = 0;
    wasDamaged = false;
    if (offset > size || size - offset < SEQ_HEADER_SIZE) {
        wasDamaged = state.stop = true;
        return;
    }
    const uint8_t* h = base + offset;
    offset += SEQ_HEADER_SIZE;
    ownId = int16_t(le::get16(h));
    const uint32_t n = le::get32(h + 6);
    ByteSource source(base, size);
    state.reserve(items, n);
    for (uint32_t i = 0; i < n && !state.stop; ++i) {
        const uint32_t at = offset;
        Record record;
        SeqItem* it = readRecord(source, at, size, *arena, record);
        if (!it) {
            wasDamaged = state.stop = true;
            return;
        }
        offset = at + record.size;
        if (record.type == SEQ_ITEM) {
            auto* seqItem = static_cast<LongItem*>(it);
            const uint32_t nestedAt = record.nestedAt;
            if (depth + 1 >= MAX_NESTING || nestedAt < offset || nestedAt > size ||
                !state.visited.insert(nestedAt)) {
                discard(it);
                offset = at;
                wasDamaged = state.stop = true;
                return;
            }
            StorageSeq* nested = newNested();
            seqItem->setNestedInArena(nested);
            offset = nestedAt;
            nested->readMemoryImage(base, size, offset, state, depth + 1);
            wasDamaged = wasDamaged || nested->wasDamaged;
        }
        appendRead(it, record.id, record.size);
    }
}
