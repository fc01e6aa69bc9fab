// Printing a map: the map is cut into the cells of a 4 x 4 grid of printer pages laid from
// its origin; the cells that hold part of it become pages, printed with border, header and
// footer, in copies and page ranges, while the abort box lets the user stop the job.
#include "reports/MapPrinter.h"

#include "editor/MapFont.h"
#include "editor/MapFreeText.h"
#include "editor/MapLoop.h"
#include "editor/MapPort.h"
#include "editor/MapShape.h"
#include "editor/MapView.h"
#include "foundation/AppError.h"
#include "frame/KelvoView.h"
#include "model/AppSettings.h"
#include "model/WfBusProcess.h"
#include "platform/base/Resources.h"
#include "platform/base/VLocation.h"
#include "platform/base/VOrdCollect.h"
#include "platform/base/VRectangle.h"
#include "platform/base/WsPrintf.h"
#include "platform/views/VNotifier.h"
#include "platform/views/VPrinter.h"
#include "platform/views/VRegion.h"
#include "reports/LPrintAbort.h"
#include "reports/ReportTexts.h"

#include <algorithm>
#include <new>

namespace {

constexpr const char* kModule = "mapprntr";
constexpr int kGrid = 4;
// The strip at the left and top of a cell that does not count when the map just crosses
// into it.
constexpr int kEdge = 15;

// Keeps onScreen at 0 for the job, so that the shapes draw their printer form.
class PrinterForm {
public:
    // The destructor puts the old value back on each way out of the scope, the early return in
    // printMap included.
    PrinterForm() : saved(AppSettings.onScreen) { AppSettings.onScreen = 0; }
    ~PrinterForm() { AppSettings.onScreen = saved; }
    PrinterForm(const PrinterForm&) = delete;
    PrinterForm& operator=(const PrinterForm&) = delete;

private:
    int16_t saved;
};

} // namespace

// A font of the main window is lent and must not be deleted here. Our own is made on first use,
// kept for later pages and deleted by the destructor of MapPrinter.
MapFont* MapPrinter::headerFontOf() {
    if (auto* main = dynamic_cast<KelvoView*>(owner); main && main->headerFont)
        return main->headerFont;
    if (!ownHeaderFont)
        ownHeaderFont = new MapFont("Arial", 12, 1, 0, 0, 0);
    return ownHeaderFont;
}

MapFont* MapPrinter::footerFontOf() {
    if (auto* main = dynamic_cast<KelvoView*>(owner); main && main->footerFont)
        return main->footerFont;
    if (!ownFooterFont)
        ownFooterFont = new MapFont("Arial", 10, 0, 0, 0, 0);
    return ownFooterFont;
}

int16_t MapPrinter::tilePages(VOrdCollect& pages) {
    // The port has to be open already. When something is missing, the list is left as it was.
    if (!port || !port->isOpen() || !printerDevice || !pageFont || !view)
        return 0;
    pages.freeContents();
    // The header font goes in first because marginsToPixels takes footerGap from the font the port
    // is using.
    setPageFont(headerFontOf());
    marginsToPixels();
    setPrintMapping();
    VRectangle content;
    view->contentBounds(&content);
    // The transformation is on just for this conversion, which turns the bounds from view units
    // into printer pixels, the unit of the cells below.
    port->useXform(1);
    port->xForm(&content);
    port->useXform(0);
    // A cell is the page less its margins: 3300 pixels less 150 on either side leave 3000, so the
    // columns start at 0, 3000, 6000 and 9000.
    int32_t w = horzRes - leftPx - rightPx, h = vertRes - topPx - bottomPx;
    // Column by column, and within a column from the top row down.
    for (int c = 0; c < kGrid; ++c) {
        for (int r = 0; r < kGrid; ++r) {
            int32_t x = c * w, y = r * h;
            // With cells 3000 wide, content ending at 3010 does not make a second column, whose
            // test area starts at 3015.
            VRectangle test(Corners, x + kEdge, y + kEdge, x + w, y + h);
            if (!test.meets(content))
                continue;
            auto* origin = new (std::nothrow) VLocation(int16_t(x), int16_t(y));
            if (!origin) {
                AppError::report(reporttext::OUT_OF_MEMORY, kModule, 1040);
                return 0;
            }
            pages.add(origin);
        }
    }
    pageCount = int16_t(pages.count());
    return pageCount;
}

