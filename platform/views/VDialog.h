// A dialog of the class library: made from a dialog template (by name, or in memory through
// the notifier) or built in code, run modally until endModal, with a status word its
// handlers set (1 OK, 0 Cancel). The control objects made on it belong to it and go with
// it. OK and Cancel without a bound handler end the dialog with status 1 and 0.
#pragma once

#include "platform/views/VWindow.h"

#include <cstdint>
#include <vector>

class VControl;

class VDialog : public VWindow {
    V_DECLARE_CLASS(VDialog)
public:
    // No window yet (see VNotifier::createDialogIndirect).
    VDialog();
    // From the program's DIALOG resource of that name; no window when there is none.
    VDialog(const char* templateName, VWindow* parent);
    // An empty dialog at the frame (dialog units or pixels), with the library's styles.
    VDialog(const VFrame& frame, VWindow* parent, int16_t style = vstyle::Dialog);
    ~VDialog() override;

    // Runs the dialog until endModal, its owner disabled meanwhile; the status word.
    int16_t modal();
    // Ends the modal run (a modeless dialog is hidden).
    void endModal();
    bool isModal() const { return running; }

    int16_t status() const { return statusWord; }
    void setStatus(int16_t s) { statusWord = s; }

    // Gives the dialog a system menu (and with it Close and Alt+F4), or takes it away.
    void setSysMenu(bool on = true);

    // Shown outside a modal run, the dialog takes its keys (Tab, Enter, Escape) from the loop.
    void showBool(bool show, bool update) override;

    // The parent the dialog is owned by; set before its window is made.
    void setOwner(VWindow* owner);

    // Control objects made on the dialog.
    void adopt(VControl* control);
    void release(VControl* control);

    // OK (1) and Cancel (2) that no handler took: the status word and the end.
    virtual void defaultCommand(int16_t id);

protected:
    void closeAgreed() override;

private:
    friend class VNotifier;
    bool makeFromTemplate(const void* bytes, size_t size);

    int16_t statusWord{0};
    bool running{false};
    std::vector<VControl*> controls;
};

// The size of a dialog template in memory, its items included; 0 when it is damaged or
// longer than limit.
size_t dialogTemplateSize(const void* bytes, size_t limit);
