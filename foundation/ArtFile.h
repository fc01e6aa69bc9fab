// One map file being read or written: the magic word, the root sequence with signature,
// format version and business process, and the safe replacement through work and backup
// files.
#pragma once

#include "foundation/StorageSeq.h"
#include "platform/base/VPathString.h"
#include "platform/base/Win16.h"

#include <cstdint>
#include <memory>

// The format version of the map file read last.
extern int16_t formatVersion;

constexpr int16_t ART_READ = 100;
constexpr int16_t ART_WRITE = 200;
constexpr int16_t MAP_MAGIC = 1302;
constexpr int16_t ID_SIGNATURE = 32010;
constexpr int16_t ID_FORMAT_VERSION = 32000;
constexpr int16_t ID_BUSINESS_PROCESS = 1004;
constexpr int16_t PROGRAM_FORMAT_VERSION = 512;
constexpr const char* MAP_SIGNATURE = "QZSART";

class ArtFile : public VObject {
    V_DECLARE_CLASS(ArtFile)
public:
    ArtFile() = default;
    ArtFile(const char* path, int16_t mode);
    ~ArtFile() override;

    HFILE open();
    int checkMagic();
    StorageSeq* root();
    // The end position, negative after a failed write, 0 without a root.
    int32_t writeRoot();
    void close();
    int commit(int ok);

    StorageSeq* rootSeq() const { return rootSequence.get(); }

    HFILE handle{0};
    int16_t mode{0};
    int16_t errorFlag{0};
    VPathString path;
    VPathString workPath;

private:
    std::unique_ptr<StorageSeq> rootSequence;
};
