// What the image targets do with a tree once it is read: use every item as a restore would,
// then write the tree again and check that the copy reads back the same.
#pragma once

#include "foundation/StorageSeq.h"

#include <cstddef>

// Reads every value, text and byte of the tree, by navigation and by id lookup; the result
// only keeps the reads from being optimised away.
size_t walkTree(StorageSeq& seq);

// Writes the tree as a memory image and reads it back; aborts when the copy differs.
void checkMemoryRoundTrip(StorageSeq& seq);
