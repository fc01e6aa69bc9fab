// The main window's commands that show dialogs of their own: printing and page setup, the
// option dialogs, the font, the tutorial and the About box. Their dialogs come later; until
// then each does the least that keeps the frame working.
#include "editor/MapView.h"
#include "frame/AboutBox.h"
#include "frame/ApplicationOptionsDlg.h"
#include "frame/KelvoModel.h"
#include "frame/KelvoView.h"
#include "frame/StatusBar.h"
#include "frame/ToolBar.h"
#include "platform/base/Files.h"
#include "platform/base/Resources.h"
#include "platform/views/VNotifier.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Module.h"
#include "platform/win/Paint.h"
#include "platform/win/ScrollBar.h"

#include <string>

namespace {

constexpr UINT MSG_TUTORIAL_MISSING = 1900;
constexpr UINT MSG_TUTORIAL_FAILED = 1901;
constexpr int16_t MODULE_PATH_ROOM = 256;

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
    return 1;
}

int16_t KelvoView::printSetupCommand() {
    return 1;
}

int16_t KelvoView::defaultsCommand() {
    return 0;
}

int16_t KelvoView::displayOptionsCommand() {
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
    return 1;
}

int16_t KelvoView::chooseFont(VWindow*, VFont*, int16_t, int16_t) {
    return 0;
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
