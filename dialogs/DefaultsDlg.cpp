/*
 * Edits the defaults of the application: map directory, author, input model, workflow type and two
 * fonts. The constructor fills the controls from the model and the global settings and then runs
 * the modal loop. The font buttons work on the dialog's own font objects and set a flag when a
 * choice is accepted, so nothing outside changes until OK. OK checks the directory first, then
 * updates model, settings and main window, and saves last. Cancel leaves them alone, and the
 * dialog's fonts are freed with it.
 */
#include "dialogs/DefaultsDlg.h"

#include "dialogs/DialogTexts.h"
#include "dialogs/LFontSelect.h"
#include "editor/MapFont.h"
#include "editor/MapPort.h"
#include "frame/HelpSystem.h"
#include "frame/KelvoModel.h"
#include "frame/KelvoView.h"
#include "model/AppSettings.h"
#include "platform/base/MessageBoxService.h"
#include "platform/base/VString.h"
#include "platform/views/VEditLine.h"
#include "platform/views/VExclusiveGroup.h"
#include "platform/views/VFont.h"
#include "platform/views/VPushButton.h"
#include "platform/views/VRadioButton.h"
#include "platform/views/VReport.h"
#include "platform/views/VTextBox.h"

V_DEFINE_CLASS(DefaultsDlg, MapDlg)

namespace {

constexpr const char* MODULE = "dfltsdlg";
constexpr int16_t HELP_LINE = 529;
// The range of sizes, in points, given to the font picker.
constexpr int16_t SMALLEST_POINTS = 4;
constexpr int16_t LARGEST_POINTS = 72;

} // namespace

DefaultsDlg::DefaultsDlg() = default;

DefaultsDlg::DefaultsDlg(KelvoView* parent, KelvoModel* appModel)
    : MapDlg("DEFAULTS_DLG", parent), mainView(parent), model(appModel) {
    if (!hwnd())
        return;
    fieldFont = std::make_unique<VFont>("Helv", 8);
    pathEdit = new VEditLine(120, this);
    authorEdit = new VEditLine(121, this);
    pathEdit->setFont(fieldFont.get());
    authorEdit->setFont(fieldFont.get());
    typeGroup = new VExclusiveGroup(804, this);
    requestButton = new VRadioButton(114, typeGroup);
    offerButton = new VRadioButton(115, typeGroup);
    typeGroup->add(requestButton);
    typeGroup->add(offerButton);
    completionButton = new VRadioButton(332, this);
    minimumButton = new VRadioButton(333, this);
    modelGroup = new VExclusiveGroup(331, this);
    modelGroup->add(completionButton);
    modelGroup->add(minimumButton);
    workflowFontButton = new VPushButton(108, this);
    textFontButton = new VPushButton(109, this);
    workflowFontText = new VTextBox(904, this);
    textFontText = new VTextBox(905, this);
    workflowFontText->setFont(fieldFont.get());
    textFontText->setFont(fieldFont.get());

    // Arial 10 is the starting point and stays when there is no model to apply its own fonts.
    workflowFont = std::make_unique<MapFont>("Arial", 10, 0, 0, 0, 0);
    textFont = std::make_unique<MapFont>("Arial", 10, 0, 0, 0, 0);
    if (model) {
        model->applyWorkflowFont(workflowFont.get());
        model->applyTextFont(textFont.get());
    }
    VString text;
    describeFont(workflowFont.get(), text);
    workflowFontText->putText(text.gets());
    describeFont(textFont.get(), text);
    textFontText->putText(text.gets());
    if (mainView) {
        MapPort port(mainView);
        port.open();
        port.useFont(workflowFont.get());
        port.useFont(textFont.get());
        port.close();
        port.useFont(nullptr);
    }

    okButton = new VPushButton(IDOK, this);
    okButton->setDefault(true);
    cancelButton = new VPushButton(IDCANCEL, this);
    helpButton = new VPushButton(209, this);
    pathEdit->putText(model ? model->MapPath.gets() : "");
    authorEdit->putText(model ? model->MapAuthor.gets() : "");
    // Only the value 1 selects completion or offer; any other value falls to the opposite button,
    // so each pair has one button checked.
    const bool completion = AppSettings.InputCompletion == 1;
    completionButton->check(completion);
    minimumButton->check(!completion);
    const bool offer = AppSettings.WorkflowType == 1;
    offerButton->check(offer);
    requestButton->check(!offer);

    okButton->uponClick(this, &DefaultsDlg::okClicked);
    cancelButton->uponClick(this, &DefaultsDlg::cancelClicked);
    helpButton->uponClick(this, &DefaultsDlg::helpClicked);
    workflowFontButton->uponClick(this, &DefaultsDlg::workflowFontClicked);
    textFontButton->uponClick(this, &DefaultsDlg::textFontClicked);
    savedHelpContext = setHelpContext(HELP_DEFAULTS);
    // Set before the loop starts, because the destructor relies on it to know that the help
    // context was replaced. A dialog without a window returned earlier and has nothing to restore.
    opened = true;
    runModal();
}

