// The workflow dialog's Values page: a value (fixed, per day or per hour) or "Computed" for
// each phase, the values the analysis gives in the map's money format refreshed on every
// keystroke and list choice, the note of the phase in focus and its mark on the preview.
#include "dialogs/WorkflowDlg.h"

#include "dialogs/DialogTexts.h"
#include "dialogs/LoopControl.h"
#include "dialogs/MapCheckBox.h"
#include "dialogs/MapCombo.h"
#include "dialogs/SpinBox.h"
#include "dialogs/WorkflowRows.h"
#include "model/WfBusProcess.h"
#include "model/WfWorkflow.h"
#include "platform/base/VString.h"
#include "platform/views/VBrush.h"
#include "platform/views/VReport.h"
#include "platform/views/VTextBox.h"
#include "platform/win/Paint.h"
#include "platform/win/WinGdi.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace {

// The limits apply to the amount without its sign, and a value equal to its limit is accepted.
constexpr double FIXED_LIMIT = 9999999999.99;
constexpr double PER_DAY_LIMIT = 999999.99;
constexpr double PER_HOUR_LIMIT = 99999.99;
// Indexed by unit: 0 is a fixed value, 1 per day, 2 per hour. UNIT_SUFFIXES and the entries of the
// drop-down list follow the same order, so all three must change together.
constexpr double UNIT_LIMITS[3] = {FIXED_LIMIT, PER_DAY_LIMIT, PER_HOUR_LIMIT};
// parseValue must be able to read these back: it skips blanks, expects the slash and goes by the
// first letter after it.
constexpr const char* UNIT_SUFFIXES[3] = {"", " /day", " /hr"};
// The most number characters a value text may have before its unit.
constexpr size_t NUMBER_ROOM = 63;
constexpr uint32_t DARK_BLUE = RGB(0, 0, 127);

// The outcomes of checkValueField. validateValues gives each failure its own message, and the last
// one, VALUE_NEGATIVE, is its fallback.
enum ValueError : int16_t {
    VALUE_OK = 0,
    VALUE_UNREADABLE = 1,
    VALUE_FIXED_TOO_LARGE = 5,
    VALUE_PER_DAY_TOO_LARGE = 6,
    VALUE_PER_HOUR_TOO_LARGE = 7,
    VALUE_NEGATIVE = 8,
};

// Written out instead of calling std::isspace, which depends on the locale and needs its argument
// in the range of unsigned char.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The leading decimal number of the text as atof reads one, in every locale: an optional
// sign, digits with one point, an exponent; 0 when there is none.
double decimalOf(const std::string& text) {
    // The sign is taken off by hand because std::from_chars does not accept a leading plus.
    const char* p = text.c_str();
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    // A second sign has to be refused here: from_chars would accept a minus, and "+-5" would come
    // out as -5 instead of 0.
    if (*p == '+' || *p == '-')
        return 0;
    double v = 0;
    auto [end, error] = std::from_chars(p, p + std::strlen(p), v, std::chars_format::general);
    // A number too large for a double also ends here and counts as 0. Text after a valid number is
    // no error: "1.2.3" gives 1.2.
    if (error != std::errc() || end == p)
        return 0;
    return negative ? -v : v;
}

} // namespace

