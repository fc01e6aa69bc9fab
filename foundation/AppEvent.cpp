/*
 * Builds the events that travel through the log: the constructor stamps date and time, a text is
 * then set from a string-table format or as it stands, and describe turns the whole into one line.
 * Error events extend the base description instead of replacing it. Allocation goes through the
 * class's own operators, so that a shortage of memory can be simulated for the nothrow form.
 */
#include "foundation/AppEvent.h"

#include "platform/base/Resources.h"

#include <ctime>

V_DEFINE_CLASS(AppEvent, VObject)
V_DEFINE_CLASS(AppEventErr, AppEvent)
V_DEFINE_CLASS(AppEventErrReport, AppEventErr)

namespace {
int failingAllocations = 0;
} // namespace

AppEvent::AppEvent(int16_t k) : kind(k) {
    date.setToday();
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm local{};
    localtime_r(&now.tv_sec, &local);
    hour = uint8_t(local.tm_hour);
    minute = uint8_t(local.tm_min);
    second = uint8_t(local.tm_sec);
    // Nanoseconds to hundredths: 999999999 / 10000000 gives 99, so the value stays within two
    // digits.
    hundredths = uint8_t(now.tv_nsec / 10000000);
}

int16_t AppEvent::setTextFrom(int16_t messageId, const FormatArg* args, size_t count) {
    // The cast to unsigned keeps a negative id from being sign-extended: -1 asks for string 65535.
    std::string format = loadText(UINT(uint16_t(messageId)));
    char buffer[EVENT_TEXT_LIMIT + 1];
    int n = formatArgs(buffer, sizeof buffer, format.c_str(), args, count);
    eventText.puts(buffer, size_t(n));
    return 1;
}

// The characters are not used as a format here, so a percent sign in them has no special meaning.
int16_t AppEvent::putText(const char* characters) {
    eventText.puts(characters);
    return 1;
}

int16_t AppEvent::describe(VString& out) const {
    VString when;
    date.format(when, 1);
    out.puts(formatText(" %02i:%02i:%02i  %s  %s", hour, minute, second, when, eventText).c_str());
    return 1;
}

void* AppEvent::operator new(size_t size) {
    return ::operator new(size);
}

void* AppEvent::operator new(size_t size, const std::nothrow_t&) noexcept {
    // Returning null from a noexcept operator new makes the new expression yield null without
    // running the constructor. Each simulated failure uses up one count; the throwing form above
    // ignores the counter.
    if (failingAllocations > 0) {
        --failingAllocations;
        return nullptr;
    }
    return ::operator new(size, std::nothrow);
}

void AppEvent::operator delete(void* p) noexcept {
    ::operator delete(p);
}

// Called by the language when a constructor throws after the nothrow form has allocated, so the
// block is given back.
void AppEvent::operator delete(void* p, const std::nothrow_t&) noexcept {
    ::operator delete(p);
}

void AppEvent::failAllocationsForTesting(int count) {
    failingAllocations = count;
}

AppEventErr::AppEventErr(int16_t t, int16_t o, int16_t l, const char* m)
    : AppEvent(EVENT_KIND_ERROR), type(t), origin(o), locus(l), module(m) {}

int16_t AppEventErr::describe(VString& out) const {
    // The base call has to come first, since the error details are appended to what it put into
    // the string.
    AppEvent::describe(out);
    out.concat(formatText("  Module: %s Locus %i Type: %s  Origin: %s", module, locus,
                          typeName(type), originName(origin))
                   .c_str());
    return 1;
}

const char* AppEventErr::typeName(int16_t t) {
    switch (t) {
    case ERROR_TYPE_REPORT:
        return "VReport";
    case ERROR_TYPE_TRACE:
        return "Trace";
    case ERROR_TYPE_WARNING:
        return "Warning";
    default:
        return "Unknown";
    }
}

const char* AppEventErr::originName(int16_t o) {
    switch (o) {
    case ERROR_ORIGIN_APPLICATION:
        return "Application";
    case ERROR_ORIGIN_DOS:
        return "DOS";
    case ERROR_ORIGIN_WINDOWS:
        return "Windows";
    default:
        return "Unknown";
    }
}

AppEventErrReport::AppEventErrReport(const char* m, int16_t line, int16_t t)
    : AppEventErr(t, ERROR_ORIGIN_APPLICATION, line, m) {}
