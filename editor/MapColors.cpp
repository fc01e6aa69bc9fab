/*
 * Holds the map's constant colour and line-style tables and looks them up by index; the name
 * tables run parallel to them, so an entry must keep the same position in both.
 */
#include "editor/MapColors.h"

#include "platform/win/WinGdi.h"

const uint32_t mapColors[MAP_COLOR_COUNT] = {
    0xFFFF0000, // Blue
    0x00000000, // Black
    0xFFC0C0C0, // Light Gray
    0x007F7F7F, // Gray
    0x006E6E6E, // Dark Gray
    0xFFFFFFFF, // White
    0x00007F00, // Green
    0x007F7F00, // Cyan
    0x0000007F, // Red
    0x007F007F, // Magenta
    0x00007F7F, // Yellow
};

// String ids in the order of mapColors, not in numeric order: index 0 is blue with 8201, index 1
// black with 8200.
const int16_t mapColorNames[MAP_COLOR_COUNT] = {8201, 8200, 8202, 8203, 8204, 8205,
                                                8206, 8207, 8208, 8209, 8210};

const int16_t mapLineStyles[MAP_LINE_STYLE_COUNT] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT,
                                                     PS_NULL};

const int16_t mapLineStyleNames[MAP_LINE_STYLE_COUNT] = {8220, 8221, 8222, 8223, 8224};

uint32_t mapColor(int32_t index) {
    return index >= 0 && index < MAP_COLOR_COUNT ? mapColors[index] : mapColors[0];
}

int16_t mapLineStyle(int32_t index) {
    return index >= 0 && index < MAP_LINE_STYLE_COUNT ? mapLineStyles[index] : mapLineStyles[0];
}
