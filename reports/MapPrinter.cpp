#include "reports/MapPrinter.h"

V_DEFINE_CLASS(MapPrinter, VObject)

MapPrinter::MapPrinter() = default;
MapPrinter::~MapPrinter() = default;

int16_t MapPrinter::getPageMetrics(int16_t* horz, int16_t* vert, int16_t* ppiX, int16_t* ppiY) {
    if (horz)
        *horz = horzRes;
    if (vert)
        *vert = vertRes;
    if (ppiX)
        *ppiX = logPixelsX;
    if (ppiY)
        *ppiY = logPixelsY;
    return 1;
}
