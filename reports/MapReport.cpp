// The report job: the report print dialog with its hook, the print job of the two printed
// reports, and the export of the tables into a file through the device of its file type.
#include "reports/MapReport.h"

#include "editor/MapFont.h"
#include "editor/MapPort.h"
#include "foundation/AppError.h"
#include "frame/DosMapFileDI.h"
#include "frame/HelpSystem.h"
#include "model/WfBusProcess.h"
#include "model/WfWorkflow.h"
#include "platform/base/Files.h"
#include "platform/base/GlobalMemory.h"
#include "platform/base/Resources.h"
#include "platform/base/VOrdCollect.h"
#include "platform/base/WsPrintf.h"
#include "platform/views/VNotifier.h"
#include "platform/views/VPrinter.h"
#include "platform/win/Dialog.h"
#include "platform/win/Help.h"
#include "platform/win/Printing.h"
#include "platform/win/Window.h"
#include "reports/LPrintAbort.h"
#include "reports/MapPrinter.h"
#include "reports/ReportTexts.h"
#include "reports/TTY.h"
#include "reports/TTYCOST.h"
#include "reports/TTYCSV.h"
#include "reports/TTYWKS.h"
#include "reports/TTYXLS.h"

#include <cstdio>
#include <cstring>
#include <new>

// Runs a report job from its dialog to the finished paper or file. A printed job calls
// runPrintDialog, which takes over the page range, copies and device names, and then print, which
// opens the port, makes the device for the report kind and drives the summary or table writers
// through it. An export goes through writeCostReport with a file name and sends the same tables to
// a file device. Both paths share the device member, which is null between jobs, and the page
// position, which is reset before each copy. The dialog and its hook exchange their state through
// the variables below, since the hook receives no report object.
V_DEFINE_CLASS(MapReport, VObject)

namespace {

constexpr const char* kModule = "mapreprt";
constexpr int16_t IDC_INCLUDE_LINKS = 1280;
// Common to the report kinds; runPrintDialog adds PD_ENABLEPRINTTEMPLATE for the two kinds that
// name a template.
constexpr DWORD REPORT_FLAGS = 0x0008390C;
constexpr int16_t HELP_SUMMARY = 5041;
constexpr int16_t HELP_COST = 5054;
constexpr int16_t HELP_OTHER = 5046;
constexpr int16_t HELP_PRINT_SETUP = 5051;

// The state of the report print dialog and its hook; one dialog is open at a time.
int16_t includeLinksValue = 1;
// Set before the dialog opens, and to 1 just for the summary, so for the other kinds the hook does
// not look for the box.
int16_t dialogHasCheckBox = 0;
int16_t rememberedContext = 0;

// The file form of the export: by the character after the dot of the chosen file type.
enum class FileForm { Csv, Wk3, Xls };

// Goes by the first letter after the first dot, in either case: ".csv" gives Csv and ".wk3" gives
// Wk3. A missing dot or another letter falls through to Xls.
FileForm fileForm() {
    // The search and the test below are bounded by the array size, so a dot in its last element
    // yields letter 0 instead of a read past the end.
    const char* dot = static_cast<const char*>(
        std::memchr(exportChoice.extension, '.', sizeof exportChoice.extension));
    char letter =
        dot && dot + 1 < exportChoice.extension + sizeof exportChoice.extension ? dot[1] : 0;
    if (letter == 'C' || letter == 'c')
        return FileForm::Csv;
    if (letter == 'W' || letter == 'w')
        return FileForm::Wk3;
    return FileForm::Xls;
}

} // namespace

