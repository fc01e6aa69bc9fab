// The clipboard with Win16 ownership rules, kept in the program and bridged to the system
// clipboard through QClipboard: closing the clipboard after a change publishes every format
// (registered formats as private MIME types, CF_METAFILEPICT as a Windows metafile with a
// PNG rendering beside it, CF_TEXT as text); data another program placed is read back as
// the same formats, sizes bounded, when the program next looks.
#include "platform/win/Clipboard.h"

#include "platform/win/GdiInternal.h"

#include "platform/base/Cp1252.h"
#include "platform/base/GlobalMemory.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <cstring>
#include <map>
#include <string>
#include <strings.h>
#include <vector>

namespace {

// Largest block taken from another program's clipboard data.
constexpr qsizetype OUTSIDE_LIMIT = 16 * 1024 * 1024;
// Holds the process id and a serial number, by which importIfChanged recognises data that publish
// put there.
constexpr const char* OWN_MARK = "application/x-tessaly-clipboard-owner";
constexpr const char* WMF_MIME = "image/x-wmf";

// The one clipboard of the process. The handles in data belong to it and go through release when
// dropped. A registered format's id is 0xC000 plus its position in registered, so names are only
// ever appended. systemChanged means that outside data may be waiting to be read, and publishing
// hides our own update from the change signal.
struct State {
    bool open{false};
    HWND opener{0};
    HWND owner{0};
    std::map<UINT, HANDLE> data;
    std::vector<std::string> registered;
    bool changedWhileOpen{false};
    // What we last put on the system clipboard, to tell it from another program's data.
    QByteArray published;
    bool systemChanged{false};
    bool publishing{false};
};

State& state() {
    static State s;
    return s;
}

void release(UINT format, HANDLE h) {
    if (!h)
        return;
    if (format == CF_METAFILEPICT) {
        if (auto p = static_cast<const uint8_t*>(GlobalLock(h)); p && GlobalSize(h) >= 8) {
            // Bytes 6 and 7 hold the metafile's handle, low byte first: 0x34, 0x12 give 0x1234. It
            // has to be read before the block that names it is freed.
            HMETAFILE mf = HMETAFILE(p[6] | (p[7] << 8));
            GlobalUnlock(h);
            GlobalFree(mf);
        }
    }
    GlobalFree(h);
}

void freeAll() {
    for (auto& [format, h] : state().data)
        release(format, h);
    state().data.clear();
}

QByteArray blockBytes(HANDLE h) {
    DWORD size = GlobalSize(h);
    const char* p = static_cast<const char*>(GlobalLock(h));
    QByteArray bytes = p ? QByteArray(p, qsizetype(size)) : QByteArray();
    if (p)
        GlobalUnlock(h);
    return bytes;
}

// Returns a new block that the caller must place or free, or 0 when the data is empty, over the
// limit or cannot be allocated.
HGLOBAL blockOf(const QByteArray& bytes) {
    if (bytes.isEmpty() || bytes.size() > OUTSIDE_LIMIT)
        return 0;
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, DWORD(bytes.size()));
    void* p = GlobalLock(h);
    if (!p) {
        GlobalFree(h);
        return 0;
    }
    std::memcpy(p, bytes.constData(), size_t(bytes.size()));
    GlobalUnlock(h);
    return h;
}

// Qt's naming for a Windows clipboard format. publish and importIfChanged both build the type
// here, so a format written by one is found by the other.
QString mimeOf(const std::string& name) {
    return QString("application/x-qt-windows-mime;value=\"%1\"").arg(QString::fromStdString(name));
}

// Null until a QGuiApplication exists; the clipboard then works within the process alone.
QClipboard* systemClipboard() {
    return QGuiApplication::instance() ? QGuiApplication::clipboard() : nullptr;
}

void watchSystem() {
    static bool connected = false;
    QClipboard* cb = systemClipboard();
    // Connects once. A call made before the application exists leaves the flag unset, so a later
    // call tries again.
    if (connected || !cb)
        return;
    connected = true;
    state().systemChanged = true; // whatever the system holds already is outside data
    QObject::connect(cb, &QClipboard::dataChanged, cb, [] {
        if (!state().publishing)
            state().systemChanged = true;
    });
}

