// The printing report devices on a printer port: where texts go, how they wrap, the tab
// stops and indents of the flowing text and of the table, right-aligned figures, line ends
// inside texts, and page breaks.
#include "ReportTestSupport.h"

#include "editor/MapFont.h"
#include "editor/MapPort.h"
#include "platform/testing/GuiTest.h"
#include "platform/views/VPrinter.h"
#include "platform/win/Printing.h"
#include "reports/MapPrinter.h"
#include "reports/MapReport.h"
#include "reports/TTYCOST.h"

namespace {

// The tests check positions, not the printed output: after each call they read columnX, lineY and
// page from the job. Expected values are measured on the same port with the same font, so they
// don't depend on particular glyph sizes.
class TtyTest : public ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        guitest::start();
        printing::setAvailabilityForTesting(printing::Availability::FileOnly);
        // The file is named after the running test, so tests of this fixture don't share an output
        // file.
        file =
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".pdf";
        printing::setPrintFileForTesting(file.c_str());
        printer = std::make_unique<MapPrinter>();
        ASSERT_EQ(printer->makePrinterObjects(), 1);
        ASSERT_TRUE(printer->port->open());
        job = std::make_unique<MapReport>(printer.get(), nullptr, nullptr, REPORT_SUMMARY);
        // With these margins 2550 - 300 = 2250 units remain across the page and 3300 - 300 = 3000
        // down it.
        job->leftMargin = job->rightMargin = job->topMargin = job->bottomMargin = 150;
        job->pageWidth = 2550;
        job->pageHeight = 3300;
        // width() and line() measure in the port's current font, so the report font must be
        // selected before a test calls them.
        printer->port->useFont(job->reportFont);
    }
    void TearDown() override {
        printer->port->close();
        // The job was built with a raw pointer to the printer, so it goes first.
        job.reset();
        printer.reset();
        std::remove(file.c_str());
        printing::setPrintFileForTesting(nullptr);
        ReportTest::TearDown();
    }
    int16_t width(const char* text) {
        int16_t w = 0, h = 0;
        printer->port->textSize(text, &w, &h);
        return w;
    }
    int16_t line() {
        int16_t w = 0, h = 0;
        printer->port->textSize("a", &w, &h);
        return h;
    }
    // Leaves room for the text's first `fits` characters on the line.
    void roomFor(const char* text) {
        // The right edge lands exactly width(text) beyond the current columnX, so a test that
        // starts further right must set columnX before calling this.
        job->pageWidth = int16_t(job->leftMargin + job->rightMargin + job->columnX + width(text));
    }

    std::unique_ptr<MapPrinter> printer;
    std::unique_ptr<MapReport> job;
    std::string file;
};

TEST_F(TtyTest, APutMovesAlongTheLineAndALineEndStartsTheNext) {
    TTY device(printer.get(), job.get());
    device.put("Hello", 0, 0, 0);
    EXPECT_EQ(job->columnX, width("Hello"));
    device.put("x", 0, 1, 0);
    EXPECT_EQ(job->columnX, 0);
    EXPECT_EQ(job->lineY, line());
}

TEST_F(TtyTest, TabStopsAndIndentsOfTheFlowingText) {
    TTY device(printer.get(), job.get());
    int16_t stop = width("WWWWWWWWWWWWWW:");
    device.tab(0);
    EXPECT_EQ(job->columnX, stop);
    device.tab(0); // exactly on a stop: stays
    EXPECT_EQ(job->columnX, stop);
    // One unit past a stop is enough to move on to the next multiple of the stop width.
    job->columnX = int16_t(stop + 1);
    device.tab(0);
    EXPECT_EQ(job->columnX, 2 * stop);
    job->columnX = 0;
    device.indent(2);
    EXPECT_EQ(job->columnX, 2 * width("WWWW"));
    job->columnX = 5;
    device.indent(0);
    EXPECT_EQ(job->columnX, 5);
}

TEST_F(TtyTest, TabStopsOfTheTableInLettersW) {
    TTYCOST device(printer.get(), job.get());
    int16_t w = width("W");
    struct Case {
        int16_t width;
        int16_t letters;
    };
    // 19 and 3 are taken as they are, 40 is held to 30, 0 gives 5 and -1 gives 30. Each case
    // starts again from column 0.
    for (Case c : {Case{19, 19}, Case{40, 30}, Case{0, 5}, Case{-1, 30}, Case{3, 3}}) {
        job->columnX = 0;
        device.tab(c.width);
        EXPECT_EQ(job->columnX, c.letters * w) << c.width;
    }
    job->columnX = 0;
    device.indent(3);
    EXPECT_EQ(job->columnX, 3 * w);
}