// Splits a text into amount and unit and returns 1, or 0 if it cannot be read. "12.5 /day" gives
// 12.5 and unit 1; "100" gives 100 and unit 0. Both outputs are set on every path, since
// readValues and valueDropDown use them without looking at the result. An empty or null text gives
// 0 and unit 0 with a result of 0.
int16_t WorkflowDlg::parseValue(const char* text, double& value, int16_t& unit) {
    value = 0;
    unit = 0;
    if (!text || !*text)
        return 0;
    size_t at = 0;
    while (isBlank(text[at]))
        ++at;
    std::string number;
    while ((text[at] >= '0' && text[at] <= '9') || text[at] == '.' || text[at] == '+' ||
           text[at] == '-') {
        // 63 number characters are accepted; a 64th makes the whole text unreadable.
        if (number.size() == NUMBER_ROOM)
            return 0;
        number += text[at++];
    }
    value = decimalOf(number);
    while (isBlank(text[at]))
        ++at;
    // Without a slash the value is fixed, and whatever follows the number is not looked at.
    if (text[at] != '/')
        return 1;
    ++at;
    while (isBlank(text[at]))
        ++at;
    // The first letter after the slash decides, so "/d", "/Day" and "/day" are the same. A slash
    // with nothing behind it means a fixed value; any other character makes the text unreadable.
    switch (text[at]) {
    case 0:
        unit = 0;
        return 1;
    case 'D':
    case 'd':
        unit = 1;
        return 1;
    case 'H':
    case 'h':
        unit = 2;
        return 1;
    default:
        return 0;
    }
}

// Builds the text form that parseValue reads: 12.5 with unit 1 becomes "12.50 /day". std::to_chars
// writes a decimal point in every locale, which suits the parser. A unit outside 0 to 2 gets no
// suffix.
void WorkflowDlg::formatValue(VString& out, double value, int16_t unit) {
    char buffer[400];
    // The largest double needs 309 digits, a sign, the point and two decimals, so 400 characters
    // are enough. One is held back for the terminating zero, and on an error the number is left
    // empty.
    auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer - 1, value, std::chars_format::fixed, 2);
    *(error == std::errc() ? end : buffer) = 0;
    std::string text = buffer;
    text += UNIT_SUFFIXES[unit >= 0 && unit <= 2 ? unit : 0];
    out.puts(text.c_str());
}

// Follows the plan of buildCycleTimesPage and has to run after it, because loopPreview is created
// there and only added to this page. Both Completion and Minimum Performance get controls, but
// only the phase in use has its combo and check box on the page.
void WorkflowDlg::buildValuesPage() {
    const bool completion = completionEntered();
    for (int16_t row = 0; row < WORKFLOW_ROW_COUNT; ++row) {
        const WorkflowRow& r = workflowRows[row];
        // Combos are filed under comboIndex, which is separate from both the row and the spinIndex
        // of the times, so other methods reach them through workflowRows.
        valueCombos[r.comboIndex] = new MapCombo(r.comboId, this);
        valueLabels[row] = new VTextBox(r.valueLabelId, this);
        valueComputedTexts[row] = new VTextBox(r.valueTextId, this);
        valueComputedChecks[row] = new MapCheckBox(r.valueCheckId, this);
    }
    valueNoteFrame = new VTextBox(806, this);
    valueNoteText = new VTextBox(807, this);
    for (int16_t k = 0; k < 4; ++k)
        valueLines[k] = new VTextBox(int16_t(821 + k), this);

    MapCombo* completionCombo = valueCombos[workflowRows[ROW_COMPLETION].comboIndex];
    MapCombo* minimumCombo = valueCombos[workflowRows[ROW_MINIMUM_PERFORMANCE].comboIndex];
    addToPage(valueCombos[0], PAGE_VALUES);
    addToPage(valueCombos[1], PAGE_VALUES);
    addToPage(completion ? completionCombo : minimumCombo, PAGE_VALUES);
    addToPage(valueCombos[4], PAGE_VALUES);
    for (VTextBox* label : valueLabels)
        addToPage(label, PAGE_VALUES);
    for (VTextBox* text : valueComputedTexts)
        addToPage(text, PAGE_VALUES);
    addToPage(valueNoteFrame, PAGE_VALUES);
    addToPage(valueNoteText, PAGE_VALUES);
    for (VTextBox* line : valueLines)
        addToPage(line, PAGE_VALUES);
    for (int16_t row = 0; row < WORKFLOW_ROW_COUNT; ++row) {
        if (row == (completion ? ROW_MINIMUM_PERFORMANCE : ROW_COMPLETION))
            continue;
        addToPage(valueComputedChecks[row], PAGE_VALUES);
    }
    addToPage(loopPreview, PAGE_VALUES);
    MapCheckBox* outCheck =
        valueComputedChecks[completion ? ROW_MINIMUM_PERFORMANCE : ROW_COMPLETION];
    MapCombo* outCombo = completion ? minimumCombo : completionCombo;
    outCombo->hide();
    outCombo->enableBool(false);
    outCheck->hide();
    outCheck->enableBool(false);
    // With no check box to carry the name of Completion, its label moves to the place of the box
    // and keeps its own size.
    if (!completion) {
        int16_t x, y, w, h;
        valueComputedChecks[ROW_COMPLETION]->getRel(&x, &y, &w, &h);
        int16_t lx, ly, lw, lh;
        valueLabels[ROW_COMPLETION]->getRel(&lx, &ly, &lw, &lh);
        valueLabels[ROW_COMPLETION]->move(x, y, lw, lh);
    }

    for (MapCombo* combo : valueCombos)
        combo->setFont(dialogFont.get());
    valueNoteText->setFont(dialogFont.get());
    for (VTextBox* text : valueComputedTexts) {
        text->setFont(dialogFont.get());
        text->setTextColor(DARK_BLUE);
        text->setBackground(backgroundBrush);
        text->putText("$0.00");
    }
    valueLabels[ROW_ACCEPTANCE]->setBackground(backgroundBrush);
}

