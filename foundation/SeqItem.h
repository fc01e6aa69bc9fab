// Typed items: one value with a type code and an id, and its record in a file or memory image.
#pragma once

#include "platform/base/VByteArray.h"
#include "platform/base/VObject.h"
#include "platform/base/VString.h"
#include "platform/base/Win16.h"

#include <cstdint>
#include <memory>

class ItemArena;
class StorageSeq;

enum ItemType : int16_t {
    CHAR_ITEM = 1000,
    INT_ITEM = 1001,
    LONG_ITEM = 1002,
    FLOAT_ITEM = 1003,
    DOUBLE_ITEM = 1004,
    STR_ITEM = 1005,
    SEQ_ITEM = 1006,
    BIN_ITEM = 1007,
};

constexpr uint32_t ITEM_HEADER_SIZE = 10;

// A bounded view of a memory image: every copy is checked against the block's size.
struct MemCursor {
    uint8_t* base{nullptr};
    uint32_t size{0};
    uint32_t offset{0};
    bool failed{false};
};

// Copy n bytes at the cursor and advance it; 0 (and nothing copied) past the block's end.
bool cursorWrite(MemCursor& cursor, const void* source, uint32_t n);
bool cursorRead(MemCursor& cursor, void* target, uint32_t n);

// The fields every record starts with, as read from an image.
struct ItemHeader {
    int16_t type{0};
    int32_t id{0};
    uint32_t length{0};
};

class SeqItem : public VObject {
    V_DECLARE_CLASS(SeqItem)
public:
    SeqItem() = default;
    SeqItem(int16_t type, int32_t id, uint32_t length) : type(type), id(id), length(length) {}

    virtual int8_t getChar() const { return 0; }
    virtual void setChar(int8_t) {}
    virtual int16_t getInt() const { return 0; }
    virtual void setInt(int16_t) {}
    virtual int32_t getLong() const { return 0; }
    virtual void setLong(int32_t) {}
    virtual float getFloat() const { return 0; }
    virtual void setFloat(float) {}
    virtual double getDouble() const { return 0; }
    virtual void setDouble(double) {}
    virtual const char* getString() const { return nullptr; }
    virtual uint32_t recordSize() const { return 0; }
    // 1, or -1 at the first write that moved fewer bytes than asked.
    virtual int writeFile(HFILE) { return 0; }
    // 1, or 0 when the record is damaged or runs past end (the file's length): then the
    // item holds zeros or an empty value, never leftover memory.
    virtual int readFile(HFILE, uint32_t /*end*/) { return 0; }
    virtual int writeMemory(MemCursor&) { return 0; }
    virtual int readMemory(MemCursor&) { return 0; }

    // The nested sequence of a code 1006 item; null for every other item.
    virtual StorageSeq* nested() const { return nullptr; }

    int16_t type{0};
    int32_t id{0};
    uint32_t length{0};

protected:
    int writeHeader(HFILE file) const;
    bool writeHeader(MemCursor& cursor) const;
    // Reads the header and checks that its code is ours and its payload fits before end.
    bool readHeader(HFILE file, uint32_t end);
    bool readHeader(MemCursor& cursor);
};

// The numeric items share their record handling; Value is the field's type.
template <class Value, int16_t Code> class NumericItem : public SeqItem {
public:
    NumericItem() : SeqItem(Code, 0, sizeof(Value)) {}
    NumericItem(int16_t type, int32_t id, Value v) : SeqItem(type, id, sizeof(Value)), value(v) {}

    uint32_t recordSize() const override { return ITEM_HEADER_SIZE + length; }
    int writeFile(HFILE file) override;
    int readFile(HFILE file, uint32_t end) override;
    int writeMemory(MemCursor& cursor) override;
    int readMemory(MemCursor& cursor) override;

    Value value{};

protected:
    bool takePayload(const uint8_t* bytes);
    void putPayload(uint8_t* bytes) const;
};

class CharItem : public NumericItem<int8_t, CHAR_ITEM> {
    V_DECLARE_CLASS(CharItem)
public:
    using NumericItem::NumericItem;
    int8_t getChar() const override { return value; }
    void setChar(int8_t x) override { value = x; }
    int16_t getInt() const override { return value; }
    void setInt(int16_t x) override { value = int8_t(x); }
    int32_t getLong() const override { return value; }
    void setLong(int32_t x) override { value = int8_t(x); }
    float getFloat() const override { return value; }
    void setFloat(float x) override;
    double getDouble() const override { return value; }
    void setDouble(double x) override;
};

class IntItem : public NumericItem<int16_t, INT_ITEM> {
    V_DECLARE_CLASS(IntItem)
public:
    using NumericItem::NumericItem;
    int8_t getChar() const override { return int8_t(value); }
    void setChar(int8_t x) override { value = x; }
    int16_t getInt() const override { return value; }
    void setInt(int16_t x) override { value = x; }
    int32_t getLong() const override { return value; }
    void setLong(int32_t x) override { value = int16_t(x); }
    float getFloat() const override { return value; }
    void setFloat(float x) override;
    double getDouble() const override { return value; }
    void setDouble(double x) override;
};