// The picture a CF_METAFILEPICT block names, played onto an image of its suggested size.
QImage rendering(const uint8_t* pict, HMETAFILE mf) {
    int16_t mm = int16_t(pict[0] | (pict[1] << 8));
    int16_t xExt = int16_t(pict[2] | (pict[3] << 8)), yExt = int16_t(pict[4] | (pict[5] << 8));
    int width = 400, height = 300;
    // Extents that are zero or negative give no usable size, and the picture keeps the default 400
    // by 300.
    if ((mm == MM_ANISOTROPIC || mm == MM_ISOTROPIC) && xExt > 0 && yExt > 0) {
        // HIMETRIC counts hundredths of a millimetre, 2540 to the inch: an extent of 5080 gives
        // 192 pixels at 96 to the inch. Tiny extents would round to 0, so at least one pixel is
        // kept.
        width = std::clamp(xExt * 96 / 2540, 1, 4000); // HIMETRIC to screen pixels
        height = std::clamp(yExt * 96 / 2540, 1, 4000);
    }
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    HDC dc = gdi::createImageDC(&image);
    if (dc) {
        // The viewport is set to the whole image so that the picture is scaled to fill it.
        SetMapMode(dc, MM_ANISOTROPIC);
        SetViewportExt(dc, int16_t(width), int16_t(height));
        PlayMetaFile(dc, mf);
        DeleteDC(dc);
    }
    return image;
}

void publish() {
    State& s = state();
    QClipboard* cb = systemClipboard();
    if (!cb)
        return;
    auto* mime = new QMimeData;
    // The serial makes each publication's mark different, so data from an earlier one is not
    // mistaken for the latest.
    static uint32_t serial = 0;
    s.published =
        QByteArray::number(QCoreApplication::applicationPid()) + "." + QByteArray::number(++serial);
    mime->setData(OWN_MARK, s.published);
    for (auto& [format, h] : s.data) {
        if (format >= 0xC000 && size_t(format - 0xC000) < s.registered.size()) {
            mime->setData(mimeOf(s.registered[format - 0xC000]), blockBytes(h));
        } else if (format == CF_METAFILEPICT) {
            const uint8_t* pict = static_cast<const uint8_t*>(GlobalLock(h));
            if (pict && GlobalSize(h) >= 8) {
                HMETAFILE mf = HMETAFILE(pict[6] | (pict[7] << 8));
                mime->setData(WMF_MIME, blockBytes(mf));
                mime->setImageData(rendering(pict, mf));
            }
            if (pict)
                GlobalUnlock(h);
        } else if (format == CF_TEXT) {
            QByteArray bytes = blockBytes(h);
            // A block may be larger than its text, so the text ends at the first zero, or at the
            // block's end if there is none.
            std::string text(bytes.constData(), strnlen(bytes.constData(), size_t(bytes.size())));
            mime->setText(QString::fromStdString(cp1252::toUtf8(text)));
        }
    }
    // setMimeData takes ownership of mime and can raise dataChanged during the call; without the
    // flag our own data would be marked as coming from outside.
    s.publishing = true;
    cb->setMimeData(mime);
    s.publishing = false;
    s.systemChanged = false;
}

