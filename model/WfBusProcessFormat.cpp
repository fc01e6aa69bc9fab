// Number and currency formatting of a map after the Windows international settings.
#include "foundation/IniFile.h"
#include "model/ModelText.h"
#include "model/WfBusProcess.h"
#include "platform/base/MessageBoxService.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <string>

namespace {
constexpr int16_t TXT_WIN_INI = 1500;
constexpr int16_t TXT_INTL = 1501;
constexpr int16_t TXT_S_CURRENCY = 1502;
constexpr int16_t TXT_I_CURRENCY = 1503;
constexpr int16_t TXT_I_CURR_DIGITS = 1504;
constexpr int16_t TXT_I_NEG_CURR = 1505;
constexpr int16_t TXT_S_THOUSAND = 1506;
constexpr int16_t TXT_S_DECIMAL = 1507;
constexpr int16_t TXT_I_DIGITS = 1508;
constexpr int16_t TXT_I_LZERO = 1509;
// The form number is added to this base and to the next, so positive forms 0 to 3 read texts 1600
// to 1603 and negative forms 0 to 10 read 1610 to 1620. Each run of ids must stay unbroken and in
// form order.
constexpr int16_t TXT_POSITIVE_PATTERN = 1600;
constexpr int16_t TXT_NEGATIVE_PATTERN = 1610;
constexpr int16_t TXT_CURRENCY_DIFFERS = 7005;
constexpr int16_t TXT_OVERFLOW = 7007;
constexpr int16_t TXT_WARNING = 8020;
constexpr int16_t LAST_POSITIVE_PATTERN = 3;
constexpr int16_t LAST_NEGATIVE_PATTERN = 10;

// The [intl] value of a key, or false when WIN.INI holds none (or an empty one).
bool intlValue(int16_t keyId, VString& value) {
    const IniFile win(modelText(TXT_WIN_INI).gets(), nullptr);
    return win.getString(modelText(TXT_INTL).gets(), modelText(keyId).gets(), value) != 0;
}

// The leading decimal number of the text, as the C library reads it; 0 for none.
int16_t decimalOf(const char* text) {
    const char* p = text;
    while (*p == ' ' || *p == '\t')
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    long n = 0;
    // Once n has reached 100000 further digits are stepped over but not added, so n stays at
    // 999999 or below and the long cannot overflow, however many digits the text has.
    for (; *p >= '0' && *p <= '9'; ++p)
        if (n < 100000)
            n = n * 10 + (*p - '0');
    return int16_t(negative ? -n : n);
}

void readText(int16_t keyId, VString& field, const char* fallback) {
    VString v;
    field.puts(intlValue(keyId, v) ? v.gets() : fallback);
}

// The fallback stands in only for a missing or empty value. A value that is there but does not
// begin with a number, such as "abc", gives 0.
void readNumber(int16_t keyId, int16_t& field, int16_t fallback) {
    VString v;
    field = intlValue(keyId, v) ? decimalOf(v.gets()) : fallback;
}

// The whole-number digits of a finite magnitude, rounded half away from zero: the
// conversion never sees anything but a finite number, and zero gives no digits.
std::string wholeDigits(double magnitude) {
    const double rounded = std::round(magnitude);
    if (rounded == 0.0)
        return {};
    // The first call only measures. A large double can run to some 300 digits, so no fixed buffer
    // is used, and the second call is given one byte more for the terminating zero.
    std::string digits(size_t(std::snprintf(nullptr, 0, "%.0f", rounded)), '\0');
    std::snprintf(digits.data(), digits.size() + 1, "%.0f", rounded);
    return digits;
}
} // namespace

// A position past the end appends the character.
void insertChar(VString& text, size_t position, char c) {
    std::string s = text.str();
    s.insert(position < s.size() ? position : s.size(), 1, c);
    text.puts(s.c_str());
}

// Overwrites all four fields, whatever the map held, and leaves the modified flag to the caller.
void WfBusProcess::loadCurrencySettings() {
    readText(TXT_S_CURRENCY, sCurrency, "$");
    readNumber(TXT_I_CURRENCY, iCurrency, 0);
    readNumber(TXT_I_CURR_DIGITS, iCurrDigits, 2);
    readNumber(TXT_I_NEG_CURR, iNegCurr, 0);
}

void WfBusProcess::loadNumberSettings() {
    readText(TXT_S_THOUSAND, sThousand, ",");
    readText(TXT_S_DECIMAL, sDecimal, ".");
    readNumber(TXT_I_DIGITS, iDigits, 2);
    readNumber(TXT_I_LZERO, iLzero, 1);
}

