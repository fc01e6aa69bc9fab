// The workflow dialog's Cycle Times page: a days-hours-minutes spin box or "Computed" for
// each phase, the times the analysis gives refreshed on every keystroke and step, the note
// of the phase in focus and its mark on the loop preview.
#include "dialogs/WorkflowDlg.h"

#include "dialogs/DialogTexts.h"
#include "dialogs/LoopControl.h"
#include "dialogs/MapCheckBox.h"
#include "dialogs/MapCombo.h"
#include "dialogs/SpinBox.h"
#include "dialogs/WorkflowRows.h"
#include "editor/MapColors.h"
#include "model/WfBusProcess.h"
#include "model/WfWorkflow.h"
#include "platform/base/VString.h"
#include "platform/views/VRadioButton.h"
#include "platform/views/VReport.h"
#include "platform/views/VTextBox.h"
#include "platform/win/WinGdi.h"

namespace {

// The mark of a phase the user entered, before its figure.
constexpr const char* ENTERED_MARK = "\xBB";
// checkTimeField accepts 999 days and refuses 1000.
constexpr int16_t MOST_DAYS = 999;
constexpr int16_t HIGHLIGHT_COLOR = 8; // red
constexpr int16_t HIGHLIGHT_WIDTH = 2;
constexpr uint32_t DARK_BLUE = RGB(0, 0, 127);

// The reasons checkTimeField gives for refusing a field; validateCycleTimes picks its message by
// them.
enum TimeError : int16_t { TIME_OK = 0, TIME_UNREADABLE = 1, TIME_TOO_MANY_DAYS = 2 };

void reportError(WorkflowDlg* dialog, uint16_t message) {
    VReport::dialog(dialogText(message).c_str(), dialog, dialogText(TEXT_ERROR_CAPTION).c_str());
}

} // namespace

// Decides which of two phases the user enters: Completion, or Minimum Performance in its place.
// Without a business process it is Completion. Page building, loading, reading and checking all
// ask here, so they agree on the choice.
bool WorkflowDlg::completionEntered() const {
    return !businessProcess || businessProcess->inputModel == 1;
}

// Maps the four stored entries to dialog rows. Entry 2 is the one that varies: it holds Completion
// or Minimum Performance, depending on completionEntered(). Code that walks entries and controls
// together must go through this table, since an entry's number is not its row.
void WorkflowDlg::enteredRows(int16_t rows[4]) const {
    rows[0] = ROW_PREPARATION;
    rows[1] = ROW_NEGOTIATION;
    rows[2] = completionEntered() ? ROW_COMPLETION : ROW_MINIMUM_PERFORMANCE;
    rows[3] = ROW_ACCEPTANCE;
}

// Creates the controls, assigns them to the page and then hides the phase left out. It also
// creates loopPreview, which the Values and Styles pages add to themselves, so it has to run
// before their build methods.
void WorkflowDlg::buildCycleTimesPage() {
    const bool completion = completionEntered();
    for (int16_t row = 0; row < WORKFLOW_ROW_COUNT; ++row) {
        const WorkflowRow& r = workflowRows[row];
        // Controls are made for the left-out phase too, because timeRowOf and the font loop below
        // go through all of them. Spin boxes are filed under spinIndex, not under the row, so they
        // are looked up through workflowRows.
        timeSpins[r.spinIndex] = new SpinBox(r.spinId, this);
        timeLabels[row] = new VTextBox(r.timeLabelId, this);
        timeComputedTexts[row] = new VTextBox(r.timeTextId, this);
        timeComputedChecks[row] = new MapCheckBox(r.timeCheckId, this);
    }
    timeNoteFrame = new VTextBox(578, this);
    timeNoteText = new VTextBox(579, this);
    for (int16_t k = 0; k < 4; ++k)
        timeLines[k] = new VTextBox(int16_t(593 + k), this);

    // Page 1 in the order of the templates' roles: fields, labels, texts, note, lines, boxes.
    SpinBox* completionSpin = timeSpins[workflowRows[ROW_COMPLETION].spinIndex];
    SpinBox* minimumSpin = timeSpins[workflowRows[ROW_MINIMUM_PERFORMANCE].spinIndex];
    addToPage(timeSpins[0], PAGE_CYCLE_TIMES);
    addToPage(timeSpins[1], PAGE_CYCLE_TIMES);
    // Only the spin box of the phase in use is added to the page. Its counterpart and that one's
    // check box are left off and are hidden and disabled further down.
    addToPage(completion ? completionSpin : minimumSpin, PAGE_CYCLE_TIMES);
    addToPage(timeSpins[3], PAGE_CYCLE_TIMES);
    for (VTextBox* label : timeLabels)
        addToPage(label, PAGE_CYCLE_TIMES);
    for (VTextBox* text : timeComputedTexts)
        addToPage(text, PAGE_CYCLE_TIMES);
    addToPage(timeNoteFrame, PAGE_CYCLE_TIMES);
    addToPage(timeNoteText, PAGE_CYCLE_TIMES);
    for (VTextBox* line : timeLines)
        addToPage(line, PAGE_CYCLE_TIMES);
    for (int16_t row = 0; row < WORKFLOW_ROW_COUNT; ++row) {
        if (row == (completion ? ROW_MINIMUM_PERFORMANCE : ROW_COMPLETION))
            continue;
        addToPage(timeComputedChecks[row], PAGE_CYCLE_TIMES);
    }
    // The phase the input model leaves out stays hidden.
    MapCheckBox* outCheck =
        timeComputedChecks[completion ? ROW_MINIMUM_PERFORMANCE : ROW_COMPLETION];
    SpinBox* outSpin = completion ? minimumSpin : completionSpin;
    outSpin->hide();
    outSpin->enableBool(false);
    outCheck->hide();
    outCheck->enableBool(false);
    if (!completion) {
        // "Completion:" stands where its box would be.
        int16_t x, y, w, h;
        timeComputedChecks[ROW_COMPLETION]->getRel(&x, &y, &w, &h);
        int16_t lx, ly, lw, lh;
        timeLabels[ROW_COMPLETION]->getRel(&lx, &ly, &lw, &lh);
        // The label takes over the position of the hidden check box but keeps its own width and
        // height.
        timeLabels[ROW_COMPLETION]->move(x, y, lw, lh);
    }
    for (SpinBox* spin : timeSpins)
        spin->setFont(dialogFont.get());
    timeNoteText->setFont(dialogFont.get());
    for (VTextBox* text : timeComputedTexts) {
        text->setFont(dialogFont.get());
        text->setTextColor(DARK_BLUE);
        text->setBackground(backgroundBrush);
        text->putText("0:0:0");
    }

    loopPreview = new LoopControl(226, this);
    addToPage(loopPreview, PAGE_CYCLE_TIMES);
}

