/*
 * Turns typed items into little-endian records, a 10-byte header and then the payload, and back
 * again, through a file handle or a bounded MemCursor. Writers put the header first; readers check
 * that the announced payload fits before they size a buffer or move a byte of it. A failed file
 * read only answers 0, while a cursor also remembers the failure and refuses later copies. Records
 * that already lie in memory take a shorter path: itemOfRecord checks the header fields and
 * itemOfPayload builds the matching item in an arena.
 */
#include "foundation/SeqItem.h"

#include "foundation/ItemArena.h"
#include "foundation/StorageSeq.h"
#include "platform/base/ByteOrder.h"
#include "platform/base/Files.h"

#include <cmath>
#include <cstring>

V_DEFINE_CLASS(SeqItem, VObject)
V_DEFINE_CLASS(CharItem, SeqItem)
V_DEFINE_CLASS(IntItem, SeqItem)
V_DEFINE_CLASS(LongItem, SeqItem)
V_DEFINE_CLASS(FloatItem, SeqItem)
V_DEFINE_CLASS(DoubleItem, SeqItem)
V_DEFINE_CLASS(StrItem, SeqItem)
V_DEFINE_CLASS(BinItem, SeqItem)
V_DEFINE_ABSTRACT_CLASS(PooledPayloadItem, SeqItem)

namespace {

// A real truncated toward zero as a 64-bit integer, as the x87/SSE conversion does: a value
// that has no 64-bit form (NaN, infinite, too large) gives the integer indefinite.
int64_t truncated(double x) {
    // The upper bound is 2^63, which a double holds exactly but int64_t does not, so it is
    // excluded; -2^63 is valid and passes. Without this test the cast below would be undefined for
    // such values.
    if (std::isnan(x) || x >= 9223372036854775808.0 || x < -9223372036854775808.0)
        return INT64_MIN;
    return int64_t(x);
}

// A payload is read only when the whole of it lies before end; positions are 32 bits.
bool payloadFits(HFILE file, uint32_t length, uint32_t end) {
    // Seeking by 0 only reports the position. The length is compared with what remains, since
    // adding it to the position could wrap: at 100 with end 110, a length of 10 fits and 11 does
    // not.
    LONG pos = _llseek(file, 0, FILE_CURRENT);
    return pos >= 0 && uint32_t(pos) <= end && length <= end - uint32_t(pos);
}

bool writeAll(HFILE file, const void* bytes, uint32_t n) {
    // An empty payload counts as written without a call; a short write counts as failure.
    return n == 0 || _lwrite(file, bytes, n) == int32_t(n);
}

bool readAll(HFILE file, void* bytes, uint32_t n) {
    return n == 0 || _lread(file, bytes, n) == int32_t(n);
}

} // namespace

// Copies all n bytes or none. With size 20 and offset 15, 5 bytes fit; 6 set failed and leave the
// offset at 15, after which even a single byte is refused. The offset is tested first so that the
// subtraction can't wrap.
bool cursorWrite(MemCursor& c, const void* source, uint32_t n) {
    if (c.failed || c.offset > c.size || n > c.size - c.offset) {
        c.failed = true;
        return false;
    }
    if (n)
        std::memcpy(c.base + c.offset, source, n);
    c.offset += n;
    return true;
}

bool cursorRead(MemCursor& c, void* target, uint32_t n) {
    if (c.failed || c.offset > c.size || n > c.size - c.offset) {
        c.failed = true;
        return false;
    }
    // memcpy must not get a null pointer even for a count of 0, and an empty target may have one.
    if (n)
        std::memcpy(target, c.base + c.offset, n);
    c.offset += n;
    return true;
}

// ---- record headers

