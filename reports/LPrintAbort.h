// The small box shown while a map or a report prints: what is being printed and a Cancel
// button. With the abort procedure it installs on the printer's device context it keeps the
// program answering during printing and lets the user stop the job.
#pragma once

#include "platform/views/VDialog.h"
#include "platform/win/Printing.h"

#include <cstdint>

class VPrinter;
class VPushButton;
class VTextBox;

// 0 while a job may go on, 1 once the user cancelled or the box went away.
extern int16_t printAborted;

// The abort procedure: lets waiting messages through while the job has not been cancelled;
// 0 stops the job.
BOOL CTALKABORTPROC(HDC dc, int16_t code);

class LPrintAbort : public VDialog {
    V_DECLARE_CLASS(LPrintAbort)
public:
    LPrintAbort() = default;
    // Builds and shows the box over the owner; null texts leave caption and text empty.
    LPrintAbort(const char* caption, const char* text, VPrinter* printer, VWindow* owner);
    ~LPrintAbort() override;

    void setText(const char* text);
    static int16_t isAborted() { return printAborted; }
    // Cancel: the title says the job is being stopped; 1.
    int16_t abort();
    // Close from the system menu or Alt+F4 acts as Cancel and keeps the box; 1.
    int16_t close() override;

private:
    VTextBox* statusBox{nullptr};
    VPushButton* cancelButton{nullptr};
    ABORTPROC procedure{nullptr};
    HDC printerDC{0};
};