// Copies the working times into the controls. A phase that is not specified gets its Computed box
// checked and 0:0:0 in its field, so no earlier figure is left there if the box is unchecked
// later.
void WorkflowDlg::loadCycleTimes() {
    int16_t rows[4];
    enteredRows(rows);
    for (int16_t k = 0; k < 4; ++k) {
        const CycleTime& t = workCycleTimes.entries[k];
        SpinBox* spin = timeSpins[workflowRows[rows[k]].spinIndex];
        MapCheckBox* computed = timeComputedChecks[rows[k]];
        computed->check(!t.specified);
        if (t.specified)
            spin->setDHM(int16_t(t.days), int16_t(t.hours), int16_t(t.minutes));
        else
            spin->setDHM(0, 0, 0);
    }
}

// Reads the controls into the workflow. With live zero, the figures also become the working copy
// workCycleTimes. With live nonzero, the working copy stays as it is, and showCycleTimes relies on
// that to undo the trial figures afterwards.
int16_t WorkflowDlg::readCycleTimes(int16_t live) {
    int16_t rows[4];
    enteredRows(rows);
    CycleTime t[4];
    for (int16_t k = 0; k < 4; ++k) {
        if (timeComputedChecks[rows[k]]->checked()) {
            // A cleared entry leaves the phase unspecified, which is how loadCycleTimes recognises
            // a computed one.
            t[k].clear();
            continue;
        }
        int16_t d = 0, h = 0, m = 0;
        // The result of getDHM is not tested, as this also runs while the user is typing. Telling
        // the user about an unreadable field is left to validateCycleTimes.
        timeSpins[workflowRows[rows[k]].spinIndex]->getDHM(d, h, m);
        t[k].set(uint16_t(d), uint16_t(h), uint16_t(m));
        t[k].specified = 1;
    }
    CycleTime* stored = workflow->cycleTimes.entries;
    if (!live)
        workCycleTimes.setPhases(t[0], t[1], t[2], t[3]);
    const CycleTime* now = live ? t : workCycleTimes.entries;
    // The comparison has to come before setPhases, since stored points into the very entries that
    // setPhases replaces. Afterwards no difference would be found and no recalculation requested.
    for (int16_t k = 0; k < 4; ++k)
        if (!(now[k] == stored[k]) && businessProcess)
            businessProcess->recalcNeeded = 1;
    workflow->cycleTimes.setPhases(now[0], now[1], now[2], now[3]);
    return 1;
}

// Writes one computed figure and serves the Values page as well. Bit 0x4000 of the flag blanks the
// text; otherwise bit 1 puts the entered mark before the figure. Bit 0x4000 is tested first, so a
// flag of 0x4001 gives an empty text.
void WorkflowDlg::showComputed(VTextBox* text, int16_t flag, const VString& figure) {
    if (flag & 0x4000) {
        text->putText("");
        return;
    }
    std::string shown = (flag & 1) ? std::string(ENTERED_MARK) + figure.str() : figure.str();
    text->putText(shown.c_str());
}

