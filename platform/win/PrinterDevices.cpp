// The printers, their device mode and device names blocks, their device contexts and the
// print jobs behind them. A job draws its page into an image with the GDI and keeps the
// page's texts apart; at the page's end the image (cut to what was drawn on) and the texts
// go to a QPrinter, which writes the PDF file or hands the job to the system's spooler.
#include "platform/win/GdiInternal.h"
#include "platform/win/Printing.h"
#include "platform/win/PrintingInternal.h"

#include "platform/base/Cp1252.h"
#include "platform/base/Files.h"
#include "platform/base/GlobalMemory.h"
#include "platform/base/MessageBoxService.h"
#include "platform/base/Profile.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <strings.h>

namespace {

// A table holds one job per printer device context, and createPrinterDC fills it after matching a
// device name against the list of printers and settling paper, orientation and page size. The GDI
// then draws into the job's page image and hands texts to the job as a text sink. The document
// calls and their escapes look the job up and drive it: StartDoc makes the page, EndPage prints
// and clears it, EndDoc or AbortDoc closes the document. The QPrinter is opened only when a first
// page is printed. Test settings and the page counter live in function statics shared by all jobs.
constexpr const char* kFilePrinter = "PDF Printer";
constexpr const char* kFileDriver = "PDF";
constexpr const char* kFilePort = "FILE:";
constexpr const char* kSystemDriver = "CUPS";
constexpr const char* kSystemPort = "CUPS:";

// The environment is looked at once. An unset variable, or a value other than the two known words,
// leaves the system's printers on.
printing::Availability availability() {
    static bool read = false;
    static printing::Availability which = printing::Availability::System;
    if (!read) {
        read = true;
        // Whole-program tests choose through the environment.
        if (const char* env = std::getenv("TESSALY_PRINTERS")) {
            if (strcasecmp(env, "none") == 0)
                which = printing::Availability::None;
            else if (strcasecmp(env, "file") == 0)
                which = printing::Availability::FileOnly;
        }
    }
    return which;
}
// The environment gives only the starting value; returning a reference lets
// setAvailabilityForTesting overwrite it at run time.
printing::Availability& chosenAvailability() {
    static printing::Availability which = availability();
    return which;
}

// While this is empty, begin() asks the user for the file name.
std::string& testPrintFile() {
    static std::string path;
    return path;
}

printing::PageEndHook& pageEndHook() {
    static printing::PageEndHook hook = nullptr;
    return hook;
}

int& printedPages() {
    static int n = 0;
    return n;
}

// Characters without a code in the Windows character set become '?', so the result can differ from
// the system's name. Comparisons with a system name must convert that name the same way first.
std::string toWindows(const QString& s) {
    std::string out;
    for (QChar c : s) {
        int b = cp1252::fromUnicode(c.unicode());
        out += b < 0 ? '?' : char(b);
    }
    return out;
}

bool isFilePrinter(const printing::Printer& p) {
    return p.driver == kFileDriver;
}

bool hasFilePort(const char* port) {
    return port && strcasecmp(port, kFilePort) == 0;
}

// Compares the converted names, so a printer whose name holds a '?' from toWindows is still found.
// The original name in the result is what Qt needs. Without a match the result is a null info.
QPrinterInfo systemPrinter(const std::string& device) {
    for (const QPrinterInfo& info : QPrinterInfo::availablePrinters())
        if (strcasecmp(toWindows(info.printerName()).c_str(), device.c_str()) == 0)
            return info;
    return QPrinterInfo();
}

// Only three papers are known; any other value falls back to Letter. A paper added here also needs
// its case in paperOf and in the check in createPrinterDC.
QPageSize::PageSizeId pageSizeOf(int16_t paper) {
    switch (paper) {
    case DMPAPER_A4:
        return QPageSize::A4;
    case DMPAPER_LEGAL:
        return QPageSize::Legal;
    default:
        return QPageSize::Letter;
    }
}

int16_t paperOf(QPageSize::PageSizeId id) {
    switch (id) {
    case QPageSize::A4:
        return DMPAPER_A4;
    case QPageSize::Legal:
        return DMPAPER_LEGAL;
    default:
        return DMPAPER_LETTER;
    }
}

// Sets a QPrinter up for the printer and device mode, at the one resolution of printers.
void configure(QPrinter& qp, const printing::Printer& p, const DEVMODE& mode) {
    if (!isFilePrinter(p))
        qp.setPrinterName(systemPrinter(p.device).printerName());
    qp.setResolution(printing::PRINTER_DPI);
    qp.setPageSize(QPageSize(pageSizeOf(mode.dmPaperSize)));
    qp.setPageOrientation(mode.dmOrientation == DMORIENT_LANDSCAPE ? QPageLayout::Landscape
                                                                   : QPageLayout::Portrait);
    if (isFilePrinter(p)) {
        qp.setOutputFormat(QPrinter::PdfFormat);
        // Puts the origin at the paper's corner, matching pageSize(), which counts the whole sheet
        // for this printer.
        qp.setFullPage(true);
        qp.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    }
}

// The printable page in printer pixels.
QSize pageSize(const printing::Printer& p, const DEVMODE& mode) {
    if (isFilePrinter(p)) {
        QSizeF mm = QPageSize(pageSizeOf(mode.dmPaperSize)).size(QPageSize::Millimeter);
        // Adding 0.5 rounds to the nearest pixel. A4 is 210 by 297 mm: 210 * 300 / 25.4 is 2480.3
        // and 297 * 300 / 25.4 is 3507.9, which gives 2480 by 3508 pixels, swapped for landscape.
        QSize px(int(mm.width() * printing::PRINTER_DPI / 25.4 + 0.5),
                 int(mm.height() * printing::PRINTER_DPI / 25.4 + 0.5));
        return mode.dmOrientation == DMORIENT_LANDSCAPE ? px.transposed() : px;
    }
    // A system printer has margins of its own, so a temporary QPrinter set up like the real one is
    // asked. Its rectangle already follows the orientation and needs no swap.
    QPrinter qp(QPrinter::HighResolution);
    configure(qp, p, mode);
    return qp.pageRect(QPrinter::DevicePixel).toRect().size();
}

// A text with the state it was drawn under, because font, colour and clipping may have changed by
// the time the page is printed.
struct TextItem {
    QPoint baseline;
    QString text;
    QFont font;
    QColor color;
    QRegion clip;
};

// The job behind one printer device context.
class Job : public gdi::TextSink {
public:
    Job(printing::Printer p, const DEVMODE& m, std::string out, QSize size)
        : printer(std::move(p)), mode(m), output(std::move(out)), size(size) {}
    ~Job() override { drop(); }

