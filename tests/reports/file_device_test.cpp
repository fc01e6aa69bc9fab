// The three file devices byte for byte: the Excel BIFF2 head and cells, the currency
// formats, the 1-2-3 head, row formats and cells with their number codes, and the CSV rules.
#include "ReportTestSupport.h"

#include "platform/base/Cp437.h"
#include "platform/base/Files.h"
#include "reports/MapReport.h"
#include "reports/TTYCSV.h"
#include "reports/TTYWKS.h"
#include "reports/TTYXLS.h"

#include <cstring>

namespace {

using Bytes = std::vector<uint8_t>;

// Takes ints so that expressions such as width >> 8 can stand in the list; each value is cut to
// its low byte.
Bytes bytesOf(std::initializer_list<int> list) {
    Bytes b;
    for (int v : list)
        b.push_back(uint8_t(v));
    return b;
}

void append(Bytes& b, const Bytes& more) {
    b.insert(b.end(), more.begin(), more.end());
}

// The ending zero is left out; a caller whose format needs one adds it.
void appendText(Bytes& b, const char* text) {
    b.insert(b.end(), text, text + std::strlen(text));
}

// A record: type, length and data.
Bytes record(int type, const Bytes& data) {
    // The head is type and data length, low byte first: type 0x0043 with 4 bytes of data starts 43
    // 00 04 00.
    Bytes b = bytesOf({type & 0xFF, type >> 8, int(data.size() & 0xFF), int(data.size() >> 8)});
    append(b, data);
    return b;
}

// The records of a BIFF or 1-2-3 byte stream, each with its type and data.
struct Record {
    int type;
    Bytes data;
};
// Walks the stream from head to head. A length that runs past the end fails the test, but the copy
// is clamped, so nothing is read beyond the buffer. One to three bytes left over at the end are
// passed over silently.
std::vector<Record> records(const Bytes& b) {
    std::vector<Record> out;
    for (size_t i = 0; i + 4 <= b.size();) {
        int type = b[i] | (b[i + 1] << 8);
        size_t n = size_t(b[i + 2] | (b[i + 3] << 8));
        EXPECT_LE(i + 4 + n, b.size());
        out.push_back({type, Bytes(b.begin() + long(i + 4),
                                   b.begin() + long(std::min(i + 4 + n, b.size())))});
        i += 4 + n;
    }
    return out;
}

// Gives each test its own map, with "$" in front of the amount and two decimals, and its own
// memory file. A device writes its head while it is constructed, so tests of cells note the size
// first and then look only at what follows.
class FileDeviceTest : public ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        map.processName.puts("Map");
        map.useCurrency = 1;
        map.sCurrency.puts("$");
        map.iCurrency = 0;
        map.iCurrDigits = 2;
        file = dosFile::openMemory();
    }
    void TearDown() override {
        _lclose(file);
        ReportTest::TearDown();
    }
    Bytes written() const { return *dosFile::memoryContents(file); }
    // What was written after the first n bytes.
    Bytes tail(size_t n) const {
        Bytes all = written();
        // The clamp keeps the start inside the buffer when fewer than n bytes were written; the
        // result is then empty.
        return Bytes(all.begin() + long(std::min(n, all.size())), all.end());
    }

    WfBusProcess map;
    MapReport job{nullptr, nullptr, nullptr, REPORT_COMPREHENSIVE};
    HFILE file{HFILE_ERROR};
};

// ---- Excel -----------------------------------------------------------------------------

