/*
 * Shows a small box with a Cancel button during a print job and pumps messages so that the button
 * works while the program is busy. The constructor clears the global flag printAborted and
 * installs CTALKABORTPROC on the printer's context; abort() raises the flag, after which the
 * procedure answers FALSE and isAborted() tells the print loop to end.
 */
#include "reports/LPrintAbort.h"

#include "platform/base/Resources.h"
#include "platform/views/VPrinter.h"
#include "platform/views/VPushButton.h"
#include "platform/views/VTextBox.h"
#include "platform/win/Message.h"
#include "reports/ReportTexts.h"

V_DEFINE_CLASS(LPrintAbort, VDialog)

int16_t printAborted = 0;

BOOL CTALKABORTPROC(HDC, int16_t) {
    MSG msg;
    // No dialog keys: the box answers to the mouse.
    while (!printAborted && PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return printAborted ? FALSE : TRUE;
}

LPrintAbort::LPrintAbort(const char* caption, const char* text, VPrinter* printer, VWindow* owner)
    : VDialog(VFrame(64, 51, 147, 66, VFrame::DialogUnits), owner, 0x868) {
    statusBox = new VTextBox(VFrame(0.0408f, 0.1061f, 0.9048f, 0.5152f), this, 16);
    cancelButton = new VPushButton(VFrame(0.381f, 0.697f, 0.2381f, 0.2121f), this, 16);
    cancelButton->putText(loadText(reporttext::CANCEL).c_str());
    if (caption)
        setTitle(caption);
    if (text)
        statusBox->putText(text);
    cancelButton->uponClick(this, &LPrintAbort::abort);
    // The destructor of an earlier box leaves the flag at 1, so it must be cleared before the new
    // job asks for it.
    printAborted = 0;
    show();
    cancelButton->takeFocus();
    if (printer && printer->deviceContext()) {
        procedure = CTALKABORTPROC;
        printerDC = printer->deviceContext();
        SetAbortProc(printerDC, procedure);
    }
}

LPrintAbort::~LPrintAbort() {
    printAborted = 1;
    // The procedure is taken off the same context it was set on, so the box must be deleted before
    // the printer objects are released.
    if (procedure)
        SetAbortProc(printerDC, nullptr);
    procedure = nullptr;
}

void LPrintAbort::setText(const char* text) {
    if (!text)
        return;
    statusBox->putText(text);
    show();
    cancelButton->takeFocus();
}

int16_t LPrintAbort::abort() {
    setTitle(loadText(reporttext::ABORT_TITLE).c_str());
    printAborted = 1;
    return 1;
}

int16_t LPrintAbort::close() {
    abort();
    return 1;
}
