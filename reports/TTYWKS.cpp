/*
 * Writes a worksheet as a sequence of binary records, each with an opcode, a length and data. The
 * constructor must know the number of components, since the row formats go out before the first
 * data cell. After that, put classifies a value into a Cell, putText encodes it at the current row
 * and column, and writeRecord sends it to the file. Writing a cell does not advance the position;
 * tab and newLine do that. A failed write sets a flag that stays set, and later records are still
 * attempted.
 */
#include "reports/TTYWKS.h"

#include "model/WfBusProcess.h"
#include "platform/base/ByteOrder.h"
#include "platform/base/Cp437.h"
#include "platform/base/Files.h"
#include "platform/base/Resources.h"
#include "reports/MapReport.h"
#include "reports/ReportTexts.h"
#include "reports/WorksheetHeads.h"

#include <algorithm>
#include <cmath>
#include <cstring>

V_DEFINE_CLASS(TTYWKS, TTY)

namespace {

constexpr const char* kEmptyCell = "    ";
// A label is built in a record of fixed size.
constexpr size_t kMaxLabel = 295;
// Format bytes of the row formats: currency with two decimals, and the default.
constexpr uint8_t FORMAT_CURRENCY = 0xA2;
constexpr uint8_t FORMAT_DEFAULT = 0xFF;

void bytes(std::vector<uint8_t>& d, std::initializer_list<uint8_t> b) {
    d.insert(d.end(), b);
}

// Low byte first: 0x1234 becomes 0x34, 0x12.
void word(std::vector<uint8_t>& d, uint16_t v) {
    d.push_back(uint8_t(v));
    d.push_back(uint8_t(v >> 8));
}

void formatEntry(std::vector<uint8_t>& d, uint8_t format) {
    bytes(d, {format, 0, 0, 0});
}

} // namespace

TTYWKS::TTYWKS(HFILE fd, MapReport* job, WfBusProcess* bp, int16_t componentCount, int16_t k,
               int16_t hasAdditional)
    : businessProcess(bp), kind(k), file(fd) {
    report = job;
    bool comprehensive = kind == REPORT_COMPREHENSIVE;
    uint32_t components = uint32_t(std::max<int16_t>(componentCount, 0));
    // The comprehensive report takes seven rows per component, so 3 components give 21 data rows
    // and a lastRow of 24. A negative count is treated as 0.
    uint32_t dataRows = comprehensive ? components * 7 : components;
    uint16_t lastRow = uint16_t(std::min<uint32_t>(dataRows + 3, 0xFFFF));
    uint8_t f = bp && bp->useCurrency ? FORMAT_CURRENCY : FORMAT_DEFAULT;

    std::vector<uint8_t> d;
    bytes(d, {0x00, 0x10, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00});
    word(d, lastRow);
    bytes(d, {0x00, 0x00, 0x01, 0x00, 0x1D, 0x00, 0x01, 0x0A, 0, 0, 0, 0, 0, 0, 0, 0});
    writeRecord(0x0000, d);

    // Readers refuse this record at its 32-byte length; 28 keep its tabled bytes.
    d = {0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x07, 0x25, 0x60, 0x01, 0x01, 0x00};
    d.resize(28, 0);
    writeRecord(0x0004, d);

    d = {0, 0, 0, 0};
    // Both variants bring the record to 20 bytes; the shorter list is filled up with zeros.
    if (comprehensive)
        bytes(d, {1, 0x19, 2, 0x0F, 3, 0x08, 4, 0x0A, 5, 0x0F, 6, 0x0F, 0, 0, 0, 0});
    else
        bytes(d, {1, 0x19, 2, 0x0F, 3, 0x0F, 4, 0x0F, 5, 0x0F, 6, 0x0F, 7, 0x0F, 8, 0x0F});
    writeRecord(0x0007, d);

    // Formats start at row 2, so 14 data rows get rows 2 to 15. The 32-bit counter lets the loop
    // end after row 0xFFFF, where a 16-bit one would wrap to 0.
    for (uint32_t r = 2; r < dataRows + 2 && r <= 0xFFFF; ++r) {
        d = {0, 0};
        word(d, uint16_t(r));
        if (comprehensive) {
            for (uint8_t format :
                 {FORMAT_DEFAULT, FORMAT_DEFAULT, f, FORMAT_DEFAULT, FORMAT_DEFAULT, f})
                formatEntry(d, format);
        } else {
            formatEntry(d, FORMAT_DEFAULT);
            for (int c = 0; c < 6; ++c)
                formatEntry(d, f);
            bytes(d, {f, 0}); // the first two bytes of an eighth entry
        }
        writeRecord(0x0013, d);
    }

    // While this is set, put centres its labels. It is cleared after the heads so that the labels
    // of the data rows are left-aligned.
    headingAlign = 1;
    writeWorksheetHeads(*this, worksheetHeads(kind, hasAdditional),
                        [&](uint16_t id) { put(loadText(id).c_str(), 0, 0, 0); });
    newLine();
    headingAlign = 0;
}

