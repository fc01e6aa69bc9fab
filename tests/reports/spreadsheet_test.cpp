// The exports of the sample map in all three layouts and file forms, opened by a spreadsheet
// program (Gnumeric's ssconvert): every cell it reads is the text or the figure the report
// wrote, labels outside ASCII included.
#include "ReportTestSupport.h"

#include "frame/DosMapFileDI.h"
#include "platform/base/Cp1252.h"
#include "reports/MapReport.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <sstream>

namespace {

struct Cell {
    std::string text;
    double value{0};
    bool isNumber{false};
};
using Grid = std::vector<std::vector<Cell>>;

// The cells as the report put them: a tab moves right, a line end down.
class GridTTY : public TTY {
public:
    int16_t put(const char* text, double value, int16_t endOfLine, int16_t isNumber) override {
        if (grid.size() <= row)
            grid.resize(row + 1);
        auto& line = grid[row];
        if (line.size() <= column)
            line.resize(column + 1);
        line[column] = {text ? text : "", value, isNumber != 0};
        if (endOfLine)
            newLine();
        return 1;
    }
    int16_t tab(int16_t) override {
        ++column;
        return 1;
    }
    int16_t newLine() override {
        ++row;
        column = 0;
        if (grid.size() < row)
            grid.resize(row);
        return 1;
    }
    Grid grid;
    size_t row{0};
    size_t column{0};
};

// One line of the converter's output: every field quoted, doubled quotes inside.
std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < line.size()) {
        EXPECT_EQ(line[i], '"') << line;
        std::string f;
        for (++i; i < line.size(); ++i) {
            if (line[i] == '"') {
                if (i + 1 < line.size() && line[i + 1] == '"') {
                    f += '"';
                    ++i;
                    continue;
                }
                ++i;
                break;
            }
            f += line[i];
        }
        out.push_back(f);
        if (i < line.size() && line[i] == ',')
            ++i;
    }
    return out;
}

// The sheet as ssconvert reads it, raw values or values as displayed. A file named .csv
// makes Gnumeric guess its separator from the first line that begins with a quote, and it
// steps over the comma after that field: before "$0.00" it takes the "$" for the separator.
// The same bytes under another name are read with the comma.
std::vector<std::vector<std::string>> convert(std::string file, bool lotus, bool csv, bool raw) {
    if (csv) {
        std::string copy = file + ".txt";
        std::system(("cp '" + file + "' '" + copy + "'").c_str());
        file = copy;
    }
    std::string out = file + (raw ? ".raw.txt" : ".shown.txt");
    std::string command = std::string("ssconvert ") + (lotus ? "-I Gnumeric_lotus:lotus " : "") +
                          (csv ? "-I Gnumeric_stf:stf_csvtab " : "") +
                          "-O 'format=" + (raw ? "raw" : "preserve") +
                          " quoting-mode=always separator=,' -T Gnumeric_stf:stf_assistant '" +
                          file + "' '" + out + "' > /dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(fileText(out));
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        rows.push_back(fields(line));
    }
    return rows;
}

bool sameNumber(const std::string& text, double expected) {
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    return end && *end == 0 && !text.empty() &&
           std::fabs(v - expected) <= 1e-9 * std::max(1.0, std::fabs(expected));
}

// The numbers of a text, in order: "0:01:30" and "0:1:30" both give 0, 1, 30.
std::vector<long> numbersOf(const std::string& text) {
    std::vector<long> out;
    for (const char* p = text.c_str(); *p;) {
        if (std::isdigit(static_cast<unsigned char>(*p))) {
            char* end;
            out.push_back(std::strtol(p, &end, 10));
            p = end;
        } else {
            ++p;
        }
    }
    return out;
}

enum class Form { Xls, Wk3, Csv };

class SpreadsheetTest : public ReportTest,
                        public ::testing::WithParamInterface<std::tuple<Form, int16_t>> {};