namespace {
// Type goes to bytes 0-1, id to 2-5, length to 6-9. Type 1001, id 5, length 2 gives E9 03 05 00 00
// 00 02 00 00 00.
void packHeader(uint8_t* h, int16_t type, int32_t id, uint32_t length) {
    le::put16(h, uint16_t(type));
    le::put32(h + 2, uint32_t(id));
    le::put32(h + 6, length);
}
void unpackHeader(const uint8_t* h, int16_t& type, int32_t& id, uint32_t& length) {
    type = int16_t(le::get16(h));
    id = int32_t(le::get32(h + 2));
    length = le::get32(h + 6);
}
} // namespace

// Failure is -1 here, so callers test for a negative result; the cursor overload answers a bool. A
// failure midway leaves the fields already written in the file.
int SeqItem::writeHeader(HFILE file) const {
    uint8_t h[ITEM_HEADER_SIZE];
    packHeader(h, type, id, length);
    // The three fields are written one by one, each checked, as the record layout lists them.
    if (!writeAll(file, h, 2) || !writeAll(file, h + 2, 4) || !writeAll(file, h + 6, 4))
        return -1;
    return 1;
}

bool SeqItem::writeHeader(MemCursor& c) const {
    uint8_t h[ITEM_HEADER_SIZE];
    packHeader(h, type, id, length);
    return cursorWrite(c, h, ITEM_HEADER_SIZE);
}

bool SeqItem::readHeader(HFILE file, uint32_t end) {
    uint8_t h[ITEM_HEADER_SIZE];
    // Cleared first, so that a failed read can't leave the length of an earlier record beside an
    // emptied value.
    length = 0;
    if (!payloadFits(file, ITEM_HEADER_SIZE, end) || !readAll(file, h, ITEM_HEADER_SIZE))
        return false;
    unpackHeader(h, type, id, length);
    // The position is now just behind the header, so this measures the payload alone. On failure
    // type and id keep what the record said; only length is cleared.
    if (!payloadFits(file, length, end)) {
        length = 0;
        return false;
    }
    return true;
}

bool SeqItem::readHeader(MemCursor& c) {
    uint8_t h[ITEM_HEADER_SIZE];
    length = 0;
    if (!cursorRead(c, h, ITEM_HEADER_SIZE))
        return false;
    unpackHeader(h, type, id, length);
    if (c.offset > c.size || length > c.size - c.offset) {
        length = 0;
        // The header has been consumed by now, so the cursor is marked failed to keep later reads
        // from starting in the middle of a record.
        c.failed = true;
        return false;
    }
    return true;
}

// ---- numeric items

template <class Value, int16_t Code> void NumericItem<Value, Code>::putPayload(uint8_t* p) const {
    // The real types are told apart by type before the widths are compared: float is as wide as
    // int32_t and would otherwise be converted to an integer and lose its fraction.
    if constexpr (std::is_same_v<Value, float>)
        le::putFloat(p, value);
    else if constexpr (std::is_same_v<Value, double>)
        le::putDouble(p, value);
    else if constexpr (sizeof(Value) == 1)
        p[0] = uint8_t(value);
    else if constexpr (sizeof(Value) == 2)
        le::put16(p, uint16_t(value));
    else
        le::put32(p, uint32_t(value));
}

template <class Value, int16_t Code> bool NumericItem<Value, Code>::takePayload(const uint8_t* p) {
    if constexpr (std::is_same_v<Value, float>)
        value = le::getFloat(p);
    else if constexpr (std::is_same_v<Value, double>)
        value = le::getDouble(p);
    else if constexpr (sizeof(Value) == 1)
        value = Value(p[0]);
    else if constexpr (sizeof(Value) == 2)
        value = Value(le::get16(p));
    else
        value = Value(le::get32(p));
    return true;
}

template <class Value, int16_t Code> int NumericItem<Value, Code>::writeFile(HFILE file) {
    if (writeHeader(file) < 0)
        return -1;
    // Eight bytes hold the widest value, a double; only the first sizeof(Value) are written.
    uint8_t p[8];
    putPayload(p);
    return writeAll(file, p, sizeof(Value)) ? 1 : -1;
}

