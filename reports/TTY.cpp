/*
 * Prints flowing text by moving a write position, columnX and lineY in the shared MapReport, both
 * counted from the margins. put cuts a text at its line feeds, starts a new page when a piece
 * would not fit, and hands each piece through writeSegment to the wrapping writer. Line and page
 * changes go through virtual methods, so a derived device can add a heading or its own alignment.
 * Both changes set the column to zero, so code that must stay in its column saves it first and
 * restores it afterwards.
 */
#include "reports/TTY.h"

#include "editor/MapFont.h"
#include "editor/MapPort.h"
#include "platform/views/VPen.h"
#include "platform/views/VPrinter.h"
#include "reports/MapPrinter.h"
#include "reports/MapReport.h"

#include <algorithm>
#include <cstring>
#include <string>

V_DEFINE_CLASS(TTY, VObject)

namespace {

// Restores the write column when it goes out of scope.
class KeepColumn {
public:
    // Reads the report at once, so it must not be null and must outlive the scope.
    explicit KeepColumn(MapReport* r) : report(r), column(r->columnX) {}
    ~KeepColumn() { report->columnX = column; }
    KeepColumn(const KeepColumn&) = delete;
    KeepColumn& operator=(const KeepColumn&) = delete;

private:
    MapReport* report;
    int16_t column;
};

} // namespace

TTY::TTY(MapPrinter* p, MapReport* job) : report(job), printer(p) {
    if (printer) {
        device = printer->printerDevice;
        port = printer->port;
    }
}

// Without a port both results are 0, so written text does not move the position.
void TTY::measure(const char* text, int16_t* width, int16_t* height) {
    *width = 0;
    *height = 0;
    if (port && text)
        port->textSize(text, width, height);
}

int16_t TTY::lineHeight() {
    int16_t w, h;
    measure("a", &w, &h);
    return h;
}

// A column already on a stop stays there, so a second tab in a row does not move: with step 140,
// column 0 gives 140, 140 stays and 141 gives 280. The sum runs in 32 bits so that it cannot wrap
// before the cap at 32767.
int16_t TTY::nextStop(int16_t column, int16_t step) {
    if (step <= 0)
        return column;
    int32_t stop = step;
    while (stop < column)
        stop += step;
    return int16_t(std::min<int32_t>(stop, 32767));
}

int16_t TTY::writeWrapped(const char* text) {
    if (!port || !report || !text)
        return 0;
    std::string rest = text;
    int16_t startColumn = report->columnX;
    int16_t lastWidth = 0;
    bool continuation = false;
    while (true) {
        // A wrapped line that would run past the bottom margin starts the next page.
        if (continuation &&
            report->topMargin + report->lineY + lineHeight() + report->bottomMargin >
                report->pageHeight) {
            // newPage zeroes the column and pageBroken may write a heading, so the text's starting
            // column is put back after both.
            newPage();
            pageBroken();
            report->columnX = startColumn;
        }
        int16_t avail =
            int16_t(report->pageWidth - report->rightMargin - report->leftMargin - report->columnX);
        int16_t w, h;
        measure(rest.c_str(), &w, &h);
        int16_t x = int16_t(report->leftMargin + report->columnX);
        int16_t y = int16_t(report->topMargin + report->lineY);
        if (w <= avail) {
            port->wrtText(rest.c_str(), x, y);
            return w;
        }
        size_t length = 1;
        for (; length <= rest.size(); ++length) {
            measure(rest.substr(0, length).c_str(), &w, &h);
            if (w > avail)
                break;
        }
        if (length == 1)
            return lastWidth; // not even the first character fits: the rest is dropped
        size_t cut = length - 1;
        // The search skips the first character, so a leading blank cannot become a line of its
        // own, and includes the first character that does not fit. If "abc d" is too wide in "abc
        // def", the blank is found at 2, cut is 4, and "abc " is written with "def" left over.
        size_t blank = rest.substr(1, length - 1).rfind(' ');
        if (blank != std::string::npos)
            cut = blank + 2;
        std::string line = rest.substr(0, cut);
        port->wrtText(line.c_str(), x, y);
        measure(line.c_str(), &lastWidth, &h);
        rest.erase(0, cut);
        {
            KeepColumn keep(report);
            newLine();
        }
        continuation = true;
        // The position is already on a fresh line at the starting column, so a width of 0 keeps a
        // caller that adds the result from moving away from it.
        if (rest.empty())
            return 0;
    }
}

