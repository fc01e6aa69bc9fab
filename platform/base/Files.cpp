/*
 * Provides the Windows file calls on top of POSIX descriptors. A handle is an index into one table
 * whose slot holds a descriptor, -1 when free, or a mark for a file kept in memory; reading,
 * writing, seeking and closing look the slot up first and branch on that mark. Paths pass through
 * dosFile::nativePath, which turns DOS spelling into a name found on disk. Process-wide fault
 * settings can make writes, renames and write-access checks fail on demand until clearFaults
 * resets them.
 */
#include "platform/base/Files.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::vector<int>& handles() {
    static std::vector<int> fds(5, -1); // DOS keeps 0-4 for the standard devices
    return fds;
}

// Bytes that _lwrite may still write, over all descriptors together; negative means no limit.
long long writeBudget = -1;
// This and the next text name the path whose rename or write access is to fail; empty means none.
std::string renameFailure;
std::string writeDenied;

// Takes over the descriptor: it lands in the lowest free slot from 5 up, or is closed when the
// table is full. The table stops at SHRT_MAX entries, so the highest handle is 32766.
HFILE remember(int fd) {
    auto& fds = handles();
    for (size_t h = 5; h < fds.size(); ++h)
        if (fds[h] < 0) {
            fds[h] = fd;
            return HFILE(h);
        }
    if (fds.size() >= size_t(SHRT_MAX)) {
        ::close(fd);
        return HFILE_ERROR;
    }
    fds.push_back(fd);
    return HFILE(fds.size() - 1);
}

// Answers -1 alike for a handle out of range, closed or reserved, so callers need one test only.
int fdOf(HFILE h) {
    auto& fds = handles();
    if (h < 0 || size_t(h) >= fds.size())
        return -1;
    return fds[size_t(h)];
}

// A handle whose bytes live in memory stands in the table with this mark.
constexpr int MEMORY_FILE = INT_MAX;

struct MemoryFile {
    std::vector<uint8_t> bytes;
    size_t position{0};
};

std::map<HFILE, MemoryFile>& memoryFiles() {
    static std::map<HFILE, MemoryFile> files;
    return files;
}

// The mark is checked before the map is touched, since operator[] would create an entry for an
// ordinary handle.
MemoryFile* memoryFile(HFILE h) {
    if (fdOf(h) != MEMORY_FILE)
        return nullptr;
    return &memoryFiles()[h];
}

int32_t readMemoryFile(MemoryFile& f, void* buffer, uint32_t count) {
    // A seek may have put the position beyond the end, where the plain difference would wrap
    // around. With 10 bytes and position 8, a request for 5 yields 2.
    size_t left = f.position < f.bytes.size() ? f.bytes.size() - f.position : 0;
    size_t n = std::min<size_t>(count, left);
    if (n)
        std::memcpy(buffer, f.bytes.data() + f.position, n);
    f.position += n;
    return int32_t(n);
}

// Writing beyond the end fills the gap with zeros: 4 bytes, position 10 and a count of 2 make 12
// bytes, with 4 to 9 zero. The size stays within INT32_MAX, so positions remain expressible in the
// 32-bit answers.
int32_t writeMemoryFile(MemoryFile& f, const void* buffer, uint32_t count) {
    if (f.position + count > size_t(INT32_MAX))
        return -1;
    if (f.position + count > f.bytes.size())
        f.bytes.resize(f.position + count);
    if (count)
        std::memcpy(f.bytes.data() + f.position, buffer, count);
    f.position += count;
    return int32_t(count);
}

// Any origin other than current or end counts from the start. A position past the end is allowed;
// a negative one fails and leaves the position unchanged.
LONG seekMemoryFile(MemoryFile& f, LONG offset, int origin) {
    long long base = origin == FILE_CURRENT ? (long long)f.position
                     : origin == FILE_END   ? (long long)f.bytes.size()
                                            : 0;
    long long pos = base + offset;
    if (pos < 0 || pos > INT32_MAX)
        return -1;
    f.position = size_t(pos);
    return LONG(pos);
}

// The entry of dir whose name matches name without regard to case, or name itself.
std::string matchEntry(const std::string& dir, const std::string& name) {
    DIR* d = opendir(dir.empty() ? "." : dir.c_str());
    if (!d)
        return name;
    std::string found = name;
    while (dirent* e = readdir(d)) {
        if (strcasecmp(e->d_name, name.c_str()) == 0) {
            found = e->d_name;
            break;
        }
    }
    closedir(d);
    return found;
}

} // namespace

