#include "editor/MapFreeText.h"

#include "model/WfFreeText.h"

V_DEFINE_CLASS(MapFreeText, MapShape)

MapFreeText::MapFreeText() = default;
MapFreeText::MapFreeText(MapView* view, WfFreeText* text) : MapShape(view, text) {}
MapFreeText::~MapFreeText() = default;

void MapFreeText::editProperties(int16_t) {}
int16_t MapFreeText::runTextDialog(int16_t) { return 0; }