// Puts the working values into the combos. A computed phase gets "0.00" in its hidden combo, so
// there is a readable text when the user unchecks the box.
void WorkflowDlg::loadValues() {
    int16_t rows[4];
    enteredRows(rows);
    for (int16_t k = 0; k < 4; ++k) {
        const CycleCost& c = workCycleCosts.entries[k];
        VString text;
        if (c.specified)
            formatValue(text, c.value, c.unit);
        else
            formatValue(text, 0, 0);
        valueComputedChecks[rows[k]]->check(!c.specified);
        valueCombos[workflowRows[rows[k]].comboIndex]->putText(text.gets());
    }
}

// Reads the page into the workflow, and with live zero into the working copy workCycleCosts too.
// field and listIndex describe a list choice in progress; a listIndex of -1 means there is none.
int16_t WorkflowDlg::readValues(int16_t live, VObject* field, long listIndex) {
    int16_t rows[4];
    enteredRows(rows);
    CycleCost c[4];
    for (int16_t k = 0; k < 4; ++k) {
        if (valueComputedChecks[rows[k]]->checked()) {
            c[k].clear();
            c[k].unit = 0;
            continue;
        }
        MapCombo* combo = valueCombos[workflowRows[rows[k]].comboIndex];
        VString text;
        combo->getText(&text);
        // The result is ignored, since half-typed text is normal during a refresh; validateValues
        // is where the user is told.
        parseValue(text.gets(), c[k].value, c[k].unit);
        // For the combo whose list was used, the chosen position overrides the unit in the text.
        // valueDropDown appends the entries in unit order, so position 1 means per day.
        if (field == combo && listIndex != -1)
            c[k].unit = int16_t(listIndex);
        c[k].specified = 1;
    }
    CycleCost* stored = workflow->values.entries;
    if (!live)
        workCycleCosts.setPhases(c[0], c[1], c[2], c[3]);
    const CycleCost* now = live ? c : workCycleCosts.entries;
    // Has to run before setPhases, which replaces the entries being compared.
    for (int16_t k = 0; k < 4; ++k)
        if (!(now[k] == stored[k]) && businessProcess)
            businessProcess->recalcNeeded = 1;
    workflow->values.setPhases(now[0], now[1], now[2], now[3]);
    return 1;
}

