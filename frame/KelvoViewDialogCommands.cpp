// The main window's commands that show dialogs of their own: printing and page setup, the
// option dialogs, the font, the tutorial and the About box. The printer's dialogs still to
// come do the least that keeps the frame working.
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
#include "platform/views/VNotifier.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Module.h"
#include "platform/win/Paint.h"
#include "platform/win/ScrollBar.h"

#include <memory>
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

} // namespace

int16_t KelvoView::exportMetafileCommand() {
    if (MapView* view = activeMap(); view && model)
        model->mapFiles.exportMetafile(this, view);
    return 1;
}

int16_t KelvoView::exportValuesCommand() {
    if (MapView* view = activeMap(); view && model)
        model->mapFiles.exportValues(this, view->businessProcess());
    return 1;
}

int16_t KelvoView::printMap() {
    return 1;
}

int16_t KelvoView::printSummaryCommand() {
    return 1;
}

int16_t KelvoView::printValuesCommand() {
    return 1;
}

int16_t KelvoView::pageSetupCommand() {
    MapView* view = activeMap();
    enterModal();
    int16_t ok = 0;
    {
        PageSetupDlg dialog(view, model);
        ok = dialog.status();
    }
    leaveModal();
    if (ok == 1 && view) {
        int16_t w = 0, h = 0;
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
    return 1;
}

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
    view->showCustomerPerformer = AppSettings.ShowCustPerf;
    view->showFormLabel = AppSettings.ShowFormLabel;
    view->showQuadrants = AppSettings.ShowQuads;
    view->showTotal = AppSettings.ShowTotal;
    view->workflowTitle = AppSettings.WorkflowTitle;
    if (WfBusProcess* process = view->businessProcess()) {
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
        ShowScrollBar(view->hwnd(), SB_BOTH, FALSE);
        ShowScrollBar(view->hwnd(), SB_BOTH, TRUE);
        view->update();
    }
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
    if (toolBar && toolBar->runOptions(&position, &resolution))
        layoutBars(position, resolution);
    return 1;
}

int16_t KelvoView::fontCommand() {
    // The workflows and annotated texts selected in the active map take the font.
    MapView* view = activeMap();
    std::vector<MapShape*> shapes;
    std::unique_ptr<MapFont> start;
    if (view) {
        VOrdCollect selected;
        view->selectedShapes(&selected);
        for (VObject* item : selected)
            if (dynamic_cast<MapLoop*>(item) || dynamic_cast<MapFreeText*>(item))
                shapes.push_back(static_cast<MapShape*>(item));
        auto fontOf = [](MapShape* shape) -> const VFont* {
            const VFont* f = shape->getFont();
            return f ? f : shape->fallbackFont(dynamic_cast<MapLoop*>(shape) != nullptr);
        };
        const VFont* common = shapes.empty() ? nullptr : fontOf(shapes.front());
        for (MapShape* shape : shapes)
            if (!MapFont::sameFont(common, fontOf(shape)))
                common = nullptr;
        start = common ? std::make_unique<MapFont>(common->face(), common->pointSize(),
                                                   common->bold(), common->italic(),
                                                   common->underline(), common->strikeOut())
                       : std::make_unique<MapFont>("Arial", 10, 0, 0, 0, 0);
    }
    auto realise = [this](MapFont* font) {
        MapPort port(this);
        port.open();
        port.useFont(font);
        port.close();
        port.useFont(nullptr);
    };
    int16_t previous = setHelpContext(HELP_FONT_COMMAND);
    if (start)
        realise(start.get());
    enterModal();
    int16_t accepted = chooseFont(this, start.get(), FONT_SMALLEST, FONT_LARGEST);
    leaveModal();
    if (accepted && start) {
        realise(start.get());
        if (!shapes.empty() && view->undoManager()) {
            UndoMgr* undo = view->undoManager();
            undo->begin(UNDO_FONT_CHANGE);
            for (MapShape* shape : shapes) {
                undo->record(UNDO_FONT_CHANGE, shape);
                shape->setFont(start.get());
                VRectangle bounds;
                shape->bounds(&bounds);
                view->update(&bounds, true);
            }
            undo->commit(UNDO_FONT_CHANGE);
        }
    }
    setHelpContext(previous);
    update();
    return 1;
}

int16_t KelvoView::chooseFont(VWindow* owner, VFont* font, int16_t minSize, int16_t maxSize) {
    int16_t previous = setHelpContext(HELP_FONT_DIALOG);
    VFont* edited = font;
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

int16_t KelvoView::runTutorial(const char* relativePath, const char*) {
    char own[MODULE_PATH_ROOM];
    GetModuleFileName(notifier().instance(), own, MODULE_PATH_ROOM - 1);
    std::string path = own;
    const size_t cut = path.find_last_of("\\/");
    path = (cut == std::string::npos ? std::string() : path.substr(0, cut + 1)) +
           (relativePath ? relativePath : "");
    if (!dosFile::canRead(path.c_str())) {
        MessageBox(hwnd(), loadText(MSG_TUTORIAL_MISSING).c_str(), nullptr, MB_OK);
        return 0;
    }
    MessageBox(hwnd(), loadText(MSG_TUTORIAL_FAILED).c_str(), nullptr, MB_OK);
    return 0;
}

int16_t KelvoView::aboutCommand() {
    AboutBox box(this, 1);
    return 1;
}