    void text(int32_t x, int32_t y, const QString& s, const gdi::RealFont& f, COLORREF c,
              const QRegion& clip) override {
        // The GDI's y is the top of the text while QPainter::drawText wants the baseline: y 100
        // with an ascent of 40 is stored as 140.
        texts.push_back(
            {QPoint(x, y + f.ascent), s, f.qfont, QColor::fromRgb(gdi::toPixel(c)), clip});
    }

    // Makes a white page and points the device context at it. A second start before end() is
    // refused, so the open document is not disturbed.
    int16_t start(HDC hdc, const DOCINFO* info) {
        if (inDocument)
            return SP_ERROR;
        inDocument = true;
        aborted = false;
        pagesInDocument = 0;
        docName = info && info->lpszDocName ? info->lpszDocName : "";
        // A file named here takes the place of the output given when the context was created.
        if (info && info->lpszOutput)
            output = info->lpszOutput;
        // The pixels exist only while a document is open. A Letter page of 2550 by 3300 pixels at
        // 4 bytes each takes about 34 MB.
        page = QImage(size, QImage::Format_RGB32);
        if (page.isNull()) {
            abort();
            return SP_OUTOFMEMORY;
        }
        // drawnParts() takes exactly this value, top byte included, as untouched paper.
        page.fill(0xFFFFFFFFu);
        texts.clear();
        gdi::dc(hdc)->target = &page;
        return 1;
    }