// Works as showCycleTimes does: the fields go into the workflow on trial, the phase values are
// fetched, and the working copy is put back before anything is shown. control and listIndex are
// passed on to readValues.
int WorkflowDlg::showValues(VObject* control, long listIndex) {
    readValues(1, control, listIndex);
    CycleCost values[4];
    int16_t flags[4] = {};
    workflow->getPhaseValues(values, flags);
    CycleCost* stored = workflow->values.entries;
    // The restore can change the entries as well, so it requests its own recalculation when they
    // differ.
    for (int16_t k = 0; k < 4; ++k)
        if (!(workCycleCosts.entries[k] == stored[k]) && businessProcess)
            businessProcess->recalcNeeded = 1;
    const CycleCost* work = workCycleCosts.entries;
    workflow->values.setPhases(work[0], work[1], work[2], work[3]);

    // The business process supplies the money format. Without one, the amount is shown plainly
    // with two decimals and no unit.
    auto money = [&](double v) {
        VString text;
        if (businessProcess)
            businessProcess->formatMoney(v, text);
        else
            formatValue(text, v, 0);
        return text;
    };
    for (int16_t k = 0; k < 4; ++k)
        showComputed(valueComputedTexts[computedRows[k]], flags[k], money(values[k].value));
    // The sum of Negotiation and Minimum Performance is shown only if neither of them is flagged
    // as blank.
    if ((flags[1] | flags[2]) & 0x4000)
        valueComputedTexts[ROW_COMPLETION]->putText("");
    else
        valueComputedTexts[ROW_COMPLETION]->putText(money((values[1] + values[2]).value).gets());
    return 1;
}

// Reads one combo and returns 1 if the value can be used, otherwise 0 with the reason in
// errorKind. Value and unit are filled in either way.
int16_t WorkflowDlg::checkValueField(MapCombo* combo, double& value, int16_t& unit,
                                     int16_t& errorKind) {
    VString text;
    combo->getText(&text);
    if (!parseValue(text.gets(), value, unit)) {
        errorKind = VALUE_UNREADABLE;
        return 0;
    }
    errorKind = VALUE_OK;
    // The size is tested without the sign, then the sign by itself. As that test comes last it
    // wins: -20000000000 is reported as negative, not as too large. Per day, 999999.99 passes and
    // 1000000 does not.
    const double magnitude = std::fabs(value);
    if (unit == 0 && magnitude > FIXED_LIMIT)
        errorKind = VALUE_FIXED_TOO_LARGE;
    if (unit == 1 && magnitude > PER_DAY_LIMIT)
        errorKind = VALUE_PER_DAY_TOO_LARGE;
    if (unit == 2 && magnitude > PER_HOUR_LIMIT)
        errorKind = VALUE_PER_HOUR_TOO_LARGE;
    if (value < 0)
        errorKind = VALUE_NEGATIVE;
    return errorKind == VALUE_OK ? 1 : 0;
}