int16_t MapPrinter::printPage(VLocation* cell, int16_t pageNumber) {
    if (!port || !cell)
        return 1;
    port->useXform(0);
    int16_t w = int16_t(horzRes - leftPx - rightPx), h = int16_t(vertRes - topPx - bottomPx);
    VRectangle page(CornerDim, 0, 0, w, h);
    VRectangle printable(CornerDim, leftPx, topPx, w, h);
    if (border)
        port->frameRect(&printable);
    // The page before left the viewport origin at its margins; the conversions below expect it at
    // 0, 0.
    port->setViewportOrg(0, 0);
    port->useXform(1);
    int16_t vx, vy, wx, wy;
    port->getViewportExt(&vx, &vy);
    port->getWindowExt(&wx, &wy);
    // The cell's corner is in printer pixels but the window origin is in view units: x 3000 with a
    // window extent of 100 and a viewport extent of 300 gives 1000. A viewport extent of 0 gives
    // origin 0 and avoids the division.
    int16_t ox = vx ? int16_t(float(cell->x()) * (float(wx) / float(vx))) : 0;
    int16_t oy = vy ? int16_t(float(cell->y()) * (float(wy) / float(vy))) : 0;
    port->setWindowOrg(ox, oy);
    port->useXform(1);
    int16_t l = page.left(), t = page.top(), r = page.right(), b = page.bottom();
    port->scaleDeviceToLogical(&l, &t);
    port->scaleDeviceToLogical(&r, &b);
    VRectangle area(Corners, l, t, r, b);
    // The drawing moves inside the margins only now, after the area has been converted with the
    // viewport origin at 0, 0.
    port->setViewportOrg(leftPx, topPx);
    port->useXform(1);
    // Shapes that reach over the edge of the cell are cut at the printable area. The clipping has
    // to end before the header and footer, which are placed in the margins.
    VRegion clip(&printable);
    port->clipRegion(&clip);
    drawShapes(&area);
    port->clipRegion(nullptr);
    port->useXform(0);
    printHeaderFooter(pageNumber);
    return 1;
}

int16_t MapPrinter::drawShapes(VRectangle* area) {
    if (!view || !port)
        return 1;
    for (VObject* o : view->allShapes()) {
        auto* shape = dynamic_cast<MapShape*>(o);
        if (!shape)
            continue;
        MapFont* font = shape->getFont();
        bool scaled = font && (dynamic_cast<MapLoop*>(shape) || dynamic_cast<MapFreeText*>(shape));
        // The font belongs to the shape and is shrunk just for this painting. Its size is noted
        // and put back, because the rounding in scaleFont cannot be reversed: 12 points become 3
        // at scale 3, and three times 3 is only 9.
        int16_t size = scaled ? font->pointSize() : 0;
        if (scaled)
            scaleFont(font);
        shape->paintIn(port, area);
        if (scaled)
            font->pointSize(size);
    }
    return 1;
}

int16_t MapPrinter::printHeaderFooter(int16_t pageNumber) {
    if (!port)
        return 1;
    int32_t w = horzRes - leftPx - rightPx;
    VFont* previous = port->font();
    WfBusProcess* bp = view ? view->businessProcess() : nullptr;
    if (headerOn) {
        port->useFont(headerFontOf());
        std::string text = headerText.str();
        const char* name = bp ? bp->name() : "";
        if (!text.empty() && name && *name)
            text += " - ";
        text += name ? name : "";
        int16_t tw = 0, th = 0;
        port->textSize(text.c_str(), &tw, &th);
        // The text is centred between the margins and starts two text heights above the printable
        // area. With a left margin of 150, a width of 3000 and a text 600 wide, x is 150 + 2400 /
        // 2 = 1350.
        port->wrtText(text.c_str(), int16_t(leftPx + (w - tw) / 2), int16_t(topPx - 2 * th));
    }
    if (footerOn) {
        port->useFont(footerFontOf());
        std::string text = footerText.str();
        if (!text.empty())
            text += " - ";
        if (!mapPath.empty())
            text += fileNamePart(mapPath.gets());
        text += formatText(loadText(reporttext::PAGE_NUMBER).c_str(), pageNumber);
        int16_t tw = 0, th = 0;
        port->textSize(text.c_str(), &tw, &th);
        // The lower edge of the text lies footerGap below the printable area: on a page 2550 high
        // with a bottom margin of 150 and a gap of 100 it ends at 2500, whatever the text height.
        port->wrtText(text.c_str(), int16_t(leftPx + (w - tw) / 2),
                      int16_t(vertRes - bottomPx + footerGap - th));
    }
    port->useFont(previous);
    return 1;
}

