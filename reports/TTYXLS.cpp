/*
 * Turns report text and numbers into the BIFF2 records of an Excel worksheet, each a type and
 * length head followed by little-endian data. The constructor sends the sheet-wide records and the
 * heading rows; afterwards put picks a record type and cell attributes, putText lays out the
 * record and writeRecord sends it to the file handle. The current cell, the record type and the
 * attributes are state shared by these methods. Only newLine and tab move the cell, so two puts
 * without a tab between them address the same cell.
 */
#include "reports/TTYXLS.h"

#include "model/WfBusProcess.h"
#include "platform/base/ByteOrder.h"
#include "platform/base/Files.h"
#include "platform/base/Resources.h"
#include "reports/MapReport.h"
#include "reports/ReportTexts.h"
#include "reports/WorksheetHeads.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

V_DEFINE_CLASS(TTYXLS, TTY)

namespace {

// put compares with exactly these four spaces to choose a BLANK record; an empty text does not
// match and becomes a zero-length label, or a number if it is marked as one.
constexpr const char* kEmptyCell = "    ";
// A LABEL or FORMAT text has a one-byte length.
constexpr size_t kMaxText = 255;
// The longest currency symbol and decimal count the format is built with.
constexpr size_t kMaxSymbol = 9;
constexpr int16_t kMaxDigits = 8;

// The cell formats, one per kind of cell, in the order of their XF records; a cell's first
// attribute byte names its record.
enum Xf : uint8_t { XF_HEADING, XF_BOLD_LABEL, XF_LABEL, XF_TIME, XF_MONEY, XF_NUMBER, XF_BLANK };
// Of each: font, number format, alignment (2 centred).
constexpr uint8_t kXfRecords[][3] = {
    {0, 0, 2}, {1, 0, 0}, {0, 0, 0}, {0, 2, 0}, {0, 1, 0}, {0, 0, 0}, {0, 0, 0},
};
constexpr uint8_t FONT_BOLD = 0x40; // font 1 in the top bits of the second attribute byte

// Fills the ten bytes of a FONT record: height, attribute bits, then the length byte and the name
// without a terminator (2 + 2 + 1 + 5).
void writeFont(uint8_t* d, uint16_t attributes) {
    le::put16(d, 200); // ten points in twentieths
    le::put16(d + 2, attributes);
    d[4] = 5;
    std::memcpy(d + 5, "Arial", 5);
}

} // namespace

// The order of the records matters because later ones refer to earlier ones by position: cell
// formats name fonts and number formats by index, and cells name cell formats.
TTYXLS::TTYXLS(HFILE fd, MapReport* job, WfBusProcess* bp, int16_t componentCount, int16_t k,
               int16_t hasAdditional)
    : businessProcess(bp), kind(k), file(fd) {
    report = job;
    uint8_t d[16]{};
    le::put16(d, 2);
    le::put16(d + 2, 0x10);
    writeRecord(0x0009, d, 4); // BOF: version 2, worksheet
    le::put16(d, 1252);
    writeRecord(0x0042, d, 2); // CODEPAGE: the labels are Windows-1252
    writeFont(d, 0);
    writeRecord(0x0031, d, 10);
    // Attribute bit 0 is bold, so font 1 is the bold one that kXfRecords and FONT_BOLD select.
    writeFont(d, 1);
    writeRecord(0x0031, d, 10);

    static const uint16_t kComprehensive[] = {7680, 3840, 1536, 2650, 3840};
    static const uint16_t kOthers[] = {7680, 3840, 3840, 3840, 3840, 3840, 3840};
    const uint16_t* widths = kind == REPORT_COMPREHENSIVE ? kComprehensive : kOthers;
    // The count must stay within the chosen table: five widths for the comprehensive layout, seven
    // for the others.
    int columns =
        kind == REPORT_COMPREHENSIVE ? 5 : (kind == REPORT_VALUES && hasAdditional ? 7 : 6);
    for (int c = 0; c < columns; ++c) {
        d[0] = d[1] = uint8_t(c);
        le::put16(d + 2, widths[c]);
        writeRecord(0x0024, d, 4); // COLWIDTH
    }

    // With FORMAT set, putText writes a number format that has no cell position. The order fixes
    // the indexes used in kXfRecords and put: 0 number, 1 currency, 2 time.
    recordType = FORMAT;
    char currency[CURRENCY_FORMAT_SIZE];
    buildCurrencyFormat(currency);
    putText(loadText(reporttext::FORMAT_NUMBER).c_str());
    putText(currency);
    putText(loadText(reporttext::FORMAT_TIME).c_str());

    // Readers show no format, bold or centring, or drop the labels, without cell formats.
    for (auto& xf : kXfRecords) {
        d[0] = xf[0];
        d[1] = 0;
        d[2] = xf[1];
        d[3] = xf[2];
        writeRecord(0x0043, d, 4);
    }

    // Two components give 2 * 7 + 3 = 17 rows and a negative count gives 3. The sum is made in 32
    // bits and capped, since 32767 components would overflow the 16-bit field.
    uint32_t rows =
        std::min<uint32_t>(uint32_t(std::max<int16_t>(componentCount, 0)) * 7 + 3, 0xFFFF);
    // Clears what the cell formats left in the buffer, so that first row and first column are
    // zero.
    std::memset(d, 0, 8);
    le::put16(d + 2, uint16_t(rows));
    le::put16(d + 6, 7);
    writeRecord(0x0000, d, 8); // DIMENSIONS

    recordType = LABEL;
    setCell(XF_HEADING, 0x00, 0x02);
    writeWorksheetHeads(*this, worksheetHeads(kind, hasAdditional),
                        [&](uint16_t id) { putText(loadText(id).c_str()); });
    setCell(XF_LABEL, 0, 0);
    // Leaves the heads row, so data start at row index 2, or at 1 for a kind without heading rows.
    newLine();
}

