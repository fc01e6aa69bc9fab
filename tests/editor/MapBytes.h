// Map files put together byte by byte, as another program would write them: typed item
// records and sequence headers laid out by hand, nested sequences after their parent's
// records, depth first. The tests open them through the program's own reader.
#pragma once

#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace mapbytes {

// One sequence of items; a nested sequence is an item of code 1006.
class Seq {
public:
    explicit Seq(int16_t ownId = 0) : id(ownId) {}

    Seq& i8(int32_t itemId, int8_t v) { return item(1000, itemId, &v, 1); }
    Seq& i16(int32_t itemId, int16_t v) { return item(1001, itemId, le(uint32_t(uint16_t(v)), 2)); }
    Seq& i32(int32_t itemId, int32_t v) { return item(1002, itemId, le(uint32_t(v), 4)); }
    Seq& f32(int32_t itemId, float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        return item(1003, itemId, le(bits, 4));
    }
    Seq& text(int32_t itemId, const std::string& s) {
        return item(1005, itemId, std::vector<uint8_t>(s.begin(), s.end()));
    }
    // A nested sequence with the item's id as its own id; filled through the reference.
    Seq& nest(int32_t itemId) {
        Item it;
        it.type = 1006;
        it.id = itemId;
        it.nested = std::make_unique<Seq>(int16_t(itemId));
        items.push_back(std::move(it));
        return *items.back().nested;
    }
    // A record as it stands, whatever its type code says.
    Seq& raw(uint16_t type, int32_t itemId, std::vector<uint8_t> payload) {
        return item(type, itemId, std::move(payload));
    }

    // The file image of the sequence written at position 0.
    std::vector<uint8_t> image() const {
        std::vector<uint8_t> out;
        write(out);
        return out;
    }

private:
    struct Item {
        uint16_t type{0};
        int32_t id{0};
        std::vector<uint8_t> payload;
        std::unique_ptr<Seq> nested;
    };

    static std::vector<uint8_t> le(uint32_t v, int n) {
        std::vector<uint8_t> b;
        for (int i = 0; i < n; ++i)
            b.push_back(uint8_t(v >> (8 * i)));
        return b;
    }
    static void put(std::vector<uint8_t>& out, uint32_t v, int n) {
        for (int i = 0; i < n; ++i)
            out.push_back(uint8_t(v >> (8 * i)));
    }
    Seq& item(uint16_t type, int32_t itemId, const void* bytes, size_t n) {
        const auto* p = static_cast<const uint8_t*>(bytes);
        return item(type, itemId, std::vector<uint8_t>(p, p + n));
    }
    Seq& item(uint16_t type, int32_t itemId, std::vector<uint8_t> payload) {
        Item it;
        it.type = type;
        it.id = itemId;
        it.payload = std::move(payload);
        items.push_back(std::move(it));
        return *this;
    }
    uint32_t contentSize() const {
        uint32_t n = 0;
        for (const Item& it : items)
            n += 10 + uint32_t(it.nested ? 4 : it.payload.size());
        return n;
    }
    // Everything written for the sequence: header, records and nested sequences.
    uint32_t size() const {
        uint32_t n = 10 + contentSize();
        for (const Item& it : items)
            if (it.nested)
                n += it.nested->size();
        return n;
    }
    // At the end of out: the header, the own records, then each nested sequence right after
    // everything written for the one before it.
    void write(std::vector<uint8_t>& out) const {
        const uint32_t at = uint32_t(out.size());
        put(out, uint16_t(id), 2);
        put(out, contentSize(), 4);
        put(out, uint32_t(items.size()), 4);
        uint32_t next = at + 10 + contentSize();
        for (const Item& it : items) {
            put(out, it.type, 2);
            put(out, uint32_t(it.id), 4);
            if (it.nested) {
                put(out, 4, 4);
                put(out, next, 4);
                next += it.nested->size();
            } else {
                put(out, uint32_t(it.payload.size()), 4);
                out.insert(out.end(), it.payload.begin(), it.payload.end());
            }
        }
        for (const Item& it : items)
            if (it.nested)
                it.nested->write(out);
    }

    int16_t id;
    std::vector<Item> items;
};

// A map file's root: the magic own id 1302, the signature, the format version and the
// business process's sequence, which the caller fills.
struct MapFileBytes {
    Seq root{1302};
    Seq* process{nullptr};

    explicit MapFileBytes(int16_t version = 512) {
        root.text(32010, "QZSART");
        root.i16(32000, version);
        process = &root.nest(1004);
    }
    bool writeTo(const std::string& path) const {
        const std::vector<uint8_t> bytes = root.image();
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return bool(out);
    }
};

// The base items of every component.
inline Seq& component(Seq& process, int16_t seqId, int16_t id, int16_t kind,
                      const std::string& name, int16_t x, int16_t y) {
    Seq& c = process.nest(seqId);
    c.i16(3200, id).i16(3205, kind).text(3210, name).i16(3215, x).i16(3216, y);
    return c;
}

} // namespace mapbytes