TEST_F(FileDeviceTest, ExcelHeadOfAComprehensiveExportOfTenComponents) {
    TTYXLS device(file, &job, &map, 10, REPORT_COMPREHENSIVE, 0);
    Bytes expected;
    append(expected, bytesOf({0x09, 0x00, 0x04, 0x00, 0x02, 0x00, 0x10, 0x00})); // BOF
    append(expected, bytesOf({0x42, 0x00, 0x02, 0x00, 0xE4, 0x04}));             // CODEPAGE 1252
    // 0x00C8 is 200 twentieths of a point, so 10 points. The last byte, 5, is the length of the
    // name that follows.
    append(expected, bytesOf({0x31, 0x00, 0x0A, 0x00, 0xC8, 0x00, 0x00, 0x00, 0x05})); // FONT 0
    appendText(expected, "Arial");
    append(expected,
           bytesOf({0x31, 0x00, 0x0A, 0x00, 0xC8, 0x00, 0x01, 0x00, 0x05})); // FONT 1 bold
    appendText(expected, "Arial");
    // Each record gives the first and last column, here the same, and the width in 1/256 of a
    // character: 7680 is 30 characters and 3840 is 15.
    for (auto [column, width] : {std::pair{0, 7680}, {1, 3840}, {2, 1536}, {3, 2650}, {4, 3840}})
        append(expected,
               bytesOf({0x24, 0x00, 0x04, 0x00, column, column, width & 0xFF, width >> 8}));
    // 0x12 is the 18 characters of the format, and the record length 0x13 includes that count
    // byte. The order of the three formats matters, because cell formats refer to them by index: 0
    // number, 1 money, 2 time.
    append(expected, bytesOf({0x1E, 0x00, 0x13, 0x00, 0x12}));
    appendText(expected, "#,##0.00;-#,##0.00");
    append(expected, bytesOf({0x1E, 0x00, 0x15, 0x00, 0x14}));
    appendText(expected, "$#,##0.00;-$#,##0.00");
    append(expected, bytesOf({0x1E, 0x00, 0x09, 0x00, 0x08}));
    appendText(expected, "dd:hh:mm");
    // Cell formats: heading, bold label, label, time, money, number, blank.
    for (auto xf : {bytesOf({0, 0, 0, 2}), bytesOf({1, 0, 0, 0}), bytesOf({0, 0, 0, 0}),
                    bytesOf({0, 0, 2, 0}), bytesOf({0, 0, 1, 0}), bytesOf({0, 0, 0, 0}),
                    bytesOf({0, 0, 0, 0})})
        append(expected, record(0x0043, xf));
    // DIMENSIONS: rows 0 to 10 x 7 + 3 = 73, columns 0 to 7.
    append(expected, bytesOf({0x00, 0x00, 0x08, 0x00, 0, 0, 73, 0, 0, 0, 7, 0}));
    // The title at (0, 0) and the heads at row 1, centred (cell format 0: 00 00 02).
    Bytes title = bytesOf({0, 0, 0, 0, 0x00, 0x00, 0x02, 20});
    appendText(title, "COMPREHENSIVE REPORT");
    append(expected, record(0x0004, title));
    // A label is row, column, three attribute bytes, a length byte and the text.
    Bytes head = bytesOf({1, 0, 0, 0, 0x00, 0x00, 0x02, 8});
    appendText(head, "Workflow");
    append(expected, record(0x0004, head));
    Bytes got = written();
    // Without this stop the slice below could run past the end of a short stream.
    ASSERT_GE(got.size(), expected.size());
    EXPECT_EQ(Bytes(got.begin(), got.begin() + long(expected.size())), expected);
    // "Value", "Per", "Cycle Time", "Total Value" follow in columns 1 to 4 of row 1.
    auto rs = records(got);
    // In the order written: BOF, code page, fonts, column widths, number formats, cell formats,
    // dimensions, and six labels, which are the title and five heads.
    ASSERT_EQ(rs.size(), 1u + 1 + 2 + 5 + 3 + 7 + 1 + 6);
    const char* heads[] = {"Value", "Per", "Cycle Time", "Total Value"};
    for (int c = 0; c < 4; ++c) {
        // Counts back from the end, where the heads are. Byte 2 is the low byte of the column, and
        // the text starts at byte 8.
        const Record& r = rs[size_t(rs.size() - 4 + c)];
        EXPECT_EQ(r.type, 0x0004);
        EXPECT_EQ(r.data[2], c + 1);
        EXPECT_EQ(std::string(r.data.begin() + 8, r.data.end()), heads[c]);
    }
}