// Returning 0 leaves a message to the common dialog's own handling, and 1 from WM_COMMAND marks it
// as dealt with. At WM_INITDIALOG, 1 lets Windows set the default focus.
UINT REPORTHOOK(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    // The setup dialog opened from the print dialog has no check box of its own.
    bool hasBox = dialogHasCheckBox && GetDlgItem(dialog, IDC_INCLUDE_LINKS);
    switch (message) {
    case WM_INITDIALOG:
        if (hasBox)
            CheckDlgButton(dialog, IDC_INCLUDE_LINKS, includeLinksValue ? 1 : 0);
        rememberedContext = currentHelpContext;
        return 1;
    case WM_COMMAND:
        switch (int16_t(wParam)) {
        case IDOK:
            // The box is read on OK alone, so a cancelled dialog leaves includeLinksValue as it
            // was. The 0 returned below is needed for the dialog to go on and close.
            if (hasBox)
                includeLinksValue = IsDlgButtonChecked(dialog, IDC_INCLUDE_LINKS) ? 1 : 0;
            setHelpContext(rememberedContext);
            return 0;
        case IDC_PRINT_SETUP:
            setHelpContext(HELP_PRINT_SETUP);
            return 0;
        case IDC_PRINT_HELP:
            // The topic is whichever context is current. The cast through uint16_t prevents sign
            // extension: -1 would be passed as 65535, not as 4294967295.
            WinHelp(GetParent(dialog), HELP_FILE, HELP_CONTEXT,
                    DWORD(uint16_t(currentHelpContext)));
            return 1;
        default:
            return 0;
        }
    default:
        return 0;
    }
}

// Without a printer the port stays null, and the table writers take a null port as the sign that
// they write to a file. The font belongs to the report; the other pointers are borrowed.
MapReport::MapReport(MapPrinter* p, MapView* v, VWindow* w, int16_t k)
    : owner(w), view(v), printer(p), kind(k) {
    if (printer) {
        port = printer->port;
        printerDevice = printer->printerDevice;
    }
    reportFont = new MapFont("Arial", 10, 0, 0, 0, 0);
}

MapReport::~MapReport() {
    delete reportFont;
}

int16_t MapReport::runPrintDialog() {
    // Each dialog starts with the box checked; the choice of an earlier job does not carry over.
    includeLinksValue = 1;
    fromPage = toPage = maxPage = 1;
    PRINTDLG pd;
    if (printer) {
        pd.hDevMode = printer->devMode;
        pd.hDevNames = printer->devNames;
    }
    // With no mode kept by the printer service, the one of the printer device is used. The names
    // are cleared along with it, because they could describe a different printer than that mode.
    if (!pd.hDevMode) {
        pd.hDevMode = printerDevice ? printerDevice->deviceMode() : 0;
        pd.hDevNames = 0;
    }
    pd.hwndOwner = owner ? owner->hwnd() : 0;
    pd.nFromPage = UINT(fromPage);
    pd.nToPage = UINT(toPage);
    pd.nMinPage = 1;
    pd.nMaxPage = UINT(maxPage);
    pd.nCopies = 1;
    pd.hInstance = PROGRAM_INSTANCE;
    pd.lpfnPrintHook = REPORTHOOK;
    pd.lpfnSetupHook = REPORTHOOK;
    pd.Flags = REPORT_FLAGS;
    int16_t context = HELP_OTHER;
    dialogHasCheckBox = 0;
    if (kind == REPORT_SUMMARY) {
        context = HELP_SUMMARY;
        pd.lpPrintTemplateName = "MAPREPRT";
        pd.Flags |= PD_ENABLEPRINTTEMPLATE;
        dialogHasCheckBox = 1;
    } else if (kind == REPORT_COST_PRINTED) {
        context = HELP_COST;
        pd.lpPrintTemplateName = "MAPREPRTCOST";
        pd.Flags |= PD_ENABLEPRINTTEMPLATE;
    }
    int16_t previous = setHelpContext(context);
    // Reports print portrait.
    if (auto* mode = static_cast<DEVMODE*>(pd.hDevMode ? GlobalLock(pd.hDevMode) : nullptr)) {
        mode->dmOrientation = DMORIENT_PORTRAIT;
        // Unlocked before PrintDlg runs, since that call may move or reallocate the block.
        GlobalUnlock(pd.hDevMode);
    }
    int16_t result = 0;
    // PrintDlg gives 0 on Cancel as well as on an error. Either way the page range stays 1 to 1,
    // and includeLinks, copies and the names keep their earlier values.
    if (PrintDlg(&pd) && pd.hDC) {
        fromPage = int16_t(pd.nFromPage);
        toPage = int16_t(pd.nToPage);
        includeLinks = includeLinksValue;
        printing::Printer names;
        if (printing::readDevNames(pd.hDevNames, names)) {
            deviceName.puts(names.device.c_str());
            portName.puts(names.port.c_str());
            driverName.puts(names.driver.c_str());
        }
        if (printer) {
            copies = printer->takeDialogChoice(pd, true);
            printer->readDeviceCaps(1);
        } else {
            // Without a printer service nothing keeps the choice.
            DeleteDC(pd.hDC);
            GlobalFree(pd.hDevMode);
            GlobalFree(pd.hDevNames);
            copies = 1;
        }
        result = 1;
    }
    // Reached on Cancel too, so whatever the hook did to the help context is undone here.
    setHelpContext(previous);
    return result;
}

