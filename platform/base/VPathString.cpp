/*
 * Splits a path by searching its text anew on each call, so the parts stay right after the text
 * changes. nameStart and dotPos find the cuts, and the other methods take what lies around them.
 */
#include "platform/base/VPathString.h"

#include <strings.h>

V_DEFINE_CLASS(VPathString, VString)

size_t VPathString::nameStart() const {
    size_t p = str().find_last_of("\\/:");
    return p == std::string::npos ? 0 : p + 1;
}

size_t VPathString::dotPos() const {
    size_t start = nameStart();
    size_t dot = str().rfind('.');
    // A dot in a directory name starts no extension: in C:\a.b\file the last dot is at 4, before
    // the name at 7.
    if (dot == std::string::npos || dot < start)
        return std::string::npos;
    return dot;
}

std::string VPathString::drive() const {
    const std::string& s = str();
    if (s.size() >= 2 && s[1] == ':')
        return s.substr(0, 2);
    return {};
}

std::string VPathString::directory() const {
    // For C:\DIR\A.TXT the drive takes 2 characters and the name starts at 7, which leaves \DIR\.
    size_t begin = drive().size();
    size_t end = nameStart();
    return end > begin ? str().substr(begin, end - begin) : std::string();
}

std::string VPathString::name() const {
    size_t start = nameStart();
    size_t dot = dotPos();
    return str().substr(start, dot == std::string::npos ? std::string::npos : dot - start);
}

std::string VPathString::extension() const {
    size_t dot = dotPos();
    return dot == std::string::npos ? std::string() : str().substr(dot + 1);
}

std::string VPathString::fileName() const {
    return str().substr(nameStart());
}

// Pass the extension without its dot; null or empty leaves the name ending in a dot.
void VPathString::suffix(const char* ext) {
    std::string s = str();
    size_t dot = dotPos();
    if (dot != std::string::npos)
        s.erase(dot);
    s += '.';
    s += ext ? ext : "";
    puts(s.c_str());
}

bool VPathString::sameAs(const char* path) const {
    return strcasecmp(gets(), path ? path : "") == 0;
}