TEST_F(FileDeviceTest, ExcelCellsAndTheirAttributeBytes) {
    TTYXLS device(file, &job, &map, 1, REPORT_COMPREHENSIVE, 0);
    size_t head = written().size();
    // The device keeps the current cell itself: tab moves one column on, and a third argument of 1
    // ends the row. Rows 0 and 1 hold the title and the heads, so cells start in row 2.
    device.put("    ", 0, 0, 1); // (2,0) the empty cell: BLANK
    device.tab(0);
    device.put("$1,250.00", 1250, 0, 1); // (2,1) money
    device.tab(0);
    // 2 days, 4 hours and 30 minutes: 2 + 4.5 / 24 = 2.1875 days.
    device.put("2:4:30", 2.1875, 0, 1); // (2,2) a cycle time
    device.tab(0);
    device.put("Plain", 0, 0, 0); // (2,3) a label inside a row
    device.tab(0);
    device.put("Last", 0, 1, 0); // (2,4) the label ending the row: bold
    // The setting changes after the device was built, so the device has to consult the map when it
    // writes the cell.
    map.useCurrency = 0;
    device.put("7.00", 7, 1, 1); // (3,0) a number without currency
    Bytes got = written();
    Bytes cells(got.begin() + long(head), got.end());
    Bytes expected;
    // The fifth byte is the cell's index in the head's list of seven cell formats; 6 is the blank
    // one. The sixth repeats the number format in its low bits, 0x01 money and 0x02 time, and the
    // font in its top two, so 0x40 is the bold font 1.
    append(expected, record(0x0001, bytesOf({2, 0, 0, 0, 6, 0x00, 0x00})));
    Bytes money = bytesOf({2, 0, 1, 0, 4, 0x01, 0x00});
    append(money, bytesOf({0, 0, 0, 0, 0, 0x88, 0x93, 0x40})); // 1250.0
    append(expected, record(0x0003, money));
    Bytes time = bytesOf({2, 0, 2, 0, 3, 0x02, 0x00});
    append(time, bytesOf({0, 0, 0, 0, 0, 0x80, 0x01, 0x40})); // 2.1875
    append(expected, record(0x0003, time));
    Bytes plain = bytesOf({2, 0, 3, 0, 2, 0x00, 0x00, 5});
    appendText(plain, "Plain");
    append(expected, record(0x0004, plain));
    Bytes last = bytesOf({2, 0, 4, 0, 1, 0x40, 0x00, 4});
    appendText(last, "Last");
    append(expected, record(0x0004, last));
    Bytes number = bytesOf({3, 0, 0, 0, 5, 0x00, 0x00});
    append(number, bytesOf({0, 0, 0, 0, 0, 0, 0x1C, 0x40})); // 7.0
    append(expected, record(0x0003, number));
    EXPECT_EQ(cells, expected);
}

TEST_F(FileDeviceTest, ExcelLabelsOfTheOtherLayoutsAreAllBold) {
    TTYXLS device(file, &job, &map, 1, REPORT_CYCLE_TIMES, 0);
    size_t head = written().size();
    // This does not end a row, yet it is bold; in the comprehensive layout the same arguments give
    // the plain label format 2.
    device.put("Take order", 0, 0, 0);
    auto rs = records(tail(head));
    ASSERT_EQ(rs.size(), 1u);
    EXPECT_EQ(Bytes(rs[0].data.begin() + 4, rs[0].data.begin() + 7), bytesOf({1, 0x40, 0x00}));
}

