// String-table texts of the model, loaded by number, and the filling of their %s places.
#pragma once

#include "platform/base/VString.h"

#include <cstdint>
#include <string>
#include <vector>

// The text under id; empty when the table has none.
VString modelText(int16_t id);

// The pattern with each %s replaced by the next argument, in order (a place without an
// argument stays empty) and %% by one %; every other character is copied. Arguments are
// never read as patterns themselves.
std::string fillPlaces(const char* pattern, const std::vector<std::string>& arguments);