// The attributes stay in force until the next call. formatAndFont has to agree with the record
// that xf names: XF_TIME goes with 0x02 because its record uses number format 2.
void TTYXLS::setCell(uint8_t xf, uint8_t formatAndFont, uint8_t alignment) {
    cellAttributes[0] = xf;
    cellAttributes[1] = formatAndFont;
    cellAttributes[2] = alignment;
}

// A short write sets failed, which is not cleared again; later records are still attempted.
void TTYXLS::writeRecord(uint16_t type, const uint8_t* data, uint16_t length) {
    uint8_t head[4];
    le::put16(head, type);
    le::put16(head + 2, length);
    if (_lwrite(file, head, 4) != 4 || (length && _lwrite(file, data, length) != length))
        failed = true;
}

// The buffer fits the largest record, a label of 8 + 255 bytes; longer texts are cut and null
// counts as empty.
int16_t TTYXLS::putText(const char* data) {
    uint8_t d[8 + kMaxText]{};
    if (recordType == FORMAT) {
        size_t n = data ? std::min(std::strlen(data), kMaxText) : 0;
        d[0] = uint8_t(n);
        std::memcpy(d + 1, data, n);
        writeRecord(0x001E, d, uint16_t(n + 1));
        return 1;
    }
    le::put16(d, row);
    le::put16(d + 2, column);
    std::memcpy(d + 4, cellAttributes, 3);
    switch (recordType) {
    case BLANK:
        writeRecord(0x0001, d, 7);
        break;
    case NUMBER: {
        double value = 0;
        if (data)
            std::memcpy(&value, data, sizeof value);
        le::putDouble(d + 7, value);
        writeRecord(0x0003, d, 15);
        break;
    }
    default: {
        size_t n = data ? std::min(std::strlen(data), kMaxText) : 0;
        d[7] = uint8_t(n);
        std::memcpy(d + 8, data, n);
        writeRecord(0x0004, d, uint16_t(8 + n));
        break;
    }
    }
    return 1;
}

// The record type and attributes are set anew for each cell, so nothing carries over from the one
// before.
int16_t TTYXLS::put(const char* text, double value, int16_t endOfLine, int16_t isNumber) {
    if (!text)
        text = "";
    if (std::strcmp(text, kEmptyCell) == 0) {
        recordType = BLANK;
        setCell(XF_BLANK, 0, 0);
        putText(nullptr);
    } else if (isNumber) {
        recordType = NUMBER;
        // For a number the text only selects the format; the cell holds value, passed on as its
        // raw bytes. A colon means time and takes precedence over currency.
        if (std::strchr(text, ':'))
            setCell(XF_TIME, 0x02, 0);
        else if (businessProcess && businessProcess->useCurrency)
            setCell(XF_MONEY, 0x01, 0);
        else
            setCell(XF_NUMBER, 0, 0);
        putText(reinterpret_cast<const char*>(&value));
    } else {
        recordType = LABEL;
        // In the comprehensive layout only a label that ends its line is bold; in the other
        // layouts each label is.
        if (endOfLine || kind != REPORT_COMPREHENSIVE)
            setCell(XF_BOLD_LABEL, FONT_BOLD, 0);
        else
            setCell(XF_LABEL, 0, 0);
        putText(text);
    }
    if (endOfLine)
        newLine();
    return 1;
}

int16_t TTYXLS::newLine() {
    ++row;
    column = 0;
    return 1;
}

int16_t TTYXLS::tab(int16_t) {
    ++column;
    return 1;
}

// Joins a positive and a negative section with a semicolon. With symbol "$", two digits and the
// number text "#,##0", placement 1 gives "#,##0.00$;-#,##0.00$" and placement 2 "$ #,##0.00;-$
// #,##0.00". Without a process there is neither symbol nor decimals.
void TTYXLS::buildCurrencyFormat(char* out) const {
    std::string number = loadText(reporttext::FORMAT_THOUSANDS);
    std::string symbol;
    int16_t digits = 0, placement = 0;
    if (businessProcess) {
        symbol = businessProcess->sCurrency.str().substr(0, kMaxSymbol);
        digits = std::clamp<int16_t>(businessProcess->iCurrDigits, 0, kMaxDigits);
        placement = businessProcess->iCurrency;
    }
    std::string decimals = digits ? "." + std::string(size_t(digits), '0') : "";
    const char *s = symbol.c_str(), *n = number.c_str(), *d = decimals.c_str();
    switch (placement) {
    case 1:
        std::snprintf(out, CURRENCY_FORMAT_SIZE, "%s%s%s;-%s%s%s", n, d, s, n, d, s);
        break;
    case 2:
        std::snprintf(out, CURRENCY_FORMAT_SIZE, "%s %s%s;-%s %s%s", s, n, d, s, n, d);
        break;
    case 3:
        std::snprintf(out, CURRENCY_FORMAT_SIZE, "%s%s %s;-%s%s %s", n, d, s, n, d, s);
        break;
    default:
        std::snprintf(out, CURRENCY_FORMAT_SIZE, "%s%s%s;-%s%s%s", s, n, d, s, n, d);
        break;
    }
}
