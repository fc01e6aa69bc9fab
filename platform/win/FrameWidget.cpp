/*
 * Paints the part of a window around its client area and hands Qt's own geometry and close events
 * to the window layer. The widget keeps just the handle and looks the window up again in each
 * handler, so events that come after the window is gone do nothing.
 */
#include "platform/win/FrameWidget.h"

#include "platform/win/Message.h"
#include "platform/win/WindowImpl.h"

#include <QCloseEvent>
#include <QPainter>

namespace win::detail {

FrameWidget::FrameWidget(HWND hwnd, QWidget* parent) : QWidget(parent), hwnd(hwnd) {
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
}

void FrameWidget::paintEvent(QPaintEvent*) {
    Window* w = win::detail::find(hwnd);
    if (!w)
        return;
    QPainter p(this);
    p.fillRect(rect(), QColor(192, 192, 192));
    QMargins inner = innerMargins(*w);
    if (!win::detail::isTopLevel(*w) && !w->subWindow && inner.left() > 0) {
        p.setPen(Qt::black);
        p.setBrush(Qt::NoBrush);
        // QPainter's one-pixel outline reaches one pixel beyond the rectangle's size, so the right
        // and bottom lines need this to stay inside the widget.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void FrameWidget::closeEvent(QCloseEvent* event) {
    // The window manager's close button is the system menu's Close.
    event->ignore();
    if (win::detail::find(hwnd))
        PostMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void FrameWidget::reported() {
    Window* w = win::detail::find(hwnd);
    if (w && w->settingGeometry == 0 && w->created && (w->subWindow || win::detail::isTopLevel(*w)))
        frameGeometryChanged(*w);
}

} // namespace win::detail
