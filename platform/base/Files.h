// The Windows file calls over POSIX files. Paths are DOS-style: '\' and '/' both separate,
// a drive letter is dropped, and a component that does not exist as written is looked up
// without regard to case.
#pragma once

#include "platform/base/Win16.h"

#include <cstdint>
#include <string>
#include <vector>

constexpr UINT OF_READ = 0x0000;
constexpr UINT OF_WRITE = 0x0001;
constexpr UINT OF_READWRITE = 0x0002;
constexpr UINT OF_SHARE_DENY_WRITE = 0x0020;
constexpr UINT OF_DELETE = 0x0200;
constexpr UINT OF_CREATE = 0x1000;
constexpr UINT OF_EXIST = 0x4000;

constexpr int FILE_BEGIN = 0;
constexpr int FILE_CURRENT = 1;
constexpr int FILE_END = 2;

struct OFSTRUCT {
    BYTE cBytes{sizeof(OFSTRUCT)};
    BYTE fFixedDisk{1};
    UINT nErrCode{0};
    BYTE reserved[4]{};
    char szPathName[128]{};
};

// A handle, or HFILE_ERROR. With OF_EXIST or OF_DELETE no handle stays open: the result is
// 1 when the file existed (and was deleted).
HFILE OpenFile(const char* path, OFSTRUCT* info, UINT style);
HFILE _lopen(const char* path, int mode);
HFILE _lcreat(const char* path, int attributes);
// Counts are 32 bits wide, so a payload of 64 KiB or more is one call. They return the
// number of bytes moved, or -1.
int32_t _lread(HFILE file, void* buffer, uint32_t count);
int32_t _lwrite(HFILE file, const void* buffer, uint32_t count);
// The new position, or -1.
LONG _llseek(HFILE file, LONG offset, int origin);
// 0, or HFILE_ERROR for a handle that is not open.
HFILE _lclose(HFILE file);

namespace dosFile {
// The Linux path for a DOS-style one.
std::string nativePath(const char* path);
bool exists(const char* path);
bool isDirectory(const char* path);
bool canRead(const char* path);
bool canWrite(const char* path);
// 0 on success, -1 otherwise (as the C runtime's remove and rename).
int remove(const char* path);
// Fails when the target exists, as DOS does.
int rename(const char* from, const char* to);

// A file that lives in memory, for the calls above: an image is put together there and
// reaches the disk in one checked write, or is read from a copy of the file's bytes.
HFILE openMemory(const void* bytes = nullptr, size_t n = 0);
// The bytes of a memory file; null for any other handle.
const std::vector<uint8_t>* memoryContents(HFILE file);

// Fault injection for tests: writes fail once this many more bytes have been written
// (negative: never), renames of the given file fail, and the given file reads as one
// without write access (as a read-only file does for a user other than root).
void failWritesAfter(long long bytes);
void failRenamesFrom(const char* path);
void denyWriteAccess(const char* path);
void clearFaults();
} // namespace dosFile
