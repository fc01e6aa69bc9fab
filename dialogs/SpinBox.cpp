/*
 * Wraps a spin box window in a dialog control and supplies the reading and stepping of its
 * days-hours-minutes texts. Construction loads the unit words and, for a generic-style window,
 * hands over two callbacks that check and step such a text. Both rest on parseDHM, which turns a
 * text into numbers and positions; writeDhm composes the text again. The unit words and the
 * callback record are globals shared by all spin boxes. The typed setters and getters work through
 * window messages and need the matching style.
 */
#include "dialogs/SpinBox.h"

#include "dialogs/DialogTexts.h"
#include "model/AppSettings.h"
#include "platform/views/VNotifier.h"
#include "platform/win/Message.h"
#include "platform/win/Module.h"

#include <cstdio>
#include <cstring>

V_DEFINE_CLASS(SpinBox, VControl)

char dhmUnitWords[3][10] = {"days", "hrs", "mins"};
SpinCallbacks dhmCallbacks;

namespace {

// Day counts beyond this do not fit the 16-bit count.
constexpr long MAX_DAY_COUNT = 32767;
// Numbers are read no larger than this, so that no sum or product below can overflow.
constexpr long READ_LIMIT = 0x7FFFFFFF;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// A decimal number at p as atol reads one (an optional sign and digits), held to the
// 32-bit range instead of overflowing.
long readNumber(const char* p) {
    bool negative = false;
    if (*p == '-' || *p == '+')
        negative = *p++ == '-';
    long long v = 0;
    while (isDigit(*p)) {
        v = v * 10 + (*p++ - '0');
        // Once past the limit the value is pinned one above it, so the next digit multiplies a
        // small enough number; the clamps below then bring it to the limit. "99999999999" reads as
        // 2147483647.
        if (v > READ_LIMIT)
            v = READ_LIMIT + 1LL;
    }
    if (negative)
        v = -v;
    if (v > READ_LIMIT)
        v = READ_LIMIT;
    if (v < -READ_LIMIT)
        v = -READ_LIMIT;
    return long(v);
}

// Skips to the next digit or '-'; false at the end.
bool toNumber(const char* text, size_t& at) {
    while (text[at] && !isDigit(text[at]) && text[at] != '-')
        ++at;
    return text[at] != 0;
}

// Past the number and the blanks after it: where its word begins.
size_t pastNumber(const char* text, size_t at) {
    while (isDigit(text[at]) || text[at] == '-')
        ++at;
    while (isBlank(text[at]))
        ++at;
    return at;
}

// The words come from the shared table, so a unit word must hold no digit or '-': parseDHM would
// take it for the next number.
void writeDhm(char* text, size_t size, long days, long hours, long minutes) {
    std::snprintf(text, size, "%ld %s %ld %s %ld %s", days, dhmUnitWords[0], hours, dhmUnitWords[1],
                  minutes, dhmUnitWords[2]);
}

} // namespace

// Walks the text once: find a number, read it, move to its word. With an 8-hour working day, "1
// days 10 hrs 90 mins" first becomes 2 days 2 hrs, then the minutes add an hour and leave 30. A
// failure part way leaves the values already written in place, so the result must be looked at
// first.
int16_t parseDHM(const char* text, int16_t* days, int16_t* hours, int16_t* minutes,
                 DhmPositions* positions) {
    if (!text)
        return 0;
    const long perDay = workingDayHours();
    DhmPositions at;
    size_t i = 0;
    if (!toNumber(text, i))
        return 0;
    // For "2 days 3 hrs 15 mins" the positions come out as 0 and 2, 7 and 9, 13 and 16.
    at.days = int16_t(i);
    long d = readNumber(text + i);
    if (d < 0 || d > MAX_DAY_COUNT)
        return 0;
    if (days)
        *days = int16_t(d);
    i = pastNumber(text, i);
    at.dayWord = int16_t(i);

    if (!toNumber(text, i))
        return 0;
    at.hours = int16_t(i);
    long h = readNumber(text + i);
    if (h < 0)
        return 0;
    // The day count is checked again after the carry, before it is narrowed to 16 bits: 32767 days
    // and 8 hours of an 8-hour day would be 32768.
    if (h >= perDay) {
        d += h / perDay;
        h %= perDay;
        if (d > MAX_DAY_COUNT)
            return 0;
        if (days)
            *days = int16_t(d);
    }
    if (hours)
        *hours = int16_t(h);
    i = pastNumber(text, i);
    at.hourWord = int16_t(i);

    if (!toNumber(text, i))
        return 0;
    at.minutes = int16_t(i);
    long m = readNumber(text + i);
    if (m < 0)
        return 0;
    if (m > 59) {
        h += m / 60;
        if (h >= perDay) {
            d += h / perDay;
            h %= perDay;
            if (d > MAX_DAY_COUNT)
                return 0;
            if (days)
                *days = int16_t(d);
        }
        m %= 60;
        if (hours)
            *hours = int16_t(h);
    }
    if (minutes)
        *minutes = int16_t(m);
    i = pastNumber(text, i);
    at.minuteWord = int16_t(i);
    if (positions)
        *positions = at;
    return 1;
}

