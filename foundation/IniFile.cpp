/*
 * Reads and writes single entries of one INI file through the Windows profile calls. The
 * constructor settles path once, and the getters and writers then pass it on, so no file stays
 * open between calls.
 */
#include "foundation/IniFile.h"

#include "platform/base/Profile.h"

#include <cstdio>
#include <cstdlib>

V_DEFINE_CLASS(IniFile, VObject)

namespace {
// Room for 120 characters and the terminator.
constexpr int16_t VALUE_BUFFER = 121;
} // namespace

IniFile::IniFile() : fileName("win.ini"), path("win.ini") {}

IniFile::IniFile(const char* name, const char* variable) : fileName(name), path(name) {
    const char* prefix = variable && *variable ? std::getenv(variable) : nullptr;
    if (prefix) {
        path.puts(prefix);
        path.concat(fileName.gets());
    }
}

int16_t IniFile::getString(const char* section, const char* key, VString& value) const {
    char buffer[VALUE_BUFFER];
    GetPrivateProfileString(section, key, "", buffer, VALUE_BUFFER, path.gets());
    value.puts(buffer);
    // A missing key and a key with an empty value both give 0.
    return value.empty() ? 0 : 1;
}

uint16_t IniFile::getInt(const char* section, const char* key) const {
    return GetPrivateProfileInt(section, key, 0, path.gets());
}

BOOL IniFile::putString(const char* section, const char* key, const VString& value) const {
    return WritePrivateProfileString(section, key, value.gets(), path.gets());
}

BOOL IniFile::putInt(const char* section, const char* key, int32_t value) const {
    char text[16];
    std::snprintf(text, sizeof text, "%ld", long(value));
    return WritePrivateProfileString(section, key, text, path.gets());
}

BOOL IniFile::putEmpty(const char* section, const char* key) const {
    // The key stays in the section with nothing after the equals sign.
    return WritePrivateProfileString(section, key, "", path.gets());
}

BOOL IniFile::deleteKey(const char* section, const char* key) const {
    // A null value, unlike an empty one, makes the call remove the key itself.
    return WritePrivateProfileString(section, key, nullptr, path.gets());
}
