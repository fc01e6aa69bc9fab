// The main window's commands that show dialogs of their own: printing and the printer, the
// option dialogs, the font of selected shapes, the tutorial and the About box.
#include "dialogs/DefaultsDlg.h"
#include "dialogs/DisplayOptionsDlg.h"
#include "dialogs/LFontSelect.h"
#include "dialogs/PageSetupDlg.h"
#include "editor/MapFont.h"
#include "editor/MapFreeText.h"
#include "editor/MapLoop.h"
#include "editor/MapPort.h"
#include "editor/MapView.h"
#include "editor/UndoMgr.h"
#include "frame/AboutBox.h"
#include "frame/ApplicationOptionsDlg.h"
#include "frame/HelpSystem.h"
#include "frame/KelvoModel.h"
#include "frame/KelvoView.h"
#include "frame/StatusBar.h"
#include "frame/ToolBar.h"
#include "model/AppSettings.h"
#include "model/WfBusProcess.h"
#include "platform/base/Files.h"
#include "platform/base/Resources.h"
#include "platform/base/VOrdCollect.h"
#include "platform/base/VRectangle.h"
#include "platform/views/VNotifier.h"
#include "platform/win/Message.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Module.h"
#include "platform/win/Paint.h"
#include "platform/win/Program.h"
#include "platform/win/ScrollBar.h"
#include "platform/win/Timer.h"
#include "reports/MapPrinter.h"

#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

constexpr UINT MSG_TUTORIAL_MISSING = 1900;
constexpr UINT MSG_TUTORIAL_FAILED = 1901;
constexpr int16_t MODULE_PATH_ROOM = 256;
constexpr int16_t HELP_FONT_COMMAND = 5043;
constexpr int16_t HELP_FONT_DIALOG = 5044;
// The font dialog's size limits, in points.
constexpr int16_t FONT_SMALLEST = 4;
constexpr int16_t FONT_LARGEST = 72;
constexpr int16_t UNDO_FONT_CHANGE = 5630;
constexpr int16_t REPORT_SUMMARY_KIND = 0;
constexpr int16_t REPORT_VALUES_KIND = 3;
constexpr UINT TUTORIAL_TIMER = 0x7455;
constexpr UINT TUTORIAL_TICK_MS = 1000;
// WinExec's results up to this one are errors.
constexpr HINSTANCE LAST_ERROR_RESULT = 32;

// Realises a font once on a drawing port of the window.
void realiseOn(VWindow* window, VFont* font) {
    // A null font needs no drawing port, so nothing is opened for it.
    if (!font)
        return;
    MapPort port(window);
    if (port.open()) {
        port.useFont(font);
        port.close();
    }
    // Runs whether or not the port opened, so the port lets go of the caller's font before it is
    // destroyed.
    port.useFont(nullptr);
}

// The map window's shapes after a print: their extents anew, the commands, a repaint.
void refreshAfterPrinting(MapView* view) {
    if (!view)
        return;
    view->invalidateBounds();
    view->updateCommands(0);
    view->update();
}

} // namespace

// Needs both an active map and the model. enterModal and leaveModal must stay paired around the
// export, as in the other commands here that put up dialogs.
int16_t KelvoView::exportMetafileCommand() {
    if (MapView* view = activeMap(); view && model) {
        enterModal();
        model->mapFiles.exportMetafile(this, view);
        leaveModal();
    }
    return 1;
}

int16_t KelvoView::exportValuesCommand() {
    if (MapView* view = activeMap(); view && model) {
        enterModal();
        model->mapFiles.exportValues(this, view->businessProcess());
        leaveModal();
    }
    return 1;
}

int16_t KelvoView::printMap() {
    MapView* view = activeMap();
    if (!printer)
        return 1;
    enterModal();
    printer->printMap(view);
    leaveModal();
    // The active map is asked for again, because the pointer from before the print may be out of
    // date once the modal part is over.
    if ((view = activeMap()))
        refreshAfterPrinting(view);
    update();
    return 1;
}