// Drops a drive letter and turns backslashes round, so C:\Data\A.TXT becomes /Data/A.TXT. A path
// that exists as spelled is returned at once; only otherwise are directories searched.
std::string dosFile::nativePath(const char* path) {
    std::string p = path ? path : "";
    if (p.size() >= 2 && p[1] == ':' && std::isalpha(static_cast<unsigned char>(p[0])))
        p.erase(0, 2);
    for (char& c : p)
        if (c == '\\')
            c = '/';
    struct stat st;
    if (p.empty() || ::stat(p.c_str(), &st) == 0)
        return p;
    // Resolve each missing component case-insensitively.
    std::string out;
    size_t pos = 0;
    if (p[0] == '/') {
        out = "/";
        pos = 1;
    }
    // Works from left to right, because each directory searched must already have its real
    // spelling. If the disk holds /data, then /Data/new.txt becomes /data/new.txt: a component
    // without a match keeps its name, so a file still to be created gets a usable path.
    while (pos <= p.size()) {
        size_t slash = p.find('/', pos);
        std::string part =
            p.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
        if (!part.empty()) {
            std::string candidate = out + part;
            if (::stat(candidate.c_str(), &st) != 0)
                part = matchEntry(out, part);
            out += part;
        }
        if (slash == std::string::npos)
            break;
        out += '/';
        pos = slash + 1;
    }
    return out;
}

HFILE OpenFile(const char* path, OFSTRUCT* info, UINT style) {
    std::string native = dosFile::nativePath(path);
    if (info) {
        // Records the path as the caller gave it, not the resolved one.
        std::snprintf(info->szPathName, sizeof info->szPathName, "%s", path ? path : "");
        info->nErrCode = 0;
    }
    auto fail = [&]() {
        if (info)
            info->nErrCode = UINT(errno ? errno : ENOENT);
        return HFILE_ERROR;
    };
    // For deletion and the existence test, 1 only means success. It is no open handle: slots 0 to
    // 4 are never given out.
    if (style & OF_DELETE)
        return ::unlink(native.c_str()) == 0 ? HFILE(1) : fail();
    if (style & OF_EXIST)
        return ::access(native.c_str(), F_OK) == 0 ? HFILE(1) : fail();
    int flags = O_CLOEXEC;
    switch (style & 3) {
    case OF_WRITE:
        flags |= O_WRONLY;
        break;
    case OF_READWRITE:
        flags |= O_RDWR;
        break;
    default:
        flags |= O_RDONLY;
        break;
    }
    if (style & OF_CREATE)
        flags |= O_CREAT | O_TRUNC;
    int fd = ::open(native.c_str(), flags, 0666);
    if (fd < 0)
        return fail();
    // Share-deny-write as an advisory lock: another writer of ours is refused.
    if ((style & OF_SHARE_DENY_WRITE) && (flags & (O_WRONLY | O_RDWR)) &&
        ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return fail();
    }
    return remember(fd);
}

// Only the access bits of the mode are kept, so sharing bits are dropped and no lock is taken.
HFILE _lopen(const char* path, int mode) {
    OFSTRUCT info;
    return OpenFile(path, &info, UINT(mode & 3));
}

// Empties an existing file; the second argument is ignored. The handle can also read back what was
// written.
HFILE _lcreat(const char* path, int) {
    OFSTRUCT info;
    return OpenFile(path, &info, OF_CREATE | OF_READWRITE);
}

