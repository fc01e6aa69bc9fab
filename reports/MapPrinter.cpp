/*
 * Holds the printer choice in two global blocks, devMode and devNames, and derives the page
 * metrics from them. A job starts with beginJob, which loads the map's page settings and builds
 * new printer objects; saveDeviceSetup then copies the blocks, the dialog may replace them, and
 * restoreDeviceSetup puts the copies back at the end. The flag followDefault decides whether
 * readDeviceCaps first switches to the system's default printer, so it is set to 0 where a chosen
 * printer must not be replaced. Pixel margins and font scaling rest on the metrics and have to be
 * worked out after them.
 */
#include "reports/MapPrinter.h"

#include "editor/MapFont.h"
#include "editor/MapPort.h"
#include "editor/MapView.h"
#include "foundation/AppError.h"
#include "frame/HelpSystem.h"
#include "model/AppSettings.h"
#include "model/WfBusProcess.h"
#include "platform/base/GlobalMemory.h"
#include "platform/base/Resources.h"
#include "platform/views/VPrinter.h"
#include "platform/win/Printing.h"
#include "reports/MapReport.h"
#include "reports/ReportTexts.h"

#include <algorithm>
#include <cstring>
#include <new>

V_DEFINE_CLASS(MapPrinter, VObject)

namespace {

constexpr const char* kModule = "mapprntr";
constexpr int16_t HELP_PRINT = 5040;
constexpr int16_t HELP_PRINT_SETUP = 5051;
constexpr int32_t SETUP_FLAGS = 0x3940;
constexpr int32_t PRINT_FLAGS = 0x103904;

// Copies the bytes rather than the handle, because a dialog's result may cause the block itself to
// be freed. An empty or unlockable block gives size 0, which restoreBlock takes as nothing to put
// back.
void copyBlock(HGLOBAL block, std::vector<uint8_t>& out, uint32_t& size) {
    size = block ? GlobalSize(block) : 0;
    out.clear();
    if (const auto* bytes = static_cast<const uint8_t*>(size ? GlobalLock(block) : nullptr)) {
        out.assign(bytes, bytes + size);
        GlobalUnlock(block);
    } else {
        size = 0;
    }
}

// A new moveable zeroed block holding the bytes, in place of the old one.
void restoreBlock(HGLOBAL& block, std::vector<uint8_t>& bytes, uint32_t& size) {
    // With size 0 no copy is held and the current block stays. The size returns to 0 at the end,
    // so a second restore without a new save leaves the block alone.
    if (size == 0)
        return;
    if (block)
        GlobalFree(block);
    block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    if (void* p = GlobalLock(block)) {
        std::memcpy(p, bytes.data(), size);
        GlobalUnlock(block);
    }
    bytes.clear();
    size = 0;
}

} // namespace

MapPrinter::MapPrinter() : MapPrinter(nullptr) {}

MapPrinter::MapPrinter(VWindow* window) : owner(window) {
    topInches = AppSettings.TopMargin;
    leftInches = AppSettings.LeftMargin;
    bottomInches = AppSettings.BottomMargin;
    rightInches = AppSettings.RightMargin;
    takeDefaultPrinter();
    readDeviceCaps(1);
}

MapPrinter::~MapPrinter() {
    savedDevMode.clear();
    savedDevNames.clear();
    // The printer objects go before the blocks, since the printer display was given the devMode
    // handle.
    releasePrinterObjects();
    freeBlocks();
    delete ownHeaderFont;
    delete ownFooterFont;
}

void MapPrinter::freeBlocks() {
    if (devMode)
        GlobalFree(devMode);
    if (devNames)
        GlobalFree(devNames);
    devMode = devNames = 0;
}

void MapPrinter::readNames() {
    printing::Printer names;
    if (devNames && printing::readDevNames(devNames, names)) {
        deviceName.puts(names.device.c_str());
        portName.puts(names.port.c_str());
    }
}

int16_t MapPrinter::takeDefaultPrinter() {
    if (!followDefault)
        return 0;
    PRINTDLG pd;
    pd.Flags = PD_RETURNDEFAULT;
    // PD_RETURNDEFAULT makes PrintDlg deliver the default printer's blocks without showing a
    // dialog. If that fails, the blocks already held stay.
    if (!PrintDlg(&pd))
        return 0;
    // The blocks of the previous default go.
    freeBlocks();
    devMode = pd.hDevMode;
    devNames = pd.hDevNames;
    if (auto* mode = static_cast<DEVMODE*>(GlobalLock(devMode))) {
        mode->dmOrientation = DMORIENT_LANDSCAPE; // maps print landscape
        GlobalUnlock(devMode);
    }
    readNames();
    // A job in progress keeps its device.
    if (printerDevice && !(port && port->isOpen()))
        printerDevice->setDevice(0, devMode);
    return 1;
}