// Code 1002, and code 1006 (nested sequence), which owns its sequence beside the 32-bit
// value; the value carries the nested sequence's position while an image is written or read.
class LongItem : public NumericItem<int32_t, LONG_ITEM> {
    V_DECLARE_CLASS(LongItem)
public:
    using NumericItem::NumericItem;
    ~LongItem() override;
    int8_t getChar() const override { return int8_t(value); }
    void setChar(int8_t x) override { value = x; }
    int16_t getInt() const override { return int16_t(value); }
    void setInt(int16_t x) override { value = x; }
    int32_t getLong() const override { return value; }
    void setLong(int32_t x) override { value = x; }
    float getFloat() const override { return float(value); }
    void setFloat(float x) override;
    double getDouble() const override { return value; }
    void setDouble(double x) override;

    StorageSeq* nested() const override { return type == SEQ_ITEM ? sequence.get() : nullptr; }
    void setNested(std::unique_ptr<StorageSeq> seq);
    // A nested sequence made in the arena of the image it was read from.
    void setNestedInArena(StorageSeq* seq);

private:
    // Deletes a nested sequence of the heap, only destroys one of an arena.
    struct NestedRelease {
        bool inArena; // false when value-initialized
        void operator()(StorageSeq* seq) const;
    };
    std::unique_ptr<StorageSeq, NestedRelease> sequence;
};

class FloatItem : public NumericItem<float, FLOAT_ITEM> {
    V_DECLARE_CLASS(FloatItem)
public:
    using NumericItem::NumericItem;
    int8_t getChar() const override;
    void setChar(int8_t x) override { value = x; }
    int16_t getInt() const override;
    void setInt(int16_t x) override { value = x; }
    int32_t getLong() const override;
    void setLong(int32_t x) override { value = float(x); }
    float getFloat() const override { return value; }
    void setFloat(float x) override { value = x; }
    double getDouble() const override { return value; }
    void setDouble(double x) override { value = float(x); }
};

class DoubleItem : public NumericItem<double, DOUBLE_ITEM> {
    V_DECLARE_CLASS(DoubleItem)
public:
    using NumericItem::NumericItem;
    int8_t getChar() const override;
    void setChar(int8_t x) override { value = x; }
    int16_t getInt() const override;
    void setInt(int16_t x) override { value = x; }
    int32_t getLong() const override;
    void setLong(int32_t x) override { value = x; }
    float getFloat() const override { return float(value); }
    void setFloat(float x) override { value = x; }
    double getDouble() const override { return value; }
    void setDouble(double x) override { value = x; }
};

// Text and raw bytes share one record handling: the payload is the bytes themselves.
class StrItem : public SeqItem {
    V_DECLARE_CLASS(StrItem)
public:
    StrItem() : SeqItem(STR_ITEM, 0, 0) {}
    StrItem(int16_t type, int16_t id, const char* text);

    const char* getString() const override { return text.gets(); }
    uint32_t recordSize() const override { return ITEM_HEADER_SIZE + length; }
    int writeFile(HFILE file) override;
    int readFile(HFILE file, uint32_t end) override;
    int writeMemory(MemCursor& cursor) override;
    int readMemory(MemCursor& cursor) override;

    VString text;
};

class BinItem : public SeqItem {
    V_DECLARE_CLASS(BinItem)
public:
    BinItem() : SeqItem(BIN_ITEM, 0, 0) {}
    BinItem(int16_t type, int16_t id, const VByteArray& bytes);

    // The first byte, not terminated: length says how many there are.
    const char* getString() const override { return reinterpret_cast<const char*>(bytes.data()); }
    uint32_t recordSize() const override { return ITEM_HEADER_SIZE + length; }
    int writeFile(HFILE file) override;
    int readFile(HFILE file, uint32_t end) override;
    int writeMemory(MemCursor& cursor) override;
    int readMemory(MemCursor& cursor) override;

    VByteArray bytes;
};

// A text or bytes record read from an image: its payload lies in the image's arena too, so
// the item owns nothing, and a tree of such items goes with its arena at once.
class PooledPayloadItem : public SeqItem {
    V_DECLARE_CLASS(PooledPayloadItem)
public:
    PooledPayloadItem(int16_t type, int32_t id, const uint8_t* bytes, uint32_t length,
                      ItemArena& arena);

    // A text's characters, or a byte item's first byte (null when it has none).
    const char* getString() const override;
    uint32_t recordSize() const override { return ITEM_HEADER_SIZE + length; }
    int writeFile(HFILE file) override;
    int readFile(HFILE file, uint32_t end) override;
    int writeMemory(MemCursor& cursor) override;
    int readMemory(MemCursor& cursor) override;

private:
    // Room for n bytes of payload and a terminating zero.
    void resize(size_t n);

    ItemArena* arena;
    char* payload{nullptr};
};

// True for the type codes 1000-1007.
inline bool isItemType(int16_t type) {
    return type >= CHAR_ITEM && type <= BIN_ITEM;
}
// The payload length a record of the type must have: its width for a number, -1 (any) for a
// text, bytes and everything else.
inline int32_t fixedPayloadLength(int16_t type) {
    switch (type) {
    case CHAR_ITEM:
        return 1;
    case INT_ITEM:
        return 2;
    case LONG_ITEM:
    case SEQ_ITEM:
    case FLOAT_ITEM:
        return 4;
    case DOUBLE_ITEM:
        return 8;
    default:
        return -1;
    }
}
// The item of a whole record (header and payload) that lies in memory at record, made in the
// arena; null for a type code outside 1000-1007 or a number whose length is not its width.
SeqItem* itemOfRecord(const uint8_t* record, ItemArena& arena);
// The same for a record whose header fields are known to pass those checks; payload holds
// length bytes.
SeqItem* itemOfPayload(int16_t type, int32_t id, uint32_t length, const uint8_t* payload,
                       ItemArena& arena);