// Puts the fields into the workflow on trial, lets the workflow work out its phase times, then
// restores the working copy and shows the results. The results must be fetched before the restore,
// or they would belong to the old figures.
int WorkflowDlg::showCycleTimes(VObject*) {
    readCycleTimes(1);
    CycleTime times[4];
    int16_t flags[4] = {};
    workflow->getPhaseCycleTimes(times, flags);
    // The refresh leaves the workflow as it found it.
    CycleTime* stored = workflow->cycleTimes.entries;
    // Putting the working copy back changes the entries a second time, so a difference requests a
    // recalculation here too.
    for (int16_t k = 0; k < 4; ++k)
        if (!(workCycleTimes.entries[k] == stored[k]) && businessProcess)
            businessProcess->recalcNeeded = 1;
    const CycleTime* work = workCycleTimes.entries;
    workflow->cycleTimes.setPhases(work[0], work[1], work[2], work[3]);

    for (int16_t k = 0; k < 4; ++k) {
        VString figure;
        times[k].format(figure);
        // The results come in phase order; computedRows names the row whose text shows each one.
        // Completion is not a phase of its own in them and is summed below.
        showComputed(timeComputedTexts[computedRows[k]], flags[k], figure);
    }
    // Completion: Negotiation and Minimum Performance together.
    if ((flags[1] | flags[2]) & 0x4000) {
        // One missing part is enough to blank the sum: flags[1] = 0 with flags[2] = 0x4000 leaves
        // Completion empty.
        timeComputedTexts[ROW_COMPLETION]->putText("");
    } else {
        VString figure;
        (times[1] + times[2]).format(figure);
        timeComputedTexts[ROW_COMPLETION]->putText(figure.gets());
    }
    return 1;
}

// Reads a field and returns 1 if it can be used, or 0 with the reason in errorKind. Days are the
// one part with a limit tested here. The outputs start at zero, and errorKind is set on each way
// out, so callers need not initialise it.
int16_t WorkflowDlg::checkTimeField(SpinBox* spin, int16_t& days, int16_t& hours, int16_t& minutes,
                                    int16_t& errorKind) {
    days = hours = minutes = 0;
    if (!spin->getDHM(days, hours, minutes)) {
        errorKind = TIME_UNREADABLE;
        return 0;
    }
    if (days > MOST_DAYS) {
        errorKind = TIME_TOO_MANY_DAYS;
        return 0;
    }
    errorKind = TIME_OK;
    return 1;
}

// Returns 1 when the times can be accepted. Otherwise it reports the first problem, returns 0 and
// leaves the control at fault in badControl. Phases with Computed checked are skipped.
int16_t WorkflowDlg::validateCycleTimes(VWindow*& badControl) {
    badControl = nullptr;
    int16_t rows[4];
    enteredRows(rows);
    CycleTime read[WORKFLOW_ROW_COUNT];
    for (int16_t row : rows) {
        if (timeComputedChecks[row]->checked())
            continue;
        SpinBox* spin = timeSpins[workflowRows[row].spinIndex];
        // Set before the check, so the early return already carries the right control. It is
        // cleared once the loop has passed all fields.
        badControl = spin;
        int16_t d, h, m, kind;
        if (!checkTimeField(spin, d, h, m, kind)) {
            reportError(this, kind == TIME_UNREADABLE ? TEXT_BAD_CYCLE_TIME : TEXT_TOO_MANY_DAYS);
            return 0;
        }
        // Writing the figure back replaces what was typed by the way setDHM lays it out.
        spin->setDHM(d, h, m);
        read[row].set(uint16_t(d), uint16_t(h), uint16_t(m));
    }
    badControl = nullptr;
    // The last test compares two entered times, so it applies only if both Negotiation and
    // Completion were read above. Otherwise their places in read were not filled from a field.
    if (!completionEntered() || timeComputedChecks[ROW_COMPLETION]->checked() ||
        timeComputedChecks[ROW_NEGOTIATION]->checked())
        return 1;
    // Equal times pass: 2 days of Negotiation fit a Completion of 2 days, while 3 days are
    // refused.
    if (read[ROW_NEGOTIATION] > read[ROW_COMPLETION]) {
        reportError(this, TEXT_NEGOTIATION_EXCEEDS_COMPLETION);
        badControl = timeSpins[workflowRows[ROW_NEGOTIATION].spinIndex];
        return 0;
    }
    return 1;
}

// Finds the row of a spin box or a Computed box. Any other control gives -1, which highlightRow,
// unhighlightRow and noteFor accept and timeComputedClicked turns away.
int16_t WorkflowDlg::timeRowOf(VObject* control) const {
    for (int16_t row = 0; row < WORKFLOW_ROW_COUNT; ++row)
        if (control == timeSpins[workflowRows[row].spinIndex] || control == timeComputedChecks[row])
            return row;
    return -1;
}

