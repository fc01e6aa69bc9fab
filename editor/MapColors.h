// The map's colour and line-style tables by index, shared by loops, links and the style
// lists of the dialogs, with their names' string ids.
#pragma once

#include <cstdint>

constexpr int16_t MAP_COLOR_COUNT = 11;
constexpr int16_t MAP_LINE_STYLE_COUNT = 5;

// Class library colour values: red in the lowest byte, then green, then blue, then a flag
// byte passed on unchanged.
extern const uint32_t mapColors[MAP_COLOR_COUNT];
extern const int16_t mapColorNames[MAP_COLOR_COUNT];
// Pen line types (the Windows pen styles) by line style index.
extern const int16_t mapLineStyles[MAP_LINE_STYLE_COUNT];
extern const int16_t mapLineStyleNames[MAP_LINE_STYLE_COUNT];

constexpr int16_t MAP_COLOR_BLUE = 0;
constexpr int16_t MAP_COLOR_BLACK = 1;
constexpr int16_t MAP_COLOR_DARK_GRAY = 4;

// Indexes come from map files and the clipboard: one outside a table gives its entry 0
// (blue, a solid line).
uint32_t mapColor(int32_t index);
int16_t mapLineStyle(int32_t index);
