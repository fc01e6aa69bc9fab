// The client widget of a window that paints itself: shows the window's retained image.
#pragma once

#include "platform/win/WinDef.h"

#include <QWidget>

namespace win::detail {

class ClientWidget : public QWidget {
public:
    ClientWidget(HWND hwnd, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    HWND hwnd;
};

} // namespace win::detail
