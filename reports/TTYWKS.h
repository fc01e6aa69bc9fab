// The report device of the 1-2-3 export: a Release 3 worksheet (.WK3). The constructor
// writes the file head, the column widths, one row format per data row and the heading rows;
// each put is one cell: a label (cycle times are right-aligned labels), a small number or a
// number. The sheet's first column stays empty. The job writes the end record.
#pragma once

#include "platform/base/Win16.h"
#include "reports/TTY.h"

#include <cstdint>
#include <vector>

class WfBusProcess;

class TTYWKS : public TTY {
    V_DECLARE_CLASS(TTYWKS)
public:
    // A cell as put prepares it for putText.
    enum CellKind : uint8_t { CELL_LABEL = 1, CELL_ZERO = 2, CELL_SMALL = 4, CELL_NUMBER = 5 };
    enum Align : uint8_t { ALIGN_CENTRED = 1, ALIGN_RIGHT = 2 };
    struct Cell {
        uint8_t kind{CELL_LABEL};
        uint8_t unused[2]{};
        uint8_t align{0};
        const char* text{nullptr};
        double value{0};
    };

    TTYWKS() = default;
    TTYWKS(HFILE fd, MapReport* report, WfBusProcess* bp, int16_t componentCount, int16_t kind,
           int16_t hasAdditional);
    ~TTYWKS() override = default;

    // Writes the record of the prepared cell (a Cell) at the current position.
    int16_t putText(const char* cell) override;
    int16_t putRightText(const char*) override { return 1; }
    int16_t put(const char* text, double value, int16_t endOfLine, int16_t isNumber) override;
    int16_t newPage() override { return 1; }
    int16_t newLine() override;
    int16_t tab(int16_t width) override;
    int16_t indent(int16_t) override { return 1; }
    int16_t drawRule() override { return 1; }
    bool writeFailed() const override { return failed; }

    // Opcode, length and data; 1 when every byte was written.
    int16_t writeRecord(uint16_t opcode, const std::vector<uint8_t>& data);
    // The 10-byte extended real of a value whose magnitude is above 1.
    static void extendedReal(double value, uint8_t out[10]);
    // The 16-bit small-number code of a value from -1 to 1.
    static uint16_t smallNumber(double value);

private:
    void address(std::vector<uint8_t>& d) const;

    WfBusProcess* businessProcess{nullptr};
    int16_t kind{0};
    uint16_t column{0};
    uint16_t row{0};
    int16_t headingAlign{0};
    HFILE file{HFILE_ERROR};
    bool failed{false};
};