// A numeric record must carry exactly its type's width; any other length marks the record
// damaged (the value stays 0), and the sequence stops reading there.
template <class Value, int16_t Code>
int NumericItem<Value, Code>::readFile(HFILE file, uint32_t end) {
    value = Value();
    if (!readHeader(file, end))
        return 0;
    if (length != sizeof(Value)) {
        // Restores the width, so recordSize still answers 14 for a LongItem after a mismatch.
        length = sizeof(Value);
        return 0;
    }
    uint8_t p[8];
    if (!readAll(file, p, sizeof(Value)))
        return 0;
    return takePayload(p) ? 1 : 0;
}

template <class Value, int16_t Code> int NumericItem<Value, Code>::writeMemory(MemCursor& c) {
    uint8_t p[8];
    putPayload(p);
    // A failure gives 0, not the -1 of writeFile. If the header fits but the value does not, the
    // header stays in the block and the cursor is marked failed.
    return writeHeader(c) && cursorWrite(c, p, sizeof(Value)) ? 1 : 0;
}

template <class Value, int16_t Code> int NumericItem<Value, Code>::readMemory(MemCursor& c) {
    value = Value();
    if (!readHeader(c))
        return 0;
    if (length != sizeof(Value)) {
        length = sizeof(Value);
        c.failed = true;
        return 0;
    }
    uint8_t p[8];
    return cursorRead(c, p, sizeof(Value)) && takePayload(p) ? 1 : 0;
}

// The member templates are defined in this source file, so other sources can link only to the
// instantiations listed here; another numeric type needs its own line.
template class NumericItem<int8_t, CHAR_ITEM>;
template class NumericItem<int16_t, INT_ITEM>;
template class NumericItem<int32_t, LONG_ITEM>;
template class NumericItem<float, FLOAT_ITEM>;
template class NumericItem<double, DOUBLE_ITEM>;

void CharItem::setFloat(float x) {
    // The narrowing cast keeps the low bits and does not clamp: 300.0 becomes 44. NaN and values
    // beyond 64 bits become 0, because the low bits of INT64_MIN are zero.
    value = int8_t(truncated(x));
}
void CharItem::setDouble(double x) {
    value = int8_t(truncated(x));
}
void IntItem::setFloat(float x) {
    value = int16_t(truncated(x));
}
void IntItem::setDouble(double x) {
    value = int16_t(truncated(x));
}
void LongItem::setFloat(float x) {
    value = int32_t(truncated(x));
}
void LongItem::setDouble(double x) {
    value = int32_t(truncated(x));
}
int8_t FloatItem::getChar() const {
    return int8_t(truncated(value));
}
int16_t FloatItem::getInt() const {
    // The fraction is dropped toward zero, so -2.9 gives -2; 70000.0 wraps to 4464.
    return int16_t(truncated(value));
}
int32_t FloatItem::getLong() const {
    return int32_t(truncated(value));
}
int8_t DoubleItem::getChar() const {
    return int8_t(truncated(value));
}
int16_t DoubleItem::getInt() const {
    return int16_t(truncated(value));
}
int32_t DoubleItem::getLong() const {
    return int32_t(truncated(value));
}

LongItem::~LongItem() = default;

// An arena's sequence lies inside a larger block, so delete would hand the heap a pointer it never
// gave out. Only the destructor runs, and the memory stays with the arena.
void LongItem::NestedRelease::operator()(StorageSeq* seq) const {
    if (inArena)
        seq->~StorageSeq();
    else
        delete seq;
}

// The release rule travels with the pointer: a sequence held before is released by its own rule,
// then the new one is stored. The item's type is not changed, so nested() answers the sequence
// only if the type is SEQ_ITEM.
void LongItem::setNested(std::unique_ptr<StorageSeq> seq) {
    sequence = std::unique_ptr<StorageSeq, NestedRelease>(seq.release(), NestedRelease{false});
}