TEST_F(FileDeviceTest, ExcelColumnWidthsAndHeadsOfTheValueLayout) {
    struct Case {
        int16_t hasAdditional;
        size_t columns;
    };
    for (Case c : {Case{0, 6}, Case{1, 7}}) {
        // A file for each case, so that the counts cover the head of one device only.
        HFILE f = dosFile::openMemory();
        TTYXLS device(f, &job, &map, 2, REPORT_VALUES, c.hasAdditional);
        auto rs = records(*dosFile::memoryContents(f));
        size_t widths = 0, labels = 0;
        for (auto& r : rs) {
            // The comparison adds 1 for a match and 0 otherwise.
            widths += r.type == 0x0024;
            labels += r.type == 0x0004;
        }
        EXPECT_EQ(widths, c.columns) << c.hasAdditional;
        EXPECT_EQ(labels, c.columns + 1) << c.hasAdditional; // the title and the heads
        _lclose(f);
    }
}

TEST_F(FileDeviceTest, TheFourCurrencyFormats) {
    struct Case {
        const char* symbol;
        int16_t placement;
        int16_t digits;
        const char* format;
    };
    // Placements 0 and 1 put the symbol before and after the number; 2 and 3 do the same with a
    // space between. 7 is out of range and gives the format of 0. Negative digits give no
    // decimals. The part after the semicolon is for negative amounts, with the minus ahead of
    // everything else.
    const Case cases[] = {
        {"$", 0, 2, "$#,##0.00;-$#,##0.00"},
        {"$", 1, 2, "#,##0.00$;-#,##0.00$"},
        {"$", 2, 2, "$ #,##0.00;-$ #,##0.00"},
        {"$", 3, 2, "#,##0.00 $;-#,##0.00 $"},
        {"$", 7, 2, "$#,##0.00;-$#,##0.00"},
        {"DM", 3, 0, "#,##0 DM;-#,##0 DM"},
        // A symbol of more than 9 characters and more than 8 decimals are cut.
        {"ABCDEFGHIJKLMNOP", 0, 15, "ABCDEFGHI#,##0.00000000;-ABCDEFGHI#,##0.00000000"},
        {"$", 0, -3, "$#,##0;-$#,##0"},
    };
    for (const Case& c : cases) {
        map.sCurrency.puts(c.symbol);
        map.iCurrency = c.placement;
        map.iCurrDigits = c.digits;
        TTYXLS device(dosFile::openMemory(), &job, &map, 0, 99, 0);
        // The longest case, nine symbol characters and eight decimals, needs 48 characters and the
        // ending zero.
        char out[TTYXLS::CURRENCY_FORMAT_SIZE];
        device.buildCurrencyFormat(out);
        EXPECT_STREQ(out, c.format) << c.symbol << " " << c.placement << " " << c.digits;
    }
}

TEST_F(FileDeviceTest, AnExcelLabelLongerThanARecordHoldsIsCutAt255) {
    TTYXLS device(file, &job, &map, 1, 99, 0);
    size_t head = written().size();
    std::string longText(400, 'x');
    device.put(longText.c_str(), 0, 0, 0);
    auto rs = records(tail(head));
    ASSERT_EQ(rs.size(), 1u);
    // Eight bytes come before the text. The last of them is the length, and one byte can hold no
    // more than 255.
    EXPECT_EQ(rs[0].data.size(), 8u + 255);
    EXPECT_EQ(rs[0].data[7], 255);
}

// ---- 1-2-3 -----------------------------------------------------------------------------

