// Printing through the printer service: page metrics with and without a printer, margins in
// printer pixels, the tiling of a map into pages, page ranges and copies, the header and
// footer texts, the sample map and both reports printed into PDF files read back with a
// PDF reader (texts, pages and sizes), and cancelling from the abort box.
#include "ReportTestSupport.h"

#include "editor/MapFont.h"
#include "editor/MapPort.h"
#include "editor/MapShape.h"
#include "editor/MapView.h"
#include "frame/HelpSystem.h"
#include "frame/KelvoModel.h"
#include "frame/KelvoView.h"
#include "platform/base/GlobalMemory.h"
#include "platform/base/MessageBoxService.h"
#include "platform/base/VLocation.h"
#include "platform/base/VOrdCollect.h"
#include "platform/base/VirtualKeys.h"
#include "platform/testing/GuiTest.h"
#include "platform/views/VPrinter.h"
#include "platform/win/Dialog.h"
#include "platform/win/Help.h"
#include "platform/win/Printing.h"
#include "platform/win/Window.h"
#include "reports/LPrintAbort.h"
#include "reports/MapPrinter.h"
#include "reports/MapReport.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>

namespace {

// The shell's exit status tells whether pdftotext is on the path. It stands for pdfinfo as well,
// since poppler-utils brings both; the tests that read a PDF back skip themselves when this is
// false.
bool havePdfTools() {
    return std::system("command -v pdftotext > /dev/null 2>&1") == 0;
}

// Gives -1 when pdfinfo prints no "Pages:" line, as for a PDF that was not written, so a
// comparison with a page count then fails instead of passing by chance. The 6 skips the label
// itself, and atoi skips the blanks after it.
int pdfPages(const std::string& pdf) {
    std::string info = commandOutput("pdfinfo '" + pdf + "' 2>/dev/null");
    size_t at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

// The text of one page (from 1), its lines as they stand.
std::string pageText(const std::string& pdf, int page) {
    // The same number for -f and -l limits the output to one page, and "-" sends it to standard
    // output. With -layout, text that stands on one line of the page stays on one line here, which
    // the searches for whole header and footer lines need.
    return commandOutput("pdftotext -layout -f " + std::to_string(page) + " -l " +
                         std::to_string(page) + " '" + pdf + "' - 2>/dev/null");
}

// A word and its box as pdftotext -bbox reports it: in points, with y growing downwards from the
// top of the page, so yMax - yMin is the positive height.
struct Word {
    std::string text;
    double xMin, yMin, xMax, yMax;
    double height() const { return yMax - yMin; }
};

// Lists the words of one page in the order pdftotext gives them, by scanning its markup for word
// elements. The text is cut out as it stands, so a character written as an entity stays an entity.
std::vector<Word> words(const std::string& pdf, int page) {
    std::string box = commandOutput("pdftotext -bbox -f " + std::to_string(page) + " -l " +
                                    std::to_string(page) + " '" + pdf + "' - 2>/dev/null");
    std::vector<Word> out;
    for (size_t at = box.find("<word "); at != std::string::npos; at = box.find("<word ", at + 1)) {
        Word w;
        // An element counts only when all four coordinates could be read; otherwise the scan goes
        // on with the next one.
        if (std::sscanf(box.c_str() + at,
                        "<word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\"", &w.xMin,
                        &w.yMin, &w.xMax, &w.yMax) != 4)
            continue;
        // The text lies between the end of the opening tag and the closing tag, so the search for
        // the closing tag starts from there.
        size_t gt = box.find('>', at), end = box.find("</word>", gt);
        w.text = box.substr(gt + 1, end - gt - 1);
        out.push_back(w);
    }
    return out;
}

// The first exact match, or null. The pointer leads into the caller's list, so the list must
// outlive it and stay unchanged; a temporary list would leave it dangling.
const Word* findWord(const std::vector<Word>& list, const std::string& text) {
    for (const Word& w : list)
        if (w.text == text)
            return &w;
    return nullptr;
}

// Liberation Sans: a word's box in the PDF is about 1.15 times the point size high.
double pointsOf(const Word* w) {
    // A box 13.8 points high gives 13.8 / 1.15 = 12. A word that was not found gives -1, which
    // fails the size comparison instead of dereferencing null.
    return w ? w->height() / 1.15 : -1;
}

// The setting of the printing tests: a main window with its model, a printer service that prints
// to a file named after the test, and at most one open map. Tests queue the answers to dialogs
// first and then start the job, because the job stays inside the dialog until it is answered.
class PrintTest : public ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        guitest::start();
        printing::setAvailabilityForTesting(printing::Availability::FileOnly);
        // Each test has its own file, so one test never reads the pages of another.
        out = std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".pdf";
        printing::setPrintFileForTesting(out.c_str());
        // A file left by an earlier run would pass for this test's output, and the cancel tests
        // check that no file exists.
        std::remove(out.c_str());
        previousBoxes = setMessageBoxService(&boxes);
        // The view gets a plain pointer to the model, so the model is made first and goes last.
        model = std::make_unique<KelvoModel>();
        app = std::make_unique<KelvoView>(model.get(), nullptr);
        app->show();
        guitest::pump();
    }
    // Takes things down in the reverse order of their making: the map view, then the main window
    // it was made with, then the model. The messages are pumped while the recorded message boxes
    // are still in place.
    void TearDown() override {
        delete view;
        view = nullptr;
        guitest::pump();
        app.reset();
        model.reset();
        guitest::pump();
        setMessageBoxService(previousBoxes);
        // The hook and the print file are settings of the printing service, not of the fixture,
        // and would otherwise carry over into the next test.
        printing::setPageEndHookForTesting(nullptr);
        printing::setPrintFileForTesting(nullptr);
        ReportTest::TearDown();
    }
    // A process without workflows, marked as needing no recalculation. The caller has to pass it
    // on; the tests hand it to open().
    static WfBusProcess* emptyProcess() {
        auto* p = new WfBusProcess();
        p->processName.puts("Empty");
        p->recalcNeeded = 0;
        return p;
    }
    // Overwrites the pointer to the view without deleting the old one. A test that opens a second
    // map deletes the first one itself.
    MapView* open(WfBusProcess* process) {
        view = new MapView(app.get(), process);
        guitest::pump();
        return view;
    }
    // The sample map spread over the cells (0, 0), (0, 1) and (1, 0): the content's
    // rectangle covers (1, 1) as well, four pages.
    MapView* openSpread() {
        // On landscape pages a cell is 960 x 720 map units: x = 1150 lies in column 1, and y = 820
        // lies in row 1. On portrait pages, 720 x 960 units, the same 820 is still in row 0, so
        // the map then takes two pages instead of four.
        SampleMap s = sampleMap();
        s.unconnected->location.set(1150, 100);
        s.workflows[9]->location.set(120, 820);
        // The shapes have to be moved before this line: release() gives the map away, and the rest
        // of the sample goes out of scope here.
        return open(s.map.release());
    }
    // The print dialog answered with Enter, after the script's changes.
    static void answerPrintDialog(std::function<void(HWND)> change = nullptr) {
        // The script is captured by value, because it runs only when the dialog opens, after this
        // function has returned. One call answers one dialog, so it is repeated before each job.
        guitest::onNextModalLoop([change](HWND dlg) {
            if (change)
                change(dlg);
            guitest::key(VK_RETURN);
        });
    }

