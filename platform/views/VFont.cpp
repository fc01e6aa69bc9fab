/*
 * Holds font attributes and makes the GDI font from them on demand in handle, which keeps it until
 * an attribute really changes. The setters compare first, so setting the same value again costs no
 * new font.
 */
#include "platform/views/VFont.h"

#include "platform/views/VPort.h"

#include <cstring>

V_DEFINE_CLASS(VFont, VObject)

VFont::VFont() = default;

VFont::VFont(const char* f, int16_t s, bool b, bool i, bool u, bool so)
    : size(s), isBold(b), isItalic(i), isUnderline(u), isStrikeOut(so) {
    face(f);
}

VFont::~VFont() {
    VPort::forgetEverywhere(this);
    // drop only moves the live handle to retired; the flush after it does the deleting.
    drop();
    flush();
}

void VFont::drop() {
    if (!hfont)
        return;
    // There is room for one retired handle, so an earlier one is deleted before this one takes its
    // place.
    flush();
    retired = hfont;
    hfont = 0;
}

void VFont::flush() {
    if (retired)
        DeleteObject(retired);
    retired = 0;
}

void VFont::face(const char* f) {
    // LF_FACESIZE counts the terminating null, hence one character less.
    std::string next = f && *f ? std::string(f).substr(0, LF_FACESIZE - 1) : "Arial";
    if (next != faceName)
        drop();
    faceName = next;
}

void VFont::pointSize(int16_t s) {
    if (s != size)
        drop();
    size = s;
}

void VFont::bold(bool on) {
    if (on != isBold)
        drop();
    isBold = on;
}

void VFont::italic(bool on) {
    if (on != isItalic)
        drop();
    isItalic = on;
}

void VFont::underline(bool on) {
    if (on != isUnderline)
        drop();
    isUnderline = on;
}

void VFont::strikeOut(bool on) {
    if (on != isStrikeOut)
        drop();
    isStrikeOut = on;
}

void VFont::logfont(LOGFONT* out) const {
    if (!out)
        return;
    *out = LOGFONT{};
    out->lfHeight = size;
    out->lfWeight = isBold ? FW_BOLD : FW_NORMAL;
    out->lfItalic = isItalic;
    out->lfUnderline = isUnderline;
    out->lfStrikeOut = isStrikeOut;
    out->lfCharSet = charSet;
    std::strncpy(out->lfFaceName, faceName.c_str(), LF_FACESIZE - 1);
}

void VFont::logfont(const LOGFONT& in) {
    char f[LF_FACESIZE];
    std::memcpy(f, in.lfFaceName, LF_FACESIZE);
    // A name that fills the whole array would have no end without this.
    f[LF_FACESIZE - 1] = 0;
    face(f);
    pointSize(in.lfHeight);
    // The weight is kept only as a flag: 600 is read as bold and given out again as 700, 500 comes
    // back as 400.
    bold(in.lfWeight >= 600);
    italic(in.lfItalic != 0);
    underline(in.lfUnderline != 0);
    strikeOut(in.lfStrikeOut != 0);
    if (in.lfCharSet != charSet)
        drop();
    charSet = in.lfCharSet;
}

HFONT VFont::handle() {
    if (!hfont) {
        LOGFONT lf;
        logfont(&lf);
        hfont = CreateFontIndirect(&lf);
    }
    return hfont;
}
