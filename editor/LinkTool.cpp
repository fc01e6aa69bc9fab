#include "editor/LinkTool.h"

#include "editor/MapView.h"
#include "platform/views/VMouseCursor.h"

V_DEFINE_CLASS(LinkTool, MapTool)

LinkTool::LinkTool() {
    cursor = new VMouseCursor("LinkTool");
}

LinkTool::LinkTool(MapView* window, int16_t once) : MapTool(window), oneShot(once ? 1 : 0) {
    cursor = new VMouseCursor("LinkTool");
}

LinkTool::~LinkTool() {
    if (view && view->getCursor() == cursor)
        view->setCursor(nullptr);
    delete cursor;
}

int16_t LinkTool::mouseDbl(int16_t, int16_t) {
    return 0;
}
int16_t LinkTool::mouseDn(int16_t, int16_t, int16_t) {
    return 0;
}
int16_t LinkTool::mouseMv(int16_t, int16_t, int16_t) {
    return 0;
}
int16_t LinkTool::mouseUp(int16_t, int16_t, int16_t, int16_t) {
    return 0;
}
int16_t LinkTool::rmouseDn(int16_t, int16_t, int16_t) {
    return 0;
}
int16_t LinkTool::rmouseUp(int16_t, int16_t, int16_t) {
    return 0;
}
int16_t LinkTool::deleteSelection() {
    return 1;
}
int16_t LinkTool::escapeKey() {
    return 1;
}
int16_t LinkTool::createLink(MapAnchor*, VLocation*) {
    return 0;
}
int16_t LinkTool::relink(MapAnchor*, VLocation*) {
    return 1;
}
int16_t LinkTool::beginLink(MapShape*, VLocation*) {
    return 0;
}
int16_t LinkTool::pointClicked(MapShape*, VLocation*) {
    return 0;
}
