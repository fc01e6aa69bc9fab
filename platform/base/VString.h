// Owned 8-bit text (Windows-1252), the string class of the class library.
#pragma once

#include "platform/base/VObject.h"

#include <cstdarg>
#include <string>

class VString : public VObject {
    V_DECLARE_CLASS(VString)
public:
    VString() = default;
    VString(const char* text) : text(text ? text : "") {}
    VString(std::string s) : text(std::move(s)) {}

    const char* gets() const { return text.c_str(); }
    const std::string& str() const { return text; }
    void puts(const char* s) { text = s ? s : ""; }
    void puts(const char* s, size_t n) { text.assign(s ? s : "", s ? n : 0); }
    size_t size() const { return text.size(); }
    bool empty() const { return text.empty(); }
    void concat(const char* s) { text += s ? s : ""; }
    void concat(char c) { text += c; }
    void clear() { text.clear(); }
    // printf-style fill, bounded to 1024 characters.
    void prints(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void vprints(const char* format, va_list args);
    void upper();
    void lower();
    // Makes room for n characters (a text read into the string then holds exactly those).
    void resize(size_t n) { text.resize(n); }
    char* data() { return text.data(); }

    bool isEqual(const VObject* other) const override;
    int compare(const VObject* other) const override;
    bool copyTo(VObject* other) const override;
    uint32_t hash() const override;

private:
    std::string text;
};
