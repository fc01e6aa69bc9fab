// The main window's commands on maps and windows: new, open, close, save, exit, the window
// arrangement, recalculation and the help index.
#include "editor/LinkTool.h"
#include "editor/MapView.h"
#include "foundation/AppError.h"
#include "frame/HelpSystem.h"
#include "frame/KelvoModel.h"
#include "frame/KelvoView.h"
#include "model/WfBusProcess.h"
#include "platform/base/Resources.h"
#include "platform/views/VNotifier.h"
#include "platform/win/Help.h"
#include "platform/win/Message.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Window.h"

namespace {

constexpr const char* MODULE = "kelvoviw";
constexpr UINT MSG_TOO_MANY_MAPS = 7004;
constexpr int16_t MSG_NO_MEMORY = 4010;
constexpr UINT MSG_OVERWRITE_PHASES = 8026;
constexpr UINT MSG_INCONSISTENT = 8033;
constexpr UINT TXT_WARNING = 8020;
constexpr UINT TXT_ERROR = 7002;
constexpr int16_t HELP_INDEX_CONTEXT = 5000;
constexpr int16_t ID_RECALCULATE = 468;
constexpr int16_t ID_COMPUTE_ALL_PHASES = 469;

// Runs before a command creates or loads anything, so a refused command leaves no process without
// a window. The count equal to the limit is already refused. The user has been told when this
// returns true, so callers just leave.
bool tooManyMaps(HWND owner) {
    if (openMapCount < MAP_WINDOW_LIMIT)
        return false;
    MessageBox(owner, loadText(MSG_TOO_MANY_MAPS).c_str(), nullptr, MB_OK);
    return true;
}

} // namespace

// Returns 1 once a map window is up, and 0 at the limit, without a model or when the process or
// its window can't be made.
int16_t KelvoView::newMapCommand() {
    if (tooManyMaps(hwnd()))
        return 0;
    // The zoom state is taken before openMapWindow, because the active map may be a different one
    // afterwards; the new window then takes over the maximized state.
    MapView* previous = activeMap();
    const bool maximized = previous && previous->isZoomed();
    WfBusProcess* process = model ? model->newMap() : nullptr;
    if (!process) {
        AppError::report(MSG_NO_MEMORY, MODULE, 1654);
        return 0;
    }
    MapView* view = openMapWindow(process, 1659, 1664);
    if (!view)
        return 0;
    if (maximized)
        view->maximize();
    notifier().beginWait();
    view->invalidateBounds();
    showPrompt(-1);
    view->updateCommands(0);
    notifier().endWait();
    return 1;
}

int16_t KelvoView::openCommand() {
    if (tooManyMaps(hwnd()))
        return 0;
    const int16_t opened = openFile(nullptr, 0);
    rebuildRecentFiles();
    return opened;
}

// A null path comes from openCommand, a real one from the recent-file items. The second argument
// is ignored. The recent-file items are not rebuilt here, so both of those callers do it after the
// call.
int16_t KelvoView::openFile(const char* path, int16_t) {
    MapView* previous = activeMap();
    const bool maximized = previous && previous->isZoomed();
    WfBusProcess* process = model ? model->openMap(path, 1) : nullptr;
    if (!process)
        return 0;
    // The wait starts after openMap has returned and must be ended on both ways out below, the
    // failed window included.
    notifier().beginWait();
    showCheckingNotice();
    process->checkAndRecalculate(1);
    MapView* view = openMapWindow(process, 1795, 1800);
    if (!view) {
        notifier().endWait();
        return 0;
    }
    if (maximized)
        view->maximize();
    showPrompt(-1);
    view->updateCommands(0);
    notifier().endWait();
    return 1;
}

int16_t KelvoView::closeCommand() {
    MapView* view = activeMap();
    if (!view)
        return 1;
    // A nonzero answer from close() stops the command here, with the window and its menu left as
    // they were.
    if (view->close())
        return 1;
    // This must come before free(): mapWindowClosing counts the client's children and expects the
    // closing window to be still among them.
    mapWindowClosing();
    view->deactivate(nullptr);
    const bool maximized = view->isZoomed();
    if (maximized) {
        // Pending painting is finished first, then redrawing is held while the maximized window
        // goes and the menu changes, so the steps between don't show. The zoom state was read
        // earlier because the view can't be asked after free().
        UpdateWindow(hwnd());
        SendMessage(hwnd(), WM_SETREDRAW, 0, 0);
    }
    view->free();
    if (!activeMap()) {
        selectMenu(0);
        showStatus("");
    } else if (maximized) {
        selectMenu(1);
    }
    // The same saved flag that switched redrawing off must switch it on again, or the frame would
    // stay unpainted.
    if (maximized) {
        SendMessage(hwnd(), WM_SETREDRAW, 1, 0);
        update();
    }
    return 1;
}

