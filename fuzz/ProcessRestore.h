// What the program does with a business process it reads from outside: restores the map
// from its sequence, or pastes the components of a clipboard record into one; and saves the
// result again, as a user would.
#pragma once

#include "foundation/StorageSeq.h"

#include <cstddef>

// Once per process: the act and state catalogs, a settings folder of the target's own
// (without WIN.INI) and message boxes that answer with their default button unseen.
void prepareModel();

// Restores a map from seq as the open command does, then stores it.
size_t restoreProcess(StorageSeq& seq, const char* openedPath);

// Reads the components of seq as a paste does and pastes them into a map restored from
// process (an empty map without it).
size_t pasteComponents(StorageSeq& seq, StorageSeq* process);
