/*
 * Moves a business process between memory and map files and writes its exports, asking the user
 * for names and permission on the way. Opening checks the file, reads it through ArtFile and then
 * checks its kind and version; saving settles on a target first, writes a work file and commits it
 * last. Both keep the process's path and flags and the recent file list in step with the result.
 * The two file dialogs share FileDialogRecord, and the save dialog passes the user's export choice
 * on through the global exportChoice.
 */
#include "frame/DosMapFileDI.h"

#include "editor/MapMetafile.h"
#include "editor/MapView.h"
#include "foundation/AppError.h"
#include "foundation/ArtFile.h"
#include "frame/HelpSystem.h"
#include "frame/KelvoModel.h"
#include "model/ModelText.h"
#include "model/WfBusProcess.h"
#include "platform/base/Files.h"
#include "platform/base/Resources.h"
#include "platform/base/VRectangle.h"
#include "platform/views/VNotifier.h"
#include "platform/views/VWindow.h"
#include "platform/win/CommDlg.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Module.h"
#include "reports/MapReport.h"

#include <unistd.h>

#include <cstring>
#include <memory>
#include <new>
#include <vector>

V_DEFINE_CLASS(DosMapFileDI, VObject)

ExportChoice exportChoice;

namespace {

// Goes into each error report with a number that differs from call to call, so a report can be
// traced to its place.
constexpr const char* MODULE = "dosmapdi";

// The int16_t messages go to AppError::report(); the UINT ones are loaded with loadText() for
// message boxes and dialogs.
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
constexpr UINT TXT_MAP_EXTENSION = 1035;
constexpr UINT TXT_METAFILE_FILTER = 1036;
constexpr UINT TXT_METAFILE_EXTENSION = 1037;
constexpr UINT TXT_OPEN_FILTER = 1038;
constexpr UINT TXT_SAVE_FILTER = 1039;
constexpr UINT TXT_VALUES_FILTER = 1040;
constexpr UINT TXT_VALUES_EXTENSION = 1041;
constexpr UINT TXT_VALUES_TITLE = 7029;
constexpr UINT TXT_OPEN_TITLE = 7030;
constexpr UINT TXT_UNTITLED = 7032;
constexpr UINT TXT_ADDED_EXTENSION = 7033;
constexpr UINT TXT_METAFILE_TITLE = 8000;
constexpr UINT TXT_SAVE_AS_TITLE = 8003;
constexpr int16_t MSG_CANNOT_CREATE = 4004;

constexpr int16_t CONTEXT_OPEN = 5036;
constexpr int16_t CONTEXT_SAVE_AS = 5037;
constexpr int16_t CONTEXT_METAFILE = 5038;
constexpr int16_t CONTEXT_VALUES = 5039;

// The file dialogs' buffers, as the common dialogs take them.
constexpr DWORD PATH_ROOM = 256;

HWND handleOf(VWindow* window) {
    return window ? window->hwnd() : HWND(0);
}

// Folds just A to Z, so the result does not depend on the locale; other characters must match
// exactly.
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

// Makes a help context current for as long as it lives, then gives the previous one back.
class HelpContextScope {
public:
    explicit HelpContextScope(int16_t context) : previous(setHelpContext(context)) {}
    ~HelpContextScope() { setHelpContext(previous); }
    // A copy would give the previous context back twice.
    HelpContextScope(const HelpContextScope&) = delete;
    HelpContextScope& operator=(const HelpContextScope&) = delete;

private:
    int16_t previous;
};

// A filter text with every "|" a zero, closed by two zeros.
std::vector<char> filterPairs(const char* filter) {
    std::vector<char> out;
    // "Maps|*.map" becomes Maps, zero, *.map and two zeros, the list form the common dialogs read.
    // A null filter gives the two zeros alone.
    for (const char* p = filter ? filter : ""; *p; ++p)
        out.push_back(*p == '|' ? '\0' : *p);
    out.push_back('\0');
    out.push_back('\0');
    return out;
}

// The common dialog's record as both file dialogs start it: the owner, the filter with its
// first pair selected, the file buffer holding the initial path (or nothing when it does
// not fit), the current directory and the hook.
struct FileDialogRecord {
    // The dialog record points into this object's own buffers and strings, so it must outlive the
    // dialog call and cannot be copied.
    FileDialogRecord(VWindow* owner, VString* initialPath, const char* filter, VString* title)
        : pairs(filterPairs(filter)), titleText(title ? title->str() : std::string()) {
        // A path of 255 characters just fits with its closing zero.
        if (initialPath && initialPath->size() < PATH_ROOM)
            std::memcpy(file, initialPath->gets(), initialPath->size() + 1);
        if (!::getcwd(folder, sizeof folder))
            folder[0] = 0;
        ofn.lStructSize = sizeof ofn;
        ofn.hwndOwner = handleOf(owner);
        ofn.hInstance = notifier().instance();
        ofn.lpstrFilter = pairs.data();
        ofn.nFilterIndex = 1;
        ofn.lpstrFile = file;
        ofn.nMaxFile = PATH_ROOM;
        // If the current directory could not be read, the dialog picks its own starting folder.
        ofn.lpstrInitialDir = folder[0] ? folder : nullptr;
        ofn.lpstrTitle = titleText.c_str();
        ofn.lpfnHook = MakeProcInstance(&KELVOOFNCOMMDLGHELP, notifier().instance());
    }
    ~FileDialogRecord() { FreeProcInstance(ofn.lpfnHook); }
    FileDialogRecord(const FileDialogRecord&) = delete;
    FileDialogRecord& operator=(const FileDialogRecord&) = delete;

