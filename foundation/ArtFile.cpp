#include "foundation/ArtFile.h"

#include "foundation/AppError.h"
#include "platform/base/ByteOrder.h"
#include "platform/base/Files.h"

#include <vector>

int16_t formatVersion = PROGRAM_FORMAT_VERSION;

V_DEFINE_CLASS(ArtFile, VObject)

namespace {
constexpr int16_t MSG_FILE_OPEN_FAILED = 4005;
}

ArtFile::ArtFile(const char* p, int16_t m) : mode(m), path(p) {}

ArtFile::~ArtFile() {
    close();
}

HFILE ArtFile::open() {
    OFSTRUCT info;
    HFILE h = HFILE_ERROR;
    if (mode == ART_READ) {
        h = OpenFile(path.gets(), &info, OF_READ);
    } else if (mode == ART_WRITE) {
        workPath = path;
        workPath.suffix("wrk");
        h = OpenFile(workPath.gets(), &info, OF_CREATE | OF_SHARE_DENY_WRITE | OF_WRITE);
    } else {
        return 0;
    }
    if (h == HFILE_ERROR) {
        errorFlag = 1;
        AppError::report(MSG_FILE_OPEN_FAILED, "artfile", 60, path.gets());
        return HFILE_ERROR;
    }
    handle = h;
    return h;
}

int ArtFile::checkMagic() {
    uint8_t word[2];
    if (handle <= 0 || _lread(handle, word, 2) != 2)
        return 0;
    return int16_t(le::get16(word)) == MAP_MAGIC ? 1 : 0;
}

StorageSeq* ArtFile::root() {
    if (mode == ART_READ) {
        if (handle <= 0)
            return nullptr;
        // The tree is parsed from the file's bytes in memory, read in one transfer.
        rootSequence = std::make_unique<StorageSeq>(handle, 0);
        // A root without a version item is taken as the program's own format.
        int16_t version = PROGRAM_FORMAT_VERSION;
        rootSequence->get(version, ID_FORMAT_VERSION);
        formatVersion = version;
    } else if (mode == ART_WRITE) {
        // The tree lives only until it is written.
        rootSequence = std::make_unique<StorageSeq>(StorageSeq::InBlocks{});
        rootSequence->ownId = MAP_MAGIC;
        rootSequence->add(MAP_SIGNATURE, ID_SIGNATURE);
        rootSequence->add(PROGRAM_FORMAT_VERSION, ID_FORMAT_VERSION);
    }
    return rootSequence.get();
}

int32_t ArtFile::writeRoot() {
    if (!rootSequence)
        return 0;
    if (handle <= 0)
        return -1;
    // The image is put together in memory and written in one checked write: a tree is
    // thousands of small records, and a system call for each would make saving slow.
    // The room of the last image is kept for the next one (up to a bound): a fresh buffer for
    // each save costs more in new pages than putting the image together.
    constexpr size_t MOST_KEPT = 64 * 1024 * 1024;
    thread_local std::vector<uint8_t> image;
    image.clear();
    int32_t end = rootSequence->writeFile(image, 0);
    if (end >= 0 &&
        (_llseek(handle, 0, FILE_BEGIN) != 0 ||
         _lwrite(handle, image.data(), uint32_t(image.size())) != int32_t(image.size())))
        end = -1;
    if (image.capacity() > MOST_KEPT)
        std::vector<uint8_t>().swap(image);
    return end;
}

void ArtFile::close() {
    if (handle > 0)
        _lclose(handle);
    handle = 0;
}

int ArtFile::commit(int ok) {
    if (!ok) {
        if (!workPath.empty() && dosFile::exists(workPath.gets()))
            dosFile::remove(workPath.gets());
        return 0;
    }
    VPathString backup = path;
    backup.suffix("bak");
    bool mayRename = true;
    if (dosFile::exists(backup.gets()) && dosFile::remove(backup.gets()) != 0)
        mayRename = false;
    bool madeBackup = false;
    if (dosFile::exists(path.gets()) && mayRename &&
        dosFile::rename(path.gets(), backup.gets()) == 0)
        madeBackup = true;
    int result = 1;
    // Without a backup the old map may only go once the new one is in place: never delete
    // the only copy.
    if (dosFile::exists(path.gets()) && !madeBackup)
        result = 0;
    if (result == 1 && dosFile::rename(workPath.gets(), path.gets()) != 0) {
        result = 0;
        // The backup holds the only copy of the previous map: give it its name back.
        if (madeBackup)
            dosFile::rename(backup.gets(), path.gets());
        return result;
    }
    if (result == 1 && madeBackup)
        dosFile::remove(backup.gets());
    return result;
}