int16_t MapPrinter::readDeviceCaps(int16_t force) {
    // The defaults of 110 by 85 pixels at 10 per inch describe a page of 11 by 8.5 inches, and
    // they stand on each early return below.
    horzRes = 110;
    vertRes = 85;
    logPixelsX = 10;
    logPixelsY = 10;
    deviceValid = 0;
    // With force 0 the reading ends here when no default printer was taken; with force 1 it goes
    // on with the blocks already held, such as those from Printer Setup.
    if (!takeDefaultPrinter() && !force)
        return 0;
    printing::Printer names;
    DEVMODE mode;
    if (!devMode || !devNames || !printing::readDevNames(devNames, names) ||
        !printing::readDevMode(devMode, mode))
        return 0;
    // An information context answers GetDeviceCaps without starting any output, and the mode
    // passed in makes the page size follow its orientation and paper.
    HDC ic = CreateIC(names.driver.c_str(), names.device.c_str(), names.port.c_str(), &mode);
    if (!ic)
        return 0;
    deviceValid = 1;
    horzRes = GetDeviceCaps(ic, HORZRES);
    vertRes = GetDeviceCaps(ic, VERTRES);
    logPixelsX = GetDeviceCaps(ic, LOGPIXELSX);
    logPixelsY = GetDeviceCaps(ic, LOGPIXELSY);
    DeleteDC(ic);
    return 1;
}

int16_t MapPrinter::getPageMetrics(int16_t* horz, int16_t* vert, int16_t* ppiX, int16_t* ppiY) {
    if (horz)
        *horz = horzRes;
    if (vert)
        *vert = vertRes;
    if (ppiX)
        *ppiX = logPixelsX;
    if (ppiY)
        *ppiY = logPixelsY;
    return 1;
}

int16_t MapPrinter::runPrinterDialog(int32_t flags) {
    bool printMode = !(flags & PD_PRINTSETUP);
    PRINTDLG pd;
    pd.hDevMode = devMode;
    pd.hDevNames = devNames;
    if (!devMode) {
        pd.hDevMode = printerDevice ? printerDevice->deviceMode() : 0;
        pd.hDevNames = 0;
    }
    int16_t previous = setHelpContext(printMode ? HELP_PRINT : HELP_PRINT_SETUP);
    pd.hwndOwner = owner ? owner->hwnd() : 0;
    pd.hInstance = PROGRAM_INSTANCE;
    pd.lpfnPrintHook = KELVOPRNCOMMDLGHELP;
    pd.lpfnSetupHook = KELVOPRNCOMMDLGHELP;
    pd.Flags = DWORD(flags);
    pd.nFromPage = 1;
    pd.nToPage = UINT(pageCount ? pageCount : 1);
    pd.nMinPage = 1;
    pd.nMaxPage = UINT(std::max<int16_t>(pageCount, 0));
    pd.nCopies = UINT(std::max<int16_t>(copies, 1));
    int16_t result = 0;
    // A print dialog that brings no device context counts as not confirmed, as the job would have
    // nothing to draw on; Printer Setup needs none.
    if (PrintDlg(&pd) && (!printMode || pd.hDC)) {
        fromPage = int16_t(pd.nFromPage);
        toPage = int16_t(pd.nToPage);
        int16_t made = takeDialogChoice(pd, printMode);
        // printMap uses allPages to set toPage from its second tiling, whose page count may differ
        // from the one offered here.
        allPages = (pd.Flags & PD_PAGENUMS) ? 0 : 1;
        int16_t follow = followDefault;
        // This must be 0 before the metrics are read, or readDeviceCaps would fetch the default
        // printer and free the blocks just chosen.
        followDefault = 0;
        readDeviceCaps(1);
        // A print dialog's printer lasts for the job; a confirmed Printer Setup for good.
        if (printMode) {
            followDefault = follow;
            copies = made;
        }
        result = 1;
    }
    setHelpContext(previous);
    return result;
}