    // Stands in for the message box service from SetUp to TearDown.
    RecordedBoxes boxes;
    MessageBoxService* previousBoxes{nullptr};
    std::unique_ptr<KelvoModel> model;
    std::unique_ptr<KelvoView> app;
    // TearDown deletes it. A test that deletes it earlier sets it to null or opens another map at
    // once, or it would be deleted twice.
    MapView* view{nullptr};
    std::string out;
};

// ---- Metrics and margins ---------------------------------------------------------------

TEST_F(PrintTest, WithoutAPrinterTheMetricsAreTheDefaults) {
    // Overrides the file printer that SetUp made available, and has to do so before the MapPrinter
    // is made.
    printing::setAvailabilityForTesting(printing::Availability::None);
    MapPrinter printer(app.get());
    int16_t h, v, x, y;
    // The call succeeds without a printer too; only deviceValid tells that the figures are
    // defaults. 110 x 85 at 10 per inch is the same 11 x 8.5 inch page as 3300 x 2550 at 300.
    EXPECT_EQ(printer.getPageMetrics(&h, &v, &x, &y), 1);
    EXPECT_EQ(std::vector<int16_t>({h, v, x, y}), std::vector<int16_t>({110, 85, 10, 10}));
    EXPECT_EQ(printer.deviceValid, 0);
    EXPECT_EQ(printer.devMode, 0);
}

TEST_F(PrintTest, ThePdfPrinterPrintsLandscapeAt300PixelsPerInch) {
    MapPrinter printer(app.get());
    int16_t h, v, x, y;
    // Width, height and the pixels per inch across and down: 3300 / 300 = 11 inches wide and 2550
    // / 300 = 8.5 high, so the page lies on its side.
    printer.getPageMetrics(&h, &v, &x, &y);
    EXPECT_EQ(std::vector<int16_t>({h, v, x, y}), std::vector<int16_t>({3300, 2550, 300, 300}));
    EXPECT_EQ(printer.deviceValid, 1);
    EXPECT_STREQ(printer.deviceName.gets(), "PDF Printer");
    EXPECT_STREQ(printer.portName.gets(), "FILE:");
}

TEST_F(PrintTest, ANewDefaultPrinterFreesTheBlocksItReplaces) {
    MapPrinter printer(app.get());
    // Counted after the constructor, so whatever the printer already holds is included. An equal
    // count after three more reads shows that the reads give back as many blocks as they take.
    int live = globalMemory::liveBlocks();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(printer.readDeviceCaps(0), 1);
    EXPECT_EQ(globalMemory::liveBlocks(), live);
}

TEST_F(PrintTest, MarginsInPrinterPixelsAt300PixelsPerInch) {
    MapPrinter printer(app.get());
    // The conversion depends on the printer's pixels per inch, so the printer objects are made
    // first.
    ASSERT_EQ(printer.makePrinterObjects(), 1);
    struct Case {
        float inches;
        int16_t pixels;
    };
    // The result is cut, not rounded: 0.333 x 300 is 99.9 and gives 99. A margin of 0 is allowed
    // and stays 0.
    for (Case c : {Case{0.5f, 150}, Case{0.333f, 99}, Case{1.0f, 300}, Case{0.0f, 0}}) {
        printer.leftInches = printer.rightInches = printer.topInches = printer.bottomInches =
            c.inches;
        printer.marginsToPixels();
        EXPECT_EQ(printer.leftPx, c.pixels) << c.inches;
        EXPECT_EQ(printer.topPx, c.pixels) << c.inches;
    }
    EXPECT_GT(printer.footerGap, 0);
}

TEST_F(PrintTest, ScaleFontFollowsTheWorkedExamples) {
    MapPrinter printer(app.get());
    // There is no print job here to give the printer its view, so the test sets it; an empty map
    // is enough.
    printer.view = open(emptyProcess());
    struct Case {
        float scale;
        int16_t size, scaled;
    };
    // The size shrinks as the scale grows: 10 becomes 9 at scale 1 but 2 at 3.125. Results are
    // whole sizes and do not fall to 0: size 1 at 3.125 stays 1, which keeps the smallest labels
    // printable.
    for (Case c :
         {Case{3.125f, 10, 2}, Case{1.0f, 10, 9}, Case{3.125f, 1, 1}, Case{3.125f, 26, 7}}) {
        printer.printScale = c.scale;
        MapFont font("Arial", c.size, 0, 0, 0, 0);
        printer.scaleFont(&font);
        EXPECT_EQ(font.pointSize(), c.scaled) << c.scale << " " << c.size;
    }
}

// ---- Tiling ------------------------------------------------------------------------------