    // The caller owns the string. Null stands for a cancelled or failed dialog, and also for a
    // failed allocation.
    VString* chosen(BOOL accepted) const {
        return accepted ? new (std::nothrow) VString(file) : nullptr;
    }

    OPENFILENAME ofn;
    std::vector<char> pairs;
    std::string titleText;
    char file[PATH_ROOM]{};
    char folder[PATH_ROOM]{};
};

// Asks about an existing target of an export: 1 write, 0 end without writing, -1 the user
// cancelled. A read-only target or a missing directory is reported and not written.
int exportTargetAction(DosMapFileDI& files, VWindow* owner, const char* path) {
    // Asks with 1, so an existing writable file comes back as targetExists and leads to the
    // question.
    switch (files.classifyTarget(path, 1)) {
    case targetExists:
        switch (askAboutTarget(owner, MSG_EXISTS, path)) {
        case IDYES:
            return 1;
        case IDNO:
            return 0;
        default:
            return -1;
        }
    case targetReadOnly:
        AppError::report(MSG_READ_ONLY, MODULE, 930, path);
        return 0;
    case targetBadDirectory:
        AppError::report(MSG_BAD_PATH, MODULE, 934, path);
        return 0;
    case targetOk:
    case targetSiblingMap:
        break;
    }
    return 1;
}

} // namespace

// Changes the current directory of the whole program, which is where FileDialogRecord starts its
// dialogs. mapDirectory is set after the change has succeeded, so a refused path leaves both as
// they were.
int16_t DosMapFileDI::setMapDirectory(const char* path) {
    if (!path || !*path || !dosFile::isDirectory(path))
        return 0;
    if (::chdir(dosFile::nativePath(path).c_str()) != 0)
        return 0;
    mapDirectory.puts(path);
    return 1;
}

