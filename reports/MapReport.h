// One report job over one business process: the printed Business Process Summary, the
// printed cycle times and values table, or an export of the tables into a CSV, Excel or 1-2-3
// file. It owns the page state that its devices read and advance while they write.
#pragma once

#include "platform/base/VObject.h"
#include "platform/base/VString.h"
#include "platform/win/WinDef.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CycleTime;
class LinkIndex;
class LPrintAbort;
class MapFont;
class MapPort;
class MapPrinter;
class MapView;
class TTY;
class VOrdCollect;
class VPrinter;
class VWindow;
class WfBusProcess;
class WfConditional;
class WfWorkflow;

// Report kinds.
enum ReportKind : int16_t {
    REPORT_SUMMARY = 0,
    REPORT_COST_PRINTED = 3,
    REPORT_COMPREHENSIVE = 4,
    REPORT_CYCLE_TIMES = 5,
    REPORT_VALUES = 6,
};

// The hook of the report print dialog and of the setup dialog opened from it.
UINT REPORTHOOK(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

class MapReport : public VObject {
    V_DECLARE_CLASS(MapReport)
public:
    MapReport() = default;
    // An export passes no printer, view or owner.
    MapReport(MapPrinter* printer, MapView* view, VWindow* owner, int16_t kind);
    ~MapReport() override;
    MapReport(const MapReport&) = delete;
    MapReport& operator=(const MapReport&) = delete;

    // 1 when the user confirmed the dialog and a printer device context came back.
    int16_t runPrintDialog();
    // Prints the report of kind 0 or 3; always 1.
    int16_t print(WfBusProcess* bp);
    // With a file name exports into that file; without, writes the printed table through
    // the device print set up. 1, or 0 when an export file could not be written (the user
    // has been told).
    int16_t writeCostReport(WfBusProcess* bp, const char* fileName);
    // The abort box shows the page about to be written.
    void updateAbortText();

    // The Business Process Summary.
    void writeSummaryHeader(WfBusProcess* bp);
    void writeWorkflowSection(WfBusProcess* bp, WfWorkflow* wf);
    void writePhaseTable(WfBusProcess* bp, WfWorkflow* wf);
    void writeConditionalTree(WfBusProcess* bp, WfConditional* conditional, int16_t depth);
    static void formatCycleTime(const CycleTime& time, VString& out);
    // out holds PHASE_NAME_SIZE characters.
    static constexpr size_t PHASE_NAME_SIZE = 64;
    static void phaseName(WfWorkflow* wf, char* out, int16_t state);

    // The cycle times and values tables.
    void writeWorkflowTree(WfBusProcess* bp, WfWorkflow* wf, VOrdCollect& written, int16_t depth,
                           int16_t hasAdditional);
    void writeComprehensiveRows(WfBusProcess* bp, WfWorkflow* wf, int16_t depth);
    void writeCycleTimeRow(WfBusProcess* bp, WfWorkflow* wf);
    void writeValueRow(WfBusProcess* bp, WfWorkflow* wf, int16_t hasAdditional);

    // The device a job writes through; the tables and the summary write to it.
    TTY* getDevice() const { return device; }
    void setDevice(TTY* d) { device = d; }

    // Page state, read and advanced by the devices.
    int16_t fromPage{1};
    int16_t toPage{1};
    int16_t maxPage{1};
    int16_t page{1};
    int16_t lineY{0};
    int16_t columnX{0};
    int16_t leftMargin{0};
    int16_t rightMargin{0};
    int16_t topMargin{0};
    int16_t bottomMargin{0};
    int16_t pageWidth{0};
    int16_t pageHeight{0};
    MapFont* reportFont{nullptr};
    TTY* device{nullptr};
    MapPort* port{nullptr};
    VPrinter* printerDevice{nullptr};
    VWindow* owner{nullptr};
    MapView* view{nullptr};
    MapPrinter* printer{nullptr};
    int16_t includeLinks{1};
    int16_t copies{1};
    VString mapPath;
    VString deviceName;
    VString driverName;
    VString portName;
    LPrintAbort* abortBox{nullptr};
    int16_t kind{REPORT_SUMMARY};

private:
    void writeRowsByKind(WfBusProcess* bp, WfWorkflow* wf, int16_t depth, int16_t hasAdditional);
    int16_t writeExport(WfBusProcess* bp, const char* fileName, int16_t hasAdditional);
    void writeTables(WfBusProcess* bp, int16_t hasAdditional);

    // The map's links by their ends while the tables are written.
    const LinkIndex* links{nullptr};
    // The conditionals on the path being written, innermost last.
    std::vector<WfConditional*> conditionalPath;
};