TEST_F(FileDeviceTest, Lotus123HeadAndRowFormatsOfAComprehensiveExport) {
    TTYWKS device(file, &job, &map, 10, REPORT_COMPREHENSIVE, 0);
    auto rs = records(written());
    ASSERT_GE(rs.size(), 3u);
    EXPECT_EQ(rs[0].type, 0x0000);
    // The 73 is 10 x 7 + 3, the same row count as in the Excel DIMENSIONS record.
    EXPECT_EQ(rs[0].data,
              bytesOf({0x00, 0x10, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 73, 0, 0x00, 0x00, 0x01,
                       0x00, 0x1D, 0x00, 0x01, 0x0A, 0,    0,    0,    0,  0, 0,    0,    0}));
    Bytes four = bytesOf({0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x07, 0x25, 0x60, 0x01, 0x01, 0x00});
    four.resize(28, 0); // readers refuse the record at 32 bytes
    EXPECT_EQ(rs[1].type, 0x0004);
    EXPECT_EQ(rs[1].data, four);
    EXPECT_EQ(rs[2].type, 0x0007);
    EXPECT_EQ(rs[2].data, bytesOf({0, 0,    0, 0,    1, 0x19, 2, 0x0F, 3, 0x08,
                                   4, 0x0A, 5, 0x0F, 6, 0x0F, 0, 0,    0, 0}));
    // 70 row formats for rows 2 to 71, the value columns in currency (A2).
    size_t formats = 0;
    // formats rises together with i, so row stays in step with the record. The loop ends at the
    // first record of another type, which must be the title.
    for (size_t i = 3; i < rs.size() && rs[i].type == 0x0013; ++i, ++formats) {
        int row = int(2 + formats);
        // After the row number come four-byte entries from column A on. The two with 0xA2 are the
        // third and sixth, columns C and F; the heads start in column B.
        EXPECT_EQ(rs[i].data, bytesOf({0,    0, row & 0xFF, row >> 8, 0xFF, 0, 0,    0, 0xFF, 0,
                                       0,    0, 0xA2,       0,        0,    0, 0xFF, 0, 0,    0,
                                       0xFF, 0, 0,          0,        0xA2, 0, 0,    0}));
    }
    EXPECT_EQ(formats, 70u);
    // The title in row 0 at column B, centred; the first head in row 1.
    const Record& title = rs[3 + formats];
    EXPECT_EQ(title.type, 0x0016);
    // A label is row, sheet, column, an alignment character, the text and an ending zero.
    Bytes t = bytesOf({0, 0, 0, 1, '^'});
    appendText(t, "COMPREHENSIVE REPORT");
    t.push_back(0);
    EXPECT_EQ(title.data, t);
    Bytes w = bytesOf({1, 0, 0, 1, '^'});
    appendText(w, "Workflow");
    w.push_back(0);
    EXPECT_EQ(rs[4 + formats].data, w);
}

TEST_F(FileDeviceTest, Lotus123RowFormatsOfTheOtherLayouts) {
    for (int16_t currency : {0, 1}) {
        map.useCurrency = currency;
        HFILE f = dosFile::openMemory();
        TTYWKS device(f, &job, &map, 10, REPORT_CYCLE_TIMES, 0);
        auto rs = records(*dosFile::memoryContents(f));
        EXPECT_EQ(rs[0].data[8], 13); // LR = 10 + 3
        // In this layout the currency setting decides the entries of all columns from B on, not
        // just some.
        int F = currency ? 0xA2 : 0xFF;
        size_t formats = 0;
        for (size_t i = 3; i < rs.size() && rs[i].type == 0x0013; ++i, ++formats) {
            int row = int(2 + formats);
            // Only rows 2 to 11 occur, so the row number fits in one byte. Column A keeps 0xFF
            // whatever the currency setting is.
            Bytes expected = bytesOf({0, 0, row, 0, 0xFF, 0, 0, 0});
            for (int c = 0; c < 6; ++c)
                append(expected, bytesOf({F, 0, 0, 0}));
            append(expected, bytesOf({F, 0})); // the short eighth entry
            EXPECT_EQ(rs[i].data, expected);
        }
        EXPECT_EQ(formats, 10u);
        EXPECT_EQ(rs[2].data, bytesOf({0, 0,    0, 0,    1, 0x19, 2, 0x0F, 3, 0x0F,
                                       4, 0x0F, 5, 0x0F, 6, 0x0F, 7, 0x0F, 8, 0x0F}));
        _lclose(f);
    }
}

