#include "editor/LinkTool.h"

V_DEFINE_CLASS(LinkTool, MapTool)

LinkTool::LinkTool() = default;
LinkTool::LinkTool(MapView* window) : MapTool(window) {}
LinkTool::~LinkTool() = default;