int16_t KelvoView::printSummaryCommand() {
    return printReportOf(REPORT_SUMMARY_KIND);
}

int16_t KelvoView::printValuesCommand() {
    return printReportOf(REPORT_VALUES_KIND);
}

// Shared by the summary and values commands, which differ in the kind alone. Without a printer or
// a map it does nothing and still returns 1. The view for the refresh is fetched anew after the
// print, and refreshAfterPrinting accepts null when no map is left.
int16_t KelvoView::printReportOf(int16_t kind) {
    MapView* view = activeMap();
    if (!printer || !view)
        return 1;
    enterModal();
    printer->printReport(view, kind);
    leaveModal();
    refreshAfterPrinting(activeMap());
    return 1;
}

int16_t KelvoView::pageSetupCommand() {
    MapView* view = activeMap();
    enterModal();
    int16_t ok = 0;
    {
        // The dialog has run by the time its constructor returns, so its status can be read at
        // once. The inner block destroys it before leaveModal.
        PageSetupDlg dialog(view, model);
        ok = dialog.status();
    }
    leaveModal();
    if (ok == 1 && view) {
        int16_t w = 0, h = 0;
        // The scroll ranges are set from the image size measured after the dialog, since the page
        // settings may have changed it.
        view->sizeOfImage(&w, &h);
        view->resizeScrollBars(w, h);
        // The margins and switches live in the map, which now shows it needs saving.
        if (WfBusProcess* process = view->businessProcess())
            view->setTitle(process->title());
        update();
    }
    return 1;
}

int16_t KelvoView::printSetupCommand() {
    if (!printer)
        return 1;
    enterModal();
    const int16_t confirmed = printer->setupPrinter();
    leaveModal();
    MapView* view = activeMap();
    // Any result but 1 leaves the scroll bars alone; so does a confirmed setup with no map open.
    if (confirmed != 1 || !view)
        return 1;
    RECT r;
    GetClientRect(view->hwnd(), &r);
    view->resizeScrollBars(int16_t(r.right), int16_t(r.bottom));
    update();
    return 1;
}

// Unlike most commands here, this one passes the dialog's outcome on: 1 when confirmed, 0
// otherwise.
int16_t KelvoView::defaultsCommand() {
    enterModal();
    DefaultsDlg dialog(this, model);
    leaveModal();
    return dialog.status() == 1 ? 1 : 0;
}

int16_t KelvoView::displayOptionsCommand() {
    enterModal();
    int16_t ok = 0;
    {
        DisplayOptionsDlg dialog(this);
        ok = dialog.status();
    }
    leaveModal();
    MapView* view = activeMap();
    if (ok != 1 || !view)
        return 1;
    // The dialog gets no view. Its choices are read from AppSettings and copied into the active
    // map's window here, so other open map windows keep the switches they had.
    view->showCustomerPerformer = AppSettings.ShowCustPerf;
    view->showFormLabel = AppSettings.ShowFormLabel;
    view->showQuadrants = AppSettings.ShowQuads;
    view->showTotal = AppSettings.ShowTotal;
    view->workflowTitle = AppSettings.WorkflowTitle;
    if (WfBusProcess* process = view->businessProcess()) {
        // The flag is set before the title is renewed, so that the title is made from the map's
        // changed state.
        process->modified = 1;
        view->setTitle(process->title());
    }
    view->invalidateBounds();
    view->update();
    update();
    return 1;
}

int16_t KelvoView::preferencesCommand() {
    enterModal();
    ApplicationOptionsDlg dlg(this);
    leaveModal();
    if (dlg.status() != 1)
        return 1;
    if (MapView* view = activeMap()) {
        // Both bars end up visible. Hiding them first makes the second call a real change of
        // state, so they are set up and drawn again with the new preferences.
        ShowScrollBar(view->hwnd(), SB_BOTH, FALSE);
        ShowScrollBar(view->hwnd(), SB_BOTH, TRUE);
        view->update();
    }
    // Each part of the frame is repainted by its own call; the client, tool bar and status bar may
    // be absent and are tested one by one.
    update();
    if (client())
        client()->update();
    if (toolBar)
        toolBar->update();
    if (statusBar)
        statusBar->update();
    return 1;
}