TEST_F(FileDeviceTest, Lotus123CellsAndNumberCodes) {
    TTYWKS device(file, &job, &map, 1, 99, 0);
    size_t head = written().size();
    struct Case {
        const char* text;
        double value;
        int16_t isNumber;
        int type;
        Bytes data; // after the address
    };
    // Small numbers are stored as steps of 0.0005, times 16 plus 9, in a signed 16-bit word. -0.25
    // gives -500 x 16 + 9 = -7991, which is 0xE0C9. 0.00049 is less than one step and is cut to 0,
    // not rounded up. 1.5 would give 48009, more than 32767, so it goes out as a ten-byte real in
    // record 0x0017. The text matters too: a time or a blank passed as a number still becomes a
    // label, right-aligned with '"' or left-aligned with an apostrophe.
    const Case cases[] = {
        {"0.50", 0.5, 1, 0x0018, bytesOf({0x89, 0x3E})},    // 1000 x 16 + 9
        {"-0.25", -0.25, 1, 0x0018, bytesOf({0xC9, 0xE0})}, // -500 x 16 + 9
        {"0.00", 0.00049, 1, 0x0018, bytesOf({0x09, 0x00})},
        {"0", 0.0, 1, 0x0018, bytesOf({0x00, 0x00})},
        {"1.00", 1.0, 1, 0x0018, bytesOf({0x09, 0x7D})}, // 2000 x 16 + 9
        {"1.50", 1.5, 1, 0x0017, bytesOf({1, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0x3F})},
        {"10.00", 10.0, 1, 0x0017, bytesOf({1, 0, 0, 0, 0, 0, 0, 0xA0, 0x02, 0x40})},
        {"-10.00", -10.0, 1, 0x0017, bytesOf({1, 0, 0, 0, 0, 0, 0, 0xA0, 0x02, 0xC0})},
        {"8.00", 8.0, 1, 0x0017, bytesOf({1, 0, 0, 0, 0, 0, 0, 0x80, 0x02, 0x40})},
        {"2:04:30", 2.1875, 1, 0x0016, bytesOf({'"', '2', ':', '0', '4', ':', '3', '0', 0})},
        {"    ", 0.0, 1, 0x0016, bytesOf({'\'', ' ', ' ', ' ', ' ', 0})},
        {"Text", 0.0, 0, 0x0016, bytesOf({'\'', 'T', 'e', 'x', 't', 0})},
        // Outside ASCII the label is in code page 437: e acute 82, u umlaut 81, A grave A.
        {"\xE9\xFC\xC0", 0.0, 0, 0x0016, bytesOf({'\'', 0x82, 0x81, 'A', 0})},
    };
    // Ending the row after each cell puts case i in row i + 1, which the expected address below
    // relies on.
    for (const Case& c : cases)
        device.put(c.text, c.value, 1, c.isNumber);
    auto rs = records(tail(head));
    // Stops on a wrong count, since the loop uses one index for both lists.
    ASSERT_EQ(rs.size(), std::size(cases));
    for (size_t i = 0; i < rs.size(); ++i) {
        SCOPED_TRACE(cases[i].text);
        EXPECT_EQ(rs[i].type, cases[i].type);
        Bytes expected = bytesOf({int(i + 1), 0, 0, 1}); // from row 1, sheet 0, column B
        append(expected, cases[i].data);
        EXPECT_EQ(rs[i].data, expected);
    }
}

TEST_F(FileDeviceTest, TheExtendedRealOfTen) {
    uint8_t real[10];
    TTYWKS::extendedReal(10.0, real);
    // 10 is 1.25 x 2^3. The exponent is 16383 + 3 = 0x4002, in the last two bytes, and the
    // mantissa 1.25 with its leading bit written out has 0xA0 on top. The lowest mantissa byte is
    // expected to be 1, as in the cell records.
    EXPECT_EQ(Bytes(real, real + 10), bytesOf({0x01, 0, 0, 0, 0, 0, 0, 0xA0, 0x02, 0x40}));
}