// Returns the help note of a row for either page: values selects the Values wording. The text
// lives in one static string, so the pointer holds only until the next call and callers should use
// it at once. A negative row gives an empty note.
const char* WorkflowDlg::noteFor(int16_t row, bool values) const {
    static std::string note;
    if (row < 0) {
        note.clear();
        return note.c_str();
    }
    // The first wording applies when the request button exists and is checked, the second in all
    // other cases.
    const int which = requestButton && requestButton->checked() ? 0 : 1;
    const WorkflowRow& r = workflowRows[row];
    note = dialogText(values ? r.valueNote[which] : r.timeNote[which]);
    return note.c_str();
}

// Marks the phase in focus on the shared preview. Completion spans two quadrants, its own and
// quadrant 1, and both are coloured; the arrow goes on its own quadrant alone. Changes here need
// their counterpart in unhighlightRow.
void WorkflowDlg::highlightRow(int16_t row) {
    if (row < 0)
        return;
    auto mark = [&](int16_t q, bool arrow) {
        if (loopPreview->quadrantColor[q] != HIGHLIGHT_COLOR)
            loopPreview->quadrantColor[q] = HIGHLIGHT_COLOR;
        if (loopPreview->quadrantWidth[q] != HIGHLIGHT_WIDTH)
            loopPreview->quadrantWidth[q] = HIGHLIGHT_WIDTH;
        if (!loopPreview->quadrantHatched[q])
            loopPreview->quadrantHatched[q] = 1;
        if (arrow && !loopPreview->quadrantArrow[q])
            loopPreview->quadrantArrow[q] = 1;
    };
    mark(workflowRows[row].quadrant, true);
    if (row == ROW_COMPLETION)
        mark(1, false);
    loopPreview->update();
}

// Returns the quadrants to fixed plain settings, not to what they had before the highlight. The
// colours chosen on the Styles page are therefore lost from the preview here and have to be set
// again, as previewFromCombos does from the combos.
void WorkflowDlg::unhighlightRow(int16_t row) {
    if (row < 0)
        return;
    auto plain = [&](int16_t q) {
        loopPreview->quadrantColor[q] = MAP_COLOR_DARK_GRAY;
        loopPreview->quadrantWidth[q] = 0;
        loopPreview->quadrantHatched[q] = 0;
    };
    if (row == ROW_COMPLETION)
        plain(1);
    int16_t q = workflowRows[row].quadrant;
    plain(q);
    loopPreview->quadrantArrow[q] = 0;
    loopPreview->update();
}

int WorkflowDlg::timeFocusGained(VObject* control) {
    int16_t row = timeRowOf(control);
    highlightRow(row);
    timeNoteText->putText(noteFor(row, false));
    return 1;
}

int WorkflowDlg::timeFocusLost(VObject* control) {
    unhighlightRow(timeRowOf(control));
    timeNoteText->putText("");
    return 1;
}

// Swaps the entry field in or out for every phase but Completion, whose computed text must be
// switched as well; completionTimeComputedClicked does that.
int WorkflowDlg::timeComputedClicked(VObject* checkBox) {
    int16_t row = timeRowOf(checkBox);
    if (row < 0 || row == ROW_COMPLETION || checkBox != timeComputedChecks[row])
        return 1;
    SpinBox* spin = timeSpins[workflowRows[row].spinIndex];
    if (timeComputedChecks[row]->checked()) {
        spin->hide();
        spin->enableBool(false);
    } else {
        spin->show();
        spin->enableBool(true);
        // Focus comes last, because Windows does not give keyboard focus to a disabled window.
        spin->takeFocus();
    }
    // Runs after the switch in both cases, since readCycleTimes decides by the check box whether
    // the field counts.
    showCycleTimes(nullptr);
    return 1;
}

// Here the spin box and the computed text take turns: checking the box hides the first and shows
// the second, unchecking does the reverse. Each is also disabled while hidden.
int WorkflowDlg::completionTimeComputedClicked(VObject* checkBox) {
    if (checkBox != timeComputedChecks[ROW_COMPLETION])
        return 1;
    SpinBox* spin = timeSpins[workflowRows[ROW_COMPLETION].spinIndex];
    VTextBox* text = timeComputedTexts[ROW_COMPLETION];
    if (timeComputedChecks[ROW_COMPLETION]->checked()) {
        spin->hide();
        spin->enableBool(false);
        text->enableBool(true);
        text->show();
    } else {
        spin->enableBool(true);
        spin->show();
        spin->takeFocus();
        text->hide();
        text->enableBool(false);
    }
    showCycleTimes(nullptr);
    return 1;
}
