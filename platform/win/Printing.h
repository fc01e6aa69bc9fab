// Printing of the Windows 3.1 interface: the printers (the system's, through Qt, and one PDF
// printer writing a file the user names, as a FILE: port does), their device contexts and
// information contexts, the print document calls and escapes, the abort procedure, and the
// common print and print setup dialogs with their DEVMODE and DEVNAMES blocks. A printer
// context draws with the GDI into a page image at 300 pixels per inch; its texts reach the
// printer as text. On a printer a font height is a point size (see realizeFont).
#pragma once

#include "platform/win/WinDef.h"

#include <string>
#include <vector>

// ---- Device mode and device names -----------------------------------------------------------

constexpr int CCHDEVICENAME = 32;

// The device mode record in the Windows 3.1 layout of its fields.
struct DEVMODE {
    char dmDeviceName[CCHDEVICENAME];
    UINT dmSpecVersion;
    UINT dmDriverVersion;
    UINT dmSize;
    UINT dmDriverExtra;
    DWORD dmFields;
    int16_t dmOrientation;
    int16_t dmPaperSize;
    int16_t dmPaperLength;
    int16_t dmPaperWidth;
    int16_t dmScale;
    int16_t dmCopies;
    int16_t dmDefaultSource;
    int16_t dmPrintQuality;
    int16_t dmColor;
    int16_t dmDuplex;
};

constexpr DWORD DM_ORIENTATION = 0x0001;
constexpr DWORD DM_PAPERSIZE = 0x0002;
constexpr DWORD DM_COPIES = 0x0100;
constexpr DWORD DM_PRINTQUALITY = 0x0400;
constexpr int16_t DMORIENT_PORTRAIT = 1;
constexpr int16_t DMORIENT_LANDSCAPE = 2;
constexpr int16_t DMPAPER_LETTER = 1;
constexpr int16_t DMPAPER_LEGAL = 5;
constexpr int16_t DMPAPER_A4 = 9;

// The head of a device names block; the three names follow as terminated texts at their
// offsets from the start of the block.
struct DEVNAMES {
    UINT wDriverOffset;
    UINT wDeviceOffset;
    UINT wOutputOffset;
    UINT wDefault;
};
constexpr UINT DN_DEFAULTPRN = 0x0001;

// ---- The print dialog -----------------------------------------------------------------------

using LPPRINTHOOKPROC = UINT (*)(HWND, UINT, WPARAM, LPARAM);
using LPSETUPHOOKPROC = UINT (*)(HWND, UINT, WPARAM, LPARAM);

struct PRINTDLG {
    DWORD lStructSize{sizeof(PRINTDLG)};
    HWND hwndOwner{0};
    HGLOBAL hDevMode{0};
    HGLOBAL hDevNames{0};
    HDC hDC{0};
    DWORD Flags{0};
    UINT nFromPage{0};
    UINT nToPage{0};
    UINT nMinPage{0};
    UINT nMaxPage{0};
    UINT nCopies{0};
    HINSTANCE hInstance{0};
    LPARAM lCustData{0};
    LPPRINTHOOKPROC lpfnPrintHook{nullptr};
    LPSETUPHOOKPROC lpfnSetupHook{nullptr};
    LPCSTR lpPrintTemplateName{nullptr};
    LPCSTR lpSetupTemplateName{nullptr};
    HGLOBAL hPrintTemplate{0};
    HGLOBAL hSetupTemplate{0};
};

constexpr DWORD PD_ALLPAGES = 0x00000000;
constexpr DWORD PD_SELECTION = 0x00000001;
constexpr DWORD PD_PAGENUMS = 0x00000002;
constexpr DWORD PD_NOSELECTION = 0x00000004;
constexpr DWORD PD_NOPAGENUMS = 0x00000008;
constexpr DWORD PD_COLLATE = 0x00000010;
constexpr DWORD PD_PRINTTOFILE = 0x00000020;
constexpr DWORD PD_PRINTSETUP = 0x00000040;
constexpr DWORD PD_NOWARNING = 0x00000080;
constexpr DWORD PD_RETURNDC = 0x00000100;
constexpr DWORD PD_RETURNIC = 0x00000200;
constexpr DWORD PD_RETURNDEFAULT = 0x00000400;
constexpr DWORD PD_SHOWHELP = 0x00000800;
constexpr DWORD PD_ENABLEPRINTHOOK = 0x00001000;
constexpr DWORD PD_ENABLESETUPHOOK = 0x00002000;
constexpr DWORD PD_ENABLEPRINTTEMPLATE = 0x00004000;
constexpr DWORD PD_ENABLESETUPTEMPLATE = 0x00008000;
constexpr DWORD PD_USEDEVMODECOPIES = 0x00040000;
constexpr DWORD PD_DISABLEPRINTTOFILE = 0x00080000;
constexpr DWORD PD_HIDEPRINTTOFILE = 0x00100000;

