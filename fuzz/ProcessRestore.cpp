/*
 * Runs a process through restore or paste and then through store, so that one input exercises both
 * reading and writing. prepareModel() has to run before either entry point, as it sets up the
 * catalogs and the message box service for the whole process. The size each entry point returns is
 * a sum over the stored result.
 */
#include "fuzz/ProcessRestore.h"

#include "foundation/ArtFile.h"
#include "model/ActStateTables.h"
#include "model/AppSettings.h"
#include "model/BasicActState.h"
#include "model/WfBusProcess.h"
#include "model/WfComponent.h"
#include "platform/base/MessageBoxService.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

class DefaultAnswers : public MessageBoxService {
public:
    int show(HANDLE, const char*, const char*, UINT flags) override { return defaultAnswer(flags); }
};

size_t saved(WfBusProcess& process) {
    StorageSeq seq;
    process.store(seq);
    return size_t(seq.count()) + seq.contentSize + size_t(process.components.count());
}

} // namespace

void prepareModel() {
    static DefaultAnswers answers;
    // The process id in the folder's name keeps targets running side by side apart, and a folder
    // left under the same id is cleared first.
    static const std::string settings = [] {
        std::error_code error;
        std::filesystem::path base = "/dev/shm";
        if (!std::filesystem::is_directory(base, error) || ::access(base.c_str(), W_OK) != 0)
            base = std::filesystem::temp_directory_path();
        auto dir = base / ("tessaly_fuzz_settings_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir, error);
        std::filesystem::create_directories(dir, error);
        return dir.string();
    }();
    static const bool ready = [] {
        ::setenv("XDG_CONFIG_HOME", settings.c_str(), 1);
        // Registered after settings has been built, so at exit it runs before that string is
        // destroyed.
        std::atexit([] {
            std::error_code error;
            std::filesystem::remove_all(settings, error);
        });
        setMessageBoxService(&answers);
        AppSettings = AppSettingsRecord();
        initActStateTables();
        buildActStateCatalogs();
        return true;
    }();
    (void)ready;
}

size_t restoreProcess(StorageSeq& seq, const char* openedPath) {
    WfBusProcess process(nullptr);
    process.restore(seq, openedPath);
    return saved(process);
}

size_t pasteComponents(StorageSeq& seq, StorageSeq* stored) {
    // A clipboard record is always read in the layout it is written in.
    const int16_t lastRead = formatVersion;
    formatVersion = PROGRAM_FORMAT_VERSION;
    WfBusProcess process(nullptr);
    if (stored)
        process.restore(*stored, "clipboard.qza");
    VOrdCollect pasted;
    process.restoreComponents(pasted, seq);
    process.pasteComponents(pasted);
    // formatVersion is global, so the value found on entry is put back.
    formatVersion = lastRead;
    return saved(process);
}
