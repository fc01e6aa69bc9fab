/*
 * Joins several dialog template resources into one block: the first is copied whole, and of each
 * later one only the item records are appended. mergeDialogTemplates steps a SeriesName through
 * the names, holds each resource in a LockedTemplate while it is read, and uses templateItems to
 * find where the items begin. The item count in byte 4 is raised with each append, so it matches
 * the records in the block. The caller owns the returned block.
 */
#include "dialogs/TemplateMerger.h"

#include "platform/base/ByteReader.h"
#include "platform/base/GlobalMemory.h"
#include "platform/base/Resources.h"
#include "platform/base/WinStyles.h"
#include "platform/views/VDialog.h"

#include <cstring>
#include <string>

namespace {

// The offset of the first item: past the 13 fixed bytes, the menu, class and caption, and
// the font when the style has one. 0 when the header runs past limit.
size_t headerLength(const void* dialogTemplate, size_t limit) {
    if (!dialogTemplate)
        return 0;
    ByteReader r(static_cast<const uint8_t*>(dialogTemplate), limit);
    uint32_t style;
    if (!r.dword(style) || !r.skip(9))
        return 0;
    // Four bytes of style, one of item count and four words of position and size make 13. With
    // empty menu and class and the caption "Hi" the items start at 13 + 1 + 1 + 3 = 18; a font
    // "Helv" adds 2 + 5 and makes it 25.
    size_t at = 13;
    std::string text;
    for (int k = 0; k < 3; ++k) {
        if (!r.text(text))
            return 0;
        at += text.size() + 1;
    }
    if (style & DS_SETFONT) {
        if (!r.skip(2) || !r.text(text))
            return 0;
        at += 2 + text.size() + 1;
    }
    return at;
}

// A resource's bytes, locked while the object lives.
class LockedTemplate {
public:
    LockedTemplate(HINSTANCE instance, const char* name) {
        HRSRC res = FindResource(instance, name, RT_DIALOG);
        if (!res)
            return;
        loaded = LoadResource(instance, res);
        bytes = static_cast<const uint8_t*>(LockResource(loaded));
        size = bytes ? SizeofResource(instance, res) : 0;
    }
    ~LockedTemplate() {
        if (!loaded)
            return;
        UnlockResource(loaded);
        FreeResource(loaded);
    }
    LockedTemplate(const LockedTemplate&) = delete;
    LockedTemplate& operator=(const LockedTemplate&) = delete;

    const uint8_t* bytes{nullptr};
    size_t size{0};

private:
    HGLOBAL loaded{0};
};

// The name of a series: a text whose last character steps, or a number that steps.
class SeriesName {
public:
    explicit SeriesName(const char* first) {
        // A null name counts as the numeric id 0 and is refused. A text must have 1 to 81
        // characters to fit the buffer with its terminator.
        if (IS_INTRESOURCE(first)) {
            number = WORD(reinterpret_cast<uintptr_t>(first));
            numeric = true;
            valid = number != 0;
            return;
        }
        size_t n = first ? std::strlen(first) : 0;
        valid = n > 0 && n < sizeof buffer;
        if (valid)
            std::memcpy(buffer, first, n + 1);
        length = n;
    }
    bool ok() const { return valid; }
    const char* name() const { return numeric ? MAKEINTRESOURCE(number) : buffer; }
    // "WORKFLOW_DLG0" becomes "WORKFLOW_DLG1"; a "9" becomes ":", without carry.
    void next() {
        if (numeric)
            ++number;
        else
            buffer[length - 1] = char(buffer[length - 1] + 1);
    }

private:
    char buffer[82]{};
    size_t length{0};
    WORD number{0};
    bool numeric{false};
    bool valid{false};
};

} // namespace

size_t templateSize(const void* dialogTemplate, size_t limit) {
    return dialogTemplateSize(dialogTemplate, limit);
}

const uint8_t* templateItems(const void* dialogTemplate, size_t limit, size_t* length) {
    if (length)
        *length = 0;
    size_t total = templateSize(dialogTemplate, limit);
    size_t header = total ? headerLength(dialogTemplate, limit) : 0;
    if (!total || !header || header > total)
        return nullptr;
    if (length)
        *length = total - header;
    return static_cast<const uint8_t*>(dialogTemplate) + header;
}

HGLOBAL mergeDialogTemplates(HINSTANCE instance, const char* firstName, uint8_t count) {
    SeriesName series(firstName);
    if (!series.ok())
        return 0;
    HGLOBAL block = 0;
    size_t joined = 0;
    unsigned items = 0;
    {
        LockedTemplate first(instance, series.name());
        size_t length = first.bytes ? templateSize(first.bytes, first.size) : 0;
        if (!length)
            return 0;
        // The block takes the full resource size, but only length bytes are copied and counted, so
        // later items follow the last record and not any padding.
        block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, DWORD(first.size));
        auto* p = static_cast<uint8_t*>(GlobalLock(block));
        if (!p) {
            GlobalFree(block);
            return 0;
        }
        std::memcpy(p, first.bytes, length);
        GlobalUnlock(block);
        joined = length;
        items = first.bytes[4];
    }
    for (unsigned k = 1; k < count; ++k) {
        series.next();
        LockedTemplate next(instance, series.name());
        size_t itemBytes = 0;
        const uint8_t* from =
            next.bytes ? templateItems(next.bytes, next.size, &itemBytes) : nullptr;
        // A skipped template still uses up its number in the series.
        if (!from)
            continue;
        items += next.bytes[4];
        // Checked before the count is narrowed to its byte: 200 and 60 items would be stored as 4.
        if (items > MAX_TEMPLATE_ITEMS) {
            GlobalFree(block);
            return 0;
        }
        HGLOBAL grown =
            GlobalReAlloc(block, DWORD(joined + itemBytes), GMEM_MOVEABLE | GMEM_ZEROINIT);
        auto* p = grown ? static_cast<uint8_t*>(GlobalLock(grown)) : nullptr;
        if (!p) {
            // A failed GlobalReAlloc leaves the old block allocated, so that one is freed; if only
            // the lock failed, the grown handle is.
            GlobalFree(grown ? grown : block);
            return 0;
        }
        block = grown;
        p[4] = uint8_t(items);
        // The source lies in the resource locked by next, so the copy must be done within this
        // pass. Unlocking afterwards lets the next growth move the block.
        std::memcpy(p + joined, from, itemBytes);
        GlobalUnlock(block);
        joined += itemBytes;
    }
    return block;
}