// Returns 1 to accept, 0 to refuse and -1 when the user was only warned. For 0 and -1, badControl
// names the combo concerned. onOk makes the final comparison strict.
int16_t WorkflowDlg::validateValues(int16_t onOk, VWindow*& badControl) {
    badControl = nullptr;
    int16_t rows[4];
    enteredRows(rows);
    double negotiation = 0, completion = 0;
    bool negotiationRate = false, completionRate = false;
    bool negotiationTimeComputed = false, completionTimeComputed = false;
    // The amount of a rate over the phase's time as the Cycle Times page now reads it.
    auto overTime = [&](int16_t timeRow, double value, int16_t unit, bool& timeComputed) {
        // If the time itself is computed, the page has no figure to multiply by. The flag reports
        // this, and the comparison below is then skipped instead of using the returned 0.
        if (timeComputedChecks[timeRow]->checked()) {
            timeComputed = true;
            return 0.0;
        }
        int16_t d = 0, h = 0, m = 0;
        timeSpins[workflowRows[timeRow].spinIndex]->getDHM(d, h, m);
        return CycleCost(value, unit).valueFor(CycleTime(uint16_t(d), uint16_t(h), uint16_t(m)));
    };
    for (int16_t row : rows) {
        if (valueComputedChecks[row]->checked())
            continue;
        MapCombo* combo = valueCombos[workflowRows[row].comboIndex];
        badControl = combo;
        double value;
        int16_t unit, kind;
        if (!checkValueField(combo, value, unit, kind)) {
            uint16_t message = kind == VALUE_UNREADABLE           ? TEXT_BAD_VALUE
                               : kind == VALUE_FIXED_TOO_LARGE    ? TEXT_FIXED_VALUE_TOO_LARGE
                               : kind == VALUE_PER_DAY_TOO_LARGE  ? TEXT_DAY_VALUE_TOO_LARGE
                               : kind == VALUE_PER_HOUR_TOO_LARGE ? TEXT_HOUR_VALUE_TOO_LARGE
                                                                  : TEXT_NEGATIVE_VALUE;
            VString text;
            text.prints(dialogText(message).c_str(), dialogText(workflowRows[row].name).c_str());
            VReport::dialog(text.gets(), this, dialogText(TEXT_ERROR_CAPTION).c_str());
            return 0;
        }
        // An accepted text is rewritten in standard form, so "5/d" becomes "5.00 /day".
        VString canonical;
        formatValue(canonical, value, unit);
        combo->putText(canonical.gets());
        const bool rate = unit == 1 || unit == 2;
        // Only Negotiation and Completion are kept for the comparison. A rate is first turned into
        // an amount over the phase's time, because a rate and a fixed value cannot be compared
        // directly.
        if (row == ROW_NEGOTIATION) {
            negotiation = value;
            negotiationRate = rate;
            if (rate)
                negotiation = overTime(ROW_NEGOTIATION, value, unit, negotiationTimeComputed);
        } else if (row == ROW_COMPLETION) {
            completion = value;
            completionRate = rate;
            if (rate)
                completion = overTime(ROW_COMPLETION, value, unit, completionTimeComputed);
        }
    }
    badControl = nullptr;
    // The comparison needs two entered values that could both be turned into amounts; if either is
    // missing, the page is accepted as it stands.
    if (!completionEntered() || valueComputedChecks[ROW_COMPLETION]->checked() ||
        valueComputedChecks[ROW_NEGOTIATION]->checked() ||
        (negotiationRate && negotiationTimeComputed) || (completionRate && completionTimeComputed))
        return 1;
    // Equal amounts pass. Fixed values of 200 for Negotiation and 100 for Completion are refused
    // at any time. Once a rate is involved, the outcome also depends on the Cycle Times page, so
    // it is a warning with -1 until onOk turns it into a refusal.
    if (negotiation > completion) {
        uint16_t message = negotiationRate && completionRate ? TEXT_VALUES_BOTH_RATES
                           : negotiationRate                 ? TEXT_VALUES_NEGOTIATION_RATE
                           : completionRate                  ? TEXT_VALUES_COMPLETION_RATE
                                                             : TEXT_VALUES_NO_RATE;
        badControl = valueCombos[workflowRows[ROW_NEGOTIATION].comboIndex];
        const bool refuse = onOk || message == TEXT_VALUES_NO_RATE;
        VReport::dialog(dialogText(message).c_str(), this,
                        dialogText(refuse ? TEXT_ERROR_CAPTION : TEXT_WARNING_CAPTION).c_str());
        return refuse ? 0 : -1;
    }
    return 1;
}