// A map flagged newFile goes through saveAs, others through save. The title changes after success
// alone, and the command returns 1 either way, so callers can't learn from it whether the file was
// written.
int16_t KelvoView::saveMap() {
    MapView* view = activeMap();
    WfBusProcess* process = view ? view->businessProcess() : nullptr;
    if (!process || !model)
        return 1;
    const int16_t saved = process->newFile ? model->mapFiles.saveAs(model, this, process, 1)
                                           : model->mapFiles.save(model, this, process, 0);
    if (saved)
        view->setTitle(process->title());
    rebuildRecentFiles();
    return 1;
}

int16_t KelvoView::saveAsCommand() {
    MapView* view = activeMap();
    WfBusProcess* process = view ? view->businessProcess() : nullptr;
    if (!process || !model)
        return 1;
    if (model->mapFiles.saveAs(model, this, process, 1))
        view->setTitle(process->title());
    rebuildRecentFiles();
    return 1;
}

int16_t KelvoView::editBusProcessCommand() {
    if (MapView* view = activeMap())
        view->editBusProcess();
    return 1;
}

int16_t KelvoView::exitCommand() {
    // Posted, not sent, so this command returns to its menu before the window starts to close.
    PostMessage(hwnd(), WM_CLOSE, 0, 0);
    return 1;
}

int16_t KelvoView::tileCommand() {
    if (client())
        client()->tile();
    return 1;
}

int16_t KelvoView::cascadeCommand() {
    if (client())
        client()->cascade();
    return 1;
}

int16_t KelvoView::arrangeIconsCommand() {
    if (client())
        client()->arrange();
    return 1;
}

int16_t KelvoView::helpIndexCommand() {
    MapView* view = activeMap();
    // A link being drawn keeps the keys.
    if (view && view->currentLinkTool() && view->hasCapture())
        return 1;
    if (!WinHelp(hwnd(), HELP_FILE, HELP_INDEX, HELP_INDEX_CONTEXT))
        AppError::report(MSG_HELP_ERROR, MODULE, 2881);
    return 1;
}

int16_t KelvoView::recalculateMap() {
    MapView* view = activeMap();
    // The menu state is tested here too, so a call that doesn't come from the menu obeys the same
    // rule as a greyed item.
    if (!view || !isCommandEnabled(ID_RECALCULATE))
        return 1;
    notifier().beginWait();
    showCheckingNotice();
    if (WfBusProcess* process = view->businessProcess())
        process->checkAndRecalculate(1);
    view->invalidateBounds();
    view->updateCommands(0);
    update();
    notifier().endWait();
    return 1;
}

int16_t KelvoView::computeAllPhasesCommand() {
    MapView* view = activeMap();
    WfBusProcess* process = view ? view->businessProcess() : nullptr;
    if (!process || !isCommandEnabled(ID_COMPUTE_ALL_PHASES))
        return 1;
    // "No" is the default button, so pressing Enter by habit doesn't overwrite the phases.
    if (MessageBox(hwnd(), loadText(MSG_OVERWRITE_PHASES).c_str(), loadText(TXT_WARNING).c_str(),
                   MB_YESNO | MB_ICONHAND | MB_DEFBUTTON2) != IDYES)
        return 1;
    notifier().beginWait();
    showCheckingNotice();
    process->checkAndRecalculate(1);
    // A single error is enough to stop before computeAllPhases. The commands are refreshed and the
    // wait is ended before the message box, which needs the user's answer.
    if (process->countErrors() >= 1) {
        view->updateCommands(0);
        update();
        notifier().endWait();
        MessageBox(hwnd(), loadText(MSG_INCONSISTENT).c_str(), loadText(TXT_ERROR).c_str(), MB_OK);
        return 1;
    }
    process->computeAllPhases();
    // The check above looked at the map as it was before the phases were computed, so the map is
    // checked and recalculated once more with the new ones.
    showCheckingNotice();
    process->checkAndRecalculate(1);
    view->invalidateBounds();
    view->updateCommands(0);
    update();
    notifier().endWait();
    return 1;
}
