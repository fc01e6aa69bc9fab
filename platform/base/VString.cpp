/*
 * Formats, recases, compares, copies and hashes the owned text. Comparison minds case, and equal
 * texts have equal hashes.
 */
#include "platform/base/VString.h"

#include <cctype>
#include <cstdio>
#include <functional>

V_DEFINE_CLASS(VString, VObject)

void VString::prints(const char* format, ...) {
    va_list args;
    va_start(args, format);
    vprints(format, args);
    va_end(args);
}

void VString::vprints(const char* format, va_list args) {
    char buffer[1025];
    // The result is the length the whole text would need, so it is capped at the 1024 characters
    // that fit; a negative one leaves the text empty.
    int n = vsnprintf(buffer, sizeof buffer, format ? format : "", args);
    text.assign(buffer, n < 0 ? 0 : std::min<size_t>(size_t(n), 1024));
}

void VString::upper() {
    // The cast keeps characters above 127 from reaching toupper as negative numbers, which is
    // undefined.
    for (char& c : text)
        c = char(std::toupper(static_cast<unsigned char>(c)));
}

void VString::lower() {
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
}

bool VString::isEqual(const VObject* other) const {
    auto* s = dynamic_cast<const VString*>(other);
    return s && s->text == text;
}

int VString::compare(const VObject* other) const {
    auto* s = dynamic_cast<const VString*>(other);
    // An object that is no string, or null, is ordered by address instead.
    if (!s)
        return VObject::compare(other);
    return text.compare(s->text);
}

bool VString::copyTo(VObject* other) const {
    auto* s = dynamic_cast<VString*>(other);
    if (!s)
        return false;
    s->text = text;
    return true;
}

uint32_t VString::hash() const {
    return uint32_t(std::hash<std::string>()(text));
}
