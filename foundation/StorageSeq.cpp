#include "foundation/StorageSeq.h"

#include "foundation/WfStorableObject.h"
#include "platform/base/ByteOrder.h"
#include "platform/base/Files.h"
#include "platform/base/GlobalMemory.h"

#include <algorithm>
#include <cstring>
#include <memory>

V_DEFINE_CLASS(StorageSeq, VObject)

// What one read of an image shares across its nested sequences: the positions already read,
// so that positions which lead back into the image, or that two items share, are read once,
// and (for a file image) the bytes that headers and records may still take.
struct StorageSeq::ReadState {
    uint32_t end{0};
    uint32_t untaken{0};
    std::set<uint32_t> visited;
    bool stop{false};
};

StorageSeq::StorageSeq(HFILE file, int32_t position) {
    readFile(file, position);
}

StorageSeq::StorageSeq(HGLOBAL block, uint32_t& offset) {
    offset = readMemory(block, offset);
}

StorageSeq::~StorageSeq() {
    items.freeContents();
}

void StorageSeq::append(SeqItem* item) {
    items.add(item);
    contentSize += item->recordSize();
}

// ---- adding

int StorageSeq::add(int8_t value, int32_t id) {
    append(new CharItem(CHAR_ITEM, id, value));
    return 1;
}
int StorageSeq::add(int16_t value, int32_t id) {
    append(new IntItem(INT_ITEM, id, value));
    return 1;
}
int StorageSeq::add(int32_t value, int32_t id) {
    append(new LongItem(LONG_ITEM, id, value));
    return 1;
}
int StorageSeq::add(float value, int32_t id) {
    append(new FloatItem(FLOAT_ITEM, id, value));
    return 1;
}
int StorageSeq::add(double value, int32_t id) {
    append(new DoubleItem(DOUBLE_ITEM, id, value));
    return 1;
}
int StorageSeq::add(const char* text, int16_t id) {
    append(new StrItem(STR_ITEM, id, text));
    return 1;
}
int StorageSeq::add(const VByteArray& bytes, int16_t id) {
    append(new BinItem(BIN_ITEM, id, bytes));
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

int StorageSeq::putObject(WfStorableObject* object, int16_t id) {
    if (!object)
        return 0;
    auto* seq = new StorageSeq;
    object->store(*seq);
    return addSeq(seq, id);
}

int StorageSeq::addObjects(const VOrdCollect& objects) {
    for (VObject* obj : objects) {
        auto* object = dynamic_cast<WfStorableObject*>(obj);
        if (!object)
            continue;
        auto* seq = new StorageSeq;
        object->store(*seq);
        addSeq(seq, seq->ownId);
    }
    return 1;
}

int StorageSeq::addObject(WfStorableObject* object) {
    VOrdCollect one;
    one.add(object);
    return addObjects(one);
}

// ---- looking up

SeqItem* StorageSeq::findItem(int16_t id) {
    const int32_t wanted = id;
    const int32_t n = count();
    if (cursor < 0 || cursor >= n)
        cursor = 0;
    for (int32_t k = 0; k < n; ++k) {
        int32_t i = (cursor + k) % n;
        SeqItem* it = item(i);
        if (it && it->id == wanted) {
            cursor = i;
            return it;
        }
    }
    return nullptr;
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
    return takeValue(findItem(id), value, &SeqItem::getChar);
}
int StorageSeq::get(int16_t& value, int16_t id) {
    return takeValue(findItem(id), value, &SeqItem::getInt);
}
int StorageSeq::get(int32_t& value, int16_t id) {
    return takeValue(findItem(id), value, &SeqItem::getLong);
}
int StorageSeq::get(float& value, int16_t id) {
    return takeValue(findItem(id), value, &SeqItem::getFloat);
}
int StorageSeq::get(double& value, int16_t id) {
    return takeValue(findItem(id), value, &SeqItem::getDouble);
}

int StorageSeq::get(VString& value, int16_t id) {
    SeqItem* it = findItem(id);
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
    SeqItem* it = findItem(id);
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
    SeqItem* it = findItem(id);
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
    SeqItem* it = findItem(id);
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
    for (VObject* obj : items) {
        auto* it = static_cast<SeqItem*>(obj);
        if (it->id == wanted && it->nested())
            sequences.add(it->nested());
    }
    return sequences.count();
}

int32_t StorageSeq::getItems(VOrdCollect& found, int16_t id) const {
    const int32_t wanted = id;
    for (VObject* obj : items) {
        auto* it = static_cast<SeqItem*>(obj);
        if (it->id == wanted)
            found.add(it);
    }
    return found.count();
}

// ---- removing and navigating

int StorageSeq::removeAt(int32_t index) {
    SeqItem* it = static_cast<SeqItem*>(items.removeAt(index));
    if (!it)
        return 0;
    contentSize -= it->recordSize();
    // The cursor keeps pointing at the item it pointed at, or at a valid index.
    if (index < cursor)
        --cursor;
    if (cursor >= count())
        cursor = count() > 0 ? count() - 1 : 0;
    delete it;
    return 1;
}

int StorageSeq::remove(SeqItem* it) {
    return removeAt(items.indexOf(it));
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
    return static_cast<SeqItem*>(items.last());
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
} // namespace

int32_t StorageSeq::writeFile(HFILE file, int32_t position) {
    if (position < 0)
        return -1;
    int64_t end = int64_t(position) + SEQ_HEADER_SIZE + contentSize;
    if (end > INT32_MAX)
        return -1;
    if (_llseek(file, position, FILE_BEGIN) != position)
        return -1;
    uint8_t h[SEQ_HEADER_SIZE];
    le::put16(h, uint16_t(ownId));
    le::put32(h + 2, contentSize);
    le::put32(h + 6, uint32_t(count()));
    if (!writeAll(file, h, 2) || !writeAll(file, h + 2, 4) || !writeAll(file, h + 6, 4))
        return -1;
    for (VObject* obj : items) {
        auto* it = static_cast<SeqItem*>(obj);
        if (StorageSeq* nested = it->nested()) {
            LONG here = _llseek(file, 0, FILE_CURRENT);
            it->setLong(int32_t(end));
            int32_t after = nested->writeFile(file, int32_t(end));
            if (after < 0 || here < 0 || _llseek(file, here, FILE_BEGIN) != here)
                return -1;
            end = after;
        }
        if (it->writeFile(file) < 0)
            return -1;
    }
    return int32_t(end);
}

int StorageSeq::readFile(HFILE file, int32_t position) {
    ReadState state;
    LONG size = _llseek(file, 0, FILE_END);
    state.end = size < 0 ? 0 : uint32_t(size);
    state.untaken = state.end;
    readFileImage(file, position < 0 ? UINT32_MAX : uint32_t(position), state, 0);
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
void StorageSeq::readFileImage(HFILE file, uint32_t position, ReadState& state, int depth) {
    items.freeContents();
    contentSize = 0;
    cursor = 0;
    wasDamaged = false;
    uint8_t h[SEQ_HEADER_SIZE];
    if (position > state.end || state.end - position < SEQ_HEADER_SIZE ||
        state.untaken < SEQ_HEADER_SIZE ||
        _llseek(file, LONG(position), FILE_BEGIN) != LONG(position) ||
        _lread(file, h, SEQ_HEADER_SIZE) != int32_t(SEQ_HEADER_SIZE)) {
        wasDamaged = true;
        return;
    }
    state.untaken -= SEQ_HEADER_SIZE;
    ownId = int16_t(le::get16(h));
    const uint64_t recordsEnd = uint64_t(position) + SEQ_HEADER_SIZE + le::get32(h + 2);
    const uint32_t n = le::get32(h + 6);
    for (uint32_t i = 0; i < n; ++i) {
        LONG at = _llseek(file, 0, FILE_CURRENT);
        uint8_t code[2];
        if (at < 0 || _lread(file, code, 2) != 2 || _llseek(file, at, FILE_BEGIN) != at) {
            wasDamaged = true;
            return;
        }
        // The record has to fit in the file and in what is not yet taken.
        const auto limit = uint32_t(std::min<uint64_t>(state.end, uint64_t(at) + state.untaken));
        bool bad = false;
        SeqItem* it = makeItem(int16_t(le::get16(code)), file, limit, &bad);
        if (!it) {
            // An unknown code ends this sequence as the format says; it is still damage.
            wasDamaged = true;
            return;
        }
        state.untaken -= it->recordSize();
        if (it->type == SEQ_ITEM) {
            uint32_t nestedAt = uint32_t(it->getLong());
            LONG after = _llseek(file, 0, FILE_CURRENT);
            if (depth + 1 >= MAX_NESTING || nestedAt < recordsEnd ||
                !state.visited.insert(nestedAt).second || after < 0) {
                delete it;
                wasDamaged = true;
                return;
            }
            auto nested = std::make_unique<StorageSeq>();
            nested->readFileImage(file, nestedAt, state, depth + 1);
            wasDamaged = wasDamaged || nested->wasDamaged;
            static_cast<LongItem*>(it)->setNested(std::move(nested));
            if (_llseek(file, after, FILE_BEGIN) != after) {
                delete it;
                wasDamaged = true;
                return;
            }
        }
        append(it);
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
    for (VObject* obj : items) {
        auto* it = static_cast<SeqItem*>(obj);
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
    ReadState state;
    MemCursor c;
    c.base = static_cast<uint8_t*>(GlobalLock(block));
    c.size = c.base ? GlobalSize(block) : 0;
    c.offset = offset;
    state.end = c.size;
    items.freeContents();
    contentSize = 0;
    if (!c.base) {
        wasDamaged = true;
        return offset;
    }
    readMemoryImage(c, state, 0);
    GlobalUnlock(block);
    return c.offset;
}

// Rules for a damaged memory image, enforced here: every copy is bounded by the block's
// size; a nested offset must lie at or behind the end of the record that names it and be
// read only once; nesting stops at MAX_NESTING. Any damage (as an unknown type code does by
// the format) ends the reading of the whole image where it stands; what was read stays.
void StorageSeq::readMemoryImage(MemCursor& c, ReadState& state, int depth) {
    cursor = 0;
    wasDamaged = false;
    uint8_t h[SEQ_HEADER_SIZE];
    if (!cursorRead(c, h, SEQ_HEADER_SIZE)) {
        c.failed = false;
        wasDamaged = state.stop = true;
        return;
    }
    ownId = int16_t(le::get16(h));
    const uint32_t n = le::get32(h + 6);
    for (uint32_t i = 0; i < n && !state.stop; ++i) {
        uint8_t code[2];
        uint32_t at = c.offset;
        if (!cursorRead(c, code, 2)) {
            c.failed = false;
            c.offset = at;
            wasDamaged = state.stop = true;
            return;
        }
        c.offset = at;
        bool bad = false;
        SeqItem* it = makeItem(int16_t(le::get16(code)), c, &bad);
        if (!it) {
            c.failed = false;
            c.offset = at;
            wasDamaged = state.stop = true;
            return;
        }
        if (it->type == SEQ_ITEM) {
            uint32_t nestedAt = uint32_t(it->getLong());
            if (depth + 1 >= MAX_NESTING || nestedAt < c.offset || nestedAt > c.size ||
                !state.visited.insert(nestedAt).second) {
                delete it;
                c.offset = at;
                wasDamaged = state.stop = true;
                return;
            }
            auto nested = std::make_unique<StorageSeq>();
            c.offset = nestedAt;
            nested->readMemoryImage(c, state, depth + 1);
            wasDamaged = wasDamaged || nested->wasDamaged;
            static_cast<LongItem*>(it)->setNested(std::move(nested));
        }
        append(it);
    }
}
