// The window core's own table of classes, windows and widgets, and the helpers its sources
// share. Included by the Window*.cpp sources only.
#pragma once

#include "platform/win/WindowImpl.h"

#include <QHash>
#include <QPointer>
#include <QRect>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace win::detail {

struct WindowTable {
    std::vector<std::unique_ptr<WindowClass>> classes;
    std::unordered_map<HWND, std::unique_ptr<Window>> windows;
    std::vector<HWND> topLevels; // in creation order
    QHash<const QWidget*, HWND> widgets;
    std::vector<QPointer<QWidget>> retired;
    HWND nextHandle{0x20};
    HWND focus{0};
    HWND active{0};
};

WindowTable& windowTable();

// Class and property names compare without regard to ASCII case.
bool sameName(const std::string& a, const char* b);
WindowClass* findClass(const char* name);
HWND allocHandle();

int frameThickness(const Window& w);
int captionHeight(const Window& w);
QRect screenRect();
void sendSize(HWND h);
void sendMove(HWND h);
bool isDescendant(HWND hwnd, HWND ancestor);
// The window that becomes active when leaving stops being so: its owner, else the newest
// visible, enabled top-level window.
HWND pickNewActive(HWND leaving);

} // namespace win::detail
