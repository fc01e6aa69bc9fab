// A DOS-style path split into drive, directory, name and extension; '\' and '/' both separate.
#pragma once

#include "platform/base/VString.h"

class VPathString : public VString {
    V_DECLARE_CLASS(VPathString)
public:
    VPathString() = default;
    VPathString(const char* path) : VString(path) {}

    std::string drive() const;     // "C:" or empty
    std::string directory() const; // up to and including the last separator, after the drive
    std::string name() const;      // the file name without its extension
    std::string extension() const; // without the dot
    std::string fileName() const;  // name and extension: what follows the last '\', '/' or ':'
    // Replaces the extension, or adds one where the name has none.
    void suffix(const char* extension);
    bool hasExtension() const { return !extension().empty(); }
    // Case-insensitive comparison of whole paths.
    bool sameAs(const char* path) const;

private:
    size_t nameStart() const;
    size_t dotPos() const; // npos when the name has no extension
};
