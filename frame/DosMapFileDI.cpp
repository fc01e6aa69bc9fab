#include "frame/DosMapFileDI.h"

#include "foundation/AppError.h"
#include "foundation/ArtFile.h"
#include "frame/KelvoModel.h"
#include "model/ModelText.h"
#include "model/WfBusProcess.h"
#include "platform/base/Files.h"
#include "platform/base/Resources.h"
#include "platform/views/VNotifier.h"
#include "platform/views/VWindow.h"
#include "platform/win/MessageBox.h"

#include <unistd.h>

#include <memory>
#include <new>

V_DEFINE_CLASS(DosMapFileDI, VObject)

ExportChoice exportChoice;

namespace {

constexpr const char* MODULE = "dosmapdi";

constexpr int16_t MSG_NOT_A_MAP = 4002;
constexpr int16_t MSG_NOT_FOUND = 4007;
constexpr int16_t MSG_UNREADABLE = 4008;
constexpr int16_t MSG_BAD_PATH = 4011;
constexpr int16_t MSG_READ_ONLY = 4013;
constexpr int16_t MSG_WRITE_FAILED = 22131;
constexpr UINT MSG_EXISTS = 2061;
constexpr UINT MSG_OVERWRITE_SIBLING = 2062;
constexpr UINT MSG_SIBLING_FILE = 8024;
constexpr UINT MSG_NEWER_FILE = 8025;
constexpr UINT TXT_WARNING = 8020;
constexpr UINT TXT_SAVE = 7031;
constexpr UINT TXT_SIBLING_EXTENSION = 1033;

HWND handleOf(VWindow* window) {
    return window ? window->hwnd() : HWND(0);
}

bool sameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = char(x + 32);
        if (y >= 'A' && y <= 'Z')
            y = char(y + 32);
        if (x != y)
            return false;
    }
    return true;
}

// Yes, No or Cancel to a question about the target file, No proposed.
int askAboutTarget(VWindow* owner, UINT messageId, const char* path) {
    const std::string text = fillPlaces(loadText(messageId).c_str(), {path});
    return MessageBox(handleOf(owner), text.c_str(), loadText(TXT_SAVE).c_str(),
                      MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2);
}

} // namespace

int16_t DosMapFileDI::setMapDirectory(const char* path) {
    if (!path || !*path || !dosFile::isDirectory(path))
        return 0;
    if (::chdir(dosFile::nativePath(path).c_str()) != 0)
        return 0;
    mapDirectory.puts(path);
    return 1;
}

int16_t DosMapFileDI::open(KelvoModel* model, VWindow* owner, WfBusProcess* process,
                           const char* name, int16_t updateRecent) {
    if (!process)
        return 0;
    std::unique_ptr<VString> chosen;
    if (!name) {
        VString empty, title(loadText(7030).c_str());
        chosen.reset(openFileDialog(owner, &empty, loadText(1038).c_str(), &title));
        if (!chosen)
            return 0;
        name = chosen->gets();
    }
    VPathString path(name);
    auto forget = [&] {
        if (updateRecent && model)
            model->removeRecentFile(path.gets());
    };
    if (!dosFile::exists(path.gets())) {
        forget();
        AppError::report(MSG_NOT_FOUND, MODULE, 271, path.gets());
        return 0;
    }
    if (!dosFile::canRead(path.gets())) {
        forget();
        AppError::report(MSG_UNREADABLE, MODULE, 279, path.gets());
        return 0;
    }
    const int16_t read = readMap(owner, process, &path, ART_READ);
    if (updateRecent && model) {
        if (read)
            model->addRecentFile(path.gets());
        else
            model->removeRecentFile(path.gets());
    }
    return read;
}

int16_t DosMapFileDI::readMap(VWindow* owner, WfBusProcess* process, VPathString* path,
                              int16_t mode) {
    std::unique_ptr<ArtFile> file(new (std::nothrow) ArtFile(path->gets(), mode));
    if (!file) {
        AppError::report(MSG_NOT_A_MAP, MODULE, 339, path->gets());
        return 0;
    }
    file->open();
    if (file->errorFlag) {
        AppError::report(MSG_NOT_A_MAP, MODULE, 347, path->gets());
        return 0;
    }
    if (!file->checkMagic()) {
        file->close();
        AppError::report(MSG_NOT_A_MAP, MODULE, 355, path->gets());
        return 0;
    }
    notifier().beginWait();
    int16_t result = 0;
    VOrdCollect sequences;
    StorageSeq* root = file->root();
    if (root && root->getSeqs(sequences, ID_BUSINESS_PROCESS) > 0) {
        process->restore(*sequences.at<StorageSeq>(0), path->gets());
        result = checkVersion(owner, process);
        if (result) {
            process->path.puts(path->gets());
            process->mapKind = MAP_KIND_TESSALY;
            process->mapVersion = MAP_VERSION;
            if (!dosFile::canWrite(path->gets()))
                process->readOnly = 1;
        }
    }
    notifier().endWait();
    file->close();
    return result;
}

