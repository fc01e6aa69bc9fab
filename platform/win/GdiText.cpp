// Fonts and text of the GDI: logical fonts realised as Qt fonts by character cell height on
// the Liberation faces, TextOut, the text measures, and our own DrawText.
#include "platform/win/GdiInternal.h"

#include "platform/base/Cp1252.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <strings.h>
#include <tuple>
#include <unordered_map>

namespace gdi {

QString fromWindows1252(const char* text, int count) {
    QString out;
    out.reserve(count);
    for (int i = 0; i < count; ++i) {
        char32_t c = cp1252::toUnicode(uint8_t(text[i]));
        out.append(QChar(char16_t(c)));
    }
    return out;
}

QString familyForFace(const char* face) {
    static const char* kSerif[] = {"Times New Roman", "Tms Rmn", "Times", "Roman", "Serif"};
    static const char* kMono[] = {"Courier",  "Courier New", "Terminal",
                                  "Fixedsys", "Modern",      "Lucida Console"};
    static const char* kSans[] = {"Arial",         "Helv",   "Helvetica",
                                  "MS Sans Serif", "System", "Small Fonts"};
    if (face && *face) {
        for (const char* f : kSerif)
            if (strcasecmp(face, f) == 0)
                return QStringLiteral("Liberation Serif");
        for (const char* f : kMono)
            if (strcasecmp(face, f) == 0)
                return QStringLiteral("Liberation Mono");
        for (const char* f : kSans)
            if (strcasecmp(face, f) == 0)
                return QStringLiteral("Liberation Sans");
        // A face the system has is drawn in that face (the font dialog offers them).
        static std::map<std::string, QString> installed;
        auto it = installed.find(face);
        if (it == installed.end()) {
            QString family = fromWindows1252(face, int(std::strlen(face)));
            bool has = false;
            for (QString f : QFontDatabase::families()) {
                // A family may carry its foundry in brackets; the face is the name before.
                if (qsizetype bracket = f.indexOf(QStringLiteral(" [")); bracket > 0)
                    f.truncate(bracket);
                if (f.compare(family, Qt::CaseInsensitive) == 0) {
                    family = f;
                    has = true;
                    break;
                }
            }
            it = installed.emplace(face, has ? family : QStringLiteral("Liberation Sans")).first;
        }
        return it->second;
    }
    // No face, and every face we do not know.
    return QStringLiteral("Liberation Sans");
}

namespace {

QFont makeQFont(const QString& family, int pixels, const LOGFONT& lf) {
    QFont f(family);
    f.setPixelSize(std::max(1, pixels));
    f.setWeight(lf.lfWeight >= 600 ? QFont::Bold : QFont::Normal);
    f.setItalic(lf.lfItalic != 0);
    f.setUnderline(lf.lfUnderline != 0);
    f.setStrikeOut(lf.lfStrikeOut != 0);
    f.setKerning(false);
    f.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoFontMerging));
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

constexpr int32_t smallestRasterCell = 13;

bool isSmallRasterFace(const char* face) {
    static const char* kRaster[] = {"Helv", "MS Sans Serif", "Tms Rmn", "MS Serif"};
    const std::string name(face, strnlen(face, LF_FACESIZE));
    for (const char* f : kRaster)
        if (strcasecmp(name.c_str(), f) == 0)
            return true;
    return false;
}

int cellHeight(const QFont& f) {
    QFontMetrics m(f);
    return m.ascent() + m.descent();
}

// The largest pixel size whose character cell is no higher than the height asked for.
int pixelSizeForCell(const QString& family, const LOGFONT& lf, int cell) {
    using Key = std::tuple<QString, bool, bool, int>;
    static std::map<Key, int> cache;
    Key key{family, lf.lfWeight >= 600, lf.lfItalic != 0, cell};
    auto it = cache.find(key);
    if (it != cache.end())
        return it->second;
    int px = std::max(1, cell * 9 / 10);
    while (px > 1 && cellHeight(makeQFont(family, px, lf)) > cell)
        --px;
    while (cellHeight(makeQFont(family, px + 1, lf)) <= cell && px < 4 * cell + 8)
        ++px;
    cache[key] = px;
    return px;
}

} // namespace

