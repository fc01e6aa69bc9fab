// What every dialog of the program does around its modal run: its help context is current
// while it runs and the previous one comes back when it goes, and its window goes before
// the fonts and brushes its controls draw with.
#pragma once

#include <cstdint>

class VDialog;

// Makes the context current, clears the status word and runs the dialog; the context that
// was current before.
int16_t runDialog(VDialog& dialog, int16_t helpContext);
// Gives the context back and destroys the dialog's window.
void closeDialog(VDialog& dialog, int16_t previousContext);