BOOL ISVALIDDHM(char* text) {
    int16_t d = 0, h = 0, m = 0;
    return parseDHM(text, &d, &h, &m) ? TRUE : FALSE;
}

// Steps the part in which the selection starts, then rewrites the text and selects the stepped
// number. The buffer must hold SPIN_TEXT_SIZE characters, because the new text can be longer than
// the old.
BOOL SPINDHM(LONG* selection, char* text, int16_t direction, WORD step) {
    if (!text)
        return TRUE;
    const long perDay = workingDayHours();
    int16_t d16 = 0, h16 = 0, m16 = 0;
    DhmPositions at;
    if (!parseDHM(text, &d16, &h16, &m16, &at)) {
        writeDhm(text, SPIN_TEXT_SIZE, 0, 0, 0);
        return TRUE;
    }
    long days = d16, hours = h16, minutes = m16;
    if (days == 0 && hours == 0 && minutes == 0 && direction < 0)
        return TRUE;
    long delta = long(direction) * long(step);
    DWORD sel = selection ? DWORD(*selection) : 0;
    // The low word is the start and the high word the end. With numbers at 0, 7 and 13, a start of
    // 8 steps the hours; a reversed or absent selection steps the days.
    int start = LOWORD(sel), end = HIWORD(sel);
    enum { Days, Hours, Minutes } part = Days;
    if (end < start)
        part = Days;
    else if (start >= at.minutes)
        part = Minutes;
    else if (start >= at.hours)
        part = Hours;

    if (part == Days) {
        days = std::min(999L, std::max(0L, days + delta));
    } else if (part == Hours) {
        hours += delta;
        // Below zero the hour becomes the last one of the day before, whatever the step: in an
        // 8-hour day, 1 day 0 hrs goes to 0 days 7 hrs. With no day to borrow, both end at 0.
        if (hours < 0) {
            hours = perDay - 1;
            if (--days < 0)
                days = hours = 0;
        } else if (hours >= perDay) {
            hours = 0;
            if (++days > 999) {
                days = 999;
                hours = perDay - 1;
            }
        }
    } else {
        minutes += delta;
        if (minutes < 0) {
            minutes = 59;
            if (--hours < 0) {
                hours = perDay - 1;
                if (--days < 0)
                    days = hours = 0;
            }
        } else if (minutes > 59) {
            // Passing 59 starts the next hour at 0 and drops the remainder: 58 minutes stepped by
            // 5 gives 0 minutes, one hour on.
            minutes = 0;
            if (++hours >= perDay) {
                hours = 0;
                if (++days > 999) {
                    days = 999;
                    hours = perDay - 1;
                    minutes = 59;
                }
            }
        }
    }
    writeDhm(text, SPIN_TEXT_SIZE, days, hours, minutes);
    // Parsed again for fresh positions, since a number may have changed its width: 9 to 10 moves
    // all that follows. Selecting the number anew keeps repeated steps on the same part.
    parseDHM(text, &d16, &h16, &m16, &at);
    if (selection) {
        WORD from = WORD(part == Days ? at.days : part == Hours ? at.hours : at.minutes);
        WORD to = WORD(part == Days ? at.dayWord : part == Hours ? at.hourWord : at.minuteWord);
        *selection = LONG(MAKELONG(from, to));
    }
    return TRUE;
}

SpinBox::SpinBox(int16_t id, VWindow* parent) : VControl(id, parent) {
    setup();
}

// Loads the words before the callbacks are attached and leaves the six bindings empty, so clients
// must be bound after this call.
void SpinBox::setup() {
    HINSTANCE instance = notifier().instance();
    const uint16_t ids[3] = {TEXT_DAYS, TEXT_HOURS, TEXT_MINUTES};
    for (int k = 0; k < 3; ++k)
        LoadString(instance, ids[k], dhmUnitWords[k], int16_t(sizeof dhmUnitWords[k]));
    if (hwnd() && hasStyle(SB_GENERIC)) {
        dhmCallbacks.validate = MakeProcInstance(&ISVALIDDHM, instance);
        dhmCallbacks.step = MakeProcInstance(&SPINDHM, instance);
        SendMessage(hwnd(), SPIN_SETCALLBACKS, 0, LPARAM(&dhmCallbacks));
    }
    changeMethod = blurMethod = limitMethod = focusMethod = spunDownMethod = spunUpMethod =
        VMethod();
    changeClient = blurClient = limitClient = focusClient = spunDownClient = spunUpClient = nullptr;
}