std::shared_ptr<RealFont> realizeFont(const DcState& s, const LOGFONT& lf) {
    ensureApplication();
    int32_t height = lf.lfHeight;
    bool emHeight = height < 0;
    // On a printer a size is a point size, the height of the letters (em) as a typesetter
    // means it, in the printer's logical units: header and report texts come out at their
    // nominal sizes, and a map label scaled down to the map's mapping grows back with it.
    if (s.fontPointsPerInch > 0 && height > 0) {
        height = mulDiv(height, s.fontPointsPerInch, 72);
        emHeight = true;
    }
    int32_t h = height == 0 ? 12 : std::abs(lengthToDeviceY(s, height));
    h = std::clamp<int32_t>(h, 1, 2000);
    // The screen's sans and serif faces of old are raster fonts whose smallest size has a
    // cell of 13 pixels: a smaller cell asked for gets that size, as the font mapper gives it.
    if (s.fontPointsPerInch <= 0 && !emHeight && isSmallRasterFace(lf.lfFaceName))
        h = std::max<int32_t>(h, smallestRasterCell);
    // A font is selected again for every label drawn: the same logical font at the same
    // device height realizes the same, so realizations are kept (dropped once there are many).
    using Key = std::tuple<std::string, int, int, int, int, int, int, int, int>;
    static std::map<Key, std::shared_ptr<RealFont>, std::less<>> realized;
    Key key{std::string(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE)),
            int(lf.lfHeight),
            int(h),
            int(emHeight),
            int(lf.lfWeight),
            int(lf.lfItalic),
            int(lf.lfUnderline),
            int(lf.lfStrikeOut),
            int(lf.lfCharSet)};
    if (auto it = realized.find(key); it != realized.end())
        return it->second;
    if (realized.size() >= 512)
        realized.clear();
    auto rf = std::make_shared<RealFont>();
    realized.emplace(std::move(key), rf);
    rf->logfont = lf;
    QString family = familyForFace(lf.lfFaceName);
    int px = emHeight ? h : pixelSizeForCell(family, lf, h);
    rf->qfont = makeQFont(family, px, lf);
    QFontMetrics m(rf->qfont);
    rf->ascent = m.ascent();
    rf->descent = m.descent();
    rf->height = rf->ascent + rf->descent;
    rf->internalLeading = std::max(0, rf->height - px);
    rf->externalLeading = std::max(0, m.leading());
    rf->aveCharWidth = m.horizontalAdvance(QChar('x'));
    rf->maxCharWidth = m.maxWidth();
    rf->fixedPitch = QFontInfo(rf->qfont).fixedPitch();
    rf->measureKey = family.toStdString() + '/' + std::to_string(px) + '/' +
                     std::to_string(int(rf->qfont.weight())) + (rf->qfont.italic() ? "i" : "") +
                     (rf->qfont.underline() ? "u" : "") + (rf->qfont.strikeOut() ? "s" : "");
    return rf;
}

std::shared_ptr<RealFont> defaultFont() {
    static std::shared_ptr<RealFont> f;
    if (!f) {
        LOGFONT lf{};
        lf.lfHeight = 16;
        lf.lfWeight = FW_BOLD;
        std::strcpy(lf.lfFaceName, "System");
        f = realizeFont(DcState(), lf);
    }
    return f;
}

int textWidthPixels(const RealFont& f, const char* text, int count) {
    if (count <= 0)
        return 0;
    // The same labels are measured again on every paint: a text in a font measures the same
    // each time, so the widths are kept (all of them dropped once there are many).
    static std::unordered_map<std::string, int> widths;
    // The key is built in the same buffer each time.
    static std::string key;
    key.assign(f.measureKey);
    key.push_back('\0');
    key.append(text, size_t(count));
    if (auto it = widths.find(key); it != widths.end())
        return it->second;
    if (widths.size() >= 16384)
        widths.clear();
    const int w = QFontMetrics(f.qfont).horizontalAdvance(fromWindows1252(text, count));
    widths.emplace(key, w);
    return w;
}

} // namespace gdi

using namespace gdi;

