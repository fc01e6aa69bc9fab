// The settings file: where it is, what each key holds, the load at start, the groups that
// are written back, and the recent files. Values read are outside input: every field ends
// within its range and its room.
#include "frame/KelvoModel.h"

#include "foundation/AppError.h"
#include "foundation/AppEvent.h"
#include "foundation/IniFile.h"
#include "model/AppSettings.h"
#include "platform/base/Resources.h"
#include "platform/base/VPathString.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <string>

namespace {

// String-table numbers of the file, its section and its keys.
enum Key : UINT {
    // The file's name, its section and its keys are all looked up in the string table by these
    // numbers, so their spelling lives in the resources, and a changed number reads and writes a
    // different entry.
    FILE_NAME = 1001,
    FOLDER_VARIABLE = 1002,
    SECTION = 1003,
    MAP_AUTHOR = 1020,
    MAP_PATH = 1021,
    WORKFLOW_TYPE = 1030,
    FONT_FACE = 1045,
    FONT_SIZE = 1046,
    FONT_BOLD = 1047,
    FONT_ITALIC = 1048,
    FONT_CHARSET = 1049,
    TEXT_FONT_FACE = 1055,
    TEXT_FONT_SIZE = 1056,
    TEXT_FONT_BOLD = 1057,
    TEXT_FONT_ITALIC = 1058,
    STATUS_BAR = 1060,
    WORKFLOW_VALUE_DISPLAY = 1065,
    SHOW_QUADS = 1068,
    USE_CURRENCY = 1069,
    SHOW_CUST_PERF = 1072,
    SHOW_FORM_LABEL = 1073,
    SHOW_TOTAL = 1074,
    WORKFLOW_TITLE = 1075,
    ICON_BAR = 1080,
    ICON_BAR_RECT = 1090,
    ICON_BAR_RES = 1091,
    APP_RECT = 1095,
    APP_MAXIMIZED = 1096,
    ICON_BAR_SET = 1097,
    INPUT_COMPLETION = 1098,
    BORDER = 1100,
    HEADER = 1103,
    FOOTER = 1106,
    PAGE_BREAKS = 1107,
    TOP_MARGIN = 1110,
    LEFT_MARGIN = 1120,
    BOTTOM_MARGIN = 1130,
    RIGHT_MARGIN = 1140,
    KEEP_TOOLS = 1150,
    LAST_FILES = 1160,
    // The recent file methods add 0 to 3 to this number, so the string table has to hold the four
    // path keys in a row, 1161 to 1164.
    LAST_FILE_1 = 1161,
    HOURS_PER_DAY = 1170,
};

// Named values, by their string-table numbers.
constexpr UINT WORD_OFFER = 1031, WORD_REQUEST = 1032, WORD_SHOW_VALUE = 1066,
               WORD_SHOW_CYCLE_TIME = 1067, WORD_COS = 1076, WORD_WORKFLOW_NAME = 1077,
               WORD_NONE = 1078, WORD_TOP = 1081, WORD_LEFT = 1082, WORD_BOTTOM = 1083,
               WORD_RIGHT = 1084, WORD_OFF = 1085, WORD_FLOATING = 1087, WORD_VGA = 1092,
               WORD_EGA = 1093, WORD_SUPER_VGA = 1094;

// Switches are compared with these words exactly, so "on" does not count as ON. A key must be
// written with the same pair of words it is read with.
constexpr const char* ON = "ON";
constexpr const char* OFF = "OFF";
constexpr const char* TRUE_WORD = "TRUE";
constexpr const char* FALSE_WORD = "FALSE";

constexpr const char* MODULE = "kelvomdl";
constexpr int16_t MARGIN_LINE = 1036;
constexpr int16_t MSG_MARGIN_RANGE = 4009;
constexpr float MARGIN_MAX = 3.0f;

// Font sizes and character sets the file may give; others keep the start values.
constexpr long FONT_SIZE_MIN = 1;
constexpr long FONT_SIZE_MAX = 999;
// LOGFONT keeps the character set in one byte and applyFont casts to it, so a larger number would
// turn into another set: 256 would become 0.
constexpr long CHARSET_MAX = 255;
// One less than the array, so that the terminating zero still fits after the longest copy.
constexpr size_t ICON_BAR_SET_ROOM = sizeof AppSettings.IconBarSet - 1;

std::string text(UINT id) {
    return loadText(id);
}

// The file and section of every key.
class SettingsFile {
public:
    // Each load or save method builds its own object, so the names are looked up again on each
    // call.
    SettingsFile()
        : ini(text(FILE_NAME).c_str(), text(FOLDER_VARIABLE).c_str()), section(text(SECTION)) {}

