// The class library's printer display: a printer's device context and device mode. While
// a port on it is open a print document is open (the first use starts it, the last ends
// it, named by the job name), and newPage ends a page. It owns its device context, not the
// device mode block.
#pragma once

#include "platform/base/VString.h"
#include "platform/views/VDisplay.h"

class VPrinter : public VDisplay {
    V_DECLARE_CLASS(VPrinter)
public:
    VPrinter() = default;
    // The default printer, its documents named after the job.
    explicit VPrinter(const char* jobName);
    ~VPrinter() override;

    // Takes the device context (the old one is deleted) and the device mode; without a
    // context one is made for the device mode's printer, and with neither the display is
    // left without a device.
    void setDevice(HDC dc, HGLOBAL devMode);
    HGLOBAL deviceMode() const { return devMode; }
    // The device context, without starting a document; 0 when there is none.
    HDC deviceContext() const { return hDC; }
    const char* jobName() const { return name.gets(); }

    // The first use starts the document; 0 when it cannot be started.
    HDC getHndl() override;
    // The last use ends the document.
    BOOL ungetHndl() override;
    // The printable page in printer pixels.
    void sizeOfImage(int16_t* width, int16_t* height) override;
    int16_t depthOfImage() override;
    int16_t fontSize() override;
    // Ends the page; the spooler's answer (below 0 when the job was stopped).
    int16_t newPage();
    // The answer of the last end of a page or of the document.
    int16_t lastResult() const { return result; }

private:
    void dropDevice();

    VString name;
    HGLOBAL devMode{0};
    int16_t result{1};
};