namespace {

const RealFont& fontOf(DC* d) {
    if (!d->state.font)
        d->state.font = defaultFont();
    return *d->state.font;
}

int16_t textLength(const char* text, int16_t count) {
    if (!text)
        return 0;
    return count < 0 ? int16_t(std::min<size_t>(std::strlen(text), 32767)) : count;
}

// The pixels a text covers in a font, relative to the top-left corner of its cell, kept for
// the texts that are drawn more than once (a map's labels on every paint). Glyphs are drawn
// without antialiasing, so a text covers the same pixels in every colour, on every ground,
// wherever its cell lies; the pixels are taken from the text drawn once, as it is drawn
// anywhere else, on an image of its own.
class InkKeeper {
public:
    // The kept pixels of the text, or null for a text not (yet) kept: one drawn the first
    // time, or one whose drawing is not all of one colour or reaches its image's edge.
    const SpanSet* find(const QImage& target, const RealFont& f, const char* text, int count,
                        int cellWidth) {
        // A tab advances to a stop that depends on where the text starts: texts with control
        // characters are always drawn afresh.
        for (int i = 0; i < count; ++i)
            if (uint8_t(text[i]) < 0x20)
                return nullptr;
        key.assign(f.measureKey);
        key.push_back('\0');
        key +=
            std::to_string(target.dotsPerMeterX()) + ',' + std::to_string(target.dotsPerMeterY());
        key.push_back('\0');
        key.append(text, size_t(count));
        auto it = inks.find(key);
        if (it == inks.end()) {
            if (inks.size() >= 4096)
                inks.clear();
            inks.emplace(key, Ink{});
            return nullptr;
        }
        Ink& ink = it->second;
        if (!ink.tried) {
            ink.tried = true;
            ink.kept = take(target, f, fromWindows1252(text, count), cellWidth, ink.pixels);
        }
        return ink.kept ? &ink.pixels : nullptr;
    }

private:
    struct Ink {
        bool tried{false};
        bool kept{false};
        SpanSet pixels;
    };

    static bool take(const QImage& target, const RealFont& f, const QString& str, int cellWidth,
                     SpanSet& out) {
        // Room around the cell for glyphs that reach beyond it.
        const int pad = std::max(8, f.height);
        const int width = cellWidth + 2 * pad + f.maxCharWidth;
        const int height = f.height + 2 * pad;
        if (width > 8192 || height > 2048)
            return false;
        QImage scratch(width, height, QImage::Format_RGB32);
        scratch.setDotsPerMeterX(target.dotsPerMeterX());
        scratch.setDotsPerMeterY(target.dotsPerMeterY());
        constexpr uint32_t White = 0xFFFFFFFFu, Black = 0xFF000000u;
        scratch.fill(White);
        {
            QPainter p(&scratch);
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setRenderHint(QPainter::TextAntialiasing, false);
            p.setClipRegion(QRegion(scratch.rect()));
            p.setFont(f.qfont);
            p.setPen(QColor::fromRgb(Black));
            p.drawText(QPoint(pad, pad + f.ascent), str);
        }
        SpanSet pixels;
        for (int y = 0; y < height; ++y) {
            auto line = reinterpret_cast<const uint32_t*>(scratch.constScanLine(y));
            for (int x = 0; x < width; ++x) {
                if (line[x] == White)
                    continue;
                if (line[x] != Black || x == 0 || y == 0 || x == width - 1 || y == height - 1)
                    return false;
                int end = x + 1;
                while (end < width && line[end] == Black)
                    ++end;
                pixels.add(y - pad, x - pad, end - pad);
                x = end - 1;
            }
        }
        out = std::move(pixels);
        return true;
    }

