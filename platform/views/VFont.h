// A font value: face (at most 31 characters), size, bold, italic, underline and strike-out.
// The size is the Windows logical font height: the character cell height in the logical
// units of the device the font is used on. A null or empty face means "Arial".
#pragma once

#include "platform/base/VObject.h"
#include "platform/win/WinGdi.h"

#include <cstdint>
#include <string>

class VFont : public VObject {
    V_DECLARE_CLASS(VFont)
public:
    // Deletes a handle left over from attributes changed while it was selected.
    void flush();
    // The library's default font: "Arial", 10, plain.
    VFont();
    VFont(const char* face, int16_t size, bool bold = false, bool italic = false,
          bool underline = false, bool strikeOut = false);
    ~VFont() override;
    VFont(const VFont&) = delete;
    VFont& operator=(const VFont&) = delete;

    const char* face() const { return faceName.c_str(); }
    int16_t pointSize() const { return size; }
    bool bold() const { return isBold; }
    bool italic() const { return isItalic; }
    bool underline() const { return isUnderline; }
    bool strikeOut() const { return isStrikeOut; }
    void face(const char* f);
    void pointSize(int16_t s);
    void bold(bool on);
    void italic(bool on);
    void underline(bool on);
    void strikeOut(bool on);

    // The Windows logical font of the attributes (height = size, weight 700 or 400,
    // DEFAULT_CHARSET unless a character set was given).
    void logfont(LOGFONT* out) const;
    // Takes face, size, weight, italic, underline, strike-out and character set.
    void logfont(const LOGFONT& in);

    // The GDI font, made when first asked for; owned by the font.
    HFONT handle();

    // The class library's font pool; fonts here keep their own handles, so both only
    // release what is cached.
    static void initPool() {}
    static void clearPool() {}

private:
    void drop();
    std::string faceName{"Arial"};
    int16_t size{10};
    bool isBold{false};
    bool isItalic{false};
    bool isUnderline{false};
    bool isStrikeOut{false};
    uint8_t charSet{DEFAULT_CHARSET};
    HFONT hfont{0};
    // The handle of attributes changed while a port may still hold it: deleted once a port
    // has selected the new one (flush) or with the object.
    HFONT retired{0};
};
