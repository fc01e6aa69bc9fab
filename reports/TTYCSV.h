// The report device of the CSV export: each cell is its text, cells are separated by
// commas and rows end with carriage return and line feed. A cell holding a comma, a double
// quote or a line break is quoted, its double quotes doubled; the report's empty cell is
// written as nothing.
#pragma once

#include "reports/TTY.h"

#include <cstdio>

class TTYCSV : public TTY {
    V_DECLARE_CLASS(TTYCSV)
public:
    TTYCSV() = default;
    // The stream stays the job's, which opens and closes it.
    TTYCSV(FILE* file, MapReport* report);
    ~TTYCSV() override = default;

    int16_t putText(const char*) override { return 1; }
    int16_t putRightText(const char*) override { return 1; }
    int16_t put(const char* text, double value, int16_t endOfLine, int16_t isNumber) override;
    int16_t newPage() override { return 1; }
    int16_t newLine() override;
    int16_t tab(int16_t width) override;
    int16_t indent(int16_t) override { return 1; }
    int16_t drawRule() override { return 1; }
    bool writeFailed() const override { return failed; }

private:
    void write(const char* text, size_t n);

    FILE* file{nullptr};
    bool failed{false};
};