TEST_P(SpreadsheetTest, EveryCellIsWhatTheReportWrote) {
    if (std::system("command -v ssconvert > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "ssconvert (gnumeric) is not installed";
    auto [form, kind] = GetParam();
    SampleMap s = sampleMap();
    GridTTY expected;
    {
        MapReport rows(nullptr, nullptr, nullptr, kind);
        rows.setDevice(&expected);
        rows.writeCostReport(s.map.get(), nullptr);
        rows.setDevice(nullptr);
    }
    while (!expected.grid.empty() && expected.grid.back().empty())
        expected.grid.pop_back();
    const char* ext = form == Form::Xls ? ".xls" : form == Form::Wk3 ? ".wk3" : ".csv";
    std::strcpy(exportChoice.extension, ext);
    std::string file = "sample" + std::to_string(kind) + ext;
    MapReport job(nullptr, nullptr, nullptr, kind);
    ASSERT_EQ(job.writeCostReport(s.map.get(), file.c_str()), 1);

    auto raw = convert(file, form == Form::Wk3, form == Form::Csv, true);
    auto shown = convert(file, form == Form::Wk3, form == Form::Csv, false);
    // The worksheets have their title and heads above the data.
    size_t first = form == Form::Csv ? 0 : 2;
    if (form != Form::Csv) {
        static const char* titles[] = {"COMPREHENSIVE REPORT", "CYCLE TIME REPORT", "VALUE REPORT"};
        ASSERT_GE(raw.size(), 2u);
        EXPECT_EQ(raw[0][0], titles[kind - REPORT_COMPREHENSIVE]);
        EXPECT_EQ(raw[1][0], "Workflow");
    }
    ASSERT_EQ(raw.size(), first + expected.grid.size());
    int checked = 0;
    for (size_t r = 0; r < expected.grid.size(); ++r) {
        const auto& want = expected.grid[r];
        const auto& got = raw[first + r];
        for (size_t c = 0; c < got.size(); ++c) {
            SCOPED_TRACE(file + " row " + std::to_string(r) + " column " + std::to_string(c));
            Cell cell = c < want.size() ? want[c] : Cell{};
            std::string text = cp1252::toUtf8(cell.text);
            if (cell.text == "    ") {
                // The empty cell: nothing in Excel and CSV, a label of four blanks in 1-2-3.
                EXPECT_EQ(got[c], form == Form::Wk3 ? "    " : "");
            } else if (!cell.isNumber ||
                       (form == Form::Wk3 && cell.text.find(':') != std::string::npos)) {
                EXPECT_EQ(got[c], text);
            } else if (form == Form::Csv && cell.text.find(':') != std::string::npos) {
                // A spreadsheet reads the text 0:1:30 as a clock time; its three numbers stay.
                EXPECT_EQ(numbersOf(shown[first + r][c]), numbersOf(cell.text))
                    << shown[first + r][c];
            } else {
                EXPECT_TRUE(sameNumber(got[c], cell.value)) << got[c] << " for " << cell.text;
            }
            ++checked;
        }
    }
    EXPECT_GT(checked, 40);
}

// What an Excel reader makes of the cell formats: the heading centred, the names of the
// comprehensive layout bold and its other labels plain, money in the map's currency format.
TEST_F(ReportTest, AnExcelReaderShowsTheCellFormats) {
    if (std::system("command -v ssconvert > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "ssconvert (gnumeric) is not installed";
    SampleMap s = sampleMap();
    std::strcpy(exportChoice.extension, ".xls");
    MapReport job(nullptr, nullptr, nullptr, REPORT_COMPREHENSIVE);
    ASSERT_EQ(job.writeCostReport(s.map.get(), "look.xls"), 1);
    ASSERT_EQ(std::system("ssconvert -T Gnumeric_html:html40 look.xls look.html > /dev/null 2>&1"),
              0);
    std::string html = fileText("look.html");
    auto shows = [&](const char* pattern) { return std::regex_search(html, std::regex(pattern)); };
    EXPECT_TRUE(shows(R"(align="center"[^>]*>COMPREHENSIVE REPORT<)")) << html;
    EXPECT_TRUE(shows(R"(align="center"[^>]*>Total Value<)"));
    EXPECT_TRUE(shows(R"(<b>Take order</b>)"));
    EXPECT_TRUE(shows(R"(>Preparation<)"));
    EXPECT_FALSE(shows(R"(<b>Preparation</b>)"));
    EXPECT_TRUE(shows(R"(>\$1,364\.50<)"));
}

std::string caseName(const ::testing::TestParamInfo<std::tuple<Form, int16_t>>& info) {
    static const char* forms[] = {"Xls", "Wk3", "Csv"};
    static const char* kinds[] = {"Comprehensive", "CycleTimes", "Values"};
    return std::string(forms[int(std::get<0>(info.param))]) +
           kinds[std::get<1>(info.param) - REPORT_COMPREHENSIVE];
}

INSTANTIATE_TEST_SUITE_P(AllForms, SpreadsheetTest,
                         ::testing::Combine(::testing::Values(Form::Xls, Form::Wk3, Form::Csv),
                                            ::testing::Values(int16_t(REPORT_COMPREHENSIVE),
                                                              int16_t(REPORT_CYCLE_TIMES),
                                                              int16_t(REPORT_VALUES))),
                         caseName);

} // namespace
