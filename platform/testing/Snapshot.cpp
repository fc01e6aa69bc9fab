/*
 * Renders a window by forcing a paint and then grabbing its Qt frame, either into a PNG file or to
 * read one pixel. Both functions look the window up only after the paint, because handlers run by
 * it may have destroyed the window.
 */
#include "platform/testing/Snapshot.h"

#include "platform/testing/GuiTest.h"
#include "platform/win/WindowImpl.h"

#include <QPainter>
#include <QPixmap>

using namespace win::detail;

namespace guitest {

bool saveSnapshot(HWND hwnd, const char* path) {
    repaint(hwnd);
    pump();
    Window* w = find(hwnd);
    if (!w || !w->frame)
        return false;
    QPixmap inside = w->frame->grab();
    if (!isTopLevel(*w) || (w->style & WS_CHILD))
        return inside.save(QString::fromLocal8Bit(path), "PNG");
    QMargins m = outerMargins(*w);
    QImage image(inside.width() + m.left() + m.right(), inside.height() + m.top() + m.bottom(),
                 QImage::Format_RGB32);
    image.fill(QColor(192, 192, 192));
    QPainter p(&image);
    p.setPen(Qt::black);
    p.drawRect(0, 0, image.width() - 1, image.height() - 1);
    // A top margin larger than the left one leaves room for a caption. With margins of 4 left and
    // 24 top, the bar starts at (4, 4) and is 24 - 4 - 1 = 19 pixels high, one row short of the
    // content.
    if (m.top() > m.left()) {
        QRect caption(m.left(), m.left(), image.width() - m.left() - m.right(),
                      m.top() - m.left() - 1);
        p.fillRect(caption, QColor(0, 0, 128));
        p.setPen(Qt::white);
        QFont f = p.font();
        f.setBold(true);
        p.setFont(f);
        p.drawText(caption, Qt::AlignCenter, toQt(w->text));
    }
    p.drawPixmap(m.left(), m.top(), inside);
    p.end();
    return image.save(QString::fromLocal8Bit(path), "PNG");
}

COLORREF shownPixel(HWND hwnd, int x, int y) {
    repaint(hwnd);
    Window* w = find(hwnd);
    if (!w || !w->frame)
        return 0xFFFFFFFF;
    QImage image = w->frame->grab().toImage();
    // The grab starts at the frame's corner, not the client area's. With the client origin at
    // (104, 124) and the frame at (100, 100), client point (1, 2) reads image pixel (5, 26).
    QPoint at = clientOrigin(*w) - w->frame->mapToGlobal(QPoint(0, 0)) + QPoint(x, y);
    if (!image.rect().contains(at))
        return 0xFFFFFFFF;
    QColor c = image.pixelColor(at);
    return RGB(uint8_t(c.red()), uint8_t(c.green()), uint8_t(c.blue()));
}

} // namespace guitest
