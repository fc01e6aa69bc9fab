// A profile (INI) file named by a file name and, optionally, an environment variable whose
// value is put directly before the name (no separator is added).
#pragma once

#include "platform/base/VString.h"
#include "platform/base/Win16.h"

#include <cstdint>

class IniFile : public VObject {
    V_DECLARE_CLASS(IniFile)
public:
    // WIN.INI, for the class registry.
    IniFile();
    // An empty or missing variable name, or a variable that is not set, leaves the bare
    // file name, which the profile calls look up in the settings folder.
    IniFile(const char* fileName, const char* variable);

    // 1 and the value (at most 120 characters) when the value is not empty; else 0 and an
    // empty string.
    int16_t getString(const char* section, const char* key, VString& value) const;
    uint16_t getInt(const char* section, const char* key) const;
    // Non-zero on success.
    BOOL putString(const char* section, const char* key, const VString& value) const;
    BOOL putInt(const char* section, const char* key, int32_t value) const;
    BOOL putEmpty(const char* section, const char* key) const;
    BOOL deleteKey(const char* section, const char* key) const;

    VString fileName;
    VString path;
};