TEST_F(FileDeviceTest, ALotus123LabelLongerThanItsRecordIsCut) {
    TTYWKS device(file, &job, &map, 1, 99, 0);
    size_t head = written().size();
    std::string longText(600, 'y');
    device.put(longText.c_str(), 0, 0, 0);
    auto rs = records(tail(head));
    ASSERT_EQ(rs.size(), 1u);
    // Three address bytes would not be enough: the row takes two, sheet and column one each. Then
    // come the alignment character, 295 of the 600 characters and the ending zero.
    EXPECT_EQ(rs[0].data.size(), 4u + 1 + 295 + 1);
}

TEST_F(FileDeviceTest, AnsiToOemTable) {
    struct Case {
        uint8_t ansi;
        uint8_t oem;
    };
    const Case cases[] = {{'A', 'A'},   {0xE9, 0x82}, {0xFC, 0x81}, {0xE8, 0x8A}, {0xC4, 0x8E},
                          {0xDF, 0xE1}, {0xA3, 0x9C}, {0xC0, 'A'},  {0x80, 'E'},  {0x93, '"'},
                          {0xA0, 0xFF}, {0xB0, 0xF8}, {0xFF, 0x98}, {0xDE, '?'}};
    for (const Case& c : cases)
        EXPECT_EQ(cp437::fromWindows1252(c.ansi), c.oem) << int(c.ansi);
    char text[] = "Caf\xE9";
    // Source and target are the same array, so the conversion must work in place, one byte for
    // one.
    EXPECT_EQ(AnsiToOem(text, text), -1);
    EXPECT_STREQ(text, "Caf\x82");
}

// ---- CSV -------------------------------------------------------------------------------

TEST_F(FileDeviceTest, CsvRules) {
    struct Case {
        std::vector<const char*> cells;
        std::string line;
    };
    // A cell is quoted if it holds a comma, a quote or a line break, and quotes inside it are
    // doubled. A cell of blanks is written as nothing, but its commas stay, so later cells keep
    // their column.
    const std::vector<Case> cases = {
        {{"a", "b"}, "a,b\r\n"},
        {{"$1,250.00", "12.00"}, "\"$1,250.00\",12.00\r\n"},
        {{"x", "    ", "y"}, "x,,y\r\n"},
        {{"say \"hi\", ok"}, "\"say \"\"hi\"\", ok\"\r\n"},
        {{"a\"b"}, "\"a\"\"b\"\r\n"},
        {{"line\r\nbreak"}, "\"line\r\nbreak\"\r\n"},
        {{kOddName},
         "\"Caf\xE9 \"\"Cr\xE8me\"\", S\xFC"
         "d\"\r\n"},
    };
    for (const Case& c : cases) {
        char* buffer = nullptr;
        size_t size = 0;
        // open_memstream sets buffer and size when the stream is flushed or closed, so they are
        // read only after fclose. The buffer belongs to the caller and has to be freed.
        FILE* stream = open_memstream(&buffer, &size);
        {
            // The inner block ends the device's life before its stream is closed.
            TTYCSV device(stream, &job);
            for (size_t i = 0; i < c.cells.size(); ++i) {
                if (i)
                    device.tab(0);
                // Only the last cell passes 1 for the end of the line, which writes the CR LF.
                device.put(c.cells[i], 0, i + 1 == c.cells.size(), 0);
            }
            EXPECT_FALSE(device.writeFailed());
        }
        std::fclose(stream);
        EXPECT_EQ(std::string(buffer, size), c.line);
        std::free(buffer);
    }
}

TEST_F(FileDeviceTest, AFailedWriteIsNoticed) {
    // The head of a comprehensive export is longer than 100 bytes, so the failure comes while the
    // device is being constructed, before any put.
    dosFile::failWritesAfter(100);
    HFILE f = _lcreat("failing.xls", 0);
    ASSERT_NE(f, HFILE_ERROR);
    TTYXLS device(f, &job, &map, 1, REPORT_COMPREHENSIVE, 0);
    EXPECT_TRUE(device.writeFailed());
    // The fault is not tied to this file's handle, so it is cleared before other work with files
    // goes on.
    dosFile::clearFaults();
    _lclose(f);
    dosFile::remove("failing.xls");
}

} // namespace