    std::unordered_map<std::string, Ink> inks;
    std::string key;
};

// Text at a device position (top-left of its cell), within the context's clips and, when
// given, the clip rectangle.
void drawTextAt(DC* d, int32_t x, int32_t y, const char* text, int count, const QRect* clip,
                int underlineIndex = -1) {
    if (!d->target || d->kind == DcKind::Info || count <= 0)
        return;
    QRegion area = drawableRegion(d);
    if (clip)
        area &= QRegion(*clip);
    if (area.isEmpty())
        return;
    const RealFont& f = fontOf(d);
    const DcState& s = d->state;
    int width = textWidthPixels(f, text, count);
    const bool mnemonic = underlineIndex >= 0 && underlineIndex < count;
    if (!d->textSink && !mnemonic && figureReuse() && d->target->format() == QImage::Format_RGB32) {
        static InkKeeper keeper;
        if (const SpanSet* ink = keeper.find(*d->target, f, text, count, width)) {
            if (s.bkMode == OPAQUE) {
                SpanSet cell;
                for (int32_t row = y; row < y + f.height; ++row)
                    cell.add(row, x, x + width);
                copySpans(d, cell, area, toPixel(s.bkColor));
            }
            copySpans(d, *ink, area, toPixel(s.textColor), x, y);
            return;
        }
    }
    QString str = fromWindows1252(text, count);
    if (d->textSink) {
        // The cell background goes into the page; the letters reach the printer as text.
        if (s.bkMode == OPAQUE) {
            QPainter back(d->target);
            back.setClipRegion(area);
            back.fillRect(QRect(x, y, width, f.height), QColor::fromRgb(toPixel(s.bkColor)));
        }
        d->textSink->text(x, y, str, f, s.textColor, area);
        if (underlineIndex < 0 || underlineIndex >= count)
            return;
    }
    QPainter p(d->target);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    p.setClipRegion(area);
    if (!d->textSink) {
        if (s.bkMode == OPAQUE)
            p.fillRect(QRect(x, y, width, f.height), QColor::fromRgb(toPixel(s.bkColor)));
        p.setFont(f.qfont);
        p.setPen(QColor::fromRgb(toPixel(s.textColor)));
        p.drawText(QPoint(x, y + f.ascent), str);
    }
    if (underlineIndex >= 0 && underlineIndex < count) {
        int x0 = x + textWidthPixels(f, text, underlineIndex);
        int w = textWidthPixels(f, text + underlineIndex, 1);
        p.fillRect(QRect(x0, y + f.ascent + 1, std::max(1, w), 1),
                   QColor::fromRgb(toPixel(s.textColor)));
    }
}

} // namespace

BOOL TextOut(HDC hdc, int16_t x, int16_t y, const char* text, int16_t count) {
    DC* d = dc(hdc);
    if (!d || !text || count < 0)
        return FALSE;
    if (d->kind == DcKind::Metafile) {
        std::vector<uint16_t> w{uint16_t(count)};
        for (int i = 0; i < count; i += 2) {
            uint8_t lo = uint8_t(text[i]), hi = i + 1 < count ? uint8_t(text[i + 1]) : 0;
            w.push_back(uint16_t(lo | (hi << 8)));
        }
        w.push_back(uint16_t(y));
        w.push_back(uint16_t(x));
        d->recorder->record(meta::TEXTOUT, w);
        return TRUE;
    }
    DcState& s = d->state;
    const RealFont& f = fontOf(d);
    int width = textWidthPixels(f, text, count);
    bool updateCp = s.textAlign & TA_UPDATECP;
    int32_t dx = toDeviceX(s, updateCp ? s.curX : x), dy = toDeviceY(s, updateCp ? s.curY : y);
    UINT h = s.textAlign & TA_CENTER;
    if (h == TA_CENTER)
        dx -= width / 2;
    else if (h == TA_RIGHT)
        dx -= width;
    UINT v = s.textAlign & TA_BASELINE;
    if (v == TA_BASELINE)
        dy -= f.ascent;
    else if (v == TA_BOTTOM)
        dy -= f.height;
    drawTextAt(d, dx, dy, text, count, nullptr);
    if (updateCp)
        s.curX += lengthToLogicalX(s, width);
    return TRUE;
}

DWORD GetTextExtent(HDC hdc, const char* text, int16_t count) {
    DC* d = dc(hdc);
    if (!d || d->kind == DcKind::Metafile || !text)
        return 0;
    const RealFont& f = fontOf(d);
    int32_t w = lengthToLogicalX(d->state, textWidthPixels(f, text, textLength(text, count)));
    int32_t h = lengthToLogicalY(d->state, f.height);
    return MAKELONG(WORD(std::abs(w)), WORD(std::abs(h)));
}

BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* tm) {
    DC* d = dc(hdc);
    if (!d || d->kind == DcKind::Metafile || !tm)
        return FALSE;
    const RealFont& f = fontOf(d);
    const DcState& s = d->state;
    auto ly = [&](int v) { return int16_t(std::abs(lengthToLogicalY(s, v))); };
    auto lx = [&](int v) { return int16_t(std::abs(lengthToLogicalX(s, v))); };
    *tm = TEXTMETRIC{};
    tm->tmHeight = ly(f.height);
    tm->tmAscent = ly(f.ascent);
    tm->tmDescent = ly(f.descent);
    tm->tmInternalLeading = ly(f.internalLeading);
    tm->tmExternalLeading = ly(f.externalLeading);
    tm->tmAveCharWidth = lx(f.aveCharWidth);
    tm->tmMaxCharWidth = lx(f.maxCharWidth);
    tm->tmWeight = f.logfont.lfWeight ? f.logfont.lfWeight : FW_NORMAL;
    tm->tmItalic = f.logfont.lfItalic;
    tm->tmUnderlined = f.logfont.lfUnderline;
    tm->tmStruckOut = f.logfont.lfStrikeOut;
    tm->tmFirstChar = 0x20;
    tm->tmLastChar = 0xFF;
    tm->tmDefaultChar = 0x80;
    tm->tmBreakChar = 0x20;
    // As Windows reports it, the low bit set means a variable pitch.
    tm->tmPitchAndFamily = BYTE((f.fixedPitch ? FF_MODERN : FF_SWISS) | (f.fixedPitch ? 0 : 1));
    tm->tmCharSet = f.logfont.lfCharSet;
    tm->tmDigitizedAspectX = int16_t(d->logPixelsX);
    tm->tmDigitizedAspectY = int16_t(d->logPixelsY);
    return TRUE;
}

int16_t GetTextFace(HDC hdc, int16_t size, char* out) {
    DC* d = dc(hdc);
    if (!d || !out || size <= 0)
        return 0;
    const char* face = fontOf(d).logfont.lfFaceName;
    size_t n = std::min(std::strlen(face), size_t(size - 1));
    std::memcpy(out, face, n);
    out[n] = 0;
    return int16_t(n);
}

// ---- DrawText -------------------------------------------------------------------------------

namespace {

struct Line {
    std::string text;
    int underline{-1}; // index of the mnemonic character, -1 for none
};

// Removes the mnemonic ampersands: "&&" is one ampersand, "&x" underlines x.
Line stripPrefix(const std::string& s, bool noPrefix) {
    Line l;
    if (noPrefix) {
        l.text = s;
        return l;
    }
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '&' && i + 1 < s.size()) {
            if (s[i + 1] != '&' && l.underline < 0)
                l.underline = int(l.text.size());
            l.text += s[++i];
            continue;
        }
        if (s[i] != '&')
            l.text += s[i];
    }
    return l;
}

class TextLayout {
public:
    TextLayout(const RealFont& f, UINT format) : font(f), format(format) {}

    int width(const std::string& s) const {
        if (!(format & DT_EXPANDTABS))
            return textWidthPixels(font, s.data(), int(s.size()));
        int x = 0, tab = std::max(1, 8 * font.aveCharWidth);
        size_t start = 0;
        for (size_t i = 0; i <= s.size(); ++i) {
            if (i == s.size() || s[i] == '\t') {
                x += textWidthPixels(font, s.data() + start, int(i - start));
                if (i < s.size())
                    x = (x / tab + 1) * tab;
                start = i + 1;
            }
        }
        return x;
    }

