/*
 * Copies just the exposed part of the window's stored image to the screen, found by handle at each
 * paint, and paints white when the window is gone or has no image yet.
 */
#include "platform/win/ClientWidget.h"

#include "platform/win/WindowImpl.h"

#include <QPaintEvent>
#include <QPainter>

namespace win::detail {

ClientWidget::ClientWidget(HWND hwnd, QWidget* parent) : QWidget(parent), hwnd(hwnd) {
    // paintEvent covers the whole exposed area, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
}

void ClientWidget::paintEvent(QPaintEvent* event) {
    Window* w = win::detail::find(hwnd);
    QPainter p(this);
    if (!w || w->image.isNull()) {
        p.fillRect(event->rect(), Qt::white);
        return;
    }
    p.drawImage(event->rect().topLeft(), w->image, event->rect());
}

} // namespace win::detail
