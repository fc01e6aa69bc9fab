/*
 * Prints a table whose columns are tab stops measured in widths of the letter W. Text and figures
 * advance the shared column as they are written, unlike in the base class, so put adds no width of
 * its own. The heading comes from put on the first page and from pageBroken on pages begun in the
 * middle of output. It also draws the vertical lines down the whole page before the rows are
 * written, so they separate the columns only while the rows use matching tabs.
 */
#include "reports/TTYCOST.h"

#include "editor/MapFont.h"
#include "editor/MapPort.h"
#include "platform/base/Resources.h"
#include "platform/views/VPrinter.h"
#include "reports/MapPrinter.h"
#include "reports/MapReport.h"
#include "reports/ReportTexts.h"

#include <cstring>
#include <string>

V_DEFINE_CLASS(TTYCOST, TTY)

TTYCOST::TTYCOST(MapPrinter* p, MapReport* job) : TTY(p, job) {}

int16_t TTYCOST::widthOfW() {
    int16_t w, h;
    measure("W", &w, &h);
    return w;
}

int16_t TTYCOST::putText(const char* text) {
    if (report)
        report->columnX = int16_t(report->columnX + writeWrapped(text));
    return 1;
}

// The text ends at columnX + cw, and the column then moves there whatever the text's width. With
// cw 200 and a text 150 wide, writing starts 50 to the right of the column. A text wider than cw
// starts to the left of it, and one wider than the space left on the line is wrapped by putText
// instead.
int16_t TTYCOST::putRightText(const char* text) {
    if (!report || !text)
        return 1;
    int16_t cw, w, h;
    measure(std::strpbrk(text, ":y_") ? "WWWWWW" : "WWWWWWWWWW", &cw, &h);
    measure(text, &w, &h);
    int16_t avail =
        int16_t(report->pageWidth - report->rightMargin - report->leftMargin - report->columnX);
    if (w > avail)
        return putText(text);
    if (port)
        port->wrtText(text, int16_t(report->leftMargin + report->columnX + cw - w),
                      int16_t(report->topMargin + report->lineY));
    report->columnX = int16_t(report->columnX + cw);
    return 1;
}

void TTYCOST::writeSegment(const char* text, int16_t isNumber) {
    if (isNumber)
        putRightText(text);
    else
        putText(text);
}

void TTYCOST::pageBroken() {
    writeHeading();
    report->updateAbortText();
}

int16_t TTYCOST::put(const char* text, double, int16_t endOfLine, int16_t isNumber) {
    if (!report)
        return 1;
    if (!text)
        text = "";
    if (report->lineY == 0) {
        report->updateAbortText();
        // writeHeading moves lineY off 0, so this runs once. It also leaves the column at 0, hence
        // the repeated indent.
        if (report->page == 1) {
            writeHeading();
            indent(indentLevel);
        }
    }
    putSegments(text, isNumber);
    if (endOfLine)
        newLine();
    return 1;
}

int16_t TTYCOST::newPage() {
    finishPage(false); // the heading stands where the top rule would
    return 1;
}

int16_t TTYCOST::tab(int16_t width) {
    if (!report)
        return 1;
    // A negative width turns into a large unsigned number and so ends at the cap of 30; 0 stands
    // for 5.
    uint16_t n = uint16_t(width);
    if (n > 30)
        n = 30;
    else if (n == 0)
        n = 5;
    report->columnX = nextStop(report->columnX, int16_t(n * widthOfW()));
    return 1;
}

int16_t TTYCOST::indent(int16_t n) {
    // Remembered even when nothing moves, because put applies it again after the first heading.
    indentLevel = n;
    if (!report || n <= 0)
        return 1;
    report->columnX = nextStop(report->columnX, int16_t(n * widthOfW()));
    return 1;
}

void TTYCOST::verticalLine(int16_t x) {
    if (!port)
        return;
    int16_t w, h;
    measure("W", &w, &h);
    port->moveTo(x, int16_t(report->topMargin + h));
    port->lineTo(x, int16_t(report->pageHeight - report->bottomMargin));
}

void TTYCOST::writeHeading() {
    if (!report || !port)
        return;
    VFont* font = port->font();
    bool underlined = font && font->underline();
    port->fontUnderline(false);
    std::string title = loadText(reporttext::TABLE_TITLE);
    int16_t w, h;
    measure(title.c_str(), &w, &h);
    // Centred on the full page width and placed above the top margin, so the title takes no line
    // of the table.
    port->wrtText(title.c_str(), int16_t(report->pageWidth / 2 - w / 2),
                  int16_t(report->topMargin - h));
    newLine();

    int16_t wW = widthOfW();
    auto bold = [&](bool on) {
        if (VFont* f = port->font()) {
            f->bold(on);
            port->reselectFont();
        }
    };
    auto head = [&](uint16_t id, bool right) {
        bold(true);
        std::string text = loadText(id);
        if (right)
            putRightText(text.c_str());
        else
            putText(text.c_str());
        // Bold goes off before the next tab, so stops are measured in the plain letter width.
        bold(false);
    };
    using namespace reporttext;
    head(HEAD_WORKFLOW, false);
    tab(19);
    verticalLine(int16_t(report->leftMargin + report->columnX));
    head(HEAD_VALUE, true);
    tab(3);
    // Half a W to the left of the next column: with W 20 wide and the column at 600, the line
    // stands at 590 from the left margin.
    verticalLine(int16_t(report->leftMargin + report->columnX - wW / 2));
    head(HEAD_PER, false);
    tab(3);
    verticalLine(int16_t(report->leftMargin + report->columnX - wW / 2));
    head(HEAD_CYCLE_TIME, true);
    tab(0);
    verticalLine(int16_t(report->leftMargin + report->columnX - wW / 2));
    head(HEAD_TOTAL_VALUE, true);
    newLine();
    rule(int16_t(report->topMargin + report->lineY));
    newLine();
    bold(false);
    port->fontUnderline(underlined);
}
