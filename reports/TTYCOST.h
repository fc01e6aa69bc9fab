// The report device of the printed Workflow Cycle Times and Values Report: the table with
// its title and column heads on every page, figures right-aligned in their columns, tab
// stops in letters W.
#pragma once

#include "reports/TTY.h"

class TTYCOST : public TTY {
    V_DECLARE_CLASS(TTYCOST)
public:
    TTYCOST() = default;
    TTYCOST(MapPrinter* printer, MapReport* report);
    ~TTYCOST() override = default;

    int16_t putText(const char* text) override;
    int16_t putRightText(const char* text) override;
    int16_t put(const char* text, double value, int16_t endOfLine, int16_t isNumber) override;
    int16_t newPage() override;
    int16_t tab(int16_t width) override;
    int16_t indent(int16_t n) override;

    // The title and the column heads, written on the first page before the first text and
    // on every page begun by the table.
    void writeHeading();

protected:
    void pageBroken() override;
    void writeSegment(const char* text, int16_t isNumber) override;

private:
    void verticalLine(int16_t x);
    int16_t widthOfW();

    int16_t indentLevel{0};
};