class TilingTest : public PrintTest {
protected:
    // The right and bottom edges of the shape's extent, map units.
    static VLocation farEdges(MapShape* shape) {
        // The box starts inside out, with min far out and max at 0, so that the shape's extent can
        // replace both corners. Only max is of use here.
        VLocation min(32000, 32000), max(0, 0);
        shape->extent(&min, &max);
        return max;
    }
    // A map of one workflow at (x, y); the far edges of its extent in the map window.
    VLocation single(int16_t x, int16_t y) {
        // Leaves its map open in view, so the caller must delete that before opening the next one.
        auto* p = emptyProcess();
        auto* w = add(*p, "W", x, y);
        // The flag on the workflow and the id in the process name the same primary workflow, so
        // they are set together.
        w->primary = 1;
        p->primaryId = w->id;
        MapView* v = open(p);
        return farEdges(v->shapeOf(w));
    }
    // Does by hand the part of a print job that finds the pages, and returns them as (column, row)
    // pairs in printing order. The port has to be open while tilePages runs.
    std::vector<std::pair<int, int>> tile(MapPrinter& printer) {
        printer.view = view;
        EXPECT_EQ(printer.makePrinterObjects(), 1);
        VOrdCollect pages;
        EXPECT_TRUE(printer.port->open());
        printer.tilePages(pages);
        printer.port->close();
        std::vector<std::pair<int, int>> cells;
        // Read only after makePrinterObjects, when the margins are there in printer pixels.
        // Half-inch margins leave 3300 - 150 - 150 = 3000 across and 2550 - 300 = 2250 down.
        int16_t w = int16_t(printer.horzRes - printer.leftPx - printer.rightPx);
        int16_t h = int16_t(printer.vertRes - printer.topPx - printer.bottomPx);
        for (VObject* o : pages) {
            auto* at = dynamic_cast<VLocation*>(o);
            // Each entry is a page's origin in printer pixels, so dividing by the cell size gives
            // its place in the grid: (3000, 2250) is column 1, row 1.
            cells.push_back({at->x() / w, at->y() / h});
        }
        EXPECT_EQ(printer.pageCount, int16_t(cells.size()));
        // The collection does not free the locations by itself, so they are freed here, after the
        // cells have been read from them.
        pages.freeContents();
        return cells;
    }
};

TEST_F(TilingTest, PagesGoColumnByColumnOverTheCellsTheMapCovers) {
    // Page cells are 3000 x 2250 printer pixels: 960 x 720 map units at 96 per inch.
    auto* p = emptyProcess();
    auto* a = add(*p, "A", 40, 40);
    a->primary = 1;
    p->primaryId = a->id;
    add(*p, "B", 960 + 400, 2 * 720 + 200); // column 1, row 2
    open(p);
    MapPrinter printer(app.get());
    // The order is the page numbering: down the first column, then down the next. Two columns of
    // three rows make pages 1 to 6.
    std::vector<std::pair<int, int>> expected = {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}};
    EXPECT_EQ(tile(printer), expected);
}

TEST_F(TilingTest, AMapInOneCellPrintsOnePageWhereverTheCellIs) {
    auto* p = emptyProcess();
    // x = 2220 lies between 1920 and 2880, column 2; y = 1020 lies between 720 and 1440, row 1.
    auto* a = add(*p, "A", 2 * 960 + 300, 720 + 300);
    a->primary = 1;
    p->primaryId = a->id;
    open(p);
    MapPrinter printer(app.get());
    // The cells before it stay empty: one page, numbered 1.
    std::vector<std::pair<int, int>> expected = {{2, 1}};
    EXPECT_EQ(tile(printer), expected);
}

TEST_F(TilingTest, TheContentIsOneRectangleOverAllShapes) {
    // Shapes in cells (0, 0) and (2, 1) only: every cell their rectangle meets is a page.
    auto* p = emptyProcess();
    auto* a = add(*p, "A", 40, 40);
    a->primary = 1;
    p->primaryId = a->id;
    add(*p, "B", 2 * 960 + 300, 720 + 300);
    open(p);
    MapPrinter printer(app.get());
    // Four of these six cells hold no shape. They are printed all the same, so that the sheets can
    // be laid together without gaps.
    std::vector<std::pair<int, int>> expected = {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}};
    EXPECT_EQ(tile(printer), expected);
}

TEST_F(TilingTest, FifteenPrinterPixelsIntoTheNextColumnDoNotMakeAPage) {
    // One workflow whose right edge ends just before and just past the 15 pixels of column 1.
    VLocation edge = single(100, 100);
    // The first map served only to measure where the right edge falls for a workflow at x = 100.
    delete view;
    view = nullptr;
    struct Case {
        int16_t rightEdge; // map units; x 3.125 in printer pixels
        size_t pages;
    };
    // 964 units: 3013 pixels, inside the strip; 966: 3019, past it.
    for (Case c : {Case{964, 1}, Case{966, 2}}) {
        auto* p = emptyProcess();
        // The distance from a workflow's position to its right edge does not change with the
        // position, so shifting x by the difference puts the edge exactly where the case wants it.
        // The assertion below confirms this before the pages are counted.
        auto* w = add(*p, "W", int16_t(100 + c.rightEdge - edge.x()), 100);
        w->primary = 1;
        p->primaryId = w->id;
        open(p);
        ASSERT_EQ(farEdges(view->shapeOf(w)).x(), c.rightEdge);
        MapPrinter printer(app.get());
        EXPECT_EQ(tile(printer).size(), c.pages) << c.rightEdge;
        delete view;
        view = nullptr;
    }
}

TEST_F(TilingTest, AnEmptyMapHasNoPages) {
    open(emptyProcess());
    MapPrinter printer(app.get());
    // With no shapes there is no rectangle to cover, not even the first cell; tile() has also
    // checked that pageCount is 0.
    EXPECT_TRUE(tile(printer).empty());
}

// ---- Texts ---------------------------------------------------------------------------------