// The length field has 16 bits, so data must stay below 65536 bytes. The data is not written if
// the head fails.
int16_t TTYWKS::writeRecord(uint16_t opcode, const std::vector<uint8_t>& data) {
    uint8_t head[4];
    le::put16(head, opcode);
    le::put16(head + 2, uint16_t(data.size()));
    bool ok =
        _lwrite(file, head, 4) == 4 &&
        (data.empty() || _lwrite(file, data.data(), uint32_t(data.size())) == int32_t(data.size()));
    if (!ok)
        failed = true;
    return ok ? 1 : 0;
}

void TTYWKS::address(std::vector<uint8_t>& d) const {
    word(d, row);
    d.push_back(0);                   // sheet
    d.push_back(uint8_t(column + 1)); // the sheet's first column stays empty
}

// The pointer must lead to a whole Cell, not to characters, because sizeof(Cell) bytes are copied
// from it. Null gives the default Cell, an empty left-aligned label.
int16_t TTYWKS::putText(const char* prepared) {
    Cell cell;
    if (prepared)
        std::memcpy(&cell, prepared, sizeof cell);
    std::vector<uint8_t> d;
    address(d);
    switch (cell.kind) {
    case CELL_ZERO:
        // Zero has its own code, 0; smallNumber would give 9 for it.
        word(d, 0);
        writeRecord(0x0018, d);
        break;
    case CELL_SMALL:
        word(d, smallNumber(cell.value));
        writeRecord(0x0018, d);
        break;
    case CELL_NUMBER: {
        uint8_t real[10];
        extendedReal(cell.value, real);
        d.insert(d.end(), real, real + 10);
        writeRecord(0x0017, d);
        break;
    }
    default: {
        // The label's first character sets its alignment: ^ centred, " right, ' left. Centred wins
        // if both bits are set.
        d.push_back(cell.align & ALIGN_CENTRED ? '^' : cell.align & ALIGN_RIGHT ? '"' : '\'');
        const char* text = cell.text ? cell.text : "";
        size_t n = std::min(std::strlen(text), kMaxLabel);
        size_t at = d.size();
        // The extra byte stays 0 and ends the label: "Abc" takes 4 address bytes, the prefix, 3
        // characters and the zero, 9 bytes in all.
        d.resize(at + n + 1, 0);
        AnsiToOemBuff(text, reinterpret_cast<char*>(d.data() + at), UINT(n));
        writeRecord(0x0016, d);
        break;
    }
    }
    return 1;
}

int16_t TTYWKS::put(const char* text, double value, int16_t endOfLine, int16_t isNumber) {
    if (!text)
        text = "";
    Cell cell;
    cell.text = text;
    cell.value = value;
    // The order of the tests matters. The empty cell comes first so that it does not become a
    // zero, a text with a colon stays a label whatever its value, and zero is taken out before the
    // range test.
    if (std::strcmp(text, kEmptyCell) == 0) {
        cell.kind = CELL_LABEL;
    } else if (isNumber) {
        if (std::strchr(text, ':')) {
            cell.kind = CELL_LABEL;
            cell.align = ALIGN_RIGHT;
        } else if (value == 0) {
            cell.kind = CELL_ZERO;
        } else if (value >= -1 && value <= 1) {
            cell.kind = CELL_SMALL;
        } else {
            cell.kind = CELL_NUMBER;
        }
    } else {
        cell.kind = CELL_LABEL;
        cell.align = headingAlign ? ALIGN_CENTRED : 0;
    }
    putText(reinterpret_cast<const char*>(&cell));
    if (endOfLine)
        newLine();
    return 1;
}

int16_t TTYWKS::newLine() {
    ++row;
    column = 0;
    return 1;
}

int16_t TTYWKS::tab(int16_t) {
    ++column;
    return 1;
}

uint16_t TTYWKS::smallNumber(double value) {
    // The value in units of 0.0005 in the upper twelve bits, 1001 in the low four.
    int32_t units = int32_t(std::trunc(value / 0.0005));
    return uint16_t(int16_t(units * 16 + 9));
}

// Stores the leading 1 explicitly in bit 63 and biases the exponent by 0x3FFF. For 10, frexp gives
// 0.625 and 4, so m is 1.25 and e is 3; the exponent word is 0x4002 and bits 63 and 61 are set.
// Zero has no leading 1 and must not come here; put sends it as CELL_ZERO.
void TTYWKS::extendedReal(double value, uint8_t out[10]) {
    double magnitude = std::fabs(value);
    // The exact integer part of the binary logarithm, so that m lies in [1, 2).
    int exponent = 0;
    double m = std::frexp(magnitude, &exponent) * 2;
    int e = exponent - 1;
    uint16_t signExponent = uint16_t(e + 0x3FFF) | (value < 0 ? 0x8000 : 0);
    uint64_t significand = 0;
    for (int j = 0; j <= 62; ++j) {
        double bit = std::ldexp(1.0, -j);
        if (m >= bit) {
            significand |= uint64_t(1) << (63 - j);
            m -= bit;
        }
    }
    significand |= 1; // as the files were always written
    // The significand goes first, low byte first, and the sign and exponent fill the last two
    // bytes.
    le::put64(out, significand);
    le::put16(out + 8, signExponent);
}