    // Prints the page and leaves a blank one for the next. After an abort it keeps answering
    // SP_APPABORT until end() closes the document.
    int16_t endPage(HDC hdc) {
        if (!inDocument)
            return SP_ERROR;
        if (aborted)
            return SP_APPABORT;
        // Counted before the hook runs, so the first page is number 1.
        ++pagesInDocument;
        if (pageEndHook())
            pageEndHook()(hdc, pagesInDocument);
        if (abortProc && !abortProc(hdc, 0)) {
            abort();
            return SP_APPABORT;
        }
        int16_t result = printPage();
        // Either the printer could not be opened or a new page failed. The whole document is
        // dropped, and the caller gets the specific code.
        if (result < 0) {
            abort();
            return result;
        }
        page.fill(0xFFFFFFFFu);
        texts.clear();
        return 1;
    }

    // Closes the document whatever its state, so that start() works again. A document without any
    // printed page never opens a printer and leaves no file.
    int16_t end(HDC hdc) {
        if (!inDocument)
            return SP_ERROR;
        int16_t result = 1;
        // After endPage() both the texts and the image are blank, so a page already ended is not
        // printed twice. A blank page that was not ended is left out.
        if (!aborted && (!texts.empty() || !drawnParts().empty()))
            result = endPage(hdc);
        // Tested again because endPage() above may have aborted. The abort procedure gets a last
        // chance before painter->end() completes the output.
        if (!aborted && painter) {
            if (abortProc && !abortProc(hdc, 0)) {
                abort();
                result = SP_APPABORT;
            } else {
                painter->end();
            }
        }
        // Covers an abort that happened earlier in the document; a negative code from the last
        // page is kept as it is.
        if (aborted && result > 0)
            result = SP_APPABORT;
        // The painter goes first, since it paints on the printer.
        painter.reset();
        qprinter.reset();
        inDocument = false;
        releasePage(hdc);
        return result;
    }

    // Drops the document: nothing of it is printed and its file goes.
    void abort() {
        // The document stays open in this state; only end() clears inDocument.
        aborted = true;
        drop();
        page = QImage(); // further drawing goes nowhere
    }

    // Frees the pixels but keeps the context pointing at this member, whose address does not
    // change.
    void releasePage(HDC hdc) {
        page = QImage();
        if (gdi::DC* d = gdi::dc(hdc))
            d->target = &page;
    }

    printing::Printer printer;
    DEVMODE mode;
    // Empty, the port FILE: or a file name. begin() asks for a name in the first two cases when a
    // file is written.
    std::string output;
    QSize size;
    // The device context holds the address of this member, so images are assigned into it and the
    // job itself must stay where it is in memory.
    QImage page;
    // Set through the SETCOPYCOUNT escape, which keeps it within 1 to 9999.
    int16_t copyCount{1};
    ABORTPROC abortProc{nullptr};

private:
    // Cancels output in progress. Without a painter there is none, so destroying a context after
    // EndDoc leaves the finished file alone.
    void drop() {
        if (!painter)
            return;
        if (qprinter && !writesFile())
            qprinter->abort();
        // Ending the painter closes the file, which has to happen before it is removed.
        painter->end();
        painter.reset();
        qprinter.reset();
        if (writesFile() && !fileName.empty())
            std::remove(fileName.c_str());
        fileName.clear();
    }

    bool writesFile() const { return isFilePrinter(printer) || hasFilePort(output.c_str()); }

