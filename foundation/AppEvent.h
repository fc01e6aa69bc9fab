// Events of the event log: a time-stamped message, the error event with its module, line,
// type and origin, and the error report that AppError makes.
#pragma once

#include "foundation/Date.h"
#include "platform/base/VString.h"
#include "platform/base/WsPrintf.h"

#include <cstddef>
#include <cstdint>
#include <new>

constexpr int16_t EVENT_KIND_ERROR = 3;

constexpr int16_t ERROR_TYPE_REPORT = 1;
constexpr int16_t ERROR_TYPE_TRACE = 2;
constexpr int16_t ERROR_TYPE_WARNING = 3;

constexpr int16_t ERROR_ORIGIN_APPLICATION = 0;
constexpr int16_t ERROR_ORIGIN_DOS = 1;
constexpr int16_t ERROR_ORIGIN_WINDOWS = 2;

// Longest event text; a longer formatted message is cut.
constexpr size_t EVENT_TEXT_LIMIT = 255;

class AppEvent : public VObject {
    V_DECLARE_CLASS(AppEvent)
public:
    AppEvent() : AppEvent(0) {}
    // Today's date, the time from the clock, an empty text.
    explicit AppEvent(int16_t kind);
    AppEvent(const AppEvent&) = delete;
    AppEvent& operator=(const AppEvent&) = delete;

    // The string-table message as a format, filled with the arguments (never the other way
    // round: a path or name is always an argument); always 1.
    template <class... A> int16_t setText(int16_t messageId, const A&... args) {
        if constexpr (sizeof...(A) == 0) {
            return setTextFrom(messageId, nullptr, 0);
        } else {
            const FormatArg list[] = {FormatArg(args)...};
            return setTextFrom(messageId, list, sizeof...(A));
        }
    }
    int16_t setTextFrom(int16_t messageId, const FormatArg* args, size_t count);
    int16_t putText(const char* characters);

    virtual const VString& text() const { return eventText; }
    // " hh:mm:ss  date  text", the date in layout 1; always 1.
    virtual int16_t describe(VString& out) const;

    // Events come from the nothrow form when memory may be short; tests make it fail.
    static void* operator new(size_t size);
    static void* operator new(size_t size, const std::nothrow_t&) noexcept;
    static void operator delete(void* p) noexcept;
    static void operator delete(void* p, const std::nothrow_t&) noexcept;
    // The next `count` nothrow allocations of events fail.
    static void failAllocationsForTesting(int count);

    VString eventText;
    Date date;
    uint8_t minute{0};
    uint8_t hour{0};
    uint8_t hundredths{0};
    uint8_t second{0};
    int16_t kind{0};
};

class AppEventErr : public AppEvent {
    V_DECLARE_CLASS(AppEventErr)
public:
    AppEventErr() : AppEventErr(0, ERROR_ORIGIN_APPLICATION, 0, nullptr) {}
    AppEventErr(int16_t type, int16_t origin, int16_t locus, const char* module);

    // The event's description followed by its module, locus, type and origin.
    int16_t describe(VString& out) const override;

    // "VReport", "Trace", "Warning"; "Unknown" for any other type.
    static const char* typeName(int16_t type);
    // "Application", "DOS", "Windows"; "Unknown" for any other origin.
    static const char* originName(int16_t origin);

    int16_t type{0};
    int16_t origin{ERROR_ORIGIN_APPLICATION};
    int16_t locus{0};
    VString module;
};

// An error of the program itself, made from the reporter's module name and line.
class AppEventErrReport : public AppEventErr {
    V_DECLARE_CLASS(AppEventErrReport)
public:
    AppEventErrReport() : AppEventErrReport(nullptr, 0, ERROR_TYPE_REPORT) {}
    AppEventErrReport(const char* module, int16_t line, int16_t type);
};
