// String-table texts of the model, loaded by number.
#pragma once

#include "platform/base/VString.h"

#include <cstdint>

// The text under id; empty when the table has none.
VString modelText(int16_t id);