    // The parts of the page drawn on: in bands of rows, the runs of columns that hold a pixel
    // that is not white, short gaps joined, with a white margin. Only these reach the printer,
    // so a sparse page costs little to compress; the margin keeps a viewer that draws every
    // image at least one screen pixel wide from showing a lone hairline as a heavy bar.
    std::vector<QRect> drawnParts() const {
        // Columns 100 and 148 are joined because their distance is 48. Columns 100 and 149 make
        // two parts, which the margin widens to end at 108 and begin at 141.
        constexpr int kBand = 64, kGap = 48, kMargin = 8; // kMargin <= kGap / 2: no overlap
        std::vector<QRect> parts;
        if (page.isNull())
            return parts;
        const int width = page.width(), height = page.height();
        std::vector<uint8_t> used(static_cast<size_t>(width));
        for (int y0 = 0; y0 < height; y0 += kBand) {
            // The last band may be shorter: with 3300 rows it starts at 3264 and has 36.
            const int y1 = std::min(height, y0 + kBand);
            std::fill(used.begin(), used.end(), 0);
            bool any = false;
            for (int y = y0; y < y1; ++y) {
                auto line = reinterpret_cast<const uint32_t*>(page.constScanLine(y));
                for (int x = 0; x < width; ++x)
                    if (line[x] != 0xFFFFFFFFu) {
                        used[size_t(x)] = 1;
                        any = true;
                    }
            }
            if (!any)
                continue;
            for (int x = 0; x < width;) {
                if (!used[size_t(x)]) {
                    ++x;
                    continue;
                }
                int first = x, last = x;
                // Stops at the page's edge or once x is more than kGap past the last used column.
                // The columns skipped are known to be empty, so the outer loop can go on from x.
                for (; x < width && x - last <= kGap; ++x)
                    if (used[size_t(x)])
                        last = x;
                // QRect takes both corners as inside the rectangle, hence the - 1. The margin is
                // cut off at the page's edges.
                parts.push_back(QRect(QPoint(std::max(0, first - kMargin), y0),
                                      QPoint(std::min(width - 1, last + kMargin), y1 - 1)));
            }
        }
        return parts;
    }

    // Opens the QPrinter at the first page: the file of a file port is named first.
    bool begin() {
        qprinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
        configure(*qprinter, printer, mode);
        qprinter->setDocName(QString::fromStdString(cp1252::toUtf8(docName)));
        if (writesFile()) {
            std::string name = output;
            // A real file name in output is used as it is. Otherwise the test file is taken, and
            // only without one is the user asked; an empty answer means cancelled, which
            // printPage() reports as SP_USERABORT.
            if (name.empty() || hasFilePort(name.c_str()))
                name = testPrintFile().empty() ? printing::askPrintFile(docName) : testPrintFile();
            if (name.empty())
                return false;
            fileName = dosFile::nativePath(name.c_str());
            // configure() chooses PDF only for the PDF printer, so a system printer on the port
            // FILE: needs it here.
            qprinter->setOutputFormat(QPrinter::PdfFormat);
            qprinter->setOutputFileName(QString::fromStdString(cp1252::toUtf8(fileName)));
        } else {
            // Read once, when the first page is printed: a later SETCOPYCOUNT does not reach a
            // system printer's open document, while a PDF file follows it from page to page.
            qprinter->setCopyCount(copyCount);
            // Copies of one page come out together, the same order in which printPage() repeats
            // pages in a file.
            qprinter->setCollateCopies(false);
        }
        painter = std::make_unique<QPainter>();
        if (!painter->begin(qprinter.get())) {
            // A missing painter is the sign that no output is open; drop() and printPage() rely on
            // it.
            painter.reset();
            if (writesFile())
                showMessageBox(0, ("The file " + fileName + " cannot be written.").c_str(),
                               "Print To File", MB_OK | MB_ICONEXCLAMATION);
            fileName.clear();
            return false;
        }
        // Lines of one pixel stay sharp: no lossy compression of the page.
        painter->setRenderHint(QPainter::LosslessImageRendering);
        return true;
    }