int16_t MapPrinter::takeDialogChoice(PRINTDLG& pd, bool printMode) {
    // The printer display gets the new mode before the old block is freed below.
    if (printerDevice)
        printerDevice->setDevice(printMode ? pd.hDC : 0, pd.hDevMode);
    // A context the printer display does not take (the setup dialog's) goes.
    if (pd.hDC && (!printMode || !printerDevice))
        DeleteDC(pd.hDC);
    // The dialog may hand back the same handles it was given; freeing those would leave the
    // members pointing at released memory.
    if (devMode && devMode != pd.hDevMode)
        GlobalFree(devMode);
    if (devNames && devNames != pd.hDevNames)
        GlobalFree(devNames);
    devMode = pd.hDevMode;
    devNames = pd.hDevNames;
    readNames();
    // The result is the number of passes the program makes itself. Three collated copies give 3;
    // for three uncollated ones the driver is told 3 and the result is 1, so the two counts do not
    // multiply to nine.
    if (!printMode || (pd.Flags & PD_COLLATE))
        return int16_t(pd.nCopies);
    // Uncollated copies are the driver's.
    int16_t count = int16_t(pd.nCopies);
    Escape(printerDevice ? printerDevice->deviceContext() : 0, SETCOPYCOUNT, 2, &count, nullptr);
    return 1;
}

int16_t MapPrinter::beginJob(MapView* target) {
    if (!target)
        return 0;
    view = target;
    // The page settings come first because makePrinterObjects passes mapPath to the VPrinter.
    takePageSettings();
    return makePrinterObjects();
}

int16_t MapPrinter::setupPrinter() {
    if (!makePrinterObjects())
        return 0;
    return runPrinterDialog(SETUP_FLAGS);
}

int16_t MapPrinter::printDialog() {
    return runPrinterDialog(PRINT_FLAGS);
}

int16_t MapPrinter::takePageSettings() {
    // Without a business process the settings loaded last stay in force, and the result is still
    // 1.
    WfBusProcess* bp = view ? view->businessProcess() : nullptr;
    if (!bp)
        return 1;
    // The margin indices are 0 for top, 1 for left, 2 for bottom and 3 for right.
    leftInches = bp->margin(1);
    rightInches = bp->margin(3);
    topInches = bp->margin(0);
    bottomInches = bp->margin(2);
    border = bp->border;
    headerOn = bp->header;
    footerOn = bp->footer;
    headerText.puts(bp->headerText.gets());
    footerText.puts(bp->footerText.gets());
    mapPath.puts(bp->path.gets());
    return 1;
}

int16_t MapPrinter::makePrinterObjects() {
    // Objects of an earlier job go first. If a step below fails, those already made stay in the
    // members until the next release.
    releasePrinterObjects();
    printerDevice = new (std::nothrow) VPrinter(mapPath.gets());
    if (!printerDevice) {
        AppError::report(reporttext::OUT_OF_MEMORY, kModule, 1173);
        return 0;
    }
    port = new (std::nothrow) MapPort(printerDevice);
    if (!port) {
        AppError::report(reporttext::OUT_OF_MEMORY, kModule, 1180);
        return 0;
    }
    pageFont = new (std::nothrow) MapFont("Arial", 8, 1, 0, 0, 0);
    if (!pageFont)
        return 0;
    port->useFont(pageFont);
    return 1;
}

void MapPrinter::releasePrinterObjects() {
    // An open port is closed while the printer display it was built on still exists.
    if (port && port->isOpen())
        port->close();
    if (printerDevice) {
        printerDevice->setDevice(0, 0);
        delete printerDevice;
    }
    delete port;
    delete pageFont;
    delete reportFontCopy;
    printerDevice = nullptr;
    port = nullptr;
    pageFont = nullptr;
    reportFontCopy = nullptr;
}

int16_t MapPrinter::setPageFont(VFont* font) {
    if (!port)
        return 0;
    bool transformed = port->xformOn();
    if (transformed)
        port->useXform(0);
    // The port lets go of the page font before that font can be deleted. The old one is deleted
    // only once its replacement exists, so after a failure it goes back into use.
    port->useFont(nullptr);
    MapFont* made = nullptr;
    if (!font)
        AppError::report(reporttext::OUT_OF_MEMORY, kModule, 1153);
    else if (!(made = new (std::nothrow)
                   MapFont(font->face(), font->pointSize(), font->bold(), font->italic(),
                           font->underline(), font->strikeOut())))
        AppError::report(reporttext::OUT_OF_MEMORY, kModule, 1144);
    if (made) {
        delete pageFont;
        pageFont = made;
    }
    port->useFont(pageFont);
    if (transformed)
        port->useXform(1);
    return made ? 1 : 0;
}