// Does nothing during an export, because the box exists only while print runs.
void MapReport::updateAbortText() {
    if (!abortBox)
        return;
    abortBox->setText(formatText(loadText(reporttext::PRINTING_PAGE).c_str(), page,
                                 MapPrinter::fileNamePart(mapPath.gets()), deviceName, portName)
                          .c_str());
}

// Relies on runPrintDialog for the copies and the device names. The result says nothing about
// success: 1 also comes back without a map, without memory for the box or with a port that did not
// open.
int16_t MapReport::print(WfBusProcess* bp) {
    if (!bp)
        return 1;
    mapPath.puts(bp->path.gets());
    std::string text = formatText(loadText(reporttext::PRINTING_JOB).c_str(),
                                  MapPrinter::fileNamePart(mapPath.gets()), deviceName, portName);
    // Made before the owner is disabled, so the early return on lack of memory cannot leave the
    // owner disabled.
    abortBox = new (std::nothrow) LPrintAbort(loadText(reporttext::PRINT_CAPTION).c_str(),
                                              text.c_str(), printerDevice, owner);
    if (!abortBox) {
        AppError::report(reporttext::OUT_OF_MEMORY, kModule, __LINE__);
        return 1;
    }
    if (owner)
        owner->enableBool(false);
    if (port && port->open()) {
        if (printer) {
            // The conversion must come first, because the four pixel margins copied next are its
            // result; the devices read them from this report.
            printer->marginsToPixels();
            leftMargin = printer->leftPx;
            rightMargin = printer->rightPx;
            topMargin = printer->topPx;
            bottomMargin = printer->bottomPx;
            printer->setReportFont(reportFont);
        }
        if (printerDevice)
            printerDevice->sizeOfImage(&pageWidth, &pageHeight);
        port->useFont(reportFont);
        if (kind == REPORT_SUMMARY) {
            device = new TTY(printer, this);
            // Each copy restarts at page 1 and the top line. With 3 copies the page is broken
            // before the second and the third.
            for (int16_t copy = 1; copy <= copies; ++copy) {
                if (copy > 1)
                    device->newPage();
                page = 1;
                lineY = columnX = 0;
                writeSummaryHeader(bp);
                for (int32_t i = 0; i < bp->components.count(); ++i) {
                    auto* wf = dynamic_cast<WfWorkflow*>(bp->components.idAt(i));
                    if (!wf || wf->kind != KIND_WORKFLOW)
                        continue;
                    if (i > 0)
                        device->drawRule();
                    writeWorkflowSection(bp, wf);
                }
            }
        } else if (kind == REPORT_COST_PRINTED) {
            device = new TTYCOST(printer, this);
            // The null file name selects the printing branch, which does its own loop over the
            // copies.
            writeCostReport(bp, nullptr);
        }
        // The last page has to be ended while the port is still open. A kind that made no device
        // has nothing to end.
        if (device)
            device->newPage();
        port->close();
        // Cleared as well as deleted, because writeExport takes a non-null device as proof that it
        // could create one.
        delete device;
        device = nullptr;
    }
    // The owner is enabled before the box is destroyed; otherwise Windows could activate another
    // program's window when the box goes.
    if (owner) {
        owner->enableBool(true);
        owner->takeFocus();
    }
    delete abortBox;
    abortBox = nullptr;
    return 1;
}

