// The report device: every report writes texts and values, columns, lines, rules and pages
// through it, and the device decides what that means on paper or in a file. This class is
// also the device that prints flowing text (the Business Process Summary).
#pragma once

#include "platform/base/VObject.h"

#include <cstdint>

class MapPort;
class MapPrinter;
class MapReport;
class VPrinter;

class TTY : public VObject {
    V_DECLARE_CLASS(TTY)
public:
    TTY() = default;
    TTY(MapPrinter* printer, MapReport* report);
    ~TTY() override = default;
    TTY(const TTY&) = delete;
    TTY& operator=(const TTY&) = delete;

    // A text at the current position, wrapped at the right margin.
    virtual int16_t putText(const char* text);
    // A text right-aligned in the current column.
    virtual int16_t putRightText(const char* text);
    // The reports' main entry: a text or a value, optionally ending the line.
    virtual int16_t put(const char* text, double value, int16_t endOfLine, int16_t isNumber);
    virtual int16_t newPage();
    virtual int16_t newLine();
    virtual int16_t tab(int16_t width);
    virtual int16_t indent(int16_t n);
    virtual int16_t drawRule();

    // A file device: true once a write failed (the job then drops the file).
    virtual bool writeFailed() const { return false; }

protected:
    // Width and height of a text in the port's current font.
    void measure(const char* text, int16_t* width, int16_t* height);
    int16_t lineHeight();
    // The smallest multiple of step that is at least the column, the first one at least.
    static int16_t nextStop(int16_t column, int16_t step);
    // Wraps and writes as putText does; the width of the last piece written.
    int16_t writeWrapped(const char* text);
    // Cuts the text at its line feeds and writes each piece, breaking pages before it.
    void putSegments(const char* text, int16_t isNumber);
    void rule(int16_t y);
    // Header and footer of the page being finished, its rules (the top one when asked), and
    // the next page.
    void finishPage(bool topRule);
    // Hooks of the segment writer.
    virtual void pageBroken() {}
    virtual void writeSegment(const char* text, int16_t isNumber);

    MapReport* report{nullptr};
    MapPrinter* printer{nullptr};
    VPrinter* device{nullptr};
    MapPort* port{nullptr};
};