DefaultsDlg::~DefaultsDlg() {
    if (opened)
        setHelpContext(savedHelpContext);
}

// A null font gives an empty text. A bold italic Arial of 10 points gives "Arial 10" followed by
// the words for bold and italic, in that order.
void DefaultsDlg::describeFont(const VFont* font, VString& out) {
    out.clear();
    if (!font)
        return;
    out.prints("%s %d", font->face(), int(font->pointSize()));
    if (font->bold()) {
        out.concat(" ");
        out.concat(dialogText(TEXT_BOLD).c_str());
    }
    if (font->italic()) {
        out.concat(" ");
        out.concat(dialogText(TEXT_ITALIC).c_str());
    }
}

// Lets the user edit the font in place and reports whether the choice was accepted. The help
// context follows the picker while it is open and then goes back to this dialog's, not to the one
// saved at the start, since the dialog is still running.
int16_t DefaultsDlg::chooseFont(MapFont* font, VTextBox* description, int16_t context) {
    setHelpContext(context);
    VFont* edited = font;
    LFontSelect select(&edited, nullptr, this, SMALLEST_POINTS, LARGEST_POINTS);
    if (select.accepted()) {
        VString text;
        describeFont(font, text);
        description->putText(text.gets());
    }
    setHelpContext(HELP_DEFAULTS);
    return select.accepted();
}

// The flag is never cleared, so cancelling the picker later does not take back a font accepted
// earlier.
int DefaultsDlg::workflowFontClicked() {
    if (chooseFont(workflowFont.get(), workflowFontText, HELP_DEFAULT_WORKFLOW_FONT))
        workflowFontChanged = 1;
    return 1;
}

int DefaultsDlg::textFontClicked() {
    if (chooseFont(textFont.get(), textFontText, HELP_DEFAULT_TEXT_FONT))
        textFontChanged = 1;
    return 1;
}

int DefaultsDlg::okClicked() {
    VString path;
    pathEdit->getText(&path);
    // An empty path skips the check and is stored as it is. When the directory is refused, the
    // dialog stays open with the focus on the path, before any other setting is written.
    if (!path.empty() && model && !model->mapFiles.setMapDirectory(path.gets())) {
        VReport::dialog(dialogText(TEXT_INVALID_PATH).c_str(), this);
        pathEdit->takeFocus();
        return 1;
    }
    VString author;
    authorEdit->getText(&author);
    if (model) {
        model->MapPath.puts(path.gets());
        model->MapAuthor.puts(author.gets());
    }
    // If neither button is checked, the workflow type keeps its value.
    if (offerButton->checked())
        AppSettings.WorkflowType = 1;
    else if (requestButton->checked())
        AppSettings.WorkflowType = 0;
    // A changed font goes to the model and becomes the main window's; the fonts live on
    // until the dialog goes, on every way out.
    if (workflowFontChanged && model) {
        // The model is given the font while the dialog still owns it. Only then does release()
        // pass it to the main window, which keeps the dialog's destructor from freeing it. Without
        // a main window the dialog frees it as usual.
        model->takeWorkflowFont(workflowFont.get());
        if (mainView) {
            delete mainView->defaultWorkflowFont;
            mainView->defaultWorkflowFont = workflowFont.release();
        }
    }
    if (textFontChanged && model) {
        model->takeTextFont(textFont.get());
        if (mainView) {
            delete mainView->defaultTextFont;
            mainView->defaultTextFont = textFont.release();
        }
    }
    AppSettings.InputCompletion = completionButton->checked() ? 1 : 0;
    if (model) {
        // Both saves come last, when the path, author, fonts and settings are all in place.
        model->saveDefaultSettings();
        model->saveFontSettings();
    }
    setStatus(1);
    endModal();
    return 1;
}

// Fonts changed in the picker are dropped here, since neither the model nor the main window has
// received them.
int DefaultsDlg::cancelClicked() {
    setStatus(0);
    endModal();
    return 1;
}

int DefaultsDlg::helpClicked() {
    openHelp(HELP_DEFAULTS, MODULE, HELP_LINE);
    return 1;
}
