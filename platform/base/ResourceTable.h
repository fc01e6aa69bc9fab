// The compiled resources of a module as the resource compiler writes them: plain data, so
// that the generated table needs nothing but this header.
#pragma once

#include <cstdint>

// One resource. A type or name is a number when its text is null; texts are upper case.
struct RcEntry {
    uint16_t typeNumber;
    const char* typeName;
    uint16_t nameNumber;
    const char* name;
    const uint8_t* data;
    uint32_t size;
};

struct RcModule {
    const RcEntry* entries;
    uint32_t count;
};

// The program's own resources, compiled from resources/tessaly.rc.
extern const RcModule tessalyResources;
