/*
 * Gives a printer the display interface: getHndl and ungetHndl bracket a print document, with
 * useCount counting the nested uses in between. The first use calls StartDoc and the last calls
 * EndDoc, while newPage ends pages in between. The device context comes from the default printer,
 * from the caller, or from a device mode, and is deleted on replacement or destruction.
 */
#include "platform/views/VPrinter.h"

#include "platform/win/Printing.h"

V_DEFINE_CLASS(VPrinter, VDisplay)

VPrinter::VPrinter(const char* jobName) : name(jobName) {
    std::vector<printing::Printer> list = printing::printers();
    int index = printing::defaultPrinter();
    if (index >= 0) {
        const printing::Printer& p = list[size_t(index)];
        hDC = CreateDC(p.driver.c_str(), p.device.c_str(), p.port.c_str(), nullptr);
    }
}

VPrinter::~VPrinter() {
    dropDevice();
}

void VPrinter::dropDevice() {
    if (!hDC)
        return;
    // Uses still open mean EndDoc has not run, so the document is aborted before its context goes.
    // With the count back at 0, a late ungetHndl answers FALSE.
    if (useCount)
        AbortDoc(hDC);
    DeleteDC(hDC);
    hDC = 0;
    useCount = 0;
}

void VPrinter::setDevice(HDC dc, HGLOBAL mode) {
    // Passing the current context again keeps it, and an open document with it; only the device
    // mode changes.
    if (dc != hDC)
        dropDevice();
    devMode = mode;
    if (!dc && mode) {
        DEVMODE m;
        if (printing::readDevMode(mode, m))
            dc = CreateDC("", m.dmDeviceName, nullptr, &m);
    }
    hDC = dc;
}

HDC VPrinter::getHndl() {
    if (!hDC)
        return 0;
    if (useCount == 0) {
        DOCINFO info;
        info.lpszDocName = name.gets();
        // A failed start leaves useCount at 0, so the caller has nothing to give back and the next
        // call tries StartDoc again.
        if (StartDoc(hDC, &info) <= 0)
            return 0;
    }
    ++useCount;
    return hDC;
}

BOOL VPrinter::ungetHndl() {
    if (useCount == 0)
        return FALSE;
    if (--useCount == 0)
        result = EndDoc(hDC);
    return TRUE;
}

void VPrinter::sizeOfImage(int16_t* width, int16_t* height) {
    if (width)
        *width = hDC ? GetDeviceCaps(hDC, HORZRES) : 0;
    if (height)
        *height = hDC ? GetDeviceCaps(hDC, VERTRES) : 0;
}

int16_t VPrinter::depthOfImage() {
    return hDC ? GetDeviceCaps(hDC, BITSPIXEL) : 0;
}

int16_t VPrinter::fontSize() {
    TEXTMETRIC tm{};
    return hDC && GetTextMetrics(hDC, &tm) ? tm.tmHeight : 0;
}

int16_t VPrinter::newPage() {
    result = hDC ? EndPage(hDC) : SP_ERROR;
    return result;
}