void LongItem::setNestedInArena(StorageSeq* seq) {
    // The item now runs the destructor, so nobody else may, and the arena must outlive the
    // sequence.
    sequence = std::unique_ptr<StorageSeq, NestedRelease>(seq, NestedRelease{true});
}

// ---- text and byte items

StrItem::StrItem(int16_t t, int16_t i, const char* s) : SeqItem(t, i, 0), text(s) {
    // Writers take the byte count from length, not from the text, so code that changes text later
    // must set length too.
    length = uint32_t(text.size());
}

// Text and byte records: the payload is the bytes themselves, and the whole payload is
// compared with what was moved, not its low 16 bits. A read that fails leaves the value empty.
namespace {

int writePayloadRecord(HFILE file, int header, const void* bytes, uint32_t length) {
    // A negative header result skips the payload, so no bytes follow a broken header.
    return header >= 0 && writeAll(file, bytes, length) ? 1 : -1;
}

// Source reads n bytes into a buffer and answers whether all of them came.
template <class Resize, class Data, class Source>
int readPayload(bool headerRead, uint32_t& length, Resize resize, Data data, Source source) {
    // The old value goes before anything can fail, so each failure path ends with an empty one.
    resize(0);
    if (!headerRead)
        return 0;
    // readHeader has already checked length against the end of the image, so a damaged length
    // can't ask for a huge buffer.
    resize(length);
    // data is called only now because resizing may move the buffer; a pointer taken earlier could
    // be stale.
    if (!source(data(), length)) {
        resize(0);
        length = 0;
        return 0;
    }
    return 1;
}

} // namespace

int StrItem::writeFile(HFILE file) {
    return writePayloadRecord(file, writeHeader(file), text.gets(), length);
}

int StrItem::readFile(HFILE file, uint32_t end) {
    text.clear();
    bool ok = readHeader(file, end);
    return readPayload(
        ok, length, [this](size_t n) { text.resize(n); }, [this] { return text.data(); },
        [file](void* p, uint32_t n) { return readAll(file, p, n); });
}

int StrItem::writeMemory(MemCursor& c) {
    // No terminator is stored: a length of 3 makes a record of 13 bytes.
    return writeHeader(c) && cursorWrite(c, text.gets(), length) ? 1 : 0;
}

int StrItem::readMemory(MemCursor& c) {
    text.clear();
    bool ok = readHeader(c);
    return readPayload(
        ok, length, [this](size_t n) { text.resize(n); }, [this] { return text.data(); },
        [&c](void* p, uint32_t n) { return cursorRead(c, p, n); });
}

BinItem::BinItem(int16_t t, int16_t i, const VByteArray& b) : SeqItem(t, i, 0) {
    bytes.assign(b.data(), b.size());
    length = uint32_t(bytes.size());
}

int BinItem::writeFile(HFILE file) {
    return writePayloadRecord(file, writeHeader(file), bytes.data(), length);
}

int BinItem::readFile(HFILE file, uint32_t end) {
    bytes.resize(0);
    bool ok = readHeader(file, end);
    return readPayload(
        ok, length, [this](size_t n) { bytes.resize(n); }, [this] { return bytes.data(); },
        [file](void* p, uint32_t n) { return readAll(file, p, n); });
}

int BinItem::writeMemory(MemCursor& c) {
    return writeHeader(c) && cursorWrite(c, bytes.data(), length) ? 1 : 0;
}

int BinItem::readMemory(MemCursor& c) {
    bytes.resize(0);
    bool ok = readHeader(c);
    return readPayload(
        ok, length, [this](size_t n) { bytes.resize(n); }, [this] { return bytes.data(); },
        [&c](void* p, uint32_t n) { return cursorRead(c, p, n); });
}

// ---- payloads in an arena