TEST_F(PrintTest, FormatCycleTime) {
    struct Case {
        CycleTime time;
        const char* text;
    };
    // Parts that are zero are left out, unless all of them are: then "0 mins." stands alone. One
    // takes the singular, and only the abbreviated minutes end in a full stop.
    const Case cases[] = {
        {CycleTime(1, 0, 30), "1 day 30 mins."},
        {CycleTime(0, 0, 0), "0 mins."},
        {CycleTime(2, 1, 1), "2 days 1 hour 1 min."},
        {CycleTime(0, 4, 0), "4 hours"},
        {CycleTime(3, 0, 0), "3 days"},
    };
    for (const Case& c : cases) {
        VString out;
        MapReport::formatCycleTime(c.time, out);
        EXPECT_STREQ(out.gets(), c.text);
    }
}

TEST_F(PrintTest, PhaseNames) {
    WfBusProcess p;
    auto* w = add(p, "W", 0, 0);
    const char* names[] = {"Preparation", "Negotiation", "Performance", "Acceptance"};
    for (int16_t s = 0; s < 4; ++s) {
        char out[MapReport::PHASE_NAME_SIZE];
        MapReport::phaseName(w, out, s);
        EXPECT_STREQ(out, names[s]);
    }
    char none[MapReport::PHASE_NAME_SIZE];
    // A phase number out of range gives an empty string. The buffer is uninitialised, so phaseName
    // has to write the terminator in this case as well.
    MapReport::phaseName(w, none, 40);
    EXPECT_STREQ(none, "");
}

TEST_F(PrintTest, TheFileNamePartOfAPath) {
    // The name starts after the last backslash, slash or drive colon; "A:ORDER.QZA" has only the
    // colon. An empty path stays empty.
    EXPECT_EQ(MapPrinter::fileNamePart("C:\\MAPS\\ORDER.QZA"), "ORDER.QZA");
    EXPECT_EQ(MapPrinter::fileNamePart("A:ORDER.QZA"), "ORDER.QZA");
    EXPECT_EQ(MapPrinter::fileNamePart("/home/maps/order.qza"), "order.qza");
    EXPECT_EQ(MapPrinter::fileNamePart(""), "");
}

// ---- Printing the sample map --------------------------------------------------------------

TEST_F(PrintTest, TheSampleMapPrintsOnItsPagesWithHeaderFooterAndNames) {
    if (!havePdfTools())
        GTEST_SKIP() << "poppler-utils is not installed";
    openSpread();
    MapPrinter printer(app.get());
    // The service's counter runs on from job to job, so the tests compare differences, not
    // absolute values.
    int before = printing::pagesPrinted();
    answerPrintDialog();
    EXPECT_EQ(printer.printMap(view), 1);
    EXPECT_EQ(printer.pageCount, 4);
    EXPECT_EQ(printing::pagesPrinted() - before, 4);
    ASSERT_EQ(pdfPages(out), 4);
    std::string all;
    for (int page = 1; page <= 4; ++page) {
        std::string text = pageText(out, page);
        EXPECT_NE(text.find("Sales - Order handling"), std::string::npos) << text;
        EXPECT_NE(text.find("Internal - ORDER.QZA Page " + std::to_string(page)), std::string::npos)
            << text;
        all += text;
    }
    for (const char* name :
         {"Take order", "Check credit", "Pick goods", "Pack parcel", "Archive order", "Review"})
        EXPECT_NE(all.find(name), std::string::npos) << name;
    // The pages go down the columns: cell (0, 1) is page 2 and cell (1, 0) is page 3. The shape
    // moved to (1150, 100) is therefore on page 3, and the one moved to (120, 820) on page 2.
    EXPECT_NE(pageText(out, 3).find("Archive order"), std::string::npos);
    EXPECT_NE(pageText(out, 2).find("Review"), std::string::npos);
    // The job leaves the shapes in their screen form and the printer as it was.
    EXPECT_EQ(AppSettings.onScreen, 1);
    EXPECT_EQ(printer.horzRes, 3300);
    // The main window takes input again once the job is over; left disabled, the program could not
    // be used after printing.
    EXPECT_TRUE(IsWindowEnabled(app->hwnd()));
}

TEST_F(PrintTest, HeaderAndFooterAreAtTheirPointSizes) {
    if (!havePdfTools())
        GTEST_SKIP() << "poppler-utils is not installed";
    openSpread();
    MapPrinter printer(app.get());
    answerPrintDialog();
    printer.printMap(view);
    auto list = words(out, 1);
    // The main window's header font is Arial 12 bold, its footer font Arial 10.
    EXPECT_NEAR(pointsOf(findWord(list, "Sales")), 12.0, 0.6);
    EXPECT_NEAR(pointsOf(findWord(list, "Internal")), 10.0, 0.6);
    // A label keeps its size against its shape: on the screen at 100 % the workflow font's
    // character cell is 10 of the loop's 120 units; scaleFont's whole sizes leave it within
    // a fifth of that on paper.
    const Word* label = findWord(list, "Take");
    // The label is dereferenced below, unlike the words that go through pointsOf(), so a missing
    // one has to end the test here.
    ASSERT_NE(label, nullptr);
    // 120 units at 96 per inch are 1.25 inches, or 90 points. A tenth-of-120 cell would then be 90
    // x 10 / 120 = 7.5 points high, and the limits 0.8 and 1.2 allow 6 to 9 points.
    double loopPoints = 120.0 / 96.0 * 72.0;
    double ratio = (label->height() / loopPoints) / (10.0 / 120.0);
    EXPECT_GT(ratio, 0.8);
    EXPECT_LT(ratio, 1.2);
}

