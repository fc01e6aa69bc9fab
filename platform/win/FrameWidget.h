// The frame widget of a window that is not a control: the background of what is neither
// client area nor a bar (the corner between the scroll bars, a child's border); it reports the
// moves and resizes Qt makes on its own, and turns the window manager's close into Close.
#pragma once

#include "platform/win/WinDef.h"

#include <QWidget>

namespace win::detail {

class FrameWidget : public QWidget {
public:
    FrameWidget(HWND hwnd, QWidget* parent);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override { reported(); }
    void moveEvent(QMoveEvent*) override { reported(); }
    void closeEvent(QCloseEvent* event) override;

private:
    void reported();
    HWND hwnd;
};

} // namespace win::detail