// Leaves the column alone; put adds the width of the text itself.
int16_t TTY::putText(const char* text) {
    writeWrapped(text);
    return 1;
}

int16_t TTY::putRightText(const char*) {
    return 1;
}

void TTY::writeSegment(const char* text, int16_t) {
    putText(text);
}

void TTY::putSegments(const char* text, int16_t isNumber) {
    int16_t w, h;
    // The height is measured once for the whole text and serves the page test of each piece.
    measure(text, &w, &h);
    const char* start = text;
    while (true) {
        const char* lf = std::strchr(start, '\n');
        std::string segment = lf ? std::string(start, size_t(lf - start)) : std::string(start);
        // The carriage return of a CR LF line end is not printed.
        if (lf && !segment.empty() && segment.back() == '\r')
            segment.pop_back();
        if (report->topMargin + report->lineY + h + report->bottomMargin > report->pageHeight) {
            KeepColumn keep(report);
            newPage();
            pageBroken();
        }
        writeSegment(segment.c_str(), isNumber);
        if (!lf)
            break;
        {
            KeepColumn keep(report);
            newLine();
        }
        start = lf + 1;
    }
}

int16_t TTY::put(const char* text, double, int16_t endOfLine, int16_t) {
    if (!report)
        return 1;
    if (!text)
        text = "";
    if (report->lineY == 0)
        report->updateAbortText();
    int16_t w, h;
    measure(text, &w, &h);
    putSegments(text, 0);
    if (endOfLine)
        newLine();
    else
        report->columnX = int16_t(report->columnX + w);
    return 1;
}

void TTY::rule(int16_t y) {
    if (!port)
        return;
    port->moveTo(report->leftMargin, y);
    port->lineTo(int16_t(report->pageWidth - report->rightMargin), y);
}

void TTY::finishPage(bool topRule) {
    if (!report)
        return;
    // The counter moves on first, so the header and footer are given page - 1, the number of the
    // page being finished.
    ++report->page;
    if (printer)
        printer->printHeaderFooter(int16_t(report->page - 1));
    if (port) {
        port->useFont(report->reportFont);
        if (topRule)
            rule(report->topMargin);
        rule(int16_t(report->pageHeight - report->bottomMargin));
    }
    report->lineY = 0;
    report->columnX = 0;
    if (device)
        device->newPage();
    if (port)
        port->useFont(report->reportFont);
}

int16_t TTY::newPage() {
    finishPage(true);
    return 1;
}

int16_t TTY::newLine() {
    if (!report)
        return 1;
    report->lineY = int16_t(report->lineY + lineHeight());
    report->columnX = 0;
    return 1;
}

int16_t TTY::tab(int16_t) {
    if (!report)
        return 1;
    int16_t w, h;
    measure("WWWWWWWWWWWWWW:", &w, &h);
    report->columnX = nextStop(report->columnX, w);
    return 1;
}

int16_t TTY::indent(int16_t n) {
    if (!report || n <= 0)
        return 1;
    int16_t w, h;
    measure("WWWW", &w, &h);
    // Stops are multiples of the step from the left margin, not distances from the current column:
    // with w 100 and n 2, column 250 goes to 400.
    report->columnX = nextStop(report->columnX, int16_t(n * w));
    return 1;
}

int16_t TTY::drawRule() {
    if (!report)
        return 1;
    if (port) {
        VPen grey(RGB(127, 127, 127));
        VPen* previous = port->usePen(&grey);
        rule(int16_t(report->topMargin + report->lineY));
        // The old pen goes back before grey is destroyed at the end of this block, so the port is
        // not left with a dead pen.
        port->usePen(previous);
    }
    newLine();
    return 1;
}
