// What the printing files share: the printers' resolution, printer lookup, device mode
// defaults and blocks, and the question for the file a FILE: port prints into.
#pragma once

#include "platform/win/Printing.h"

namespace printing {

// Every printer context works at this resolution: map pages of 4 x 4 sheets stay within the
// GDI's 16-bit coordinates.
constexpr int PRINTER_DPI = 300;

// The index of the printer of that device name in printers(), -1 for none.
int findPrinter(const char* device);
DEVMODE defaultDevMode(const Printer& printer);
// Writes the record into the block (resized to it), or into a new block when there is none;
// the block, 0 when memory runs out.
HGLOBAL writeDevMode(HGLOBAL block, const DEVMODE& mode);
// The same for a device names block naming the printer.
HGLOBAL writeDevNames(HGLOBAL block, const Printer& printer, bool isDefault);
// Asks the user for the file a document goes to ("Print To File"); empty when cancelled.
std::string askPrintFile(const std::string& documentName);

} // namespace printing
