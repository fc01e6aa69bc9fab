/*
 * Draws the status strip afresh from its text source at each paint and keeps no copy of the
 * fields. paint() has fetchText() fill the shared statusTextBuffer, splitFields() cut it into
 * pointers and lengths within that buffer, and fieldBoxes() give each field its place. The
 * pointers hold only until the buffer is filled again. Redrawing is off after construction, so the
 * owner has to call setRedraw(1) before the bar shows anything. The owner also calls layout() when
 * its image changes size.
 */
#include "frame/StatusBar.h"

#include "platform/views/VBrush.h"
#include "platform/views/VFont.h"
#include "platform/views/VPen.h"
#include "platform/views/VPort.h"
#include "platform/win/Message.h"
#include "platform/win/Paint.h"

V_DEFINE_CLASS(StatusBar, VWindow)

char statusTextBuffer[STATUS_TEXT_SIZE];

namespace {

constexpr int16_t TALL = 24;
constexpr int16_t SHORT = 22;
constexpr int16_t SMALL_SCREEN = 600;
constexpr uint32_t LIGHT_GREY = 0xC0C0C0;
constexpr uint32_t BLACK = 0x000000;
constexpr uint32_t WHITE = 0xFFFFFF;
// The width of a field beyond the first: twenty capital letters and a margin.
constexpr const char* FIELD_MEASURE = "AAAAAAAAAAAAAAAAAAAA";

} // namespace

StatusBar::StatusBar() = default;

StatusBar::StatusBar(VWindow* owner)
    : height(heightForScreen(GetSystemMetrics(SM_CYSCREEN))), parent(owner) {
    int16_t w = 0, h = 0;
    if (parent)
        parent->sizeOfImage(&w, &h);
    if (!createWindow("VWindow", "", WS_CHILD | WS_VISIBLE, 0, VFrame(0, h + 1, w, height), parent))
        return;
    // Needs the window made above; without one setRedraw() does nothing and returns 0.
    setRedraw(0);
    background = std::make_unique<VBrush>(LIGHT_GREY, LIGHT_GREY);
    setBackground(background.get());
    font = std::make_unique<VFont>("Helv", int16_t(height == TALL ? 10 : 8));
}

StatusBar::~StatusBar() {
    // The brush and the font are members and are destroyed before the VWindow base, so the window
    // and the ports have to let go of them here.
    setBackground(nullptr);
    VPort::forgetEverywhere(font.get());
    VPort::forgetEverywhere(background.get());
}

int16_t StatusBar::heightForScreen(int16_t screenHeight) {
    return screenHeight <= SMALL_SCREEN ? SHORT : TALL;
}

void StatusBar::setTextSource(VObject* client, VMethod method) {
    textSource.set(client, method);
}

int16_t StatusBar::fetchText(char* buffer) {
    buffer[0] = 0;
    if (textSource.empty())
        return 0;
    textSource.perform(buffer);
    // The source is told no length, so a text that fills all 1024 bytes without a zero is cut to
    // 1023 characters, and splitFields() finds its end.
    buffer[STATUS_TEXT_SIZE - 1] = 0;
    return 1;
}

int16_t StatusBar::setRedraw(int16_t on) {
    if (!hwnd())
        return 0;
    // Pending painting is done before redrawing goes off, as the window would not show it
    // afterwards. Switching on again does not repaint by itself, so update() follows to bring up
    // what changed meanwhile.
    if (!on) {
        UpdateWindow(hwnd());
        return int16_t(SendMessage(hwnd(), WM_SETREDRAW, 0, 0));
    }
    const int16_t result = int16_t(SendMessage(hwnd(), WM_SETREDRAW, 1, 0));
    update();
    return result;
}

int16_t StatusBar::layout() {
    int16_t w = 0, h = 0;
    if (parent)
        parent->sizeOfImage(&w, &h);
    move(0, int16_t(h + 1), w, height);
    return 1;
}

// Copies nothing: "ab\tc" gives starts at offsets 0 and 3 with lengths 2 and 1. An empty text
// still makes one field, of length 0, so the result is 1 to maxFields, and both arrays need room
// for maxFields entries.
int16_t StatusBar::splitFields(const char* text, const char** starts, int16_t* lengths) {
    int16_t n = 1;
    starts[0] = text;
    lengths[0] = 0;
    for (const char* p = text; *p; ++p) {
        if (*p != '\t' && *p != '\n') {
            ++lengths[n - 1];
            continue;
        }
        if (n == maxFields)
            break;
        starts[n] = p + 1;
        lengths[n] = 0;
        ++n;
    }
    return n;
}

// The first field takes what the others leave, and each box keeps 3 pixels clear on all sides.
// With width 640, height 24, fieldWidth 200 and n 3, rest is 400: the boxes begin at 3, 243 and
// 443, are 234, 194 and 194 wide and 18 high.
void StatusBar::fieldBoxes(int16_t width, int16_t height, int16_t fieldWidth, int16_t n,
                           VRectangle* boxes) {
    const int32_t rest = int32_t(n - 1) * fieldWidth;
    boxes[0].set(CornerDim, 3, 3, width - rest - 6, height - 6);
    for (int16_t k = 1; k < n; ++k)
        boxes[k].set(CornerDim, width - rest + (k - 1) * fieldWidth + 3, 3, fieldWidth - 6,
                     height - 6);
}

int16_t StatusBar::paint() {
    VPort port(this);
    if (!port.open())
        return 0;
    int16_t w = 0, h = 0;
    sizeOfImage(&w, &h);
    VPen black(BLACK), white(WHITE);
    VFont* previousFont = port.useFont(font.get());
    VPen* previousPen = port.usePen(&black);
    port.enableBkColor(false);
    port.moveTo(0, 0);
    port.lineTo(w, 0);
    port.usePen(&white);
    port.moveTo(0, 1);
    port.lineTo(w, 1);

    fetchText(statusTextBuffer);
    const char* starts[maxFields];
    int16_t lengths[maxFields];
    const int16_t n = splitFields(statusTextBuffer, starts, lengths);
    int16_t measureWidth = 0, measureHeight = 0;
    port.textSize(FIELD_MEASURE, &measureWidth, &measureHeight);
    VRectangle boxes[maxFields];
    fieldBoxes(w, h, int16_t(measureWidth + 6), n, boxes);
    for (int16_t k = 0; k < n; ++k) {
        const VRectangle& box = boxes[k];
        const int16_t right = int16_t(box.right() - 1), bottom = int16_t(box.bottom() - 1);
        port.usePen(&white);
        // White along the bottom and right and black along the left and top make the field look
        // sunken. The strokes run one pixel past the corners because a GDI line leaves out its end
        // point.
        port.moveTo(box.left(), bottom);
        port.lineTo(right, bottom);
        port.lineTo(right, box.top() - 1);
        port.usePen(&black);
        port.moveTo(box.left(), bottom);
        port.lineTo(box.left(), box.top());
        port.lineTo(int16_t(right + 1), box.top());
        // A field ends at a separator and not at a zero, so it is copied to get a terminated
        // string.
        std::string field(starts[k], size_t(lengths[k]));
        VRectangle inside = box;
        inside.inset(3, 1);
        port.textInRect(field.c_str(), &inside,
                        DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | (k > 0 ? DT_CENTER : 0));
    }
    // The two local pens are destroyed before the port, which was declared ahead of them, so the
    // earlier pen has to be selected again first.
    port.usePen(previousPen);
    port.useFont(previousFont);
    port.close();
    return 1;
}