void MapPrinter::scaleFont(VFont* font) {
    if (!view || !font || printScale <= 0)
        return;
    // The print mapping enlarges what is drawn by printScale, so the point size is divided by it:
    // 12 points at scale 3 give 4 - 0.5 = 3.5, cut to 3. Very small results are raised to 1.
    int size = int(float(font->pointSize()) / printScale - 0.5f);
    font->pointSize(int16_t(std::max(size, 1)));
}

int16_t MapPrinter::setReportFont(VFont* font) {
    if (!font) {
        AppError::report(reporttext::OUT_OF_MEMORY, kModule, 1106);
        return 0;
    }
    delete reportFontCopy;
    reportFontCopy =
        new (std::nothrow) MapFont(font->face(), font->pointSize(), font->bold(), font->italic(),
                                   font->underline(), font->strikeOut());
    if (!reportFontCopy) {
        AppError::report(reporttext::OUT_OF_MEMORY, kModule, 1096);
        return 0;
    }
    // The copy is scaled and the caller's font keeps its size. The factor comes from the latest
    // setPrintMapping, so that call has to come first.
    scaleFont(reportFontCopy);
    return 1;
}

int16_t MapPrinter::marginsToPixels() {
    if (!port)
        return 0;
    // The line spacing is read with the port open; a closed port is opened for the moment and
    // closed again, while an open one is left as found.
    bool opened = !port->isOpen() && port->open();
    // The gap is two lines of the font now in the port, so the font must be chosen before this
    // call.
    footerGap = int16_t(2 * port->lineSpacing());
    // At 300 pixels per inch a margin of 0.5 inch becomes 150 pixels; fractions are cut off.
    leftPx = int16_t(float(logPixelsX) * leftInches);
    rightPx = int16_t(float(logPixelsX) * rightInches);
    topPx = int16_t(float(logPixelsY) * topInches);
    bottomPx = int16_t(float(logPixelsY) * bottomInches);
    if (opened)
        port->close();
    return 1;
}

void MapPrinter::setPrintMapping() {
    if (!port || !view)
        return;
    port->setMapMode(MM_ISOTROPIC);
    port->setViewportOrg(0, 0);
    port->setWindowOrg(0, 0);
    port->setViewportExt(logPixelsX, logPixelsY);
    port->setWindowExt(view->pixelsPerInchX, view->pixelsPerInchY);
    // With 300 printer pixels and 100 view pixels per inch the scale is 3. A view resolution of 0
    // gives 1 instead of a division by zero.
    printScale = view->pixelsPerInchY > 0 ? float(logPixelsY) / float(view->pixelsPerInchY) : 1.0f;
}

void MapPrinter::saveDeviceSetup() {
    copyBlock(devMode, savedDevMode, savedDevModeSize);
    copyBlock(devNames, savedDevNames, savedDevNamesSize);
    savedDeviceName.puts(deviceName.gets());
    savedPortName.puts(portName.gets());
}

void MapPrinter::restoreDeviceSetup() {
    // The handle is noted before restoreBlock frees its block, and afterwards it serves for
    // comparison only.
    HGLOBAL oldMode = devMode;
    restoreBlock(devMode, savedDevMode, savedDevModeSize);
    restoreBlock(devNames, savedDevNames, savedDevNamesSize);
    // The printer display may still hold the block that was just replaced.
    if (printerDevice && printerDevice->deviceMode() == oldMode && oldMode != devMode)
        printerDevice->setDevice(printerDevice->deviceContext(), devMode);
    deviceName.puts(savedDeviceName.gets());
    portName.puts(savedPortName.gets());
    // The metrics still belong to the job's printer until this call. With followDefault at 1 it
    // takes the default printer again, in place of the blocks just restored.
    readDeviceCaps(1);
}

int16_t MapPrinter::printReport(MapView* target, int16_t kind) {
    if (!beginJob(target))
        return 0;
    saveDeviceSetup();
    MapReport job(this, view, owner, kind);
    int16_t follow = followDefault;
    followDefault = 0;
    // The report prints only after its dialog returned 1, so a cancelled dialog also gives 0; the
    // setup is restored either way.
    int16_t result = job.runPrintDialog() == 1 && job.print(view->businessProcess()) == 1 ? 1 : 0;
    followDefault = follow;
    restoreDeviceSetup();
    return result;
}

std::string MapPrinter::fileNamePart(const char* path) {
    std::string p = path ? path : "";
    // For "C:\maps\order.map" this gives "order.map". A path without a separator comes back whole,
    // and null or a path ending in a separator gives an empty text.
    size_t cut = p.find_last_of("\\:/");
    return cut == std::string::npos ? p : p.substr(cut + 1);
}