    int16_t printPage() {
        bool first = !painter;
        if (first && !begin())
            return SP_USERABORT;
        const std::vector<QRect> parts = drawnParts();
        // The spooler makes the copies of a system printer; the PDF file holds them itself.
        int copies = writesFile() ? std::max<int16_t>(copyCount, 1) : 1;
        for (int c = 0; c < copies; ++c) {
            // Opening the painter already gives the first sheet. Two pages with two copies each
            // make four sheets with three newPage() calls, the first copy of the first page being
            // the one without.
            if ((!first || c > 0) && !qprinter->newPage())
                return SP_ERROR;
            for (const QRect& part : parts)
                painter->drawImage(part.topLeft(), page, part);
            // Texts are painted after the image parts and so lie above everything drawn into the
            // page image.
            for (const TextItem& t : texts) {
                // Saving and restoring keeps one text's clipping from cutting the next text or the
                // next copy's image.
                painter->save();
                painter->setClipRegion(t.clip);
                painter->setFont(t.font);
                painter->setPen(t.color);
                painter->drawText(t.baseline, t.text);
                painter->restore();
            }
            ++printedPages();
        }
        return 1;
    }

    std::vector<TextItem> texts;
    std::unique_ptr<QPrinter> qprinter;
    // Set only while output is open.
    std::unique_ptr<QPainter> painter;
    std::string docName;
    std::string fileName;
    bool inDocument{false};
    bool aborted{false};
    int pagesInDocument{0};
};

// Owns the jobs. Each is held by pointer, so its address stays the same when the table changes.
std::map<HDC, std::unique_ptr<Job>>& jobs() {
    static std::map<HDC, std::unique_ptr<Job>> table;
    return table;
}

Job* jobOf(HDC hdc) {
    auto it = jobs().find(hdc);
    return it == jobs().end() ? nullptr : it->second.get();
}

// Both the offset and the closing zero must lie inside the block. The flag is only ever cleared
// here, so one flag can serve several calls and shows whether any of them failed.
std::string blockText(const uint8_t* p, DWORD size, UINT offset, bool* ok) {
    if (offset >= size) {
        *ok = false;
        return {};
    }
    const void* end = std::memchr(p + offset, 0, size - offset);
    if (!end) {
        *ok = false;
        return {};
    }
    return std::string(reinterpret_cast<const char*>(p + offset));
}

} // namespace

