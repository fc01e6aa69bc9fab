// Joining dialog templates in memory: a dialog whose pages live in templates of their own
// gets one template holding the first template's header and every template's items.
#pragma once

#include "platform/base/Win16.h"

#include <cstddef>
#include <cstdint>

// The most controls a joined template can count (its count is one byte).
constexpr unsigned MAX_TEMPLATE_ITEMS = 255;

// The dialog template firstName and those after it in a series (the last character of the
// name stepped by one each time: "X_DLG0", "X_DLG1" ...; a numeric id steps by one), count
// templates in all, joined into one moveable global block; a missing one after the first is
// skipped. 0 when the first template is missing or damaged, when the items of the series
// would number more than 255, or when memory cannot be had.
HGLOBAL mergeDialogTemplates(HINSTANCE instance, const char* firstName, uint8_t count);

// The length of a template (header, strings, font, every item with its extra bytes), read
// no further than limit bytes; 0 when it is damaged or longer.
size_t templateSize(const void* dialogTemplate, size_t limit);
// The first item record of a template and, in length, the bytes from there to its end; null
// (and length 0) when the template is damaged or runs past limit.
const uint8_t* templateItems(const void* dialogTemplate, size_t limit, size_t* length);