int16_t MapReport::writeCostReport(WfBusProcess* bp, const char* fileName) {
    if (!bp)
        return 1;
    notifier().beginWait();
    // Decides on an extra column for the whole table, so it must be known before the first row.
    // One workflow with an additional value is enough.
    int16_t hasAdditional = 0;
    for (VObject* o : bp->components) {
        auto* wf = dynamic_cast<WfWorkflow*>(o);
        CycleCost additional;
        if (wf && wf->kind == KIND_WORKFLOW && wf->getAdditionalValue(additional)) {
            hasAdditional = 1;
            break;
        }
    }
    int16_t result = 1;
    if (fileName) {
        result = writeExport(bp, fileName, hasAdditional);
    } else if (device) {
        for (int16_t copy = 1; copy <= copies; ++copy) {
            if (copy > 1)
                device->newPage();
            page = 1;
            lineY = columnX = 0;
            writeTables(bp, hasAdditional);
        }
    }
    // There is no return between beginWait and this call, so the two stay paired.
    notifier().endWait();
    return result;
}

int16_t MapReport::writeExport(WfBusProcess* bp, const char* fileName, int16_t hasAdditional) {
    FileForm form = fileForm();
    std::string native = dosFile::nativePath(fileName);
    // Clamped to what int16_t can hold: 40000 components are passed on as 32767.
    int16_t components = int16_t(std::min<int32_t>(bp->components.count(), 32767));
    FILE* stream = nullptr;
    HFILE file = HFILE_ERROR, staged = HFILE_ERROR;
    if (form == FileForm::Csv) {
        stream = std::fopen(native.c_str(), "wb");
        if (stream)
            device = new TTYCSV(stream, this);
    } else {
        // Creates the file, or empties an existing one, before the tables are built, so a path
        // that cannot be written is noticed first.
        file = _lcreat(fileName, 0);
        // The worksheet is put together in memory and reaches the disk in one checked write.
        if (file != HFILE_ERROR)
            staged = dosFile::openMemory();
        if (staged != HFILE_ERROR && form == FileForm::Wk3)
            device = new TTYWKS(staged, this, bp, components, kind, hasAdditional);
        else if (staged != HFILE_ERROR)
            device = new TTYXLS(staged, this, bp, components, kind, hasAdditional);
    }
    // A null device covers a file that could not be created and a memory file that could not be
    // opened. In the second case the empty file just created is removed again.
    if (!device) {
        if (file != HFILE_ERROR) {
            _lclose(file);
            dosFile::remove(fileName);
        }
        AppError::report(reporttext::UNABLE_TO_CREATE, kModule, __LINE__, fileName);
        return 0;
    }
    copies = 1;
    page = 1;
    lineY = columnX = 0;
    writeTables(bp, hasAdditional);
    bool ok = !device->writeFailed();
    if (form == FileForm::Csv) {
        // The close stands left of && so that it happens even after a failed write. Its result
        // counts, because buffered data may reach the disk only now.
        ok = std::fclose(stream) == 0 && ok;
    } else {
        static const uint8_t kWk3End[4] = {0x01, 0x00, 0x00, 0x00};
        static const uint8_t kXlsEnd[4] = {0x0A, 0x00, 0x00, 0x00};
        ok = _lwrite(staged, form == FileForm::Wk3 ? kWk3End : kXlsEnd, 4) == 4 && ok;
        const std::vector<uint8_t>* bytes = dosFile::memoryContents(staged);
        // Here ok comes first, so nothing goes to disk after a failed step. The bytes come from
        // the staged handle, which is therefore closed only after this write.
        ok = ok && bytes &&
             _lwrite(file, bytes->data(), uint32_t(bytes->size())) == int32_t(bytes->size());
        _lclose(staged);
        ok = _lclose(file) == 0 && ok;
    }
    delete device;
    device = nullptr;
    if (!ok) {
        // No partial file is left behind.
        dosFile::remove(fileName);
        AppError::report(reporttext::UNABLE_TO_CREATE, kModule, __LINE__, fileName);
        return 0;
    }
    return 1;
}