namespace printing {

std::vector<Printer> printers() {
    // Qt needs its application object before it can be asked about printers.
    gdi::ensureApplication();
    std::vector<Printer> list;
    Availability which = chosenAvailability();
    if (which == Availability::None)
        return list;
    if (which == Availability::System)
        for (const QPrinterInfo& info : QPrinterInfo::availablePrinters())
            list.push_back({toWindows(info.printerName()), kSystemDriver, kSystemPort});
    // Comes last, and defaultPrinter() counts on that for its fallback.
    list.push_back({kFilePrinter, kFileDriver, kFilePort});
    return list;
}

int defaultPrinter() {
    std::vector<Printer> list = printers();
    if (list.empty())
        return -1;
    char device[256] = {};
    GetProfileString("windows", "device", "", device, sizeof device);
    // The entry has the form name,driver,port, and only the name counts: "PDF Printer,PDF,FILE:"
    // is cut to "PDF Printer".
    if (char* comma = std::strchr(device, ','))
        *comma = 0;
    std::string system = chosenAvailability() == Availability::System
                             ? toWindows(QPrinterInfo::defaultPrinterName())
                             : std::string();
    // The profile's printer is tried before the system's. An empty name is skipped, and a name
    // that is not in the list falls through to the next choice.
    for (const std::string& wanted : {std::string(device), system})
        for (size_t i = 0; !wanted.empty() && i < list.size(); ++i)
            if (strcasecmp(list[i].device.c_str(), wanted.c_str()) == 0)
                return int(i);
    return int(list.size() - 1); // the PDF printer
}

const char* filePrinterName() {
    return kFilePrinter;
}

int findPrinter(const char* device) {
    std::vector<Printer> list = printers();
    for (size_t i = 0; device && i < list.size(); ++i)
        if (strcasecmp(list[i].device.c_str(), device) == 0)
            return int(i);
    return -1;
}

HGLOBAL makeDevNames(const Printer& p, bool isDefault) {
    return writeDevNames(0, p, isDefault);
}

// Fills the given block, resized when needed, or a new one when block is 0. The caller owns the
// block returned; 0 means that no memory could be had.
HGLOBAL writeDevNames(HGLOBAL block, const Printer& p, bool isDefault) {
    // The 3 is for the closing zeros of the three names.
    DWORD size = DWORD(sizeof(DEVNAMES) + p.driver.size() + p.device.size() + p.port.size() + 3);
    if (block && GlobalSize(block) != size)
        block = GlobalReAlloc(block, size, GMEM_MOVEABLE);
    else if (!block)
        block = GlobalAlloc(GHND, size);
    auto* bytes = static_cast<uint8_t*>(GlobalLock(block));
    if (!bytes)
        return 0;
    DEVNAMES head{};
    head.wDriverOffset = UINT(sizeof(DEVNAMES));
    // Each name starts right after the closing zero of the one before. For the PDF printer the
    // device lies 4 bytes after the driver "PDF", and the port 12 bytes after the 11 letters of
    // the device.
    head.wDeviceOffset = UINT(head.wDriverOffset + p.driver.size() + 1);
    head.wOutputOffset = UINT(head.wDeviceOffset + p.device.size() + 1);
    head.wDefault = isDefault ? DN_DEFAULTPRN : 0;
    std::memcpy(bytes, &head, sizeof head);
    std::memcpy(bytes + head.wDriverOffset, p.driver.c_str(), p.driver.size() + 1);
    std::memcpy(bytes + head.wDeviceOffset, p.device.c_str(), p.device.size() + 1);
    std::memcpy(bytes + head.wOutputOffset, p.port.c_str(), p.port.size() + 1);
    GlobalUnlock(block);
    return block;
}

DEVMODE defaultDevMode(const Printer& p) {
    DEVMODE m{};
    // The record starts zeroed and at most 31 characters are copied, so the name is always
    // terminated; a longer one is cut.
    std::strncpy(m.dmDeviceName, p.device.c_str(), CCHDEVICENAME - 1);
    m.dmSpecVersion = 0x30A;
    m.dmDriverVersion = 0x100;
    m.dmSize = UINT(sizeof(DEVMODE));
    m.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES | DM_PRINTQUALITY;
    m.dmOrientation = DMORIENT_PORTRAIT;
    m.dmPaperSize = DMPAPER_LETTER;
    if (!isFilePrinter(p)) {
        QPrinterInfo info = systemPrinter(p.device);
        // A default paper other than A4, Legal or Letter becomes Letter through paperOf().
        if (!info.isNull())
            m.dmPaperSize = paperOf(info.defaultPageSize().id());
    }
    m.dmCopies = 1;
    m.dmPrintQuality = PRINTER_DPI;
    m.dmScale = 100;
    return m;
}

HGLOBAL makeDevMode(const Printer& p) {
    return writeDevMode(0, defaultDevMode(p));
}

HGLOBAL writeDevMode(HGLOBAL block, const DEVMODE& mode) {
    // A block of another size, such as one with driver data behind the record, is brought to
    // exactly the size of the record.
    if (block && GlobalSize(block) != sizeof(DEVMODE))
        block = GlobalReAlloc(block, sizeof(DEVMODE), GMEM_MOVEABLE);
    if (!block)
        block = GlobalAlloc(GHND, sizeof(DEVMODE));
    void* bytes = GlobalLock(block);
    if (!bytes)
        return 0;
    std::memcpy(bytes, &mode, sizeof mode);
    GlobalUnlock(block);
    return block;
}

// On failure some names in out may already be overwritten, so out is meaningful only when the
// answer is true.
bool readDevNames(HGLOBAL block, Printer& out) {
    DWORD size = GlobalSize(block);
    auto* bytes = static_cast<const uint8_t*>(GlobalLock(block));
    if (!bytes || size < sizeof(DEVNAMES)) {
        GlobalUnlock(block);
        return false;
    }
    DEVNAMES head;
    std::memcpy(&head, bytes, sizeof head);
    bool ok = true;
    out.driver = blockText(bytes, size, head.wDriverOffset, &ok);
    out.device = blockText(bytes, size, head.wDeviceOffset, &ok);
    out.port = blockText(bytes, size, head.wOutputOffset, &ok);
    GlobalUnlock(block);
    return ok;
}

bool readDevMode(HGLOBAL block, DEVMODE& out) {
    // A longer block is accepted, and what follows the record is ignored.
    if (!block || GlobalSize(block) < sizeof(DEVMODE))
        return false;
    const void* bytes = GlobalLock(block);
    if (!bytes)
        return false;
    std::memcpy(&out, bytes, sizeof out);
    GlobalUnlock(block);
    // The block comes from the caller and may lack a closing zero, while the name is later read as
    // a C string.
    out.dmDeviceName[CCHDEVICENAME - 1] = 0;
    return true;
}

void setAvailabilityForTesting(Availability which) {
    chosenAvailability() = which;
}

void setPrintFileForTesting(const char* path) {
    // Null brings back the question to the user.
    testPrintFile() = path ? path : "";
}

int pagesPrinted() {
    return printedPages();
}

int printerContexts() {
    return int(jobs().size());
}

void setPageEndHookForTesting(PageEndHook hook) {
    pageEndHook() = hook;
}

} // namespace printing