TEST_F(PrintTest, PageRangesAndCopies) {
    if (!havePdfTools())
        GTEST_SKIP() << "poppler-utils is not installed";
    struct Case {
        const char* from;
        const char* to;
        const char* copies;
        bool collate;
        std::vector<int> pages;
    };
    // A range given backwards prints backwards: 3 to 1 gives pages 3, 2, 1. Two collated copies
    // repeat the whole range, while uncollated ones repeat each page.
    const std::vector<Case> cases = {
        {"3", "1", "1", false, {3, 2, 1}},
        {"2", "2", "1", false, {2}},
        {"1", "2", "2", true, {1, 2, 1, 2}},
        {"1", "2", "2", false, {1, 1, 2, 2}}, // uncollated: the driver's copies
    };
    openSpread();
    for (const Case& c : cases) {
        // Without this, a job that printed nothing would be judged by the file of the case before.
        std::remove(out.c_str());
        MapPrinter printer(app.get());
        answerPrintDialog([&](HWND dlg) {
            // The number fields count only with the page range chosen; this call also clears the
            // other buttons of the group.
            CheckRadioButton(dlg, IDC_RANGE_ALL, IDC_RANGE_PAGES, IDC_RANGE_PAGES);
            SetDlgItemText(dlg, IDC_FROM_PAGE, c.from);
            SetDlgItemText(dlg, IDC_TO_PAGE, c.to);
            SetDlgItemText(dlg, IDC_COPIES, c.copies);
            CheckDlgButton(dlg, IDC_COLLATE, c.collate ? 1 : 0);
        });
        EXPECT_EQ(printer.printMap(view), 1);
        ASSERT_EQ(pdfPages(out), int(c.pages.size())) << c.from << "-" << c.to;
        // Sheets are counted by their place in the file, while the text carries the map's page
        // number, so the two differ whenever a range or copies are in play.
        for (size_t i = 0; i < c.pages.size(); ++i)
            EXPECT_NE(pageText(out, int(i + 1)).find("Page " + std::to_string(c.pages[i])),
                      std::string::npos)
                << c.from << "-" << c.to << " sheet " << i + 1;
    }
}

TEST_F(PrintTest, AToPageBeyondTheMapIsCutAndAnEmptyMapPrintsNothing) {
    if (!havePdfTools())
        GTEST_SKIP() << "poppler-utils is not installed";
    openSpread();
    MapPrinter printer(app.get());
    int before = printing::pagesPrinted();
    // Pages 4 to 4 of the four landscape pages; then Setup makes the job portrait, whose
    // tiling has two pages: both ends are cut to the last of them.
    guitest::onNextModalLoop([](HWND dlg) {
        CheckRadioButton(dlg, IDC_RANGE_ALL, IDC_RANGE_PAGES, IDC_RANGE_PAGES);
        SetDlgItemText(dlg, IDC_FROM_PAGE, "4");
        SetDlgItemText(dlg, IDC_TO_PAGE, "4");
        // The setup dialog runs its own modal loop inside the print dialog's, so its script has to
        // be queued before the click that opens it.
        guitest::onNextModalLoop([](HWND setup) {
            // In the setup dialog these ids belong to the orientation buttons, and the first one
            // is portrait.
            CheckRadioButton(setup, IDC_RANGE_ALL, IDC_RANGE_SELECTION, IDC_RANGE_ALL);
            guitest::key(VK_RETURN); // OK of the setup dialog
            guitest::key(VK_RETURN); // OK of the print dialog
        });
        guitest::click(GetDlgItem(dlg, IDC_PRINT_SETUP), 4, 4);
    });
    EXPECT_EQ(printer.printMap(view), 1);
    // Pages are tiled again after the dialog, for the orientation chosen there. The range 4 to 4
    // becomes 2 to 2, so one sheet comes out, numbered 2.
    EXPECT_EQ(printer.pageCount, 2);
    EXPECT_EQ(printing::pagesPrinted() - before, 1);
    ASSERT_EQ(pdfPages(out), 1);
    EXPECT_NE(pageText(out, 1).find("Page 2"), std::string::npos);
    // The print dialog's setup lasted for that job only: the map prints landscape again.
    EXPECT_EQ(printer.horzRes, 3300);
    delete view;
    view = nullptr;
    std::remove(out.c_str());
    open(emptyProcess());
    before = printing::pagesPrinted();
    answerPrintDialog();
    // The 1 means that the dialog was confirmed, not that paper came out: the job has no pages and
    // the counter stays where it was.
    EXPECT_EQ(printer.printMap(view), 1);
    EXPECT_EQ(printer.pageCount, 0);
    EXPECT_EQ(printing::pagesPrinted(), before);
}

TEST_F(PrintTest, HeaderAndFooterTexts) {
    if (!havePdfTools())
        GTEST_SKIP() << "poppler-utils is not installed";
    struct Case {
        const char* header;
        const char* name;
        const char* footer;
        const char* path;
        const char* headerLine; // null: no header text to look for
        const char* footerLine;
    };
    // The dash stands only between two texts that are both there. Without a footer text the line
    // starts with the file name, and without a path the dash comes straight before the page
    // number.
    const Case cases[] = {
        {"Sales", "Order handling", "Internal", "C:\\MAPS\\ORDER.QZA", "Sales - Order handling",
         "Internal - ORDER.QZA Page 1"},
        {"", "Order handling", "", "C:\\MAPS\\ORDER.QZA", "Order handling", "ORDER.QZA Page 1"},
        {"Sales", "", "Internal", "", "Sales", "Internal - Page 1"},
    };
    for (const Case& c : cases) {
        std::remove(out.c_str());
        SampleMap s = sampleMap();
        s.map->headerText.puts(c.header);
        s.map->processName.puts(c.name);
        s.map->footerText.puts(c.footer);
        s.map->path.puts(c.path);
        // No need to set view to null here, because open() replaces it at once. In the first round
        // it is null, which delete allows.
        delete view;
        open(s.map.release());
        MapPrinter printer(app.get());
        answerPrintDialog();
        printer.printMap(view);
        std::string text = pageText(out, 1);
        EXPECT_NE(text.find(c.headerLine), std::string::npos) << text;
        EXPECT_NE(text.find(c.footerLine), std::string::npos) << text;
    }
}

TEST_F(PrintTest, TheFooterOfAnUnsavedMapIsThePageNumberAlone) {
    SampleMap s = sampleMap();
    s.map->footerText.puts("");
    s.map->path.puts("");
    open(s.map.release());
    MapPrinter printer(app.get());
    printer.view = view;
    // Takes the texts from the map in view without a print job, so this test needs no dialog and
    // no PDF tools.
    printer.takePageSettings();
    EXPECT_STREQ(printer.footerText.gets(), "");
    EXPECT_TRUE(printer.mapPath.empty());
}

// ---- Cancelling ------------------------------------------------------------------------------

