/*
 * Builds the box from one of two dialog templates, gives its text controls two shared fonts and
 * adds the picture button. The constructor decides the course: the banner is shown and control
 * returns at once, while the modal form stays inside modal() until a click reaches close().
 */
#include "frame/AboutBox.h"

#include "frame/CreditBox.h"
#include "platform/base/VirtualKeys.h"
#include "platform/views/VFont.h"
#include "platform/views/VNotifier.h"
#include "platform/views/VTextBox.h"
#include "platform/win/Dialog.h"
#include "platform/win/Message.h"
#include "platform/win/Paint.h"
#include "platform/win/WinGdi.h"

V_DEFINE_CLASS(AboutBox, VDialog)

namespace {

constexpr int16_t TITLE_ID = 904;
constexpr int16_t PICTURE_ID = 2;
constexpr int16_t NOTICE_IDS[5] = {911, 912, 906, 907, 908};

} // namespace

AboutBox::AboutBox(VWindow* parent, int16_t modalForm)
    : VDialog(modalForm ? "ABOUT_BOX" : "BANNR_BOX", parent) {
    // Without a window the members stay null, which the destructor and bringToTop() cope with.
    if (!hwnd())
        return;
    centerWindowOffset(this, 0, 0);
    titleFont = new VFont("Arial", 26, true);
    textFont = new VFont("Helv", 12);
    title = new VTextBox(TITLE_ID, this);
    title->setFont(titleFont);
    for (int k = 0; k < 5; ++k) {
        notices[k] = new VTextBox(NOTICE_IDS[k], this);
        notices[k]->setFont(textFont);
    }
    picture = new CreditBox(PICTURE_ID, this);
    if (!modalForm) {
        show();
        return;
    }
    // Makes the picture the default button, so Enter acts like a click on it.
    SendMessage(hwnd(), DM_SETDEFID, PICTURE_ID, 0);
    // The handler has to be bound before modal(), which does not return until the box is closed.
    picture->uponClick(this, &AboutBox::closeClicked);
    // Status 0 stands unless a click replaces it with 1 through close().
    setStatus(0);
    modal();
}

AboutBox::~AboutBox() {
    // The controls keep drawing with the fonts until the window goes.
    if (hwnd())
        DestroyWindow(hwnd());
    delete titleFont;
    delete textFont;
}

void AboutBox::bringToTop() {
    if (hwnd())
        BringWindowToTop(hwnd());
}

bool AboutBox::animationKeysHeld() {
    return notifier().keyStatus(VK_CONTROL) && notifier().keyStatus(VK_MENU);
}

void AboutBox::close(int16_t status) {
    setStatus(status);
    endModal();
}

int AboutBox::closeClicked(VObject*) {
    if (!animationKeysHeld())
        close(1);
    // The click counts as handled even when the held keys kept the box open.
    return 1;
}

int16_t AboutBox::mouseDn(int16_t, int16_t, int16_t) {
    if (!animationKeysHeld())
        close(1);
    return 1;
}

void AboutBox::centerWindowOffset(VWindow* window, int16_t dx, int16_t dy) {
    if (!window || !window->hwnd())
        return;
    HWND h = window->hwnd();
    HDC dc = GetDC(h);
    int16_t screenW = GetDeviceCaps(dc, HORZRES), screenH = GetDeviceCaps(dc, VERTRES);
    ReleaseDC(h, dc);
    RECT r;
    GetWindowRect(h, &r);
    int16_t w = int16_t(r.right - r.left), hgt = int16_t(r.bottom - r.top);
    // A window 400 wide on a screen of 1024 goes to (1024 - 400) / 2 = 312, plus dx.
    int16_t x = w > screenW ? 0 : int16_t((screenW - w) / 2 + dx);
    int16_t y = hgt > screenH ? 0 : int16_t((screenH - hgt) / 2 + dy);
    MoveWindow(h, x, y, w, hgt, TRUE);
}
