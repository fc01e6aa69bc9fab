#include "reports/TTYCSV.h"

#include <cstring>
#include <string>

V_DEFINE_CLASS(TTYCSV, TTY)

namespace {

// The report's empty cell.
constexpr const char* kEmptyCell = "    ";

} // namespace

TTYCSV::TTYCSV(FILE* stream, MapReport* job) : file(stream) {
    report = job;
}

void TTYCSV::write(const char* text, size_t n) {
    if (!file) {
        failed = true;
        return;
    }
    if (n && std::fwrite(text, 1, n, file) != n)
        failed = true;
}

int16_t TTYCSV::put(const char* text, double, int16_t endOfLine, int16_t) {
    if (!text)
        text = "";
    if (std::strcmp(text, kEmptyCell) != 0) {
        // Strict readers split a cell at a bare quote or line break as they do at a comma.
        if (std::strpbrk(text, ",\"\r\n")) {
            std::string cell = "\"";
            for (const char* c = text; *c; ++c) {
                if (*c == '"')
                    cell += '"';
                cell += *c;
            }
            cell += '"';
            write(cell.data(), cell.size());
        } else {
            write(text, std::strlen(text));
        }
    }
    if (endOfLine)
        newLine();
    return 1;
}

int16_t TTYCSV::newLine() {
    // The file is read as a DOS text file: every row ends with carriage return, line feed.
    write("\r\n", 2);
    return 1;
}

int16_t TTYCSV::tab(int16_t) {
    write(",", 1);
    return 1;
}
