// The command table of the main window's menus: every command number with the operation it
// calls (of the main window, or of the active map window for the map commands), ended by
// 65535, and the status-line prompt of each, the string of the command's number.
#pragma once

#include "platform/views/VBinding.h"

#include <cstdint>

constexpr int COMMAND_COUNT = 58;
constexpr int MAP_COMMAND_COUNT = 32;

// Parallel tables of COMMAND_COUNT entries and the terminator.
extern const uint16_t commandIds[COMMAND_COUNT + 1];
extern const VMethod commandMethods[COMMAND_COUNT + 1];
// The map commands, which the active map window receives.
extern const uint16_t mapCommandIds[MAP_COMMAND_COUNT];

// The index of the command in the table; -1 when it is not there.
int commandIndex(int32_t commandId);
// Loads the prompts from the string table (again).
void loadCommandPrompts();
// The prompt of the entry at that index; null outside the table.
const char* commandPromptAt(int index);