// Compares only the currency fields, and a key that Windows does not hold counts as no difference.
// The result is 1 whatever the user answers.
int16_t WfBusProcess::checkCurrencySettings(const char* questionPath) {
    VString v;
    bool differs = false;
    if (intlValue(TXT_S_CURRENCY, v) && v.str() != sCurrency.str())
        differs = true;
    const struct {
        int16_t key;
        int16_t mapValue;
    } numbers[] = {
        {TXT_I_CURRENCY, iCurrency}, {TXT_I_CURR_DIGITS, iCurrDigits}, {TXT_I_NEG_CURR, iNegCurr}};
    for (const auto& n : numbers)
        if (intlValue(n.key, v) && decimalOf(v.gets()) != n.mapValue)
            differs = true;
    if (!differs)
        return 1;
    // The path is an argument of the question, never part of its pattern.
    const std::string question = fillPlaces(modelText(TXT_CURRENCY_DIFFERS).gets(),
                                            {questionPath ? questionPath : path.gets()});
    const int answer = showMessageBox(0, question.c_str(), modelText(TXT_WARNING).gets(),
                                      MB_YESNO | MB_ICONEXCLAMATION);
    if (answer == IDYES) {
        // Reloads all the currency fields, not just those that differ: a key missing from WIN.INI
        // puts its default in place of the map's value.
        loadCurrencySettings();
        modified = 1;
    }
    return 1;
}

// Scales the value to a whole number, writes its digits, then inserts the point and the separators
// by position. With two decimals, 1234.5 becomes 123450, then "1234.50", then "1,234.50".
int16_t WfBusProcess::formatNumber(double value, VString& out) const {
    int16_t digits = useCurrency ? iCurrDigits : iDigits;
    // A count of decimals below 0 (from a file or WIN.INI) means none.
    if (digits < 0)
        digits = 0;
    const double scaled = value * std::pow(10.0, double(digits));
    // The scaled value is tested, not the one passed in, because scaling itself can overflow:
    // 1e307 with two decimals is already infinite. NaN ends here too.
    if (scaled == DBL_MAX || scaled == -DBL_MAX || !std::isfinite(scaled)) {
        out = modelText(TXT_OVERFLOW);
        return 0;
    }
    std::string text = wholeDigits(std::fabs(scaled));
    // Zeros on the left give at least as many digits as there are decimals, so the subtraction
    // below cannot wrap. With two decimals, 0.05 gives "5", then "05", and zero gives "00".
    if (text.size() < size_t(digits))
        text.insert(0, size_t(digits) - text.size(), '0');
    size_t point = text.size() - size_t(digits);
    if (!sDecimal.empty()) {
        text.insert(point, 1, sDecimal.gets()[0]);
        // With no integer digits, ".05" becomes "0.05" if the map wants a leading zero; point
        // moves along so that it still marks the end of the integer part.
        if (point == 0 && iLzero != 0) {
            text.insert(0, 1, '0');
            ++point;
        }
    }
    if (!sThousand.empty()) {
        const char separator = sThousand.gets()[0];
        // point counts the integer digits (and the leading zero, which never has three
        // before it).
        for (size_t end = point; end > 3; end -= 3)
            text.insert(end - 3, 1, separator);
    }
    out.puts(text.c_str());
    return 1;
}

// Returns 1 even on overflow, when out holds the overflow text alone, without symbol or pattern.
int16_t WfBusProcess::formatMoney(double value, VString& out) const {
    if (!useCurrency) {
        formatNumber(value, out);
        return 1;
    }
    VString number;
    int16_t ok = 0;
    std::string pattern;
    bool numberFirst = false;
    if (value < 0) {
        // A form outside the known range falls back to form 0, so that no text id beyond the
        // patterns is asked for.
        const int16_t form = iNegCurr >= 0 && iNegCurr <= LAST_NEGATIVE_PATTERN ? iNegCurr : 0;
        pattern = modelText(int16_t(TXT_NEGATIVE_PATTERN + form)).str();
        ok = formatNumber(-value, number);
        // In these forms the number is handed to the pattern before the symbol. Form 5, for
        // example, takes text 1615 and gets the number first.
        numberFirst = form >= 4 && form <= 8;
    } else {
        const int16_t form = iCurrency >= 0 && iCurrency <= LAST_POSITIVE_PATTERN ? iCurrency : 0;
        pattern = modelText(int16_t(TXT_POSITIVE_PATTERN + form)).str();
        ok = formatNumber(value, number);
        numberFirst = form == 1 || form == 3;
    }
    if (!ok) {
        out = modelText(TXT_OVERFLOW);
        return 1;
    }
    const std::string symbol = sCurrency.str();
    const std::string text = numberFirst ? fillPlaces(pattern.c_str(), {number.str(), symbol})
                                         : fillPlaces(pattern.c_str(), {symbol, number.str()});
    out.puts(text.c_str());
    return 1;
}