// Reads a map into the given process, from the named file or, with a null name, from one the user
// picks. Gives 1 when the map was read and accepted, 0 otherwise.
int16_t DosMapFileDI::open(KelvoModel* model, VWindow* owner, WfBusProcess* process,
                           const char* name, int16_t updateRecent) {
    if (!process)
        return 0;
    // Declared outside the dialog's block because name may point into this string afterwards.
    std::unique_ptr<VString> chosen;
    if (!name) {
        VString empty, title(loadText(TXT_OPEN_TITLE).c_str());
        {
            // The context holds for the dialog alone and is given back before an error is
            // reported.
            HelpContextScope help(CONTEXT_OPEN);
            chosen.reset(openFileDialog(owner, &empty, loadText(TXT_OPEN_FILTER).c_str(), &title));
        }
        if (!chosen)
            return 0;
        name = chosen->gets();
    }
    VPathString path(name);
    auto forget = [&] {
        // A file that cannot be opened drops off the recent list, so the menu does not keep
        // offering it.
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
    // A result of 0 also covers a user who declined the question in checkVersion(); the path
    // leaves the list then too.
    if (updateRecent && model) {
        if (read)
            model->addRecentFile(path.gets());
        else
            model->removeRecentFile(path.gets());
    }
    return read;
}

// The process is restored before the version is checked, since its kind and version come from the
// file. After a result of 0 it may therefore already hold the file's contents, and the caller must
// not treat it as unchanged.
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
    // The file's mark is checked before its root is used, so a file of another sort is turned away
    // with the process untouched.
    if (!file->checkMagic()) {
        file->close();
        AppError::report(MSG_NOT_A_MAP, MODULE, 355, path->gets());
        return 0;
    }
    notifier().beginWait();
    int16_t result = 0;
    VOrdCollect sequences;
    StorageSeq* root = file->root();
    // Just the first business process sequence is restored. Without a root or such a sequence the
    // result stays 0.
    if (root && root->getSeqs(sequences, ID_BUSINESS_PROCESS) > 0) {
        process->restore(*sequences.at<StorageSeq>(0), path->gets());
        result = checkVersion(owner, process);
        if (result) {
            // The path is taken over once the map is accepted. Kind and version are set to this
            // program's own, the form in which save() writes it.
            process->path.puts(path->gets());
            process->mapKind = MAP_KIND_TESSALY;
            process->mapVersion = MAP_VERSION;
            // The flag makes a later save() ask for another name.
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
    // A map with the version MAP_VERSION or lower passes without a question; MAP_VERSION + 1 asks
    // whether to go on. A sibling's map asks whatever its version.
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

// The order of the tests decides the answer: a file with the sibling's extension is reported as
// such even when it is read-only, and the question about overwriting comes up last.
TargetStatus DosMapFileDI::classifyTarget(const char* path, int16_t askIfExists) {
    VPathString target(path);
    // A folder of that name is no file to write: replacing it would move the folder aside.
    if (dosFile::isDirectory(path))
        return targetBadDirectory;
    if (!dosFile::exists(path)) {
        std::string folder = target.drive() + target.directory();
        // A bare file name has no folder part and goes to the current directory, so it passes.
        return folder.empty() || dosFile::isDirectory(folder.c_str()) ? targetOk
                                                                      : targetBadDirectory;
    }
    if (sameIgnoringCase(target.extension(), loadText(TXT_SIBLING_EXTENSION)))
        return targetSiblingMap;
    if (!dosFile::canWrite(path))
        return targetReadOnly;
    // With askIfExists 0 an existing writable file is simply targetOk, as when a map is saved
    // again under its own name.
    return askIfExists ? targetExists : targetOk;
}

// Works in two parts: the loop finds a target that may be written, then the map goes into a work
// file that replaces the target at the end. Gives 1 when the new file is in place, 0 when the user
// gave up or something failed.
int16_t DosMapFileDI::save(KelvoModel* model, VWindow* owner, WfBusProcess* process,
                           int16_t updateRecent) {
    if (!process)
        return 0;
    // Going back for another name always shows the dialog, whatever the map's flags say.
    bool askName = process->path.empty() || process->readOnly || process->newFile;
    // A continue inside the switches goes back to the name dialog, while their breaks just leave
    // the switch; the break at the end of the body leaves the loop.
    for (;; askName = true) {
        if (askName && !saveAsDialog(owner, process))
            return 0;
        // Fetched anew on each turn, because the dialog may have changed process->path.
        const char* path = process->path.gets();
        bool write = false;
        // A new map, or one being saved under another name, has newFile set and so asks before
        // replacing a file. Saving an opened map again does not.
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
                // Hands the whole job to saveAs(), which sets newFile and so brings up the name
                // dialog; its result is final.
                return saveAs(model, owner, process, 1);
            default:
                return 0;
            }
            break;
        case targetReadOnly:
            // Back to the dialog after the report, so the user can pick another place.
            AppError::report(MSG_READ_ONLY, MODULE, 653, path);
            continue;
        case targetBadDirectory:
            AppError::report(MSG_BAD_PATH, MODULE, 660, path);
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
    // Kind and version must be set before addObject() stores the process into the root.
    process->mapKind = MAP_KIND_TESSALY;
    process->mapVersion = MAP_VERSION;
    bool written = false;
    if (root) {
        root->addObject(process);
        // A missing root or a negative result leaves written false, and the commit below is then
        // not tried.
        written = file->writeRoot() >= 0;
    }
    file->close();
    // The save holds only once the work file has taken the map file's place; until then the
    // map on disk is the previous one (or its backup) and the map stays modified.
    const bool saved = written && file->commit(1) == 1;
    if (saved) {
        if (updateRecent && model)
            model->addRecentFile(path.gets());
        // The flags change after a successful commit and not before, so a failed save does not
        // make the map look saved.
        process->newFile = 0;
        process->readOnly = 0;
        process->modified = 0;
    } else {
        forget();
        file->commit(0);
        AppError::report(MSG_WRITE_FAILED, MODULE, 731);
    }
    notifier().endWait();
    return saved ? 1 : 0;
}

// Saves under a name the user picks, by marking the map as new and calling save().
int16_t DosMapFileDI::saveAs(KelvoModel* model, VWindow* owner, WfBusProcess* process,
                             int16_t updateRecent) {
    if (!process)
        return 0;
    const int16_t keptNewFile = process->newFile;
    // A copy is needed because save() overwrites process->path as soon as a name is chosen. If the
    // user picks b.map for a.map and then cancels the overwrite question, the map is a.map again.
    const VString keptPath(process->path.gets());
    process->newFile = 1;
    const int16_t result = save(model, owner, process, updateRecent);
    if (!result) {
        // Restored on failure alone; after a success save() has already cleared newFile.
        process->newFile = keptNewFile;
        process->path.puts(keptPath.gets());
    }
    return result;
}

int16_t DosMapFileDI::saveAsDialog(VWindow* owner, WfBusProcess* process) {
    VPathString proposed(process->path.gets());
    // A map without a name is proposed as the untitled text in the folder its path gives, and the
    // extension is added afterwards if there is none.
    if (proposed.fileName().empty())
        proposed.puts((proposed.drive() + proposed.directory() + loadText(TXT_UNTITLED)).c_str());
    if (!proposed.hasExtension())
        proposed.suffix(loadText(TXT_ADDED_EXTENSION).c_str());
    VString title(loadText(TXT_SAVE_AS_TITLE).c_str()),
        extension(loadText(TXT_MAP_EXTENSION).c_str());
    std::unique_ptr<VString> chosen;
    {
        HelpContextScope help(CONTEXT_SAVE_AS);
        chosen.reset(saveFileDialog(owner, &proposed, loadText(TXT_SAVE_FILTER).c_str(), &title,
                                    &extension, 1, process));
    }
    if (!chosen)
        return 0;
    // Changed once a name has been chosen; a cancelled dialog leaves the path as it was.
    process->path.puts(chosen->gets());
    return 1;
}

// Gives the chosen path as a new string that the caller owns, or null.
VString* DosMapFileDI::openFileDialog(VWindow* owner, VString* initialPath, const char* filter,
                                      VString* title) {
    FileDialogRecord record(owner, initialPath, filter, title);
    // The dialog itself insists on an existing file, but open() checks again because its name can
    // also come from the caller. OFN_ENABLEHOOK is what makes the dialog use the hook in the
    // record.
    record.ofn.Flags =
        OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_SHOWHELP | OFN_ENABLEHOOK | OFN_HIDEREADONLY;
    return record.chosen(GetOpenFileName(&record.ofn));
}

// Runs the save dialog for maps and for both exports; the caller owns the result. It asks nothing
// about an existing file, since the callers do that through classifyTarget().
VString* DosMapFileDI::saveFileDialog(VWindow* owner, VString* initialPath, const char* filter,
                                      VString* title, VString* defaultExtension,
                                      int16_t useTemplate, WfBusProcess* customData) {
    FileDialogRecord record(owner, initialPath, filter, title);
    // Kept in a local string because lpstrDefExt points into it while the dialog runs.
    const std::string extension = defaultExtension ? defaultExtension->str() : std::string();
    // A dot and at most the three letters the record holds.
    std::memset(exportChoice.extension, 0, sizeof exportChoice.extension);
    exportChoice.extension[0] = '.';
    // The two bytes held back are for the dot and the closing zero: "map" is stored as ".map".
    std::memcpy(exportChoice.extension + 1, extension.data(),
                std::min(extension.size(), sizeof exportChoice.extension - 2));
    // The title is the sole sign of a values export, so exportValues() must pass exactly this
    // text.
    const bool values = record.titleText == loadText(TXT_VALUES_TITLE);
    // The values export's extension follows the file type chosen, not a default.
    if (!values && !extension.empty())
        record.ofn.lpstrDefExt = extension.c_str();
    record.ofn.Flags = OFN_HIDEREADONLY | OFN_SHOWHELP | OFN_ENABLEHOOK;
    if (useTemplate || values) {
        // Without this flag the template name is ignored. A metafile export takes neither branch
        // and gets the standard dialog.
        record.ofn.Flags |= OFN_ENABLETEMPLATE;
        record.ofn.lpTemplateName = values ? "EXPCOST" : "FILEOPEN";
        record.ofn.lCustData = LPARAM(customData);
    }
    return record.chosen(GetSaveFileName(&record.ofn));
}

// Gives 0 when the user cancels the overwrite question and 1 in all other cases, including a
// cancelled file dialog and a reported write error. The caller cannot tell from 1 that a file was
// written.
int16_t DosMapFileDI::exportMetafile(VWindow* owner, MapView* view) {
    HelpContextScope help(CONTEXT_METAFILE);
    VString empty, title(loadText(TXT_METAFILE_TITLE).c_str()),
        extension(loadText(TXT_METAFILE_EXTENSION).c_str());
    std::unique_ptr<VString> chosen(saveFileDialog(
        owner, &empty, loadText(TXT_METAFILE_FILTER).c_str(), &title, &extension, 0, nullptr));
    if (!chosen)
        return 1;
    const int action = exportTargetAction(*this, owner, chosen->gets());
    if (action < 0)
        return 0;
    // The user said No, or the target was already reported as unusable.
    if (action == 0 || !view)
        return 1;
    VRectangle bounds;
    // makeMetafile() is given the bounds to fill, and writeFile() needs the same rectangle.
    // Without a picture nothing is written.
    std::unique_ptr<MapMetafile> picture(view->makeMetafile(view, &bounds));
    if (picture && !picture->writeFile(chosen->gets(), &bounds))
        AppError::report(MSG_CANNOT_CREATE, MODULE, 1004, chosen->gets());
    return 1;
}

// Writes the report chosen in the dialog, with the same results as exportMetafile(): 0 for a
// cancelled overwrite question, 1 otherwise.
int16_t DosMapFileDI::exportValues(VWindow* owner, WfBusProcess* process) {
    HelpContextScope help(CONTEXT_VALUES);
    VString empty, title(loadText(TXT_VALUES_TITLE).c_str()),
        extension(loadText(TXT_VALUES_EXTENSION).c_str());
    std::unique_ptr<VString> chosen(saveFileDialog(
        owner, &empty, loadText(TXT_VALUES_FILTER).c_str(), &title, &extension, 0, process));
    if (!chosen)
        return 1;
    // A copy, because the extension may have to be added: "costs" with ".txt" chosen becomes
    // "costs.txt".
    std::string path = chosen->str();
    // Only a path without any dot gets the chosen type's extension.
    if (path.find('.') == std::string::npos)
        path.append(exportChoice.extension,
                    ::strnlen(exportChoice.extension, sizeof exportChoice.extension - 1));
    // Comes after the extension is settled, so the question is about the file that will really be
    // written.
    const int action = exportTargetAction(*this, owner, path.c_str());
    if (action < 0)
        return 0;
    if (action == 0 || !process)
        return 1;
    int16_t kind = -1;
    // The choice was left in the global record while the dialog ran. A value other than 1 to 3
    // ends the export without writing.
    switch (exportChoice.reportType) {
    case 1:
        kind = REPORT_COMPREHENSIVE;
        break;
    case 2:
        kind = REPORT_CYCLE_TIMES;
        break;
    case 3:
        kind = REPORT_VALUES;
        break;
    default:
        return 1;
    }
    std::unique_ptr<MapReport> report(new (std::nothrow)
                                          MapReport(nullptr, nullptr, nullptr, kind));
    if (report)
        report->writeCostReport(process, path.c_str());
    return 1;
}
