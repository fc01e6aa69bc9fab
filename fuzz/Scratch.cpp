/*
 * Keeps one path for the whole process and overwrites that file for each input; the file is
 * removed at exit.
 */
#include "fuzz/Scratch.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

const std::string& scratchPath(const char* extension) {
    // Built on the first call only, so the extension of a later call has no effect.
    static const std::string path = [extension] {
        std::error_code error;
        std::filesystem::path dir = "/dev/shm";
        const char* tmp = std::getenv("TMPDIR");
        if ((tmp && *tmp) || !std::filesystem::is_directory(dir, error) ||
            ::access(dir.c_str(), W_OK) != 0)
            dir = std::filesystem::temp_directory_path();
        return (dir / ("tessaly_fuzz_" + std::to_string(::getpid()) + extension)).string();
    }();
    static const bool removedAtExit = std::atexit([] { std::remove(path.c_str()); }) == 0;
    (void)removedAtExit;
    return path;
}

bool writeScratch(const std::string& path, const uint8_t* data, size_t size) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
    // Buffered bytes may fail to reach the file until it is closed, so fclose() counts towards
    // success too.
    return std::fclose(f) == 0 && ok;
}