bool SpinBox::hasStyle(DWORD style) const {
    return hwnd() && (DWORD(GetWindowLong(hwnd(), GWL_STYLE)) & style);
}

int16_t SpinBox::setDHM(int16_t days, int16_t hours, int16_t minutes) {
    if (!hasStyle(SB_GENERIC))
        return 0;
    char text[100];
    writeDhm(text, sizeof text, days, hours, minutes);
    // The text is parsed before it is sent; a negative part fails, and the window keeps its text.
    int16_t d = 0, h = 0, m = 0;
    if (parseDHM(text, &d, &h, &m))
        SendMessage(hwnd(), WM_SETTEXT, 0, LPARAM(text));
    return 1;
}

int16_t SpinBox::getDHM(int16_t& days, int16_t& hours, int16_t& minutes) {
    if (!hasStyle(SB_GENERIC))
        return 0;
    char text[90] = {};
    SendMessage(hwnd(), WM_GETTEXT, WPARAM(sizeof text), LPARAM(text));
    return parseDHM(text, &days, &hours, &minutes);
}

int16_t SpinBox::validate() {
    return hwnd() ? int16_t(SendMessage(hwnd(), SPIN_VALIDATE, 0, 0)) : 0;
}

int16_t SpinBox::setDate(int16_t day, int16_t month, int16_t year) {
    if (!hasStyle(SB_DATE))
        return 0;
    // Day and month narrow to one byte each. The record may live on the stack because SendMessage
    // returns only after the window has handled it.
    SpinDate record{uint8_t(day), uint8_t(month), uint16_t(year)};
    SendMessage(hwnd(), SPIN_SETVALUE, 0, LPARAM(&record));
    return 1;
}

void SpinBox::getDate(int16_t& day, int16_t& month, int16_t& year) {
    day = month = year = 0;
    if (!hasStyle(SB_DATE))
        return;
    SpinDate record;
    SendMessage(hwnd(), SPIN_GETVALUE, 0, LPARAM(&record));
    // The bytes are read back as signed, so 255 comes out as -1.
    day = int8_t(record.day);
    month = int8_t(record.month);
    year = int16_t(record.year);
}

int16_t SpinBox::setDateForm(int16_t form) {
    if (!hasStyle(SB_DATE))
        return 0;
    SendMessage(hwnd(), SPIN_SETDATEFORM, WPARAM(form), 0);
    return 1;
}

int16_t SpinBox::setNumber(int16_t value) {
    if (!hasStyle(SB_NUMERIC))
        return 0;
    SendMessage(hwnd(), SPIN_SETVALUE, WPARAM(value), 0);
    return 1;
}

int16_t SpinBox::getNumber() {
    return hasStyle(SB_NUMERIC) ? int16_t(SendMessage(hwnd(), SPIN_GETVALUE, 0, 0)) : 0;
}

int16_t SpinBox::setTime(int16_t value) {
    if (!hasStyle(SB_TIME))
        return 0;
    SendMessage(hwnd(), SPIN_SETVALUE, WPARAM(value), 0);
    return 1;
}

int16_t SpinBox::getTime() {
    return hasStyle(SB_TIME) ? int16_t(SendMessage(hwnd(), SPIN_GETVALUE, 0, 0)) : 0;
}

void SpinBox::selectAll() {
    if (hwnd())
        SendMessage(hwnd(), SPIN_SETSEL, 0, LPARAM(0x7FFF0000));
}

int16_t SpinBox::getModify() {
    return hwnd() ? int16_t(SendMessage(hwnd(), SPIN_GETMODIFY, 0, 0)) : 0;
}

int16_t SpinBox::setModify(int16_t flag) {
    return hwnd() ? int16_t(SendMessage(hwnd(), SPIN_SETMODIFY, WPARAM(flag), 0)) : 0;
}

int16_t SpinBox::notify(int16_t code) {
    VMethod method;
    VObject* client = nullptr;
    switch (WORD(code)) {
    case SPINN_CHANGE:
        method = changeMethod, client = changeClient;
        break;
    case SPINN_KILLFOCUS:
        method = blurMethod, client = blurClient;
        break;
    case SPINN_MAXTEXT:
        method = limitMethod, client = limitClient;
        break;
    case SPINN_SETFOCUS:
        method = focusMethod, client = focusClient;
        break;
    case SPINN_SPUNDOWN:
        method = spunDownMethod, client = spunDownClient;
        break;
    case SPINN_SPUNUP:
        method = spunUpMethod, client = spunUpClient;
        break;
    default:
        break;
    }
    // An unknown code gets here with an empty method and a null client.
    perform(client, method, this);
    return 1;
}
