// The report device of the Excel export: a BIFF2 worksheet (Excel 2.x). The constructor
// writes the head (file head, code page, two fonts, the column widths, three number formats,
// one cell format per kind of cell, the sheet dimensions) and the heading rows; each put is
// one BLANK, NUMBER or LABEL cell record. The job writes the end record and closes the file.
#pragma once

#include "platform/base/Win16.h"
#include "reports/TTY.h"

class WfBusProcess;

class TTYXLS : public TTY {
    V_DECLARE_CLASS(TTYXLS)
public:
    // Record types.
    enum : int16_t { BLANK = 1, NUMBER = 4, LABEL = 8, FORMAT = 30 };

    TTYXLS() = default;
    TTYXLS(HFILE fd, MapReport* report, WfBusProcess* bp, int16_t componentCount, int16_t kind,
           int16_t hasAdditional);
    ~TTYXLS() override = default;

    // One record of the prepared type at the current cell: data is the text of a LABEL or
    // FORMAT, the 8-byte value of a NUMBER, unused for a BLANK.
    int16_t putText(const char* data) override;
    int16_t putRightText(const char*) override { return 1; }
    int16_t put(const char* text, double value, int16_t endOfLine, int16_t isNumber) override;
    int16_t newPage() override { return 1; }
    int16_t newLine() override;
    int16_t tab(int16_t width) override;
    int16_t indent(int16_t) override { return 1; }
    int16_t drawRule() override { return 1; }
    bool writeFailed() const override { return failed; }

    // The currency format of the map, "$#,##0.00;-$#,##0.00" and its three other placements;
    // out holds at least CURRENCY_FORMAT_SIZE characters.
    static constexpr size_t CURRENCY_FORMAT_SIZE = 64;
    void buildCurrencyFormat(char* out) const;

private:
    void writeRecord(uint16_t type, const uint8_t* data, uint16_t length);
    void setCell(uint8_t xf, uint8_t formatAndFont, uint8_t alignment);

    WfBusProcess* businessProcess{nullptr};
    int16_t kind{0};
    uint16_t column{0};
    uint16_t row{0};
    int16_t recordType{LABEL};
    uint8_t cellAttributes[3]{};
    HFILE file{HFILE_ERROR};
    bool failed{false};
};