namespace gdi {

// The driver name is not used. Without a device name the one in the device mode decides, and an
// unknown or missing printer gives 0.
HDC createPrinterDC(const char*, const char* device, const char* output, const void* init,
                    bool informationOnly) {
    const DEVMODE* given = static_cast<const DEVMODE*>(init);
    if (!device && given)
        device = given->dmDeviceName;
    int index = printing::findPrinter(device);
    if (index < 0)
        return 0;
    printing::Printer p = printing::printers()[size_t(index)];
    DEVMODE mode = printing::defaultDevMode(p);
    // Settings are taken only from a device mode made for this printer. At most 31 characters are
    // compared because defaultDevMode() cuts longer names to that length.
    if (given && strncasecmp(given->dmDeviceName, p.device.c_str(), CCHDEVICENAME - 1) == 0) {
        mode.dmOrientation =
            given->dmOrientation == DMORIENT_LANDSCAPE ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
        // Other papers leave the printer's default in force, since pageSizeOf() knows just these
        // three.
        if (given->dmPaperSize == DMPAPER_A4 || given->dmPaperSize == DMPAPER_LEGAL ||
            given->dmPaperSize == DMPAPER_LETTER)
            mode.dmPaperSize = given->dmPaperSize;
        mode.dmCopies = std::max<int16_t>(given->dmCopies, 1);
    }
    QSize size = pageSize(p, mode);
    // Keeps both sides within a signed 16-bit number.
    size = size.boundedTo(QSize(32767, 32767));
    auto job = std::make_unique<Job>(p, mode, output ? output : "", size);
    // The page has no pixels yet; start() supplies them. An information context therefore never
    // costs a page of memory.
    HDC hdc =
        createImageDC(&job->page, printing::PRINTER_DPI, printing::PRINTER_DPI, DT_RASPRINTER);
    DC* d = dc(hdc);
    if (!d)
        return 0;
    if (informationOnly)
        d->kind = DcKind::Info;
    // Set explicitly because the empty image cannot tell the size, which programs may ask for
    // before StartDoc.
    d->deviceWidth = size.width();
    d->deviceHeight = size.height();
    d->state.fontPointsPerInch = int16_t(printing::PRINTER_DPI);
    // The context only borrows the job; the table entry below owns it and must last as long as the
    // context draws.
    d->textSink = job.get();
    jobs()[hdc] = std::move(job);
    return hdc;
}

void releasePrinterDC(HDC hdc) {
    // Destroying the job drops a document still open. The context's image and text sink point into
    // the job, so nothing may be drawn on it afterwards.
    jobs().erase(hdc);
}

} // namespace gdi