TEST_F(TtyTest, FiguresStandRightAlignedInTheirColumns) {
    TTYCOST device(printer.get(), job.get());
    struct Case {
        const char* text;
        const char* column;
    };
    // However long the text is, columnX ends at the right edge of its column. The dollar amount
    // gets a wider column than the times, days and blanks.
    for (Case c : {Case{"2:04:30", "WWWWWW"}, Case{"1 day", "WWWWWW"}, Case{"____", "WWWWWW"},
                   Case{"$1,250.00", "WWWWWWWWWW"}}) {
        job->columnX = 0;
        device.putRightText(c.text);
        EXPECT_EQ(job->columnX, width(c.column)) << c.text;
    }
}

TEST_F(TtyTest, ALongTextBreaksAfterTheBlankBeforeTheWordThatDoesNotFit) {
    TTYCOST device(printer.get(), job.get());
    // The room ends inside "gamma", so the break has to go back to the last blank instead of
    // falling after the last letter that fits.
    roomFor("alpha beta gam");
    device.putText("alpha beta gamma");
    // "alpha beta " on the first line, "gamma" on the next, where the text began.
    EXPECT_EQ(job->lineY, line());
    EXPECT_EQ(job->columnX, width("gamma"));
}

TEST_F(TtyTest, AWordWithoutBlanksBreaksAfterTheLongestPrefixThatFits) {
    TTYCOST device(printer.get(), job.get());
    // Eight letters fill the line exactly and still count as fitting, which leaves "ijkl" for the
    // next line.
    roomFor("abcdefgh");
    device.putText("abcdefghijkl");
    EXPECT_EQ(job->lineY, line());
    EXPECT_EQ(job->columnX, width("ijkl"));
}

TEST_F(TtyTest, ATextWhoseFirstLetterDoesNotFitIsDropped) {
    TTYCOST device(printer.get(), job.get());
    job->columnX = 10;
    // The room is one unit less than a W. If W were 40 wide, 39 units would be left from column
    // 10, and neither position moves.
    job->pageWidth = int16_t(job->leftMargin + job->rightMargin + 10 + width("W") - 1);
    device.putText("Wide");
    EXPECT_EQ(job->lineY, 0);
    EXPECT_EQ(job->columnX, 10);
}

TEST_F(TtyTest, NotesWithCrLfPrintOneLinePerLine) {
    TTY device(printer.get(), job.get());
    job->columnX = 100;
    // Each CR LF pair counts as one line end: two in the text plus the closing one make three
    // lines. Counting CR and LF separately would give five. The closing line end also returns
    // columnX from 100 to 0.
    device.put("first\r\nsecond\r\nthird", 0, 1, 0);
    EXPECT_EQ(job->lineY, 3 * line());
    EXPECT_EQ(job->columnX, 0);
}

TEST_F(TtyTest, ATextAtTheFootOfThePageStartsTheNextPage) {
    TTY device(printer.get(), job.get());
    // Half a line is left. If a line were 40 high, lineY would be 2980 of 3000, too low for the
    // text to start on this page.
    job->lineY = int16_t(job->pageHeight - job->topMargin - job->bottomMargin - line() / 2);
    device.put("Next page", 0, 0, 0);
    EXPECT_EQ(job->page, 2);
    EXPECT_EQ(job->lineY, 0);
}

TEST_F(TtyTest, AWrappedTextThatReachesTheFootGoesOnOnTheNextPage) {
    TTY device(printer.get(), job.get());
    // One line of room left at the foot of the page, and a text of two lines.
    job->lineY = int16_t(job->pageHeight - job->topMargin - job->bottomMargin - line() - 1);
    roomFor("alpha beta ");
    // The first line still fits on the old page and only "gamma" moves over, so the foot of the
    // page has to be checked again at the wrap, not just when the text starts.
    device.put("alpha beta gamma", 0, 0, 0);
    EXPECT_EQ(job->page, 2);
    EXPECT_EQ(job->lineY, 0);
}

TEST_F(TtyTest, TheTableHeadingComesWithTheFirstTextOfTheFirstPage) {
    TTYCOST device(printer.get(), job.get());
    // The heading is printed by put, not by putText: the wrapping tests call putText on a fresh
    // job and see lineY advance by just one line.
    device.put("Take order", 0, 1, 0);
    // Title, heads, rule: three lines before the first row, which then ends its own.
    EXPECT_EQ(job->lineY, 4 * line());
}

} // namespace