PooledPayloadItem::PooledPayloadItem(int16_t t, int32_t i, const uint8_t* bytes, uint32_t n,
                                     ItemArena& inArena)
    : SeqItem(t, i, n), arena(&inArena) {
    // The bytes are copied into the arena, so the caller's buffer may go once the constructor
    // returns.
    resize(n);
    if (n)
        std::memcpy(payload, bytes, n);
}

// Old contents are not carried over, and the former room stays used until the arena goes. Empty
// payloads share one static zero byte, so payload is not null and no arena room is spent; nothing
// is written there, since a zero length copies nothing.
void PooledPayloadItem::resize(size_t n) {
    static char none[1] = {0};
    if (n == 0) {
        payload = none;
        return;
    }
    // The extra byte ends a text with zero and is not counted in length. The arena rounds up to 8:
    // 7 characters take 8 bytes, 8 take 16.
    payload = static_cast<char*>(arena->room(n + 1));
    payload[n] = 0;
}

const char* PooledPayloadItem::getString() const {
    // An empty text still answers a valid empty string; only an empty byte item answers null.
    return type == BIN_ITEM && length == 0 ? nullptr : payload;
}

int PooledPayloadItem::writeFile(HFILE file) {
    return writePayloadRecord(file, writeHeader(file), payload, length);
}

int PooledPayloadItem::readFile(HFILE file, uint32_t end) {
    resize(0);
    bool ok = readHeader(file, end);
    return readPayload(
        ok, length, [this](size_t n) { resize(n); }, [this] { return payload; },
        [file](void* p, uint32_t n) { return readAll(file, p, n); });
}

int PooledPayloadItem::writeMemory(MemCursor& c) {
    return writeHeader(c) && cursorWrite(c, payload, length) ? 1 : 0;
}

int PooledPayloadItem::readMemory(MemCursor& c) {
    resize(0);
    bool ok = readHeader(c);
    return readPayload(
        ok, length, [this](size_t n) { resize(n); }, [this] { return payload; },
        [&c](void* p, uint32_t n) { return cursorRead(c, p, n); });
}

// ---- items of records in memory

SeqItem* itemOfRecord(const uint8_t* r, ItemArena& arena) {
    // The caller must have made sure that the header and length bytes of payload are readable at
    // r, as no end is passed in.
    const auto type = int16_t(le::get16(r));
    const auto id = int32_t(le::get32(r + 2));
    const uint32_t length = le::get32(r + 6);
    const int32_t width = fixedPayloadLength(type);
    // A code 1002 record of length 3 is refused, while a text may have any length. Unknown codes
    // also get width -1, so the type test is what stops them.
    if (!isItemType(type) || (width >= 0 && length != uint32_t(width)))
        return nullptr;
    return itemOfPayload(type, id, length, r + ITEM_HEADER_SIZE, arena);
}

SeqItem* itemOfPayload(int16_t type, int32_t id, uint32_t length, const uint8_t* p,
                       ItemArena& arena) {
    switch (type) {
    case CHAR_ITEM:
        return arena.make<CharItem>(type, id, int8_t(p[0]));
    case INT_ITEM:
        return arena.make<IntItem>(type, id, int16_t(le::get16(p)));
    // For a nested sequence only the 32-bit value is set here; the sequence itself has to be
    // attached afterwards with setNestedInArena.
    case LONG_ITEM:
    case SEQ_ITEM:
        return arena.make<LongItem>(type, id, int32_t(le::get32(p)));
    case FLOAT_ITEM:
        return arena.make<FloatItem>(type, id, le::getFloat(p));
    case DOUBLE_ITEM:
        return arena.make<DoubleItem>(type, id, le::getDouble(p));
    // Text and bytes share one class, and the stored type keeps them apart in getString. Any other
    // code would land here too, so the type must be checked before the call.
    default:
        return arena.make<PooledPayloadItem>(type, id, p, length, arena);
    }
}