int16_t KelvoView::iconBarOptionsCommand() {
    int16_t position = 0, resolution = 0;
    // The bars are laid out anew when runOptions returns nonzero; otherwise the two zeros are
    // never used.
    if (toolBar && toolBar->runOptions(&position, &resolution))
        layoutBars(position, resolution);
    return 1;
}

// Collects the shapes, works out the font the dialog starts with, runs the dialog, then applies
// the result as one undoable step. Without an active map, start stays empty: the dialog still
// opens, but its choice is dropped by chooseFont.
int16_t KelvoView::fontCommand() {
    // The workflows and annotated texts selected in the active map take the font.
    MapView* view = activeMap();
    std::vector<MapShape*> shapes;
    std::unique_ptr<MapFont> start;
    if (view) {
        VOrdCollect selected;
        view->selectedShapes(&selected);
        // Other kinds of selected shapes are left out. The dynamic_cast tests are what justify the
        // static_cast to MapShape, which checks nothing itself.
        for (VObject* item : selected)
            if (dynamic_cast<MapLoop*>(item) || dynamic_cast<MapFreeText*>(item))
                shapes.push_back(static_cast<MapShape*>(item));
        // A shape without a font of its own is compared by its fallback font, and workflows ask
        // for a different fallback from texts.
        auto fontOf = [](MapShape* shape) -> const VFont* {
            const VFont* f = shape->getFont();
            return f ? f : shape->fallbackFont(dynamic_cast<MapLoop*>(shape) != nullptr);
        };
        // The first shape's font is kept as long as the others match it. With Arial 10, Arial 10
        // and Arial 12 selected, the third comparison fails, common becomes null and the dialog
        // starts from plain Arial 10. An empty selection ends the same way.
        const VFont* common = shapes.empty() ? nullptr : fontOf(shapes.front());
        for (MapShape* shape : shapes)
            if (!MapFont::sameFont(common, fontOf(shape)))
                common = nullptr;
        // A new MapFont is built from the common font's values, so the dialog edits this object
        // and not a font that a shape is using.
        start = common ? std::make_unique<MapFont>(common->face(), common->pointSize(),
                                                   common->bold(), common->italic(),
                                                   common->underline(), common->strikeOut())
                       : std::make_unique<MapFont>("Arial", 10, 0, 0, 0, 0);
    }
    // The help contexts nest: chooseFont sets its own and puts this one back, and the earlier one
    // returns at the end of the command.
    int16_t previous = setHelpContext(HELP_FONT_COMMAND);
    if (start)
        realiseOn(this, start.get());
    enterModal();
    int16_t accepted = chooseFont(this, start.get(), FONT_SMALLEST, FONT_LARGEST);
    leaveModal();
    if (accepted && start) {
        realiseOn(this, start.get());
        // shapes is filled only when there is a view, so testing it first also covers the view
        // pointer. Without an undo manager the fonts are not changed.
        if (!shapes.empty() && view->undoManager()) {
            UndoMgr* undo = view->undoManager();
            undo->begin(UNDO_FONT_CHANGE);
            for (MapShape* shape : shapes) {
                // Recorded before setFont, while the shape still has its old font. The records
                // between begin and commit share one id, so the whole selection belongs to one
                // step.
                undo->record(UNDO_FONT_CHANGE, shape);
                // The old extent and the new one: a smaller font leaves nothing behind.
                VRectangle before, after;
                shape->bounds(&before);
                shape->setFont(start.get());
                shape->bounds(&after);
                view->update(&before, true);
                view->update(&after, true);
            }
            undo->commit(UNDO_FONT_CHANGE);
        }
    }
    setHelpContext(previous);
    update();
    return 1;
}