std::vector<int> pagesEnded;
// Goes through the direct children of the box and picks the button by its caption; 0 when there is
// none.
HWND cancelButtonOf(HWND box) {
    for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        char text[32] = {};
        GetWindowText(c, text, sizeof text);
        if (std::strcmp(text, "Cancel") == 0)
            return c;
    }
    return 0;
}
// Called by the printing service at the end of each page. It notes the page in pagesEnded and
// presses Cancel after the first one only, so that a page ended after the cancel would still show
// up in the list.
void cancelOnFirstPage(HDC, int page) {
    pagesEnded.push_back(page);
    if (page != 1)
        return;
    // The box is found by its caption, which is "Print" until the cancel changes it. A failed
    // assertion here leaves only this function, not the test that set the hook.
    HWND box = FindWindow(nullptr, "Print");
    ASSERT_NE(box, 0);
    HWND cancel = cancelButtonOf(box);
    ASSERT_NE(cancel, 0);
    guitest::click(cancel, 5, 5);
}

TEST_F(PrintTest, CancelInTheAbortBoxEndsTheJobWithNoFurtherPage) {
    openSpread();
    MapPrinter printer(app.get());
    // The list is global and may still hold the pages of the test before.
    pagesEnded.clear();
    printing::setPageEndHookForTesting(cancelOnFirstPage);
    int before = printing::pagesPrinted();
    answerPrintDialog();
    // Returns 1 although the job was cancelled: 0 is for a dialog that was not confirmed.
    EXPECT_EQ(printer.printMap(view), 1);
    EXPECT_EQ(pagesEnded, std::vector<int>({1}));
    // The first page did end, but it is not counted as printed, because the whole job was dropped
    // and not just the pages after the cancel.
    EXPECT_EQ(printing::pagesPrinted(), before);
    EXPECT_FALSE(std::ifstream(out).good());
    // The flag is static, so it can still be asked when the box itself is gone.
    EXPECT_EQ(LPrintAbort::isAborted(), 1);
    EXPECT_EQ(FindWindow(nullptr, "Abort Print Job!"), 0); // the box went with the job
    EXPECT_TRUE(IsWindowEnabled(app->hwnd()));
}

TEST_F(PrintTest, CancelDuringAReportDropsItsPagesAndTheReportRunsToItsEnd) {
    openSpread();
    MapPrinter printer(app.get());
    pagesEnded.clear();
    printing::setPageEndHookForTesting(cancelOnFirstPage);
    int before = printing::pagesPrinted();
    answerPrintDialog();
    // The summary takes three pages; its writing goes on after the cancel, printing nothing.
    EXPECT_EQ(printer.printReport(view, REPORT_SUMMARY), 1);
    // The list must not be empty before front() is called. Only its first entry is compared, since
    // the report goes on writing after the cancel.
    ASSERT_FALSE(pagesEnded.empty());
    EXPECT_EQ(pagesEnded.front(), 1);
    EXPECT_EQ(printing::pagesPrinted(), before);
    EXPECT_FALSE(std::ifstream(out).good());
    EXPECT_EQ(FindWindow(nullptr, "Abort Print Job!"), 0);
    EXPECT_TRUE(IsWindowEnabled(app->hwnd()));
    // The printer is as it was before the report.
    EXPECT_EQ(printer.horzRes, 3300);
}

TEST_F(PrintTest, TheAbortBoxCancelsOnceAndCloseActsAsCancel) {
    LPrintAbort box("Print", "Printing ORDER.QZA", nullptr, app.get());
    // A new box clears the static flag. Otherwise a cancel in one job would also stop every job
    // after it.
    EXPECT_EQ(LPrintAbort::isAborted(), 0);
    VString title;
    box.getTitle(&title);
    EXPECT_STREQ(title.gets(), "Print");
    EXPECT_EQ(box.abort(), 1);
    // A second cancel is harmless and reports success again.
    EXPECT_EQ(box.abort(), 1);
    box.getTitle(&title);
    EXPECT_STREQ(title.gets(), "Abort Print Job!");
    EXPECT_EQ(LPrintAbort::isAborted(), 1);
    // Closing counts as cancelling and leaves the window standing; it goes only with the box
    // object, so the job can go on using it until then.
    EXPECT_EQ(box.close(), 1);
    EXPECT_TRUE(IsWindow(box.hwnd()));
}

// ---- The reports -------------------------------------------------------------------------

TEST_F(PrintTest, TheSummaryPrintsWithItsSectionsAndLinks) {
    if (!havePdfTools())
        GTEST_SKIP() << "poppler-utils is not installed";
    openSpread();
    MapPrinter printer(app.get());
    answerPrintDialog();
    EXPECT_EQ(printer.printReport(view, REPORT_SUMMARY), 1);
    // The number of pages follows from the text, so it is read from the file. The upper bound is
    // open, but a missing file gives -1 and stops the test here.
    int pages = pdfPages(out);
    ASSERT_GT(pages, 1);
    std::string all;
    for (int page = 1; page <= pages; ++page) {
        std::string text = pageText(out, page);
        EXPECT_NE(text.find("Sales - Order handling"), std::string::npos) << page;
        EXPECT_NE(text.find("Internal - ORDER.QZA Page " + std::to_string(page)), std::string::npos)
            << text;
        all += text;
    }
    // Searched in the text of all pages together, because a page break may fall between any two of
    // these lines.
    for (const char* line : {"Business Process:",
                             "Order handling",
                             "Map Author:",
                             "A. Analyst",
                             "Computed Cycle Time:",
                             "Workflow Type:",
                             "Request",
                             "Customer:",
                             "Buyer",
                             "Cycle Times And Values:",
                             "Preparation:",
                             "2 hours",
                             "$10.00",
                             "Negotiation:",
                             "1 hour 30 mins.",
                             "Performance:",
                             "Computed",
                             "Acceptance:",
                             "1 day",
                             "Conditions of satisfaction:",
                             "Goods delivered",
                             "Links:",
                             "On P:Agree trigger Conditional:",
                             "if In stock trigger C:Initiate On Workflow Pick goods.",
                             "On P:Agree trigger C:Initiate On Workflow Check credit.",
                             "Per Day",
                             "Collect payment"})
        EXPECT_NE(all.find(line), std::string::npos) << line;
    EXPECT_NE(all.find("Caf\u00e9 \"Cr\u00e8me\", S\u00fcd"), std::string::npos);
    // The report prints portrait; the map's printer setup is landscape again afterwards.
    EXPECT_EQ(printer.horzRes, 3300);
    // Report text is Arial 10.
    auto list = words(out, 1);
    EXPECT_NEAR(pointsOf(findWord(list, "Business")), 10.0, 0.6);
}

