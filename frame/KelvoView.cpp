#include "frame/KelvoView.h"

#include "editor/MapFont.h"
#include "editor/MapView.h"
#include "platform/views/VMdiClient.h"
#include "platform/win/Clipboard.h"
#include "reports/MapPrinter.h"

#include <map>
#include <string>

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

namespace {

// The menu items' states of each main window, until the menus themselves keep them.
struct ItemState {
    int16_t enabled{0};
    int16_t checked{0};
    std::string label;
};
std::map<const KelvoView*, std::map<int16_t, ItemState>> itemStates;

ItemState& item(const KelvoView* view, int16_t id) {
    return itemStates[view][id];
}

} // namespace

KelvoView::~KelvoView() {
    itemStates.erase(this);
    delete printer;
    delete defaultWorkflowFont;
    delete headerFont;
    delete defaultTextFont;
    delete footerFont;
}

void KelvoView::enableCommand(int16_t id, int16_t on) {
    item(this, id).enabled = on ? 1 : 0;
}

void KelvoView::checkCommand(int16_t id, int16_t on) {
    item(this, id).checked = on ? 1 : 0;
}

int16_t KelvoView::isCommandChecked(int16_t id) {
    return item(this, id).checked;
}

int16_t KelvoView::isCommandEnabled(int16_t id) {
    return item(this, id).enabled;
}

void KelvoView::setCommandLabel(int16_t id, const char* label) {
    item(this, id).label = label ? label : "";
}

const char* KelvoView::commandLabel(int16_t id) {
    return item(this, id).label.c_str();
}
void KelvoView::selectMenu(int16_t) {}
void KelvoView::bindMapCommands(MapView*) {}
void KelvoView::enableMapCommands(int16_t) {}
namespace {

// The active map window's status text; empty without one.
const char* activeMapStatus(KelvoView* view) {
    VMdiClient* client = view->client();
    auto* map = client ? dynamic_cast<MapView*>(client->activeChild()) : nullptr;
    return map ? map->statusText() : "";
}

} // namespace

int16_t KelvoView::showPrompt(int16_t) {
    statusText.puts(activeMapStatus(this));
    return 1;
}

int16_t KelvoView::showStatus(const char* text) {
    statusText.puts(text ? text : activeMapStatus(this));
    return 1;
}
int16_t KelvoView::showCheckingNotice() {
    return 1;
}
int16_t KelvoView::toolNotice(const char*, int16_t) {
    return 1;
}
int16_t KelvoView::mapWindowClosing() {
    return 1;
}
int16_t KelvoView::recalculateMap() {
    return 1;
}
int16_t KelvoView::saveMap() {
    return 1;
}
int16_t KelvoView::printMap() {
    return 1;
}
int16_t KelvoView::fontCommand() {
    return 1;
}