int16_t DosMapFileDI::checkVersion(VWindow* owner, WfBusProcess* process) {
    UINT question = 0;
    if (process->mapKind == MAP_KIND_TESSALY && process->mapVersion > MAP_VERSION)
        question = MSG_NEWER_FILE;
    else if (process->mapKind == MAP_KIND_SIBLING)
        question = MSG_SIBLING_FILE;
    if (!question)
        return 1;
    return MessageBox(handleOf(owner), loadText(question).c_str(), loadText(TXT_WARNING).c_str(),
                      MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON1) == IDYES
               ? 1
               : 0;
}

TargetStatus DosMapFileDI::classifyTarget(const char* path, int16_t askIfExists) {
    VPathString target(path);
    if (!dosFile::exists(path) || dosFile::isDirectory(path)) {
        std::string folder = target.drive() + target.directory();
        return folder.empty() || dosFile::isDirectory(folder.c_str()) ? targetOk
                                                                      : targetBadDirectory;
    }
    if (sameIgnoringCase(target.extension(), loadText(TXT_SIBLING_EXTENSION)))
        return targetSiblingMap;
    if (!dosFile::canWrite(path))
        return targetReadOnly;
    return askIfExists ? targetExists : targetOk;
}

int16_t DosMapFileDI::save(KelvoModel* model, VWindow* owner, WfBusProcess* process,
                           int16_t updateRecent) {
    if (!process)
        return 0;
    for (;;) {
        if (process->path.empty() || process->readOnly || process->newFile)
            if (!saveAsDialog(owner, process))
                return 0;
        const char* path = process->path.gets();
        bool write = false;
        switch (classifyTarget(path, process->newFile)) {
        case targetOk:
            write = true;
            break;
        case targetExists:
            switch (askAboutTarget(owner, MSG_EXISTS, path)) {
            case IDYES:
                write = true;
                break;
            case IDNO:
                process->newFile = 1;
                continue;
            default:
                return 0;
            }
            break;
        case targetSiblingMap:
            switch (askAboutTarget(owner, MSG_OVERWRITE_SIBLING, path)) {
            case IDYES:
                write = true;
                break;
            case IDNO:
                return saveAs(model, owner, process, 1);
            default:
                return 0;
            }
            break;
        case targetReadOnly:
            AppError::report(MSG_READ_ONLY, MODULE, 653, path);
            process->readOnly = 1;
            continue;
        case targetBadDirectory:
            AppError::report(MSG_BAD_PATH, MODULE, 660, path);
            process->newFile = 1;
            continue;
        }
        if (!write)
            return 0;
        break;
    }
    const VPathString path(process->path.gets());
    auto forget = [&] {
        if (updateRecent && model)
            model->removeRecentFile(path.gets());
    };
    std::unique_ptr<ArtFile> file(new (std::nothrow) ArtFile(path.gets(), ART_WRITE));
    if (!file) {
        forget();
        return 0;
    }
    file->open();
    if (file->errorFlag) {
        forget();
        return 0;
    }
    notifier().beginWait();
    StorageSeq* root = file->root();
    process->mapKind = MAP_KIND_TESSALY;
    process->mapVersion = MAP_VERSION;
    bool written = false;
    if (root) {
        root->addObject(process);
        written = file->writeRoot() >= 0;
    }
    file->close();
    if (written) {
        if (updateRecent && model)
            model->addRecentFile(path.gets());
        file->commit(1);
        process->newFile = 0;
        process->readOnly = 0;
        process->modified = 0;
    } else {
        forget();
        file->commit(0);
        AppError::report(MSG_WRITE_FAILED, MODULE, 731);
    }
    notifier().endWait();
    return written ? 1 : 0;
}

int16_t DosMapFileDI::saveAs(KelvoModel* model, VWindow* owner, WfBusProcess* process,
                             int16_t updateRecent) {
    if (!process)
        return 0;
    const int16_t keptNewFile = process->newFile;
    const VString keptPath(process->path.gets());
    process->newFile = 1;
    const int16_t result = save(model, owner, process, updateRecent);
    if (!result) {
        process->newFile = keptNewFile;
        process->path.puts(keptPath.gets());
    }
    return result;
}

int16_t DosMapFileDI::saveAsDialog(VWindow* owner, WfBusProcess* process) {
    VPathString proposed(process->path.gets());
    if (proposed.fileName().empty())
        proposed.puts((proposed.drive() + proposed.directory() + loadText(7032)).c_str());
    if (!proposed.hasExtension())
        proposed.suffix(loadText(7033).c_str());
    VString title(loadText(8003).c_str()), extension(loadText(1035).c_str());
    std::unique_ptr<VString> chosen(
        saveFileDialog(owner, &proposed, loadText(1039).c_str(), &title, &extension, 1, process));
    if (!chosen)
        return 0;
    process->path.puts(chosen->gets());
    return 1;
}

// The file dialogs are not there yet: every dialog is cancelled.
VString* DosMapFileDI::openFileDialog(VWindow*, VString*, const char*, VString*) {
    return nullptr;
}

VString* DosMapFileDI::saveFileDialog(VWindow*, VString*, const char*, VString*, VString*, int16_t,
                                      WfBusProcess*) {
    return nullptr;
}

int16_t DosMapFileDI::exportMetafile(VWindow*, MapView*) {
    return 1;
}

int16_t DosMapFileDI::exportValues(VWindow*, WfBusProcess*) {
    return 1;
}
