/*
 * Shows the page margins, border, header and footer of the current business process, or the
 * application defaults when there is none, and stores what the user accepts. The constructor
 * builds and fills the controls and then runs the dialog itself, so the button handlers work while
 * it is still executing. OK reads the margins back as numbers, has the model check them, and
 * writes the values to the process and to AppSettings; Cancel ends the dialog without writing to
 * either. The status word is 1 after OK and 0 after Cancel.
 */
#include "dialogs/PageSetupDlg.h"

#include "dialogs/DialogRun.h"
#include "editor/MapView.h"
#include "frame/HelpSystem.h"
#include "frame/KelvoModel.h"
#include "model/AppSettings.h"
#include "model/WfBusProcess.h"
#include "platform/base/MessageBoxService.h"
#include "platform/base/Resources.h"
#include "platform/base/VString.h"
#include "platform/views/VCheckBox.h"
#include "platform/views/VEditLine.h"
#include "platform/views/VFont.h"
#include "platform/views/VPushButton.h"
#include "platform/views/VTextBox.h"

#include <cmath>
#include <string>

V_DEFINE_CLASS(PageSetupDlg, VDialog)

namespace {

constexpr int16_t HELP_PAGE_SETUP = 5035;
constexpr int16_t MARGIN_LIMIT = 6;
constexpr int16_t TEXT_LIMIT = 64;
constexpr uint16_t TEXT_DECIMAL_POINT = 7080;
// A margin read from a map file may be anything: its text stays within a field's reach.
constexpr double LARGEST_SHOWN = 999999.0;

enum Id : int16_t {
    GROUP = 101,
    BORDER = 305,
    HEADER = 306,
    FOOTER = 307,
    HEADER_TEXT = 108,
    FOOTER_TEXT = 109,
    HEADER_LABEL = 905,
    FOOTER_LABEL = 906,
    HELP = 209,
};

// The fields top, bottom, left, right and the margin indexes of the business process.
constexpr int16_t MARGIN_FIELDS[4] = {102, 103, 104, 105};
constexpr int16_t MARGIN_LABELS[4] = {901, 902, 903, 904};
// Fields run top, bottom, left, right but the process stores top, left, bottom, right, so field 1
// (bottom) maps to margin 2 and field 2 (left) to margin 1.
constexpr int16_t MARGIN_INDEX[4] = {0, 2, 1, 3};

std::string textOf(VEditLine* e) {
    VString s;
    e->getText(&s);
    return s.str();
}

} // namespace

std::string PageSetupDlg::marginText(float inches) {
    // NaN and infinity count as 0, since llround below has no defined result for them.
    double v = std::isfinite(inches) ? double(inches) : 0.0;
    v = std::fmax(-LARGEST_SHOWN, std::fmin(LARGEST_SHOWN, v));
    // Rounding to whole hundredths before splitting carries correctly: 1.996 gives 200, so whole
    // is 2 and cents 0, where rounding the fraction alone could give 100 cents.
    const long long hundredths = std::llround(std::fabs(v) * 100.0);
    const long long whole = hundredths / 100, cents = hundredths % 100;
    // The sign depends on the rounded value too, so -0.004 does not show as a negative zero.
    std::string text = v < 0 && hundredths ? "-" : "";
    // A whole part of 0 is left out, so 0.75 starts with the decimal point.
    if (whole > 0)
        text += std::to_string(whole);
    text += loadText(TEXT_DECIMAL_POINT);
    text += char('0' + cents / 10);
    text += char('0' + cents % 10);
    return text;
}

// Reads optional blanks, a sign, digits with a '.' fraction and an exponent, and stops at the
// first character that does not fit: "1.25 in" gives 1.25. It never reports an error.
float PageSetupDlg::readMargin(const char* text) {
    const char* p = text ? text : "";
    while (*p == ' ' || *p == '\t')
        ++p;
    double sign = 1.0;
    if (*p == '+' || *p == '-')
        sign = *p++ == '-' ? -1.0 : 1.0;
    double value = 0.0;
    bool digits = false;
    for (; *p >= '0' && *p <= '9'; ++p, digits = true)
        value = value * 10.0 + (*p - '0');
    if (*p == '.') {
        double scale = 0.1;
        // Each digit counts a tenth of the one before: ".25" adds 2 * 0.1 and then 5 * 0.01.
        for (++p; *p >= '0' && *p <= '9'; ++p, scale /= 10.0, digits = true)
            value += (*p - '0') * scale;
    }
    // An empty field or a lone sign or point reads as 0.
    if (!digits)
        return 0.0f;
    if (*p == 'e' || *p == 'E') {
        const char* q = p + 1;
        int expSign = 1;
        if (*q == '+' || *q == '-')
            expSign = *q++ == '-' ? -1 : 1;
        int exponent = 0;
        bool expDigits = false;
        // The cap stops a long row of digits from overflowing the int.
        for (; *q >= '0' && *q <= '9'; ++q, expDigits = true)
            exponent = std::min(exponent * 10 + (*q - '0'), 400);
        // An 'e' without digits after it is ignored, so "2e" stays 2.
        if (expDigits)
            value *= std::pow(10.0, expSign * exponent);
    }
    return float(sign * value);
}