    // The lines of the text for a box of the width given (pixels).
    std::vector<Line> lines(const std::string& text, int boxWidth) const {
        std::vector<std::string> paragraphs;
        if (format & DT_SINGLELINE) {
            std::string one;
            for (char c : text)
                if (c != '\r' && c != '\n')
                    one += c;
            paragraphs.push_back(one);
        } else {
            std::string cur;
            for (size_t i = 0; i < text.size(); ++i) {
                char c = text[i];
                if (c == '\r' || c == '\n') {
                    paragraphs.push_back(cur);
                    cur.clear();
                    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                        ++i;
                    continue;
                }
                cur += c;
            }
            paragraphs.push_back(cur);
        }
        bool noPrefix = format & DT_NOPREFIX;
        std::vector<Line> out;
        for (auto& p : paragraphs) {
            if (!(format & DT_WORDBREAK) || (format & DT_SINGLELINE)) {
                out.push_back(stripPrefix(p, noPrefix));
                continue;
            }
            wrap(stripPrefix(p, noPrefix), boxWidth, out);
        }
        return out;
    }

private:
    // Breaks between words; a word wider than the box keeps a line of its own.
    void wrap(const Line& para, int boxWidth, std::vector<Line>& out) const {
        const std::string& s = para.text;
        size_t pos = 0;
        bool any = false;
        while (pos < s.size()) {
            size_t lineStart = pos;
            size_t lastFit = std::string::npos; // end of the last word that fitted
            size_t i = pos;
            while (i < s.size()) {
                size_t wordEnd = s.find(' ', i);
                if (wordEnd == std::string::npos)
                    wordEnd = s.size();
                if (width(s.substr(lineStart, wordEnd - lineStart)) > boxWidth &&
                    lastFit != std::string::npos)
                    break;
                lastFit = wordEnd;
                i = wordEnd;
                if (i < s.size())
                    ++i; // the blank
                if (width(s.substr(lineStart, lastFit - lineStart)) > boxWidth)
                    break; // a single word too wide for the box
            }
            size_t end = lastFit == std::string::npos ? s.size() : lastFit;
            Line l;
            l.text = s.substr(lineStart, end - lineStart);
            if (para.underline >= int(lineStart) && para.underline < int(end))
                l.underline = para.underline - int(lineStart);
            out.push_back(l);
            any = true;
            pos = end;
            while (pos < s.size() && s[pos] == ' ')
                ++pos;
        }
        if (!any)
            out.push_back(Line{});
    }

    const RealFont& font;
    UINT format;
};

} // namespace

int16_t DrawText(HDC hdc, const char* text, int16_t count, RECT* rc, UINT format) {
    DC* d = dc(hdc);
    if (!d || !rc || !text || d->kind == DcKind::Metafile)
        return 0; // a metafile cannot measure: the shapes lay their texts out themselves
    const DcState& s = d->state;
    const RealFont& f = fontOf(d);
    std::string str(text, size_t(textLength(text, count)));
    int32_t l = toDeviceX(s, rc->left), t = toDeviceY(s, rc->top);
    int32_t r = toDeviceX(s, rc->right), b = toDeviceY(s, rc->bottom);
    int boxWidth = std::max(0, r - l);
    TextLayout layout(f, format);
    std::vector<Line> lines = layout.lines(str, boxWidth);
    int lineHeight = f.height + ((format & DT_EXTERNALLEADING) ? f.externalLeading : 0);
    int widest = 0;
    for (auto& line : lines)
        widest = std::max(widest, layout.width(line.text));
    int total = lineHeight * int(lines.size());

    if (format & DT_CALCRECT) {
        int32_t right = r;
        if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE))
            right = std::max(r, l + widest);
        else
            right = l + widest;
        rc->right = int16_t(toLogicalX(s, right));
        rc->bottom = int16_t(toLogicalY(s, t + total));
        return int16_t(lengthToLogicalY(s, total));
    }

    int32_t y = t;
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            y = t + (b - t - lineHeight) / 2;
        else if (format & DT_BOTTOM)
            y = b - lineHeight;
    }
    QRect clip(l, t, std::max(0, r - l), std::max(0, b - t));
    int tab = std::max(1, 8 * f.aveCharWidth);
    for (auto& line : lines) {
        int w = layout.width(line.text);
        int32_t x = l;
        if (format & DT_CENTER)
            x = l + (boxWidth - w) / 2;
        else if (format & DT_RIGHT)
            x = r - w;
        const QRect* c = (format & DT_NOCLIP) ? nullptr : &clip;
        if ((format & DT_EXPANDTABS) && line.text.find('\t') != std::string::npos) {
            int32_t px = x;
            size_t start = 0;
            for (size_t i = 0; i <= line.text.size(); ++i) {
                if (i == line.text.size() || line.text[i] == '\t') {
                    drawTextAt(d, px, y, line.text.data() + start, int(i - start), c);
                    px += textWidthPixels(f, line.text.data() + start, int(i - start));
                    if (i < line.text.size())
                        px = x + ((px - x) / tab + 1) * tab;
                    start = i + 1;
                }
            }
        } else {
            drawTextAt(d, x, y, line.text.data(), int(line.text.size()), c, line.underline);
        }
        y += lineHeight;
    }
    return int16_t(lengthToLogicalY(s, y - t));
}