int16_t StartDoc(HDC hdc, const DOCINFO* info) {
    Job* job = jobOf(hdc);
    if (!job || gdi::dc(hdc)->kind == gdi::DcKind::Info)
        return SP_ERROR;
    return job->start(hdc, info);
}

int16_t EndDoc(HDC hdc) {
    Job* job = jobOf(hdc);
    return job ? job->end(hdc) : SP_ERROR;
}

int16_t StartPage(HDC hdc) {
    // Nothing to prepare: StartDoc and EndPage already leave a blank page.
    return jobOf(hdc) ? 1 : SP_ERROR;
}

int16_t EndPage(HDC hdc) {
    Job* job = jobOf(hdc);
    return job ? job->endPage(hdc) : SP_ERROR;
}

int16_t AbortDoc(HDC hdc) {
    Job* job = jobOf(hdc);
    if (!job)
        return SP_ERROR;
    job->abort();
    // end() closes the aborted document and answers SP_APPABORT, which counts as success here.
    // SP_ERROR remains for the case that no document was open.
    return job->end(hdc) == SP_ERROR ? SP_ERROR : 1;
}

int16_t SetAbortProc(HDC hdc, ABORTPROC proc) {
    Job* job = jobOf(hdc);
    if (!job)
        return SP_ERROR;
    // Kept by the job beyond the document; null removes it.
    job->abortProc = proc;
    return 1;
}

int16_t Escape(HDC hdc, int16_t escape, int16_t count, const void* in, void* out) {
    Job* job = jobOf(hdc);
    if (!job)
        return 0;
    switch (escape) {
    case QUERYESCSUPPORT: {
        if (!in || count < 2)
            return 0;
        int16_t asked;
        std::memcpy(&asked, in, 2);
        return asked == NEWFRAME || asked == ABORTDOC || asked == SETABORTPROC ||
                       asked == STARTDOC || asked == ENDDOC || asked == SETCOPYCOUNT
                   ? 1
                   : 0;
    }
    case SETCOPYCOUNT: {
        if (in && count >= 2) {
            int16_t n;
            std::memcpy(&n, in, 2);
            // A count of 0 becomes 1 and 20000 becomes 9999. Without an input the present count is
            // only reported.
            job->copyCount = std::clamp<int16_t>(n, 1, 9999);
        }
        if (out)
            std::memcpy(out, &job->copyCount, 2);
        return 1;
    }
    case STARTDOC: {
        // The name ends at its zero or after count bytes, whichever comes first: "Report" with a
        // count of 4 gives "Repo", and a negative count gives an empty name.
        std::string name = in ? std::string(static_cast<const char*>(in),
                                            strnlen(static_cast<const char*>(in),
                                                    size_t(std::max<int16_t>(count, 0))))
                              : std::string();
        DOCINFO info;
        info.lpszDocName = name.c_str();
        // The text behind the pointer lives until this returns, which is enough because start()
        // copies it.
        return StartDoc(hdc, &info);
    }
    case NEWFRAME:
        return EndPage(hdc);
    case ENDDOC:
        return EndDoc(hdc);
    case ABORTDOC:
        return AbortDoc(hdc);
    case SETABORTPROC:
        // The input pointer is the procedure itself, not the address of a variable holding it.
        return SetAbortProc(hdc, reinterpret_cast<ABORTPROC>(const_cast<void*>(in)));
    default:
        return 0;
    }
}
