/*
 * Edits one annotation: its wording, alignment, border, word wrap and font. The constructor fills
 * the controls from the WfFreeText, builds a separate working font and runs modally. fontClicked
 * offers only that working font for change, and okClicked alone writes to the text and the shape,
 * so Cancel leaves both as they were. The destructor closes the window and then frees the two
 * fonts the dialog owns.
 */
#include "dialogs/FreeTextDlg.h"

#include "dialogs/DialogRun.h"
#include "dialogs/LFontSelect.h"
#include "editor/MapFont.h"
#include "editor/MapFreeText.h"
#include "editor/MapPort.h"
#include "editor/MapView.h"
#include "frame/HelpSystem.h"
#include "model/WfFreeText.h"
#include "platform/base/MessageBoxService.h"
#include "platform/base/VString.h"
#include "platform/views/VCheckBox.h"
#include "platform/views/VEditBox.h"
#include "platform/views/VExclusiveGroup.h"
#include "platform/views/VFont.h"
#include "platform/views/VPushButton.h"
#include "platform/views/VRadioButton.h"
#include "platform/views/VTextBox.h"

V_DEFINE_CLASS(FreeTextDlg, VDialog)

namespace {

constexpr int16_t HELP_ANNOTATION = 5009;
constexpr int16_t HELP_ANNOTATION_FONT = 5043;
constexpr int16_t SMALLEST_POINTS = 4;
constexpr int16_t LARGEST_POINTS = 72;

enum Id : int16_t {
    TEXT_LABEL = 101,
    TEXT = 102,
    ALIGNMENT = 104,
    LEFT = 105,
    RIGHT = 106,
    CENTRED = 107,
    BORDER = 108,
    WORD_WRAP = 109,
    FONT = 203,
    HELP = 103,
};

} // namespace

FreeTextDlg::FreeTextDlg() = default;

FreeTextDlg::FreeTextDlg(MapView* parent, WfFreeText* t, MapFreeText* s)
    : VDialog("FREE_TEXT_DLG", parent), text(t), shape(s), mapView(parent) {
    // Without a text nothing is built or run, and the destructor returns early on the same
    // condition.
    if (!hwnd() || !text)
        return;
    centerWindow(this);
    textLabel = new VTextBox(TEXT_LABEL, this);
    textEdit = new VEditBox(TEXT, this);
    alignment = new VExclusiveGroup(ALIGNMENT, this);
    left = new VRadioButton(LEFT, this);
    right = new VRadioButton(RIGHT, this);
    centred = new VRadioButton(CENTRED, this);
    alignment->add(left);
    alignment->add(right);
    alignment->add(centred);
    border = new VCheckBox(BORDER, this);
    wordWrap = new VCheckBox(WORD_WRAP, this);
    fontButton = new VPushButton(FONT, this);
    okButton = new VPushButton(IDOK, this);
    okButton->setDefault(true);
    cancelButton = new VPushButton(IDCANCEL, this);
    helpButton = new VPushButton(HELP, this);

    editFont = new VFont("Helv", 8);
    textEdit->setFont(editFont);
    textEdit->putText(text->labelText(0));
    border->check(text->border != 0);
    wordWrap->check(text->wordWrap != 0);
    alignment->setCurrent(text->alignment);

    okButton->uponClick(this, &FreeTextDlg::okClicked);
    cancelButton->uponClick(this, &FreeTextDlg::cancelClicked);
    helpButton->uponClick(this, &FreeTextDlg::helpClicked);
    fontButton->uponClick(this, &FreeTextDlg::fontClicked);

    // The starting font is the shape's own, else its fallback font; without either, a MapFont of 8
    // points with no face is made.
    const VFont* current = shape ? shape->getFont() : nullptr;
    if (!current && shape)
        current = shape->fallbackFont(false);
    // A new object is built from the font's attributes, so changes made in the font selection do
    // not touch the shape's font before OK.
    workingFont = current
                      ? new MapFont(current->face(), current->pointSize(), current->bold(),
                                    current->italic(), current->underline(), current->strikeOut())
                      : new MapFont(nullptr, 8, 0, 0, 0, 0);
    // The port lives only in this block, so it is gone before the modal run begins, while
    // workingFont lives on until the destructor.
    if (mapView) {
        MapPort port(mapView);
        if (port.open()) {
            port.useFont(workingFont);
            port.close();
        }
        port.useFont(nullptr);
    }
    // Blocks until a handler ends the run, so the working font and all handlers must be ready
    // first.
    savedHelpContext = runDialog(*this, HELP_ANNOTATION);
}

FreeTextDlg::~FreeTextDlg() {
    if (!text)
        return;
    closeDialog(*this, savedHelpContext);
    // The edit box uses this font, so it may be deleted only after closeDialog has destroyed the
    // window.
    delete editFont;
    delete workingFont;
}

// Constructing LFontSelect does the whole selection, so the font help context is current just
// around that line. workingFont itself is not reassigned here: okClicked and the destructor go on
// using the same object.
int FreeTextDlg::fontClicked(VObject*) {
    const int16_t kept = setHelpContext(HELP_ANNOTATION_FONT);
    VFont* chosen = workingFont;
    int16_t result = 0;
    // Sizes are limited to 4 to 72 points.
    LFontSelect select(&chosen, &result, this, SMALLEST_POINTS, LARGEST_POINTS);
    setHelpContext(kept);
    return 1;
}

int FreeTextDlg::okClicked(VObject*) {
    text->border = border->checked() ? 1 : 0;
    text->wordWrap = wordWrap->checked() ? 1 : 0;
    VString typed;
    textEdit->getText(&typed);
    text->name.puts(typed.gets());
    // Centred is the remaining case, so it is also stored when no button of the group is checked.
    text->alignment = left->checked() ? ALIGN_LEFT : right->checked() ? ALIGN_RIGHT : ALIGN_CENTRE;
    // The dialog still owns workingFont after this call and deletes it in its destructor.
    if (shape)
        shape->setFont(workingFont);
    setStatus(1);
    endModal();
    return 1;
}

// Nothing has been written to the text or the shape by now, so there is nothing to undo; the
// working font goes with the dialog.
int FreeTextDlg::cancelClicked(VObject*) {
    setStatus(0);
    endModal();
    return 1;
}

int FreeTextDlg::helpClicked(VObject*) {
    showHelpContext(hwnd(), HELP_ANNOTATION, "frtxtdlg", 214);
    return 1;
}
