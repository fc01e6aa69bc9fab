// The one printer service: the current printer (its device mode and device names), its page
// metrics, the page settings of the map being printed, and the printer objects of the
// current job. It offers Printer Setup, the printing of a map tiled over at most 4 x 4 pages,
// the pages' header and footer, and the entry that prints a report.
#pragma once

#include "platform/base/VObject.h"
#include "platform/base/VString.h"
#include "platform/base/Win16.h"

#include <cstdint>
#include <vector>

class MapFont;
class MapPort;
class MapView;
struct PRINTDLG;
class VFont;
class VLocation;
class VOrdCollect;
class VPrinter;
class VRectangle;
class VWindow;

class MapPrinter : public VObject {
    V_DECLARE_CLASS(MapPrinter)
public:
    // A service without a main window: its page texts use fonts of its own.
    MapPrinter();
    // The main window owns the dialogs and the abort box and lends its page fonts.
    explicit MapPrinter(VWindow* owner);
    ~MapPrinter() override;
    MapPrinter(const MapPrinter&) = delete;
    MapPrinter& operator=(const MapPrinter&) = delete;

    // 1 when the metrics were read from a printer, else 0 (and the defaults stand).
    int16_t readDeviceCaps(int16_t force);
    // The page in printer pixels and the pixels per inch; without a printer the defaults
    // 110, 85, 10, 10. Result 1.
    int16_t getPageMetrics(int16_t* horzRes, int16_t* vertRes, int16_t* logPixelsX,
                           int16_t* logPixelsY);
    // Printer Setup; 1 when the user confirmed.
    int16_t setupPrinter();
    // Print: 1 when the job ran or the dialog was cancelled; 0 without a view, printer
    // objects or abort box.
    int16_t printMap(MapView* view);
    // The Business Process Summary (kind 0) or the cycle times and values (kind 3); 1 when
    // printed.
    int16_t printReport(MapView* view, int16_t kind);

    // Map printing.
    int16_t tilePages(VOrdCollect& pages);
    int16_t printPage(VLocation* cell, int16_t pageNumber);
    int16_t drawShapes(VRectangle* area);
    int16_t printHeaderFooter(int16_t pageNumber);

    // Used by the report job as well.
    int16_t marginsToPixels();
    int16_t setReportFont(VFont* font);

    // Steps of the operations above.
    int16_t takeDefaultPrinter();
    int16_t runPrinterDialog(int32_t flags);
    int16_t printDialog();
    int16_t takePageSettings();
    int16_t makePrinterObjects();
    void releasePrinterObjects();
    int16_t setPageFont(VFont* font);
    void scaleFont(VFont* font);
    void setPrintMapping();
    void saveDeviceSetup();
    void restoreDeviceSetup();
    // Takes a confirmed print or setup dialog's printer: its blocks (those they replace go)
    // and its device context; the copies the program itself makes.
    int16_t takeDialogChoice(PRINTDLG& pd, bool printMode);
    // The view, its page settings and new printer objects for a job; 0 when they cannot be.
    int16_t beginJob(MapView* target);

    // The file name part of the map path: what follows its last backslash or colon.
    static std::string fileNamePart(const char* path);

    VWindow* owner{nullptr};
    VPrinter* printerDevice{nullptr};
    MapPort* port{nullptr};
    MapView* view{nullptr};
    MapFont* pageFont{nullptr};
    MapFont* reportFontCopy{nullptr};
    int16_t deviceValid{0};
    int16_t followDefault{1};
    HGLOBAL devMode{0};
    HGLOBAL devNames{0};
    int16_t footerGap{0};
    int16_t leftPx{0};
    int16_t rightPx{0};
    int16_t topPx{0};
    int16_t bottomPx{0};
    int16_t horzRes{110};
    int16_t vertRes{85};
    float leftInches{0.5f};
    float rightInches{0.5f};
    float topInches{0.5f};
    float bottomInches{0.5f};
    float printScale{1.0f};
    int16_t logPixelsY{10};
    int16_t logPixelsX{10};
    int16_t fromPage{1};
    int16_t toPage{1};
    int16_t pageCount{16};
    int16_t copies{1};
    int16_t allPages{0};
    int16_t border{0};
    int16_t footerOn{1};
    int16_t headerOn{1};
    VString mapPath;
    VString deviceName;
    VString portName;
    VString headerText;
    VString footerText;
    VString savedDeviceName;
    VString savedPortName;
    std::vector<uint8_t> savedDevMode;
    uint32_t savedDevModeSize{0};
    std::vector<uint8_t> savedDevNames;
    uint32_t savedDevNamesSize{0};

private:
    void readNames();
    void freeBlocks();
    // The main window's header or footer font, else one of our own of that kind.
    MapFont* headerFontOf();
    MapFont* footerFontOf();
    MapFont* ownHeaderFont{nullptr};
    MapFont* ownFooterFont{nullptr};
};