    // The value when present and not empty.
    bool get(UINT key, VString& value) const {
        return ini.getString(section.c_str(), text(key).c_str(), value) != 0;
    }
    void put(UINT key, const char* value) const {
        ini.putString(section.c_str(), text(key).c_str(), VString(value));
    }
    void put(UINT key, long value) const { put(key, std::to_string(value).c_str()); }
    void putSwitch(UINT key, int16_t on, const char* yes, const char* no) const {
        put(key, on ? yes : no);
    }

private:
    IniFile ini;
    std::string section;
};

const char* skipBlanks(const char* s) {
    while (*s == ' ' || *s == '\t')
        ++s;
    return s;
}

// The leading decimal integer (optional sign), as atol reads it: 0 without digits; held to
// the range of long.
long leadingInteger(const char* s) {
    // from_chars takes a minus but neither leading blanks nor a plus, so these are stepped over
    // first. " +12abc" gives 12.
    s = skipBlanks(s);
    if (*s == '+')
        ++s;
    long value = 0;
    auto [end, error] = std::from_chars(s, s + std::strlen(s), value);
    // from_chars leaves value untouched when the number does not fit, so the limit is chosen by
    // the sign still at s.
    if (error == std::errc::result_out_of_range)
        return *s == '-' ? std::numeric_limits<long>::min() : std::numeric_limits<long>::max();
    return end == s ? 0 : value;
}

// The leading decimal number, as atof reads it but in every locale alike; 0 without one.
double leadingNumber(const char* s) {
    s = skipBlanks(s);
    if (*s == '+')
        ++s;
    double value = 0.0;
    auto [end, error] = std::from_chars(s, s + std::strlen(s), value, std::chars_format::general);
    // from_chars also accepts "inf" and "nan", which must not reach a margin or a font size. A
    // number too large for a double, such as "1e999", gives 0 as well.
    if (end == s || error != std::errc() || !std::isfinite(value))
        return 0.0;
    return value;
}

int16_t to16(long value) {
    // Clamping comes before the cast: 70000 becomes 32767, where the cast alone would wrap to
    // 4464.
    return int16_t(std::clamp<long>(value, INT16_MIN, INT16_MAX));
}

// A missing key leaves the field alone, but a present one decides it: 1 for exactly this word and
// 0 for anything else, so a misspelt value switches the option off.
bool readSwitch(const SettingsFile& file, UINT key, const char* word, int16_t& field) {
    VString value;
    if (!file.get(key, value))
        return false;
    field = value.str() == word ? 1 : 0;
    return true;
}

// "%d,%d,%d,%d" into the four fields (set to the defaults first); reading stops at the
// first missing part.
void readRect(const SettingsFile& file, UINT key, int16_t (&field)[4],
              std::initializer_list<int16_t> defaults) {
    VString value;
    if (!file.get(key, value))
        return;
    // The defaults go in only once the key is found, so a missing key keeps the old rectangle. For
    // the main window "5,7" gives 5, 7, 590, 433.
    std::copy(defaults.begin(), defaults.end(), field);
    const std::string& s = value.str();
    size_t start = 0;
    // After a trailing comma start equals the length, and the empty part reads as 0: "5," sets the
    // second field to 0 and leaves the last two at their defaults. A fifth number is ignored.
    for (int i = 0; i < 4 && start <= s.size(); ++i) {
        size_t comma = s.find(',', start);
        std::string part =
            s.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        field[i] = to16(leadingInteger(part.c_str()));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
}

// Gives the form readRect takes apart, such as "10,10,590,433".
std::string rectText(const int16_t (&field)[4]) {
    return std::to_string(field[0]) + "," + std::to_string(field[1]) + "," +
           std::to_string(field[2]) + "," + std::to_string(field[3]);
}

// A font size read as a number and truncated; out of range keeps the field.
void readFontSize(const SettingsFile& file, UINT key, int16_t& field) {
    VString value;
    if (!file.get(key, value))
        return;
    // "10.9" gives 10. A value without a number reads as 0 and fails the lower limit, so the old
    // size stays. The range is tested on the double, before the cast to int16_t could overflow.
    const double size = std::trunc(leadingNumber(value.gets()));
    if (size >= FONT_SIZE_MIN && size <= FONT_SIZE_MAX)
        field = int16_t(size);
}

// Each part stands alone, so a file giving only the size changes only the size. The character set
// is not read here, as only the workflow font has a key for it.
void readFont(const SettingsFile& file, ModelFont& font, UINT face, UINT size, UINT bold,
              UINT italic) {
    VString value;
    if (file.get(face, value))
        font.face.puts(value.gets());
    readFontSize(file, size, font.size);
    readSwitch(file, bold, ON, font.bold);
    readSwitch(file, italic, ON, font.italic);
}

void readMargin(const SettingsFile& file, UINT key, float& field) {
    VString value;
    // "150" becomes 1.5 inches. The range is not checked here; loadSettings has clampMargins do
    // that when all four are read.
    if (file.get(key, value))
        field = float(leadingNumber(value.gets()) / 100.0);
}

// Margins in hundredths of an inch, truncated.
void writeMargin(const SettingsFile& file, UINT key, float inches) {
    // 1.5 inches is written as 150. The clamp keeps the conversion to long defined for huge
    // values, as one billion fits a 32-bit long.
    const double hundredths = std::trunc(double(inches) * 100.0);
    file.put(key, long(std::clamp(hundredths, -1e9, 1e9)));
}

// The words stand in the order of the position numbers, 0 off to 5 floating, and must agree with
// the pairs in loadSettings, or a saved bar would load at another edge. A position outside 0 to 5
// is written as off.
const char* iconBarWord(int16_t position) {
    static const UINT words[] = {WORD_OFF,  WORD_TOP,   WORD_BOTTOM,
                                 WORD_LEFT, WORD_RIGHT, WORD_FLOATING};
    // The returned pointer leads into these strings, so they must outlive the call. It holds until
    // the same slot is filled again.
    static std::string texts[6];
    const UINT id = position >= 0 && position <= 5 ? words[position] : WORD_OFF;
    std::string& t = texts[position >= 0 && position <= 5 ? position : 0];
    t = text(id);
    return t.c_str();
}

// A value in an INI file ends with its line, so a path with a break in it could not be read back
// whole. Null counts as holding none, which is why addRecentFile tests for null itself.
bool holdsLineBreak(const char* s) {
    return s && std::strpbrk(s, "\r\n") != nullptr;
}

} // namespace

int16_t KelvoModel::clampMargins(float* top, float* left, float* bottom, float* right) {
    int16_t changed = 0;
    for (float* margin : {top, left, bottom, right}) {
        if (!margin)
            continue;
        // A margin that is no number counts as below the range.
        if (!(*margin >= 0.0f)) {
            *margin = 0.0f;
            changed = 1;
        } else if (*margin > MARGIN_MAX) {
            *margin = MARGIN_MAX;
            changed = 1;
        }
    }
    // One report covers all four margins. Without memory for it the corrected values and the
    // result 1 still stand.
    if (changed) {
        auto* event = new (std::nothrow) AppEventErrReport(MODULE, MARGIN_LINE, ERROR_TYPE_REPORT);
        if (event) {
            event->setText(MSG_MARGIN_RANGE);
            AppError::send(event);
        }
    }
    return changed;
}

// A key that is missing or empty leaves its field as it was, so the fonts and the settings record
// must hold their start values before this runs. Nothing is written back, even where a value was
// corrected.
void KelvoModel::loadSettings() {
    const SettingsFile file;
    AppSettingsRecord& s = AppSettings;
    VString value;
    if (file.get(WORKFLOW_TYPE, value)) {
        // Of the named values only this one is put in upper case before the comparison. Any word
        // but the offer word gives 0.
        value.upper();
        s.WorkflowType = value.str() == text(WORD_OFFER) ? 1 : 0;
    }
    if (file.get(MAP_AUTHOR, value))
        MapAuthor.puts(value.gets());
    if (file.get(MAP_PATH, value))
        MapPath.puts(value.gets());
    if (file.get(ICON_BAR, value)) {
        const std::pair<UINT, int16_t> positions[] = {{WORD_TOP, 1},      {WORD_LEFT, 3},
                                                      {WORD_BOTTOM, 2},   {WORD_RIGHT, 4},
                                                      {WORD_FLOATING, 5}, {WORD_OFF, 0}};
        // A word matching none of the six leaves the position unchanged, unlike the named values
        // further down, which fall back to a fixed number.
        for (auto [word, position] : positions)
            if (value.str() == text(word))
                s.IconBar = position;
    }
    readRect(file, ICON_BAR_RECT, s.IconBarRect, {0, 0, 0, 0});
    if (file.get(ICON_BAR_SET, value)) {
        // A longer text is cut to the room of the array rather than refused.
        const size_t n = std::min(value.size(), ICON_BAR_SET_ROOM);
        std::memcpy(s.IconBarSet, value.gets(), n);
        s.IconBarSet[n] = 0;
    }
    readRect(file, APP_RECT, s.AppRect, {10, 10, 590, 433});
    readSwitch(file, APP_MAXIMIZED, TRUE_WORD, s.AppMaximized);
    readSwitch(file, INPUT_COMPLETION, TRUE_WORD, s.InputCompletion);
    readSwitch(file, USE_CURRENCY, TRUE_WORD, s.UseCurrency);
    if (file.get(ICON_BAR_RES, value))
        s.IconBarRes = value.str() == text(WORD_SUPER_VGA) ? 2
                       : value.str() == text(WORD_EGA)     ? 1
                                                           : 0;
    readSwitch(file, STATUS_BAR, ON, s.StatusBar);
    // This switch leans the other way from readSwitch: only an exact OFF clears it, and any other
    // word sets it to 1.
    if (file.get(KEEP_TOOLS, value))
        s.KeepTools = value.str() == OFF ? 0 : 1;
    readSwitch(file, SHOW_CUST_PERF, ON, s.ShowCustPerf);
    readSwitch(file, SHOW_FORM_LABEL, ON, s.ShowFormLabel);
    readSwitch(file, SHOW_TOTAL, ON, s.ShowTotal);
    readSwitch(file, SHOW_QUADS, ON, s.ShowQuads);
    // 2 here, and 0 for the value display below, mean that no known word matched.
    // saveDisplaySettings writes WORD_NONE for them, which is not looked for here and so leads
    // back to the same numbers.
    if (file.get(WORKFLOW_TITLE, value))
        s.WorkflowTitle = value.str() == text(WORD_COS)             ? 0
                          : value.str() == text(WORD_WORKFLOW_NAME) ? 1
                                                                    : 2;
    if (file.get(WORKFLOW_VALUE_DISPLAY, value))
        s.WorkflowValueDisplay = value.str() == text(WORD_SHOW_CYCLE_TIME) ? 1
                                 : value.str() == text(WORD_SHOW_VALUE)    ? 2
                                                                           : 0;
    readFont(file, workflowFont, FONT_FACE, FONT_SIZE, FONT_BOLD, FONT_ITALIC);
    readFont(file, textFont, TEXT_FONT_FACE, TEXT_FONT_SIZE, TEXT_FONT_BOLD, TEXT_FONT_ITALIC);
    if (file.get(FONT_CHARSET, value)) {
        // 300 or -1 keeps the old set, but a text without a number reads as 0, which is in range
        // and is taken.
        const double charSet = std::trunc(leadingNumber(value.gets()));
        if (charSet >= 0 && charSet <= CHARSET_MAX)
            workflowFont.charSet = int16_t(charSet);
    }
    readSwitch(file, BORDER, ON, s.Border);
    readSwitch(file, HEADER, ON, s.Header);
    readSwitch(file, FOOTER, ON, s.Footer);
    readSwitch(file, PAGE_BREAKS, ON, s.PageBreaks);
    readMargin(file, TOP_MARGIN, s.TopMargin);
    readMargin(file, LEFT_MARGIN, s.LeftMargin);
    readMargin(file, BOTTOM_MARGIN, s.BottomMargin);
    readMargin(file, RIGHT_MARGIN, s.RightMargin);
    // Runs after all four reads so that there is one report at most, and also holds margins the
    // file did not give to the range.
    clampMargins(&s.TopMargin, &s.LeftMargin, &s.BottomMargin, &s.RightMargin);
    if (file.get(HOURS_PER_DAY, value)) {
        // Every cycle time carries hours into days at this length and divides by it.
        const long hours = leadingInteger(value.gets());
        // "0" or a word gives 1, "8.5" gives 8 and 70000 gives 65535. The lower limit keeps the
        // divisor from being zero.
        s.HoursPerDay = uint16_t(std::clamp<long>(hours, 1, UINT16_MAX));
    }
}

void KelvoModel::saveDefaultSettings() {
    const SettingsFile file;
    // Any type but 1 is written as the request word, which loads as 0.
    file.put(WORKFLOW_TYPE,
             text(AppSettings.WorkflowType == 1 ? WORD_OFFER : WORD_REQUEST).c_str());
    file.put(MAP_AUTHOR, MapAuthor.gets());
    file.put(MAP_PATH, MapPath.gets());
}

void KelvoModel::saveDisplaySettings() {
    const SettingsFile file;
    const AppSettingsRecord& s = AppSettings;
    file.put(ICON_BAR, iconBarWord(s.IconBar));
    file.put(ICON_BAR_RES, text(s.IconBarRes == 1   ? WORD_EGA
                                : s.IconBarRes == 2 ? WORD_SUPER_VGA
                                                    : WORD_VGA)
                               .c_str());
    file.putSwitch(STATUS_BAR, s.StatusBar, ON, OFF);
    file.putSwitch(KEEP_TOOLS, s.KeepTools, ON, OFF);
    file.putSwitch(SHOW_CUST_PERF, s.ShowCustPerf, ON, OFF);
    file.putSwitch(SHOW_FORM_LABEL, s.ShowFormLabel, ON, OFF);
    file.putSwitch(SHOW_TOTAL, s.ShowTotal, ON, OFF);
    file.putSwitch(SHOW_QUADS, s.ShowQuads, ON, OFF);
    file.put(WORKFLOW_TITLE, text(s.WorkflowTitle == 0   ? WORD_COS
                                  : s.WorkflowTitle == 1 ? WORD_WORKFLOW_NAME
                                                         : WORD_NONE)
                                 .c_str());
    file.put(WORKFLOW_VALUE_DISPLAY, text(s.WorkflowValueDisplay == 1   ? WORD_SHOW_CYCLE_TIME
                                          : s.WorkflowValueDisplay == 2 ? WORD_SHOW_VALUE
                                                                        : WORD_NONE)
                                         .c_str());
    file.putSwitch(PAGE_BREAKS, s.PageBreaks, ON, OFF);
    // This switch is written as TRUE or FALSE because loadSettings compares it with TRUE_WORD; ON
    // would load as 0.
    file.putSwitch(USE_CURRENCY, s.UseCurrency, TRUE_WORD, FALSE_WORD);
}

void KelvoModel::saveFontSettings() {
    const SettingsFile file;
    file.put(FONT_FACE, workflowFont.face.gets());
    file.put(FONT_SIZE, workflowFont.size);
    file.putSwitch(FONT_BOLD, workflowFont.bold, ON, OFF);
    file.putSwitch(FONT_ITALIC, workflowFont.italic, ON, OFF);
    file.put(TEXT_FONT_FACE, textFont.face.gets());
    file.put(TEXT_FONT_SIZE, textFont.size);
    file.putSwitch(TEXT_FONT_BOLD, textFont.bold, ON, OFF);
    file.putSwitch(TEXT_FONT_ITALIC, textFont.italic, ON, OFF);
    // Only the workflow font's character set is kept; that of the text font begins at
    // DEFAULT_CHARSET in each new model.
    file.put(FONT_CHARSET, workflowFont.charSet);
}

// PageBreaks is not in this group, though it is loaded beside these options: saveDisplaySettings
// writes it.
void KelvoModel::savePageSettings() {
    const SettingsFile file;
    const AppSettingsRecord& s = AppSettings;
    file.putSwitch(BORDER, s.Border, ON, OFF);
    file.putSwitch(HEADER, s.Header, ON, OFF);
    file.putSwitch(FOOTER, s.Footer, ON, OFF);
    writeMargin(file, TOP_MARGIN, s.TopMargin);
    writeMargin(file, LEFT_MARGIN, s.LeftMargin);
    writeMargin(file, BOTTOM_MARGIN, s.BottomMargin);
    writeMargin(file, RIGHT_MARGIN, s.RightMargin);
}

// The rectangles come from the settings record and not from the windows, so the caller must have
// stored the current ones there first.
void KelvoModel::saveWindowSettings() {
    const SettingsFile file;
    const AppSettingsRecord& s = AppSettings;
    file.putSwitch(APP_MAXIMIZED, s.AppMaximized, TRUE_WORD, FALSE_WORD);
    file.putSwitch(INPUT_COMPLETION, s.InputCompletion, TRUE_WORD, FALSE_WORD);
    file.put(ICON_BAR_RECT, rectText(s.IconBarRect).c_str());
    file.put(ICON_BAR_SET, s.IconBarSet);
    file.put(APP_RECT, rectText(s.AppRect).c_str());
}

// ---- recent files

void KelvoModel::addRecentFile(const char* path) {
    if (!path || holdsLineBreak(path))
        return;
    // An entry for the same path is taken out first, so a file used again moves to the front
    // instead of appearing twice: adding c to a, b, c, d gives c, a, b, d.
    for (int32_t i = 0; i < recentFiles.count(); ++i) {
        auto* entry = recentFiles.at<VPathString>(i);
        if (entry && entry->sameAs(path)) {
            recentFiles.removeAt(i);
            entry->free();
            break;
        }
    }
    auto* entry = new (std::nothrow) VPathString(path);
    if (entry) {
        entry->lower();
        recentFiles.insertAt(0, entry);
    }
    // Index 4 is the fifth entry, which is the oldest, since new ones go in at the front.
    while (recentFiles.count() > RECENT_FILE_LIMIT)
        if (VObject* old = recentFiles.removeAt(RECENT_FILE_LIMIT))
            old->free();
    saveRecentFiles();
}

// A null or unlisted path removes nothing, but the list is written all the same.
void KelvoModel::removeRecentFile(const char* path) {
    for (int32_t i = 0; path && i < recentFiles.count(); ++i) {
        auto* entry = recentFiles.at<VPathString>(i);
        if (entry && entry->sameAs(path)) {
            recentFiles.removeAt(i);
            entry->free();
            break;
        }
    }
    saveRecentFiles();
}

void KelvoModel::loadRecentFiles() {
    // The old entries are freed first, so loading again replaces the list instead of doubling it.
    recentFiles.freeContents();
    const SettingsFile file;
    VString value;
    if (!file.get(LAST_FILES, value))
        return;
    // The keys stop at LastFile4: a larger count reads those four.
    const long n = std::clamp<long>(leadingInteger(value.gets()), 0, RECENT_FILE_LIMIT);
    for (long i = 0; i < n; ++i) {
        // A path that is absent or holds a line break is passed over, so the list can end up
        // shorter than the stored count.
        if (!file.get(UINT(LAST_FILE_1 + i), value) || holdsLineBreak(value.gets()))
            continue;
        auto* entry = new (std::nothrow) VPathString(value.gets());
        if (!entry)
            return;
        entry->lower();
        recentFiles.add(entry);
    }
}

void KelvoModel::saveRecentFiles() {
    const SettingsFile file;
    // The count decides how many path keys are read back. When the list shrinks from four to
    // three, the fourth key keeps its old path in the file, but loadRecentFiles stops before it.
    file.put(LAST_FILES, long(recentFiles.count()));
    for (int32_t i = 0; i < recentFiles.count(); ++i)
        if (auto* entry = recentFiles.at<VPathString>(i))
            file.put(UINT(LAST_FILE_1 + i), entry->gets());
}
