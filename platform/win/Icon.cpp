/*
 * Turns ICON resources into Qt icons held in one table keyed by handle, and puts them on windows.
 * LoadIcon fills the table, DestroyIcon removes from it, and the window layer looks pictures up by
 * handle, so a handle that is no longer in the table yields a null picture rather than an error.
 */
#include "platform/win/Icon.h"

#include "platform/base/Resources.h"
#include "platform/win/IconImpl.h"
#include "platform/win/WindowImpl.h"

#include <QByteArray>
#include <QImage>
#include <QMdiSubWindow>
#include <QPixmap>

#include <map>
#include <string>

namespace {

struct Entry {
    QIcon picture;
    HINSTANCE instance;
    std::string name;
};

std::map<HICON, Entry>& icons() {
    static std::map<HICON, Entry> table;
    return table;
}

// Gives the lowest free handle from 1 up, since 0 means no icon. The handle of a destroyed icon is
// therefore given out again.
HICON nextHandle() {
    HICON h = 1;
    while (icons().count(h))
        ++h;
    return h;
}

} // namespace

HICON LoadIcon(HINSTANCE instance, LPCSTR name) {
    if (!name)
        return 0;
    // An ordinal is a small integer and not a pointer to text, so it is spelled out: 5 becomes
    // "#5".
    const std::string key = IS_INTRESOURCE(name) ? "#" + std::to_string(uintptr_t(name)) : name;
    for (const auto& [handle, entry] : icons())
        if (entry.instance == instance && entry.name == key)
            return handle;
    HRSRC res = FindResource(instance, name, RT_ICON);
    if (!res)
        return 0;
    HGLOBAL loaded = LoadResource(instance, res);
    const auto* bytes = static_cast<const char*>(LockResource(loaded));
    QImage image;
    if (bytes)
        image = QImage::fromData(QByteArray(bytes, int(SizeofResource(instance, res))), "ICO");
    if (loaded) {
        UnlockResource(loaded);
        FreeResource(loaded);
    }
    if (image.isNull())
        return 0;
    // QPixmap needs the application object, which decoding into a QImage does not.
    win::detail::ensureApplication();
    HICON h = nextHandle();
    icons()[h] = Entry{QIcon(QPixmap::fromImage(image)), instance, key};
    return h;
}

BOOL DestroyIcon(HICON icon) {
    return icons().erase(icon) ? TRUE : FALSE;
}

namespace win::detail {

QIcon iconPicture(HICON icon) {
    auto it = icons().find(icon);
    return it == icons().end() ? QIcon() : it->second.picture;
}

void showClassIcon(HWND hwnd, HICON icon) {
    Window* w = find(hwnd);
    if (!w)
        return;
    // An MDI child without an icon gets the blank picture; a top-level frame gets a null one.
    if (w->subWindow)
        w->subWindow->setWindowIcon(shownPicture(icon));
    else if (isTopLevel(*w) && w->frame)
        w->frame->setWindowIcon(iconPicture(icon));
}

QIcon shownPicture(HICON icon) {
    QIcon picture = iconPicture(icon);
    if (!picture.isNull())
        return picture;
    // Without an icon nothing shows, not Qt's own.
    QPixmap blank(16, 16);
    blank.fill(Qt::transparent);
    return QIcon(blank);
}

} // namespace win::detail

HICON win::windowIcon(HWND hwnd) {
    const win::detail::Window* w = win::detail::find(hwnd);
    if (!w)
        return 0;
    return w->cls->icon;
}
