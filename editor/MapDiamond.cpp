#include "editor/MapDiamond.h"

#include "model/WfConditional.h"

V_DEFINE_CLASS(MapDiamond, MapAnchor)

MapDiamond::MapDiamond() = default;
MapDiamond::MapDiamond(MapView* view, WfConditional* conditional) : MapAnchor(view, conditional) {}
MapDiamond::~MapDiamond() = default;

void MapDiamond::editProperties(int16_t) {}
WfPosition* MapDiamond::positionAt(int16_t, int16_t, int16_t) { return nullptr; }
int16_t MapDiamond::endPoints(WfPosition*, VLocation*, VLocation*) { return 0; }
int16_t MapDiamond::positionTypeAt(VLocation*, VLocation*, VLocation*, int16_t*) { return 0; }
