// The byte container of the class library (element size 1).
#pragma once

#include "platform/base/VObject.h"

#include <cstdint>
#include <vector>

// Keeps raw bytes in a vector and lends them out through data(). A pointer taken from there is
// void once resize or assign moves the storage; bytes that resize adds are zero.
class VByteArray : public VObject {
    V_DECLARE_CLASS(VByteArray)
public:
    VByteArray() = default;
    VByteArray(const uint8_t* bytes, size_t n) : bytes(bytes, bytes + n) {}

    size_t size() const { return bytes.size(); }
    void resize(size_t n) { bytes.resize(n); }
    uint8_t* data() { return bytes.data(); }
    const uint8_t* data() const { return bytes.data(); }
    // Throws std::out_of_range for an index past the end.
    uint8_t at(size_t i) const { return bytes.at(i); }
    void assign(const uint8_t* p, size_t n) { bytes.assign(p, p + n); }
    bool isEqual(const VObject* other) const override;

private:
    std::vector<uint8_t> bytes;
};