PageSetupDlg::PageSetupDlg(MapView* parent, KelvoModel* m)
    : VDialog("PAGE_SETUP_DLG", parent), model(m), mapView(parent) {
    // Leaving here creates no controls and no font; the destructor relies on that.
    if (!hwnd())
        return;
    process = parent ? parent->businessProcess() : nullptr;
    centerWindow(this);
    marginsGroup = new VControl(GROUP, this);
    dialogFont = new VFont("Helv", 8);
    for (int k = 0; k < 4; ++k) {
        margins[k] = new VEditLine(MARGIN_FIELDS[k], this);
        marginLabels[k] = new VTextBox(MARGIN_LABELS[k], this);
        margins[k]->setLimit(MARGIN_LIMIT);
        margins[k]->setFont(dialogFont);
    }
    border = new VCheckBox(BORDER, this);
    header = new VCheckBox(HEADER, this);
    footer = new VCheckBox(FOOTER, this);
    headerText = new VEditLine(HEADER_TEXT, this);
    footerText = new VEditLine(FOOTER_TEXT, this);
    headerLabel = new VTextBox(HEADER_LABEL, this);
    footerLabel = new VTextBox(FOOTER_LABEL, this);
    okButton = new VPushButton(IDOK, this);
    okButton->setDefault(true);
    cancelButton = new VPushButton(IDCANCEL, this);
    helpButton = new VPushButton(HELP, this);
    headerText->setLimit(TEXT_LIMIT);
    footerText->setLimit(TEXT_LIMIT);
    headerText->setFont(dialogFont);
    footerText->setFont(dialogFont);

    // Without a map (its command is offered only with one) the defaults of new maps show.
    for (int k = 0; k < 4; ++k) {
        // Listed in field order, unlike the process margins, so k indexes them directly.
        const float defaults[4] = {AppSettings.TopMargin, AppSettings.BottomMargin,
                                   AppSettings.LeftMargin, AppSettings.RightMargin};
        margins[k]->putText(
            marginText(process ? process->margin(MARGIN_INDEX[k]) : defaults[k]).c_str());
    }
    border->check(process ? process->border != 0 : AppSettings.Border != 0);
    header->check(process ? process->header != 0 : AppSettings.Header != 0);
    footer->check(process ? process->footer != 0 : AppSettings.Footer != 0);
    if (process) {
        headerText->putText(process->headerText.gets());
        footerText->putText(process->footerText.gets());
    }

    okButton->uponClick(this, &PageSetupDlg::okClicked);
    cancelButton->uponClick(this, &PageSetupDlg::cancelClicked);
    helpButton->uponClick(this, &PageSetupDlg::helpClicked);
    // Must come last, because the handlers use the controls, process and bindings set up above.
    savedHelpContext = runDialog(*this, HELP_PAGE_SETUP);
}

PageSetupDlg::~PageSetupDlg() {
    // The font is made only once the window exists, so without it no dialog was run and there is
    // nothing to close.
    if (!dialogFont)
        return;
    closeDialog(*this, savedHelpContext);
    // Deleted after closeDialog(), since the edit fields were given this font.
    delete dialogFont;
}

int PageSetupDlg::okClicked(VObject*) {
    float top = readMargin(textOf(margins[0]).c_str());
    float bottom = readMargin(textOf(margins[1]).c_str());
    float left = readMargin(textOf(margins[2]).c_str());
    float right = readMargin(textOf(margins[3]).c_str());
    // The parameters go top, left, bottom, right, not in field order. A nonzero result keeps the
    // dialog open, with nothing stored yet.
    if (KelvoModel::clampMargins(&top, &left, &bottom, &right))
        return 1; // reported; the fields stay as typed
    const int16_t onBorder = border->checked() ? 1 : 0, onHeader = header->checked() ? 1 : 0,
                  onFooter = footer->checked() ? 1 : 0;
    const std::string headerLine = textOf(headerText), footerLine = textOf(footerText);
    if (process) {
        // These are stored in the map: a change is one more reason to save it.
        const float newMargins[4] = {top, left, bottom, right};
        bool changed = false;
        // The loop has no early exit, so each margin is stored even after a change was found. The
        // result of setMargin() is compared as the margin held before.
        for (int16_t i = 0; i < 4; ++i)
            changed |= process->setMargin(i, newMargins[i]) != newMargins[i];
        // Has to run before the assignments below, which would make both sides equal.
        changed |= process->border != onBorder || process->header != onHeader ||
                   process->footer != onFooter || process->headerText.str() != headerLine ||
                   process->footerText.str() != footerLine;
        process->border = onBorder;
        process->header = onHeader;
        process->footer = onFooter;
        process->headerText.puts(headerLine.c_str());
        process->footerText.puts(footerLine.c_str());
        // Set only on a real change, so pressing OK on untouched values does not mark the map as
        // modified.
        if (changed)
            process->modified = 1;
    }
    // Stored with or without a process, so the accepted values become the defaults shown when
    // there is no map. The header and footer texts go to the process alone.
    AppSettings.TopMargin = top;
    AppSettings.LeftMargin = left;
    AppSettings.BottomMargin = bottom;
    AppSettings.RightMargin = right;
    AppSettings.Border = onBorder;
    AppSettings.Header = onHeader;
    AppSettings.Footer = onFooter;
    if (model)
        model->savePageSettings();
    setStatus(1);
    endModal();
    return 1;
}

// The typed values are simply dropped, as the fields are read only in okClicked().
int PageSetupDlg::cancelClicked(VObject*) {
    setStatus(0);
    endModal();
    return 1;
}

int PageSetupDlg::helpClicked(VObject*) {
    // Uses the same context as runDialog() above, and leaves the dialog open.
    showHelpContext(hwnd(), HELP_PAGE_SETUP, "pgstpdlg", 340);
    return 1;
}