TEST_F(PrintTest, SummaryCopiesStartOnTheirOwnSheetsOrAreTheDriversWithoutCollation) {
    if (!havePdfTools())
        GTEST_SKIP() << "poppler-utils is not installed";
    openSpread();
    struct Case {
        bool collate;
        std::vector<int> pages; // the page number of each sheet
    };
    // The summary has three pages. Collated, the report is written twice and its numbering starts
    // again at 1; uncollated, it is written once and the driver doubles each sheet.
    for (Case c : {Case{true, {1, 2, 3, 1, 2, 3}}, Case{false, {1, 1, 2, 2, 3, 3}}}) {
        std::remove(out.c_str());
        MapPrinter printer(app.get());
        answerPrintDialog([&](HWND dlg) {
            SetDlgItemText(dlg, IDC_COPIES, "2");
            CheckDlgButton(dlg, IDC_COLLATE, c.collate ? 1 : 0);
        });
        EXPECT_EQ(printer.printReport(view, REPORT_SUMMARY), 1);
        ASSERT_EQ(pdfPages(out), int(c.pages.size())) << c.collate;
        for (size_t i = 0; i < c.pages.size(); ++i) {
            std::string text = pageText(out, int(i + 1));
            EXPECT_NE(text.find("ORDER.QZA Page " + std::to_string(c.pages[i])), std::string::npos)
                << c.collate << " sheet " << i + 1;
            // A sheet numbered 1 must also start the report. Otherwise a second copy that
            // continued on the last sheet of the first could pass by its number alone.
            if (c.pages[i] == 1) {
                EXPECT_NE(text.find("Business Process:"), std::string::npos) << i + 1;
            }
        }
    }
}

TEST_F(PrintTest, TheSummaryWithoutLinksLeavesThemOut) {
    if (!havePdfTools())
        GTEST_SKIP() << "poppler-utils is not installed";
    openSpread();
    MapPrinter printer(app.get());
    // 1280 is the box for including the links. It is checked when the dialog opens, so the script
    // has to clear it.
    answerPrintDialog([](HWND dlg) { CheckDlgButton(dlg, 1280, 0); });
    EXPECT_EQ(printer.printReport(view, REPORT_SUMMARY), 1);
    std::string all;
    for (int page = 1; page <= pdfPages(out); ++page)
        all += pageText(out, page);
    EXPECT_EQ(all.find("Links:"), std::string::npos);
    // Shows that report text was really read; with an empty string the search for "Links:" above
    // would find nothing either.
    EXPECT_NE(all.find("Conditions of satisfaction:"), std::string::npos);
}

TEST_F(PrintTest, TheCycleTimesAndValuesTablePrints) {
    if (!havePdfTools())
        GTEST_SKIP() << "poppler-utils is not installed";
    openSpread();
    MapPrinter printer(app.get());
    answerPrintDialog();
    EXPECT_EQ(printer.printReport(view, REPORT_COST_PRINTED), 1);
    int pages = pdfPages(out);
    ASSERT_GE(pages, 1);
    std::string first = pageText(out, 1);
    for (const char* text : {"Workflow Cycle Times and Values Report", "Workflow", "Value", "Per",
                             "Cycle Time", "Total Value", "Take order", "Preparation",
                             "BUSINESS PROCESS TOTAL", "$1,364.50", "6:1:30"})
        EXPECT_NE(first.find(text), std::string::npos) << text;
    // Names are looked for on all pages together. The accented one checked below has exactly 17
    // characters but more bytes in UTF-8, so a cut that counted the bytes of that encoding would
    // lose its end.
    std::string all;
    for (int page = 1; page <= pages; ++page) {
        std::string text = pageText(out, page);
        EXPECT_NE(text.find("Workflow Cycle Times and Values Report"), std::string::npos) << page;
        all += text;
    }
    // Names are cut to 17 characters on paper.
    EXPECT_NE(all.find("Caf\u00e9 \"Cr\u00e8me\", S\u00fcd"), std::string::npos);
    EXPECT_NE(all.find("Additional"), std::string::npos);
    EXPECT_NE(all.find("Archive order"), std::string::npos);
}

TEST_F(PrintTest, AReportDialogCancelledPrintsNothing) {
    openSpread();
    MapPrinter printer(app.get());
    int before = printing::pagesPrinted();
    guitest::onNextModalLoop([](HWND) { guitest::key(VK_ESCAPE); });
    // Leaving the dialog gives 0, unlike a cancel in the abort box. The landscape setup has to be
    // back on this path too, though nothing was printed.
    EXPECT_EQ(printer.printReport(view, REPORT_SUMMARY), 0);
    EXPECT_EQ(printing::pagesPrinted(), before);
    EXPECT_EQ(printer.horzRes, 3300);
}

// ---- The report print dialog ---------------------------------------------------------------