// Repeats partial reads until count is reached, so a smaller answer means the end of the file. An
// error gives -1 even when some bytes have already arrived.
int32_t _lread(HFILE h, void* buffer, uint32_t count) {
    if (MemoryFile* f = memoryFile(h))
        return readMemoryFile(*f, buffer, count);
    int fd = fdOf(h);
    if (fd < 0 || count > uint32_t(INT32_MAX))
        return -1;
    uint32_t done = 0;
    while (done < count) {
        ssize_t n = ::read(fd, static_cast<char*>(buffer) + done, count - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        done += uint32_t(n);
    }
    return int32_t(done);
}

int32_t _lwrite(HFILE h, const void* buffer, uint32_t count) {
    if (MemoryFile* f = memoryFile(h))
        return writeMemoryFile(*f, buffer, count);
    int fd = fdOf(h);
    if (fd < 0 || count > uint32_t(INT32_MAX))
        return -1;
    // With 10 bytes of budget, a first write of 8 succeeds, a second writes 2 and answers 2, and a
    // third writes nothing and answers -1. This is how a full disk looks to the caller.
    uint32_t allowed = count;
    if (writeBudget >= 0 && (long long)count > writeBudget)
        allowed = uint32_t(writeBudget);
    uint32_t done = 0;
    while (done < allowed) {
        ssize_t n = ::write(fd, static_cast<const char*>(buffer) + done, allowed - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += uint32_t(n);
    }
    if (writeBudget >= 0)
        writeBudget -= done;
    // A partial write answers the bytes written, so callers must compare with count; -1 means that
    // nothing was written. A count of 0 answers 0.
    return done == count ? int32_t(done) : (done == 0 && count ? -1 : int32_t(done));
}

LONG _llseek(HFILE h, LONG offset, int origin) {
    if (MemoryFile* f = memoryFile(h))
        return seekMemoryFile(*f, offset, origin);
    int fd = fdOf(h);
    if (fd < 0)
        return -1;
    int whence = origin == FILE_CURRENT ? SEEK_CUR : origin == FILE_END ? SEEK_END : SEEK_SET;
    off_t pos = ::lseek(fd, offset, whence);
    if (pos < 0 || pos > INT32_MAX)
        return -1;
    return LONG(pos);
}

// The slot is freed before the descriptor is closed, so the handle is gone even when close reports
// an error. Closing a memory file discards its bytes; read memoryContents first.
HFILE _lclose(HFILE h) {
    int fd = fdOf(h);
    if (fd < 0)
        return HFILE_ERROR;
    handles()[size_t(h)] = -1;
    if (fd == MEMORY_FILE) {
        memoryFiles().erase(h);
        return 0;
    }
    return ::close(fd) == 0 ? HFILE(0) : HFILE_ERROR;
}

bool dosFile::exists(const char* path) {
    return ::access(nativePath(path).c_str(), F_OK) == 0;
}

bool dosFile::isDirectory(const char* path) {
    struct stat st;
    return ::stat(nativePath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool dosFile::canRead(const char* path) {
    return ::access(nativePath(path).c_str(), R_OK) == 0;
}

bool dosFile::canWrite(const char* path) {
    const std::string native = nativePath(path);
    // Both sides are resolved, so the denied path also matches when spelled with other case or
    // backslashes.
    if (!writeDenied.empty() && native == nativePath(writeDenied.c_str()))
        return false;
    return ::access(native.c_str(), W_OK) == 0;
}

// Refuses directories, and a missing file is a failure too.
int dosFile::remove(const char* path) {
    std::string native = nativePath(path);
    if (isDirectory(path))
        return -1;
    return ::unlink(native.c_str()) == 0 ? 0 : -1;
}

// Never replaces an existing target: the rename is asked to fail in that case, and so does the
// fallback.
int dosFile::rename(const char* from, const char* to) {
    std::string src = nativePath(from);
    std::string dst = nativePath(to);
    if (!renameFailure.empty() && src == nativePath(renameFailure.c_str()))
        return -1;
    if (::renameat2(AT_FDCWD, src.c_str(), AT_FDCWD, dst.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    // Only these two errors mean that the no-replace flag or the call itself is not supported; any
    // other, such as an existing target, is final.
    if (errno != EINVAL && errno != ENOSYS)
        return -1;
    // A file system without no-replace renames: a hard link fails on an existing target too.
    if (::link(src.c_str(), dst.c_str()) != 0)
        return -1;
    ::unlink(src.c_str());
    return 0;
}

// Sets the remaining budget, which each _lwrite to a descriptor then reduces. Memory files are not
// counted.
void dosFile::failWritesAfter(long long bytes) {
    writeBudget = bytes;
}
void dosFile::failRenamesFrom(const char* path) {
    renameFailure = path ? path : "";
}
void dosFile::denyWriteAccess(const char* path) {
    writeDenied = path ? path : "";
}
void dosFile::clearFaults() {
    writeBudget = -1;
    renameFailure.clear();
    writeDenied.clear();
}

// Copies the bytes, so the caller's buffer may go away afterwards. Null or zero length opens an
// empty file, and the position starts at 0.
HFILE dosFile::openMemory(const void* bytes, size_t n) {
    HFILE h = remember(MEMORY_FILE);
    if (h == HFILE_ERROR)
        return h;
    MemoryFile& f = memoryFiles()[h];
    f = MemoryFile();
    if (bytes && n)
        f.bytes.assign(static_cast<const uint8_t*>(bytes), static_cast<const uint8_t*>(bytes) + n);
    return h;
}

// Points at the live bytes, not a copy: later writes show through it, and it is invalid once the
// handle is closed. Null for a handle that is not a memory file.
const std::vector<uint8_t>* dosFile::memoryContents(HFILE h) {
    MemoryFile* f = memoryFile(h);
    return f ? &f->bytes : nullptr;
}
