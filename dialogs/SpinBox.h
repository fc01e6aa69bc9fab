// The dialog control over the controls library's spin box: durations in days, hours and
// minutes of a working day through its generic style (with the two callbacks that read and
// step such a text), dates, numbers and times through its own styles, and six notification
// bindings.
#pragma once

#include "platform/mcl/Spin.h"
#include "platform/views/VBinding.h"
#include "platform/views/VControl.h"

#include <cstdint>

// Where the parts of a days-hours-minutes text begin: each number and the word after it.
struct DhmPositions {
    int16_t days{0};
    int16_t dayWord{0};
    int16_t hours{0};
    int16_t hourWord{0};
    int16_t minutes{0};
    int16_t minuteWord{0};
};

// The unit words of the text ("days", "hrs", "mins"), rewritten by every construction.
extern char dhmUnitWords[3][10];
// The callbacks handed to every generic spin box.
extern SpinCallbacks dhmCallbacks;

// Reads "2 days 3 hrs 15 mins" (only the three numbers count), carrying minutes into hours
// at 60 and hours into days at the working-day length. 1 when valid. A value is written
// only once its number is accepted; a day count beyond 32767, before or after the carries,
// is invalid.
int16_t parseDHM(const char* text, int16_t* days, int16_t* hours, int16_t* minutes,
                 DhmPositions* positions = nullptr);
// The generic spin box's callbacks.
BOOL ISVALIDDHM(char* text);
BOOL SPINDHM(LONG* selection, char* text, int16_t direction, WORD step);

class SpinBox : public VControl {
    V_DECLARE_CLASS(SpinBox)
public:
    SpinBox() = default;
    SpinBox(int16_t id, VWindow* parent);

    void setup();

    int16_t setDHM(int16_t days, int16_t hours, int16_t minutes);
    int16_t getDHM(int16_t& days, int16_t& hours, int16_t& minutes);
    int16_t validate();
    int16_t setDate(int16_t day, int16_t month, int16_t year);
    void getDate(int16_t& day, int16_t& month, int16_t& year);
    int16_t setDateForm(int16_t form);
    int16_t setNumber(int16_t value);
    int16_t getNumber();
    int16_t setTime(int16_t value);
    int16_t getTime();
    void selectAll();
    int16_t getModify();
    int16_t setModify(int16_t flag);

    // Calls the binding of the code with the spin box; always 1.
    int16_t notify(int16_t code) override;

    VMethod changeMethod;
    VObject* changeClient{nullptr};
    VMethod blurMethod;
    VObject* blurClient{nullptr};
    VMethod limitMethod;
    VObject* limitClient{nullptr};
    VMethod focusMethod;
    VObject* focusClient{nullptr};
    VMethod spunDownMethod;
    VObject* spunDownClient{nullptr};
    VMethod spunUpMethod;
    VObject* spunUpClient{nullptr};

private:
    bool hasStyle(DWORD style) const;
};
