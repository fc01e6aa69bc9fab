/*
 * Keeps the maps and default fonts that the program's windows share. The constructor gives the
 * fonts their start values before it loads the settings file, because a key missing there leaves a
 * value as it is. A process joins openMaps once it is named or read, and closeMap takes it out
 * again after asking about unsaved changes. Reading and writing maps is left to mapFiles, while
 * message boxes take the main view's window as their owner when there is one.
 */
#include "frame/KelvoModel.h"

#include "foundation/AppError.h"
#include "frame/KelvoView.h"
#include "model/ActStateTables.h"
#include "model/AppSettings.h"
#include "model/BasicActState.h"
#include "model/ModelText.h"
#include "model/WfBusProcess.h"
#include "model/WfWorkflow.h"
#include "platform/base/Resources.h"
#include "platform/base/VPathString.h"
#include "platform/views/VFont.h"
#include "platform/win/MessageBox.h"

#include <new>

V_DEFINE_CLASS(KelvoModel, VObject)

namespace {

constexpr UINT TXT_NEW = 9509;
constexpr UINT TXT_MAP_EXTENSION = 1035;
constexpr UINT TXT_WARNING = 7008;
constexpr UINT MSG_NEGOTIATION_LONGER_MANY = 2044;
constexpr UINT MSG_NEGOTIATION_LONGER_ONE = 2045;
constexpr UINT TXT_SAVE_CHANGES = 2060;
constexpr UINT TXT_UNTITLED_MAP = 7040;
constexpr UINT TXT_QUESTION_END = 7041;
constexpr UINT TXT_CLOSE = 7042;

constexpr int16_t PHASE_NEGOTIATION = 1;
constexpr int16_t PHASE_COMPLETION = 2;

HWND ownerOf(KelvoView* view) {
    return view ? view->hwnd() : HWND(0);
}

// The character set is read from the font's LOGFONT, while the other parts have accessors of their
// own.
void takeFont(ModelFont& into, VFont& font) {
    into.face.puts(font.face());
    into.size = font.pointSize();
    into.bold = font.bold() ? 1 : 0;
    into.italic = font.italic() ? 1 : 0;
    LOGFONT lf;
    font.logfont(&lf);
    into.charSet = lf.lfCharSet;
}

// Checks for an empty face before touching anything, so a refused font is never half set. The
// LOGFONT is fetched after the other parts are set, so that writing it back with the new character
// set carries them along.
int16_t applyFont(const ModelFont& from, VFont* font) {
    if (!font || from.face.empty())
        return 0;
    font->face(from.face.gets());
    font->pointSize(from.size);
    font->bold(from.bold != 0);
    font->italic(from.italic != 0);
    LOGFONT lf;
    font->logfont(&lf);
    lf.lfCharSet = uint8_t(from.charSet);
    font->logfont(lf);
    return 1;
}

} // namespace

KelvoModel::KelvoModel() {
    initActStateTables();
    workflowFont.face.puts("Arial");
    workflowFont.size = 8;
    workflowFont.bold = 1;
    workflowFont.italic = 0;
    workflowFont.charSet = DEFAULT_CHARSET;
    // Start values of their own, so that nothing unset is ever applied: the text font of
    // the main window.
    textFont.size = 12;
    textFont.bold = 0;
    textFont.italic = 0;
    textFont.charSet = DEFAULT_CHARSET;
    buildActStateCatalogs();
    loadSettings();
    loadRecentFiles();
}

KelvoModel::~KelvoModel() {
    termActStateTables();
    freeActStateCatalogs();
    recentFiles.freeContents();
    openMaps.removeAll();
}

// With the counter at 3 the name is "new3.qza" and the counter becomes 4, so asking for a name
// uses up its number.
void KelvoModel::newMapName(VString& out) {
    out.puts(loadText(TXT_NEW).c_str());
    out.concat(std::to_string(AppSettings.newMapCounter).c_str());
    out.concat('.');
    out.concat(loadText(TXT_MAP_EXTENSION).c_str());
    ++AppSettings.newMapCounter;
}

