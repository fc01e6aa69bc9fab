/*
 * Paints the heading line above the findings list. paint fills the background, measures the column
 * unit, has split cut the caption into up to three headings and writes each over its column. The
 * column positions must match those in ErrDispDlg::drawRow.
 */
#include "dialogs/ErrDispTitle.h"

#include "editor/MapPort.h"
#include "platform/base/VRectangle.h"
#include "platform/base/VString.h"
#include "platform/views/VBrush.h"
#include "platform/views/VFont.h"
#include "platform/win/Window.h"

V_DEFINE_CLASS(ErrDispTitle, VTextBox)

ErrDispTitle::Headings ErrDispTitle::split(const std::string& caption) {
    // For "/&Rule/Component:" the mark is empty, the code is "&Rule" and the component is
    // "Component:". A caption without a slash becomes the mark alone, and further slashes stay in
    // the component.
    Headings h;
    size_t first = caption.find('/');
    h.mark = caption.substr(0, first);
    if (first == std::string::npos)
        return h;
    h.hasCode = true;
    size_t second = caption.find('/', first + 1);
    h.code = caption.substr(first + 1,
                            second == std::string::npos ? std::string::npos : second - first - 1);
    if (second != std::string::npos) {
        h.hasComponent = true;
        h.component = caption.substr(second + 1);
    }
    return h;
}

int16_t ErrDispTitle::paint() {
    MapPort port(this);
    if (!port.open())
        return 0;
    int16_t width = 0, height = 0;
    sizeOfImage(&width, &height);
    // The header paints all of itself, its background first.
    VBrush background(GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_WINDOW));
    VBrush* oldBrush = port.useBrush(&background);
    VRectangle all(CornerDim, 0, 0, width, height);
    port.fillRect(&all);
    port.useBrush(oldBrush);
    port.enableBkColor(false);

    VFont normal("Helv", 8);
    VFont* oldFont = port.useFont(&normal);
    int16_t w = 0;
    // Measured in the normal font, before the bold one is selected, because the rows measure their
    // "W" that way; bold widths could shift the headings off the columns.
    port.textSize("W", &w, nullptr);
    VFont bold("Helv", 8, true);
    port.useFont(&bold);

    VString caption;
    getText(&caption);
    Headings h = split(caption.str());
    // Without DT_NOPREFIX the "&" of "&Rule" is drawn as an underline below the R.
    const UINT format = DT_SINGLELINE | DT_VCENTER | DT_LEFT;
    VRectangle markBox(CornerDim, 0, 0, 20, height);
    port.textInRect(h.mark.c_str(), &markBox, format);
    if (h.hasCode) {
        VRectangle codeBox(CornerDim, 21, 0, 3 * w + 20, height);
        port.textInRect(h.code.c_str(), &codeBox, format);
    }
    if (h.hasComponent) {
        VRectangle componentBox(Corners, 3 * w + 21, 0, width, height);
        port.textInRect(h.component.c_str(), &componentBox, format);
    }
    // Both fonts are locals, so the port gets its old font back before they are destroyed.
    port.useFont(oldFont);
    port.close();
    return 1;
}
