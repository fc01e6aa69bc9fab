#include "editor/MapTool.h"

V_DEFINE_CLASS(MapTool, VObject)

MapTool::MapTool() = default;
MapTool::MapTool(MapView* window) : view(window) {}
MapTool::~MapTool() = default;

MapShape* MapTool::pickShape(VLocation*) { return nullptr; }
int16_t MapTool::mouseDbl(int16_t, int16_t) { return 0; }
int16_t MapTool::mouseDn(int16_t, int16_t, int16_t) { return 0; }
int16_t MapTool::mouseMv(int16_t, int16_t, int16_t) { return 0; }
int16_t MapTool::mouseUp(int16_t, int16_t, int16_t, int16_t) { return 0; }
int16_t MapTool::rmouseDn(int16_t, int16_t, int16_t) { return 0; }
int16_t MapTool::rmouseUp(int16_t, int16_t, int16_t) { return 0; }
int16_t MapTool::enterKey() { return 1; }
int16_t MapTool::insertKey() { return 1; }
int16_t MapTool::deleteSelection() { return 1; }
int16_t MapTool::escapeKey() { return 1; }
int16_t MapTool::key(int16_t, char) { return 0; }
void MapTool::useCursor() {}
void MapTool::useMoveCursor() {}