// Rebuilds the list each time it opens, offering the current number in all three units. The text
// is read before the list is cleared and then put back in standard form.
int WorkflowDlg::valueDropDown(MapCombo* combo) {
    if (!combo)
        return 1;
    VString text;
    combo->getText(&text);
    combo->clearList();
    double value;
    int16_t unit;
    parseValue(text.gets(), value, unit);
    VString canonical;
    formatValue(canonical, value, unit);
    combo->putText(canonical.gets());
    for (int16_t u = 0; u < 3; ++u) {
        VString entry;
        // A number above a unit's limit is offered as that limit: 2000000 gives "2000000.00",
        // "999999.99 /day" and "99999.99 /hr".
        formatValue(entry, std::fabs(value) > UNIT_LIMITS[u] ? UNIT_LIMITS[u] : value, u);
        combo->appendString(entry.gets());
    }
    return 1;
}

// Finds the row of a combo or a Computed box on this page. The focus handlers pass a -1 on
// unharmed, as noteFor and highlightRow both handle it.
int16_t WorkflowDlg::valueRowOf(VObject* control) const {
    for (int16_t row = 0; row < WORKFLOW_ROW_COUNT; ++row)
        if (control == valueCombos[workflowRows[row].comboIndex] ||
            control == valueComputedChecks[row])
            return row;
    return -1;
}

int WorkflowDlg::valueFocusGained(MapCombo* combo) {
    int16_t row = valueRowOf(combo);
    valueNoteText->putText(noteFor(row, true));
    highlightRow(row);
    return 1;
}

int WorkflowDlg::valueFocusLost(MapCombo* combo) {
    unhighlightRow(valueRowOf(combo));
    valueNoteText->putText("");
    return 1;
}

int WorkflowDlg::valueCheckFocusGained(MapCheckBox* checkBox) {
    int16_t row = valueRowOf(checkBox);
    valueNoteText->putText(noteFor(row, true));
    highlightRow(row);
    return 1;
}

int WorkflowDlg::valueCheckFocusLost(MapCheckBox* checkBox) {
    unhighlightRow(valueRowOf(checkBox));
    valueNoteText->putText("");
    return 1;
}

// Repaints the area of a control and two units around it on each side, as the negative inset
// enlarges the rectangle. UpdateWindow has the painting done at once instead of when the message
// queue runs empty.
void WorkflowDlg::repaintGrown(VWindow* control) {
    VRectangle r;
    control->getRel(&r);
    r.inset(-2, -2);
    update(&r, true);
    UpdateWindow(hwnd());
}

// Handles every phase but Completion, which has its own method because its computed text is
// switched too.
int WorkflowDlg::valueComputedClicked(VObject* checkBox) {
    int16_t row = valueRowOf(checkBox);
    if (row < 0 || row == ROW_COMPLETION || checkBox != valueComputedChecks[row])
        return 1;
    MapCombo* combo = valueCombos[workflowRows[row].comboIndex];
    if (valueComputedChecks[row]->checked()) {
        combo->hide();
        combo->enableBool(false);
        // Comes after hide(), so that the dialog paints the area without the combo in it.
        repaintGrown(combo);
    } else {
        combo->show();
        combo->enableBool(true);
        combo->takeFocus();
    }
    // No combo and no list choice are passed, so readValues takes all units from the texts. It
    // must follow the switch above, as the check boxes decide which combos count.
    showValues(nullptr, -1);
    return 1;
}

// The combo and the computed text of Completion replace each other, with the hidden one disabled.
// The combo is hidden and its area repainted before the text appears, and the values are refreshed
// last.
int WorkflowDlg::completionValueComputedClicked(VObject* checkBox) {
    if (checkBox != valueComputedChecks[ROW_COMPLETION])
        return 1;
    MapCombo* combo = valueCombos[workflowRows[ROW_COMPLETION].comboIndex];
    VTextBox* text = valueComputedTexts[ROW_COMPLETION];
    if (valueComputedChecks[ROW_COMPLETION]->checked()) {
        combo->hide();
        combo->enableBool(false);
        repaintGrown(combo);
        text->enableBool(true);
        text->show();
    } else {
        combo->enableBool(true);
        combo->show();
        combo->takeFocus();
        text->hide();
        text->enableBool(false);
    }
    showValues(nullptr, -1);
    return 1;
}