// Control ids of the print and setup dialogs.
constexpr int16_t IDC_PRINT_SETUP = 1024;     // "&Setup..."
constexpr int16_t IDC_PRINT_HELP = 1038;      // "&Help"
constexpr int16_t IDC_PRINT_TO_FILE = 1040;   // "Print to Fi&le"
constexpr int16_t IDC_COLLATE = 1041;         // "C&ollate Copies"
constexpr int16_t IDC_RANGE_ALL = 1056;       // print: "&All"; setup: "Po&rtrait"
constexpr int16_t IDC_RANGE_SELECTION = 1057; // print: "S&election"; setup: "&Landscape"
constexpr int16_t IDC_RANGE_PAGES = 1058;     // print: "&Pages"; setup: "&Default Printer"
constexpr int16_t IDC_SPECIFIC_PRINTER = 1059;
constexpr int16_t IDC_RANGE_GROUP = 1072;
constexpr int16_t IDC_PRINTER_LABEL = 1088;
constexpr int16_t IDC_PRINTER_NAME = 1093;
constexpr int16_t IDC_QUALITY = 1136; // print: quality; setup: the printers
constexpr int16_t IDC_PAPER = 1137;
constexpr int16_t IDC_FROM_PAGE = 1152;
constexpr int16_t IDC_TO_PAGE = 1153;
constexpr int16_t IDC_COPIES = 1154;

// Shows the print dialog (or, with PD_PRINTSETUP, the setup dialog), or with
// PD_RETURNDEFAULT hands out the default printer's blocks without showing anything. 0 when
// cancelled or when there is no printer. Blocks given in are rewritten in place: their handles
// stay.
BOOL PrintDlg(PRINTDLG* pd);
// Why the last PrintDlg returned 0: 0 when the user cancelled.
DWORD CommDlgExtendedError();
constexpr DWORD PDERR_NODEFAULTPRN = 0x1008;
constexpr DWORD PDERR_PRINTERNOTFOUND = 0x100B;
constexpr DWORD PDERR_CREATEICFAILURE = 0x100A;
constexpr DWORD CDERR_INITIALIZATION = 0x0002;
constexpr DWORD CDERR_STRUCTSIZE = 0x0001;

// ---- The print document ---------------------------------------------------------------------

struct DOCINFO {
    int16_t cbSize{sizeof(DOCINFO)};
    LPCSTR lpszDocName{nullptr};
    // A file to print into instead of the printer, or null.
    LPCSTR lpszOutput{nullptr};
};

// The spooler's answers: above 0 success.
constexpr int16_t SP_ERROR = -1;
constexpr int16_t SP_APPABORT = -2;
constexpr int16_t SP_USERABORT = -3;
constexpr int16_t SP_OUTOFDISK = -4;
constexpr int16_t SP_OUTOFMEMORY = -5;

int16_t StartDoc(HDC hdc, const DOCINFO* info);
// Ends the document; a page that was drawn on and not ended is printed first.
int16_t EndDoc(HDC hdc);
int16_t StartPage(HDC hdc);
// Prints the page and begins the next one. The abort procedure is called first; when it
// answers 0 the job is dropped (its file removed) and SP_APPABORT returned.
int16_t EndPage(HDC hdc);
// Drops the job; nothing of it is printed.
int16_t AbortDoc(HDC hdc);

// The abort procedure: 0 stops the job.
using ABORTPROC = BOOL (*)(HDC hdc, int16_t code);
int16_t SetAbortProc(HDC hdc, ABORTPROC proc);

// Escapes.
constexpr int16_t NEWFRAME = 1;
constexpr int16_t ABORTDOC = 2;
constexpr int16_t SETABORTPROC = 9;
constexpr int16_t STARTDOC = 10;
constexpr int16_t ENDDOC = 11;
constexpr int16_t QUERYESCSUPPORT = 8;
constexpr int16_t SETCOPYCOUNT = 17;
// SETCOPYCOUNT: in points to the 16-bit count (the driver makes each page that many times),
// out, when given, receives the count in force. STARTDOC: in points to the document name.
int16_t Escape(HDC hdc, int16_t escape, int16_t count, const void* in, void* out);

// ---- The printers -----------------------------------------------------------------------------

namespace printing {

// One printer as the device names block names it.
struct Printer {
    std::string device;
    std::string driver;
    std::string port;
};

// The printers in the order the dialogs list them: the system's, then the PDF printer.
std::vector<Printer> printers();
// The index of the default printer in printers(): WIN.INI [windows] device= when it names
// one of them, else the system's default, else the PDF printer; -1 when there is none.
int defaultPrinter();
// The device name of the PDF printer.
const char* filePrinterName();

// A new moveable device names block for the printer.
HGLOBAL makeDevNames(const Printer& printer, bool isDefault);
// A new moveable device mode block with the printer's defaults.
HGLOBAL makeDevMode(const Printer& printer);
// The three names of a device names block; false when the block is damaged.
bool readDevNames(HGLOBAL block, Printer& out);
// A copy of a device mode block; false when there is none or it is too short.
bool readDevMode(HGLOBAL block, DEVMODE& out);

// For tests: which printers exist, and the file the PDF printer writes without asking.
enum class Availability { System, FileOnly, None };
void setAvailabilityForTesting(Availability which);
void setPrintFileForTesting(const char* path);
// Pages the printers have printed since the program started, and the printer device and
// information contexts that exist.
int pagesPrinted();
int printerContexts();
// Called at every page end before the abort procedure (tests cancel through it).
using PageEndHook = void (*)(HDC hdc, int pageNumber);
void setPageEndHookForTesting(PageEndHook hook);

} // namespace printing