TEST_F(PrintTest, EachReportKindHasItsDialogAndHelpContext) {
    openSpread();
    struct Case {
        int16_t kind;
        const char* caption;
        int16_t context;
        bool linksBox;
    };
    const Case cases[] = {
        {REPORT_SUMMARY, "Business Process Summary Report", 5041, true},
        {REPORT_COST_PRINTED, "Cycle Times And Values Report", 5054, false},
        {REPORT_CYCLE_TIMES, "Print", 5046, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        MapPrinter printer(app.get());
        // printReport is not used here, so the test begins the job itself before it makes the
        // report and runs its dialog.
        ASSERT_EQ(printer.beginJob(view), 1);
        MapReport job(&printer, view, app.get(), c.kind);
        // Any value that is none of the dialogs' own contexts will do; finding it again afterwards
        // shows that the dialog restored what it replaced.
        currentHelpContext = 7;
        std::string caption;
        int16_t context = 0;
        bool hasBox = false;
        // Caption, context and box are read while the dialog is open, because none of them can be
        // seen after it closes.
        guitest::onNextModalLoop([&](HWND dlg) {
            char text[64] = {};
            GetWindowText(dlg, text, sizeof text);
            caption = text;
            context = currentHelpContext;
            hasBox = GetDlgItem(dlg, 1280) != 0;
            guitest::key(VK_ESCAPE);
        });
        EXPECT_EQ(job.runPrintDialog(), 0);
        EXPECT_EQ(caption, c.caption);
        EXPECT_EQ(context, c.context);
        EXPECT_EQ(hasBox, c.linksBox);
        EXPECT_EQ(currentHelpContext, 7); // given back, also when cancelled
    }
    // The context is global, so it is set back for the tests that follow.
    currentHelpContext = 0;
}

TEST_F(PrintTest, ThePrintAndSetupDialogsHaveTheirHelpContexts) {
    openSpread();
    MapPrinter printer(app.get());
    ASSERT_EQ(printer.beginJob(view), 1);
    currentHelpContext = 7;
    int16_t print = 0, setup = 0;
    guitest::onNextModalLoop([&](HWND) {
        print = currentHelpContext;
        guitest::key(VK_ESCAPE);
    });
    // Both dialogs answer 0 when left with Escape, and each has put the earlier context back, so
    // the second starts from 7 again.
    EXPECT_EQ(printer.printDialog(), 0);
    guitest::onNextModalLoop([&](HWND) {
        setup = currentHelpContext;
        guitest::key(VK_ESCAPE);
    });
    EXPECT_EQ(printer.setupPrinter(), 0);
    EXPECT_EQ(print, 5040);
    EXPECT_EQ(setup, 5051);
    EXPECT_EQ(currentHelpContext, 7);
    EXPECT_EQ(printer.followDefault, 1); // a cancelled setup changes nothing
    currentHelpContext = 0;
}

TEST_F(PrintTest, IncludeLinksIsCheckedEachTimeTheSummaryDialogOpens) {
    openSpread();
    MapPrinter printer(app.get());
    ASSERT_EQ(printer.beginJob(view), 1);
    // The second round uses the same printer with a new report. The box cleared in round 0 must be
    // checked again, so the choice is not carried over.
    for (int round = 0; round < 2; ++round) {
        MapReport job(&printer, view, app.get(), REPORT_SUMMARY);
        bool checked = false;
        guitest::onNextModalLoop([&](HWND dlg) {
            checked = IsDlgButtonChecked(dlg, 1280) != 0;
            CheckDlgButton(dlg, 1280, 0);
            guitest::key(VK_RETURN);
        });
        ASSERT_EQ(job.runPrintDialog(), 1) << round;
        EXPECT_TRUE(checked) << round;
        // Confirming the dialog copies the state of the box into the report, which decides whether
        // the links are printed.
        EXPECT_EQ(job.includeLinks, 0) << round;
    }
}

TEST_F(PrintTest, AfterSetupFromAReportDialogItsHelpIsThePrintSetupTopic) {
    openSpread();
    MapPrinter printer(app.get());
    ASSERT_EQ(printer.beginJob(view), 1);
    MapReport job(&printer, view, app.get(), REPORT_SUMMARY);
    currentHelpContext = 7;
    // Drops the help calls recorded earlier, so that the last one below comes from this dialog.
    win::clearHelpCalls();
    int16_t inSetup = 0, afterSetup = 0;
    guitest::onNextModalLoop([&](HWND dlg) {
        guitest::onNextModalLoop([&](HWND) {
            inSetup = currentHelpContext;
            guitest::key(VK_ESCAPE);
        });
        guitest::click(GetDlgItem(dlg, IDC_PRINT_SETUP), 4, 4);
        // Closing the setup dialog does not bring back the report dialog's own 5041. The context
        // stays at 5051 until the report dialog closes, and only then returns to 7.
        afterSetup = currentHelpContext;
        // The Help button opens the topic of the current context, which is why it leads to 5051
        // here.
        guitest::click(GetDlgItem(dlg, IDC_PRINT_HELP), 4, 4);
        guitest::key(VK_ESCAPE);
    });
    EXPECT_EQ(job.runPrintDialog(), 0);
    EXPECT_EQ(inSetup, 5051);
    EXPECT_EQ(afterSetup, 5051);
    ASSERT_FALSE(win::helpCalls().empty());
    EXPECT_EQ(win::helpCalls().back().command, HELP_CONTEXT);
    EXPECT_EQ(win::helpCalls().back().data, 5051u);
    EXPECT_EQ(currentHelpContext, 7);
    currentHelpContext = 0;
}

TEST_F(PrintTest, PrinterSetupMakesItsChoiceLastAndDropsItsDeviceContext) {
    MapPrinter printer(app.get());
    ASSERT_EQ(printer.makePrinterObjects(), 1);
    // Counted while the printer already holds its own context, so an equal count afterwards means
    // that one was exchanged for another and none was left open.
    int contexts = printing::printerContexts();
    guitest::onNextModalLoop([](HWND setup) {
        CheckRadioButton(setup, IDC_RANGE_ALL, IDC_RANGE_SELECTION, IDC_RANGE_ALL); // portrait
        guitest::key(VK_RETURN);
    });
    EXPECT_EQ(printer.setupPrinter(), 1);
    // The printer display's context stands in for the old one; the dialog's went.
    EXPECT_EQ(printing::printerContexts(), contexts);
    // From now on the printer keeps to the choice made in the dialog instead of the default
    // printer. The width of 2550 is the short side of the page, so portrait has taken effect.
    EXPECT_EQ(printer.followDefault, 0);
    EXPECT_EQ(printer.horzRes, 2550);
    // An unforced read keeps the defaults of no printer: the chosen one is not the default.
    EXPECT_EQ(printer.readDeviceCaps(0), 0);
    EXPECT_EQ(printer.horzRes, 110);
}

} // namespace
