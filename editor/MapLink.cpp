#include "editor/MapLink.h"

#include "model/WfLink.h"

V_DEFINE_CLASS(MapLink, MapShape)

MapLink::MapLink() = default;
MapLink::MapLink(MapView* view, WfLink* link, int16_t) : MapShape(view, link) {}
MapLink::~MapLink() = default;

void MapLink::editProperties(int16_t) {}
int16_t MapLink::originPoint(VLocation*) { return 0; }
int16_t MapLink::targetPoint(VLocation*) { return 0; }
int16_t MapLink::collectPoints(VPointArray*) { return 0; }
int16_t MapLink::storeBendPoints(VPointArray*) { return 0; }
void MapLink::recomputeCurve() {}
MapShape* MapLink::originShape() { return nullptr; }
MapShape* MapLink::targetShape() { return nullptr; }
int16_t MapLink::relink(int16_t, VLocation*, MapAnchor*) { return 0; }
void MapLink::takeSnapshot() {}
void MapLink::beginFollow(VLocation*, int16_t) {}
void MapLink::follow(MapPort*, int16_t) {}
void MapLink::endFollow(VLocation*, int16_t) {}