int16_t MapPrinter::printMap(MapView* target) {
    if (!beginJob(target))
        return 0;
    notifier().beginWait();
    view->selectAll(0);
    PrinterForm printerForm;
    VOrdCollect pages;
    // This first tiling gives the page count the dialog offers.
    if (port->open()) {
        tilePages(pages);
        port->close();
    }
    saveDeviceSetup();
    notifier().endWait();
    LPrintAbort* box = nullptr;
    // A cancelled dialog goes straight to the clean-up at the end, and the result is still 1.
    if (printDialog()) {
        notifier().beginWait();
        if (port->open()) {
            // The dialog may have brought another printer or paper, so the cells are cut again
            // with the new metrics.
            tilePages(pages);
            if (allPages)
                toPage = int16_t(pages.count());
            port->close();
        }
        std::string file = fileNamePart(mapPath.gets());
        std::string jobText =
            formatText(loadText(reporttext::PRINTING_JOB).c_str(), file, deviceName, portName);
        std::string caption = loadText(reporttext::PRINT_CAPTION);
        notifier().endWait();
        // The box comes after the dialog, whose device context it hooks, and before the port is
        // opened for printing, since GDI wants the abort procedure set ahead of StartDoc.
        box =
            new (std::nothrow) LPrintAbort(caption.c_str(), jobText.c_str(), printerDevice, owner);
        if (!box) {
            AppError::report(reporttext::OUT_OF_MEMORY, kModule, 657);
            pages.freeContents();
            restoreDeviceSetup();
            return 0;
        }
        // Messages are let through during the job, so the main window is disabled and takes no
        // clicks or keys until the end.
        if (owner)
            owner->enableBool(false);
        int16_t count = int16_t(pages.count());
        // Both ends stay within the pages of this tiling; a map without pages prints none.
        if (count > 0 && port->open()) {
            fromPage = std::clamp<int16_t>(fromPage, 1, count);
            toPage = std::clamp<int16_t>(toPage, 1, count);
            copies = std::max<int16_t>(copies, 1);
            // A range given backwards prints in descending order: from 5 to 2 gives pages 5, 4, 3,
            // 2.
            int16_t step = toPage >= fromPage ? 1 : -1;
            bool stopped = false;
            // Each copy is a full pass over the range, so two copies of three pages come out as 1,
            // 2, 3, 1, 2, 3.
            for (int16_t copy = 1; copy <= copies && !stopped; ++copy) {
                // The loop has no condition of its own, because the test against toPage at its end
                // serves both directions and includes the last page.
                for (int16_t p = fromPage;; p = int16_t(p + step)) {
                    box->setText(formatText(loadText(reporttext::PRINTING_PAGE).c_str(), p, file,
                                            deviceName, portName)
                                     .c_str());
                    // Page numbers count from 1, the list from 0.
                    printPage(pages.at<VLocation>(p - 1), p);
                    // Cancel stops the job at once, the page in progress not ended.
                    if (LPrintAbort::isAborted() || printerDevice->newPage() < 0) {
                        stopped = true;
                        break;
                    }
                    if (p == toPage)
                        break;
                }
            }
            if (!stopped)
                port->close();
        }
    }
    if (box) {
        if (owner) {
            // The owner is enabled before the box goes; otherwise Windows would find it disabled
            // and could activate a window of another program. Deleting the box also takes the
            // abort procedure off the printer's context.
            owner->enableBool(true);
            owner->takeFocus();
        }
        delete box;
    }
    pages.freeContents();
    restoreDeviceSetup();
    return 1;
}
