/*
 * Loads a mouse cursor from the system's stock set or the program's resources and keeps its handle
 * as long as the object lives. The destructor first has the notifier clear the object from windows
 * that use it.
 */
#include "platform/views/VMouseCursor.h"

#include "platform/views/VNotifier.h"
#include "platform/win/Input.h"

V_DEFINE_CLASS(VMouseCursor, VObject)

namespace {

LPCSTR stockId(VMouseCursor::Stock stock) {
    switch (stock) {
    case VMouseCursor::IBeam:
        return IDC_IBEAM;
    case VMouseCursor::Wait:
        return IDC_WAIT;
    case VMouseCursor::Cross:
        return IDC_CROSS;
    case VMouseCursor::UpArrow:
        return IDC_UPARROW;
    case VMouseCursor::SizeAll:
        return IDC_SIZE;
    case VMouseCursor::SizeNWSE:
        return IDC_SIZENWSE;
    case VMouseCursor::SizeNESW:
        return IDC_SIZENESW;
    case VMouseCursor::SizeWE:
        return IDC_SIZEWE;
    case VMouseCursor::SizeNS:
        return IDC_SIZENS;
    // Arrow itself, and a value outside the enum, get the arrow.
    default:
        return IDC_ARROW;
    }
}

} // namespace

VMouseCursor::VMouseCursor() : VMouseCursor(Arrow) {}

VMouseCursor::VMouseCursor(Stock stock) : cursor(LoadCursor(0, stockId(stock))) {}

VMouseCursor::VMouseCursor(const char* resourceName) {
    if (resourceName)
        cursor = LoadCursor(notifier().instance(), resourceName);
    if (!cursor) {
        found = false;
        cursor = LoadCursor(0, IDC_ARROW);
    }
}

VMouseCursor::~VMouseCursor() {
    notifier().cursorGone(this);
    // Stock cursors are not destroyed; resource cursors are counted by the window layer.
    DestroyCursor(cursor);
}
