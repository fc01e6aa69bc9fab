#include "frame/KelvoView.h"

#include "editor/MapFont.h"
#include "reports/MapPrinter.h"
#include "platform/win/Clipboard.h"

V_DEFINE_CLASS(KelvoView, VMdiAppView)

KelvoView::KelvoView() = default;

KelvoView::KelvoView(KelvoModel* owner, const char*)
    : VMdiAppView(VFrame(0, 0, 800, 600)), model(owner) {
    printer = new MapPrinter();
    clipboardFormat = uint16_t(RegisterClipboardFormat("ArtFileMemoryBlock"));
    defaultWorkflowFont = new MapFont("Arial", 10, 0, 0, 0, 0);
    headerFont = new MapFont("Arial", 12, 1, 0, 0, 0);
    defaultTextFont = new MapFont("Arial", 12, 0, 0, 0, 0);
    footerFont = new MapFont("Arial", 10, 0, 0, 0, 0);
}

KelvoView::~KelvoView() {
    delete printer;
    delete defaultWorkflowFont;
    delete headerFont;
    delete defaultTextFont;
    delete footerFont;
}

void KelvoView::enableCommand(int16_t, int16_t) {}
void KelvoView::checkCommand(int16_t, int16_t) {}
int16_t KelvoView::isCommandChecked(int16_t) { return 0; }
int16_t KelvoView::isCommandEnabled(int16_t) { return 0; }
void KelvoView::setCommandLabel(int16_t, const char*) {}
void KelvoView::selectMenu(int16_t) {}
void KelvoView::bindMapCommands(MapView*) {}
void KelvoView::enableMapCommands(int16_t) {}
int16_t KelvoView::showPrompt(int16_t) { return 1; }
int16_t KelvoView::showStatus(const char*) { return 1; }
int16_t KelvoView::showCheckingNotice() { return 1; }
int16_t KelvoView::toolNotice(const char*, int16_t) { return 1; }
int16_t KelvoView::mapWindowClosing() { return 1; }
int16_t KelvoView::recalculateMap() { return 1; }
int16_t KelvoView::saveMap() { return 1; }
int16_t KelvoView::printMap() { return 1; }
int16_t KelvoView::fontCommand() { return 1; }
