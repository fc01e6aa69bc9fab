// Helpers for tests of windows: the offscreen screen, running the queue, input as the user
// makes it, and the pixels of a window's retained image. Linked only into tests.
#pragma once

#include "platform/win/WinDef.h"

#include <functional>

namespace guitest {

// The Qt application on the offscreen platform with a fixed 800 x 600 screen at 96 dpi
// (TESSALY_TEST_SCREEN, such as "1024x768", gives another size).
void start();

// Dispatches every waiting message (translating keys), paints and due timers included,
// until the queue is empty.
void pump();
// Pumps for at least this long, waiting for timers between.
void pumpFor(int milliseconds);

// Keys as the keyboard makes them, to the window with the focus when they are taken from
// the queue. The helpers only queue the input: pump, or let a modal loop take it.
void keyDown(int16_t vk, bool shift = false, bool ctrl = false, bool alt = false);
void keyUp(int16_t vk, bool shift = false, bool ctrl = false, bool alt = false);
void key(int16_t vk, bool shift = false, bool ctrl = false, bool alt = false);
void type(const char* text);

// Mouse input at a point of the window's client area (client coordinates), as Qt reports
// it from the screen: what lies there receives it unless a window has the capture.
void mouseMove(HWND hwnd, int x, int y, WPARAM keys = 0);
void mouseDown(HWND hwnd, int x, int y, WPARAM keys = 0x0001);
void mouseUp(HWND hwnd, int x, int y, WPARAM keys = 0);
void rightDown(HWND hwnd, int x, int y);
void rightUp(HWND hwnd, int x, int y);
void click(HWND hwnd, int x, int y);
// Shift, Ctrl and Alt held down while the mouse input above is made (until changed).
void holdKeys(bool shift, bool ctrl, bool alt);
// Two clicks as Qt delivers them to a widget: press, release, double click, release.
void doubleClick(HWND hwnd, int x, int y);

// Paints the window at once, as an expose would: its Qt widgets (owner-drawn lists draw then)
// and its own painting.
void repaint(HWND hwnd);
// Picks an item from a combo box's dropped list with the mouse, as the user does.
void pickFromList(HWND combo, int index);
// Whether a menu (or another popup) is open; keys go to it while it is.
bool menuOpen();
// Shows a window's Qt widget on the screen and makes it the active Qt window.
void expose(HWND hwnd);

// The system clipboard as other programs see it: the bytes of a MIME type (empty when it
// holds none), whether it holds an image, and data placed there by "another program".
std::vector<BYTE> systemClipboard(const char* mimeType);
bool systemClipboardHasImage();
void setSystemClipboard(const char* mimeType, const std::vector<BYTE>& bytes);
void setSystemClipboardText(const char* utf8);

// A pixel of the window's retained client image; 0xFFFFFFFF outside it.
COLORREF pixel(HWND hwnd, int x, int y);
// Every pixel of the image, row by row, for comparing two states.
std::vector<COLORREF> pixels(HWND hwnd);

// Runs once, inside the next modal loop, before it waits for its first message.
void onNextModalLoop(std::function<void(HWND window)> script);
// Forgets the scripts that no modal loop has run; how many there were.
int dropModalScripts();

} // namespace guitest