// Returns whether the user accepted. The font passed in stays the caller's property and is edited
// in place.
int16_t KelvoView::chooseFont(VWindow* owner, VFont* font, int16_t minSize, int16_t maxSize) {
    int16_t previous = setHelpContext(HELP_FONT_DIALOG);
    VFont* edited = font;
    // The dialog runs inside this constructor and may point edited at another font. Comparing the
    // two pointers afterwards tells whether there is an extra font to delete, so the caller's own
    // is not deleted here.
    LFontSelect select(&edited, nullptr, owner, minSize, maxSize);
    // Without a font of the caller's the chosen one has nowhere to go.
    if (edited != font)
        delete edited;
    setHelpContext(previous);
    return select.accepted();
}

int16_t KelvoView::tutorialCommand() {
    runTutorial("CBT\\TUTORIAL.EXE", "");
    return 1;
}

// Starts the program found beside this one and waits for it to end. Returns 0 after a message when
// it is missing or won't start, and 1 after the wait. Either path argument may be given relative
// to the program's folder, not the current one.
int16_t KelvoView::runTutorial(const char* relativePath, const char* arguments) {
    char own[MODULE_PATH_ROOM] = {};
    // The buffer starts zeroed and its last byte is withheld from the call, so the path stays
    // terminated even when it fills the room.
    GetModuleFileName(notifier().instance(), own, MODULE_PATH_ROOM - 1);
    std::string path = own;
    // The cut keeps the separator: for "/opt/app/prog" it is 8, and the first nine characters,
    // "/opt/app/", go before the relative path. Without a separator the relative path stands
    // alone.
    const size_t cut = path.find_last_of("\\/");
    path = (cut == std::string::npos ? std::string() : path.substr(0, cut + 1)) +
           (relativePath ? relativePath : "");
    // A DOS program name finds the Linux program beside us: cbt/tutorial in any case.
    const std::string program = win::findProgram(path.c_str());
    if (program.empty() || !dosFile::canRead(program.c_str())) {
        MessageBox(hwnd(), loadText(MSG_TUTORIAL_MISSING).c_str(), nullptr, MB_OK);
        return 0;
    }
    // Read before minimize(), which would change the answer; it decides between maximize and
    // restore at the end.
    const bool wasMaximized = isZoomed();
    minimize();
    EnableWindow(hwnd(), FALSE);
    // The program path stays one argument, whatever it holds; never a shell.
    const HINSTANCE started = win::winExec(program.c_str(), win::commandWords(arguments), SW_SHOW);
    if (started <= LAST_ERROR_RESULT) {
        EnableWindow(hwnd(), TRUE);
        MessageBox(hwnd(), loadText(MSG_TUTORIAL_FAILED).c_str(), nullptr, MB_OK);
        return 0;
    }
    // Messages keep coming (the timer wakes the wait) while the window takes no input.
    SetTimer(hwnd(), TUTORIAL_TIMER, TUTORIAL_TICK_MS, nullptr);
    // GetMessage blocks while nothing arrives, so the timer's message each second makes the loop
    // look at the module's usage again. Without it, the end of the tutorial could go unnoticed
    // until some other message came.
    while (GetModuleUsage(started) != 0) {
        MSG msg;
        // Zero means WM_QUIT, which this inner loop has now taken from the queue. It is posted
        // again with its exit code so that the outer message loop ends too.
        if (!GetMessage(&msg, 0, 0, 0)) {
            PostQuitMessage(int16_t(msg.wParam));
            break;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    KillTimer(hwnd(), TUTORIAL_TIMER);
    // The window must be enabled before takeFocus, since a disabled window can't receive keyboard
    // input.
    EnableWindow(hwnd(), TRUE);
    if (wasMaximized)
        maximize();
    else
        restore();
    takeFocus();
    return 1;
}

int16_t KelvoView::aboutCommand() {
    // The box does its work in the constructor and is gone when the command returns.
    AboutBox box(this, 1);
    return 1;
}