// Another program's data replaces ours, format by format as far as we know them.
void importIfChanged() {
    State& s = state();
    QClipboard* cb = systemClipboard();
    // Comes before the test because the first connection sets systemChanged, which brings in what
    // the system clipboard already held.
    watchSystem();
    // Nothing is replaced while the clipboard is open, since that would free handles the program
    // may be using. systemChanged stays set, so the import happens at a later look.
    if (!cb || !s.systemChanged || s.open)
        return;
    s.systemChanged = false;
    const QMimeData* mime = cb->mimeData();
    // The mark still matches, so the system holds what we published and the original handles can
    // stay.
    if (mime && mime->hasFormat(OWN_MARK) && mime->data(OWN_MARK) == s.published)
        return;
    freeAll();
    s.owner = 0;
    if (!mime)
        return;
    // Finds only the formats registered so far, each stored under the id that
    // RegisterClipboardFormat gave it.
    for (size_t i = 0; i < s.registered.size(); ++i) {
        QString type = mimeOf(s.registered[i]);
        if (mime->hasFormat(type))
            if (HGLOBAL h = blockOf(mime->data(type)))
                s.data[UINT(0xC000 + i)] = h;
    }
    if (mime->hasFormat(WMF_MIME)) {
        HGLOBAL bits = blockOf(mime->data(WMF_MIME));
        // The zeroed block leaves the extents at 0, meaning no suggested size; only the mapping
        // mode and the metafile's handle are filled in. Once stored, release frees both blocks
        // together, and if this one cannot be made the metafile has to be freed here.
        HGLOBAL pict = bits ? GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 8) : 0;
        if (uint8_t* p = static_cast<uint8_t*>(GlobalLock(pict))) {
            p[0] = uint8_t(MM_ANISOTROPIC);
            p[6] = uint8_t(bits);
            p[7] = uint8_t(bits >> 8);
            GlobalUnlock(pict);
            s.data[CF_METAFILEPICT] = pict;
        } else if (bits) {
            GlobalFree(bits);
        }
    }
    if (mime->hasText()) {
        std::string utf8 = mime->text().replace("\r\n", "\n").replace("\n", "\r\n").toStdString();
        std::string text;
        for (char32_t c : mime->text().toStdU32String()) {
            int b = c == U'\n' ? -2 : cp1252::fromUnicode(c);
            if (b == -2)
                text += "\r\n";
            else
                text += char(b < 0 ? '?' : b);
        }
        (void)utf8;
        QByteArray bytes(text.data(), qsizetype(text.size()));
        // CF_TEXT data ends with a zero byte, which also means that an empty text still makes a
        // block of one byte.
        bytes.append('\0');
        if (HGLOBAL h = blockOf(bytes))
            s.data[CF_TEXT] = h;
    }
}

} // namespace

BOOL OpenClipboard(HWND owner) {
    State& s = state();
    // The same window may open it again, but opens are not counted: a single CloseClipboard closes
    // it.
    if (s.open && s.opener != owner)
        return FALSE;
    // Must come before open is set, because importIfChanged does nothing while the clipboard is
    // open.
    importIfChanged();
    s.open = true;
    s.opener = owner;
    return TRUE;
}

BOOL CloseClipboard() {
    State& s = state();
    if (!s.open)
        return FALSE;
    s.open = false;
    s.opener = 0;
    // All changes made during one opening go to the system together, so other programs do not see
    // a half-filled set of formats.
    if (s.changedWhileOpen) {
        s.changedWhileOpen = false;
        publish();
    }
    return TRUE;
}

BOOL EmptyClipboard() {
    State& s = state();
    if (!s.open)
        return FALSE;
    freeAll();
    // Ownership passes here, not in OpenClipboard, so a window that opens the clipboard only to
    // read does not become the owner.
    s.owner = s.opener;
    s.changedWhileOpen = true;
    return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
    State& s = state();
    if (!s.open || !format)
        return 0;
    auto it = s.data.find(format);
    // Placing the same handle again must not free it, as it stays in use.
    if (it != s.data.end() && it->second != data)
        release(format, it->second);
    s.data[format] = data;
    s.changedWhileOpen = true;
    return data;
}

HANDLE GetClipboardData(UINT format) {
    State& s = state();
    if (!s.open)
        return 0;
    // Only a lookup: outside data was already taken in when the clipboard was opened.
    auto it = s.data.find(format);
    return it == s.data.end() ? 0 : it->second;
}

BOOL IsClipboardFormatAvailable(UINT format) {
    // Works with the clipboard closed as well, and may then replace the data, so handles fetched
    // earlier can become invalid.
    importIfChanged();
    return state().data.count(format) ? TRUE : FALSE;
}

UINT RegisterClipboardFormat(const char* name) {
    if (!name || !*name)
        return 0;
    auto& names = state().registered;
    for (size_t i = 0; i < names.size(); ++i)
        if (strcasecmp(names[i].c_str(), name) == 0)
            return UINT(0xC000 + i);
    // The last id given out is 0xFFFE; stopping here keeps ids from running past 16 bits.
    if (names.size() >= 0x3FFF)
        return 0;
    names.push_back(name);
    return UINT(0xC000 + names.size() - 1);
}

HWND GetClipboardOwner() {
    return state().owner;
}

HWND GetOpenClipboardWindow() {
    return state().open ? state().opener : 0;
}

namespace clipboard {
// Registered names are kept, so ids handed out earlier stay valid.
void resetForTesting() {
    freeAll();
    state().open = false;
    state().opener = 0;
    state().owner = 0;
    state().changedWhileOpen = false;
    state().systemChanged = false;
}
} // namespace clipboard
