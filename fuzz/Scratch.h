// The one scratch file of a fuzz target that reads from disk, rewritten for every input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A path in memory-backed storage where there is one (a rewrite per input on a disk file
// system waits on the disk), unique to this process; extension as ".qza".
const std::string& scratchPath(const char* extension);

// Replaces the scratch file's contents; false when that failed.
bool writeScratch(const std::string& path, const uint8_t* data, size_t size);