WfBusProcess* KelvoModel::newMap() {
    VString name;
    newMapName(name);
    auto* process = new (std::nothrow) WfBusProcess("", this);
    if (!process)
        return nullptr;
    process->path.puts(name.gets());
    // The path is only a name without a folder at this point; newFile marks the map as one made
    // here.
    process->newFile = 1;
    process->mapAuthor.puts(MapAuthor.gets());
    openMaps.add(process);
    return process;
}

WfBusProcess* KelvoModel::openMap(const char* path, int16_t updateRecent) {
    auto* process = new (std::nothrow) WfBusProcess(this);
    if (!process)
        return nullptr;
    // The process enters openMaps only after a successful read, so a failed one can be deleted
    // here without leaving a pointer in the list.
    if (!mapFiles.open(this, mainView, process, path, updateRecent)) {
        delete process;
        return nullptr;
    }
    openMaps.add(process);
    int16_t count = 0;
    VString first;
    // The check only informs: the map stays open whatever it finds. The message names the workflow
    // when there is exactly one.
    if (!checkNegotiationPhases(process, count, first)) {
        const std::string text =
            count == 1 ? fillPlaces(loadText(MSG_NEGOTIATION_LONGER_ONE).c_str(), {first.str()})
                       : loadText(MSG_NEGOTIATION_LONGER_MANY);
        MessageBox(ownerOf(mainView), text.c_str(), loadText(TXT_WARNING).c_str(),
                   MB_OK | MB_ICONINFORMATION);
    }
    return process;
}

int16_t KelvoModel::checkNegotiationPhases(WfBusProcess* process, int16_t& count,
                                           VString& firstName) {
    count = 0;
    if (!process)
        return 1;
    for (VObject* item : process->components) {
        auto* workflow = dynamic_cast<WfWorkflow*>(item);
        if (!workflow || workflow->kind != KIND_WORKFLOW || process->inputModel != 1)
            continue;
        const CycleTime& negotiation = workflow->cycleTimes.entries[PHASE_NEGOTIATION];
        const CycleTime& completion = workflow->cycleTimes.entries[PHASE_COMPLETION];
        // Both phases must be specified to be compared, and equal times pass. Negotiation of 3
        // days against Completion of 2 counts; 2 against 2 does not.
        if (negotiation.specified != 1 || completion.specified != 1 || !(negotiation > completion))
            continue;
        if (++count == 1)
            firstName.puts(workflow->labelText(0));
    }
    return count == 0 ? 1 : 0;
}

int16_t KelvoModel::closeMap(WfBusProcess* process) {
    if (!process)
        return 1;
    if (process->modified) {
        std::string text = loadText(TXT_SAVE_CHANGES);
        text += process->path.empty() ? loadText(TXT_UNTITLED_MAP) : process->path.str();
        text += loadText(TXT_QUESTION_END);
        switch (MessageBox(ownerOf(mainView), text.c_str(), loadText(TXT_CLOSE).c_str(),
                           MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON1)) {
        case IDYES:
            // A save that fails keeps the map open, so its changes are not lost.
            if (!mapFiles.save(this, mainView, process, 0))
                return 0;
            break;
        case IDNO:
            break;
        // Cancel ends here, and so does a message box that could not be shown.
        default:
            return 0;
        }
    }
    // Only the list entry goes; the process is not deleted here.
    openMaps.remove(process);
    return 1;
}

int16_t KelvoModel::takeWorkflowFont(VFont* font) {
    if (!font)
        return 0;
    takeFont(workflowFont, *font);
    return 1;
}

int16_t KelvoModel::takeTextFont(VFont* font) {
    if (!font)
        return 0;
    takeFont(textFont, *font);
    return 1;
}

int16_t KelvoModel::applyWorkflowFont(VFont* font) {
    return applyFont(workflowFont, font);
}

int16_t KelvoModel::applyTextFont(VFont* font) {
    return applyFont(textFont, font);
}
