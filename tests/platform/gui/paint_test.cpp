// Painting into a window's retained image: BeginPaint clipped to the invalid region, GetDC
// drawing outside WM_PAINT, drag outlines with rule 10, and ScrollWindow.
#include "GuiFixture.h"

#include "platform/win/Paint.h"
#include "platform/win/WinGdi.h"

namespace {

// Paints its client area grey with a black diagonal, and counts its paints.
int paints = 0;
// The rectangle reported by the latest BeginPaint, kept for the tests to read after pumping.
RECT lastPaint{};

LRESULT painterProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        ++paints;
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        lastPaint = ps.rcPaint;
        // Paints the whole client area whatever was invalid, so any limit seen in the image comes
        // from the clipping of BeginPaint.
        RECT all{0, 0, 200, 150};
        HBRUSH grey = CreateSolidBrush(RGB(128, 128, 128));
        FillRect(dc, &all, grey);
        DeleteObject(grey);
        MoveTo(dc, 0, 0);
        LineTo(dc, 200, 150);
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

class Painting : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        WNDCLASS wc;
        wc.lpfnWndProc = painterProc;
        wc.hbrBackground = COLOR_WINDOW + 1;
        wc.lpszClassName = "Painter";
        RegisterClass(&wc);
        // A pop-up without a border has a client area of the full 200 by 150, so the tests'
        // coordinates match the painted area.
        hwnd = make("Painter", WS_POPUP | WS_VISIBLE, 0, 0, 200, 150);
        guitest::pump();
        // The first paint was delivered by the pump above; counting starts after it.
        paints = 0;
    }
    HWND hwnd{0};
};

TEST_F(Painting, BeginPaintDrawsOnlyIntoTheInvalidRegion) {
    // At x 100 the diagonal passes near y 75, so this pixel shows plain grey.
    ASSERT_EQ(guitest::pixel(hwnd, 100, 10), RGB(128, 128, 128));
    HDC dc = GetDC(hwnd);
    RECT white{0, 0, 200, 150};
    FillRect(dc, &white, GetStockObject(WHITE_BRUSH));
    ReleaseDC(hwnd, dc);
    EXPECT_EQ(guitest::pixel(hwnd, 100, 10), RGB(255, 255, 255)); // drawn at once
    RECT part{10, 10, 30, 20};
    InvalidateRect(hwnd, &part, FALSE);
    guitest::pump();
    EXPECT_EQ(paints, 1);
    EXPECT_EQ(lastPaint.left, 10);
    EXPECT_EQ(lastPaint.bottom, 20);
    EXPECT_EQ(guitest::pixel(hwnd, 15, 15), RGB(128, 128, 128));
    EXPECT_EQ(guitest::pixel(hwnd, 100, 10), RGB(255, 255, 255)); // outside: untouched
}

TEST_F(Painting, AnOutlineDrawnTwiceWithRuleTenBetweenPaintsLeavesTheImageAsItWas) {
    std::vector<COLORREF> before = guitest::pixels(hwnd);
    HDC dc = GetDC(hwnd);
    // The rule stores NOT (pen XOR image). A black pen inverts a pixel and a second pass inverts
    // it back; a white one leaves it alone. The null brush keeps the inside out of it.
    SetROP2(dc, R2_NOTXORPEN);
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    HPEN dotted = CreatePen(PS_DOT, 1, RGB(0, 0, 0));
    SelectObject(dc, dotted);
    Rectangle(dc, 20, 20, 120, 90);
    ReleaseDC(hwnd, dc);
    EXPECT_NE(guitest::pixels(hwnd), before); // the outline shows
    // A context fetched again starts with default settings, so the rule, brush and pen are set
    // once more.
    dc = GetDC(hwnd);
    SetROP2(dc, R2_NOTXORPEN);
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    SelectObject(dc, dotted);
    Rectangle(dc, 20, 20, 120, 90);
    ReleaseDC(hwnd, dc);
    DeleteObject(dotted);
    EXPECT_EQ(guitest::pixels(hwnd), before);
    guitest::pump();
    EXPECT_EQ(paints, 0); // no WM_PAINT was needed for any of it
}

TEST_F(Painting, ScrollWindowMovesTheImageAndInvalidatesTheUncoveredStrip) {
    HDC dc = GetDC(hwnd);
    RECT mark{50, 50, 60, 60};
    FillRect(dc, &mark, GetStockObject(BLACK_BRUSH));
    ReleaseDC(hwnd, dc);
    RECT client{0, 0, 200, 150};
    ScrollWindow(hwnd, -20, 0, &client, nullptr);
    // The mark moved from 50..60 to 30..40 across, which puts this pixel inside it.
    EXPECT_EQ(guitest::pixel(hwnd, 35, 55), RGB(0, 0, 0));
    RECT update;
    // Read before any pump, since a paint would clear the update region. Moving 20 to the left
    // uncovers 180 to 200.
    ASSERT_TRUE(GetUpdateRect(hwnd, &update, FALSE));
    EXPECT_EQ(update.left, 180);
    EXPECT_EQ(update.right, 200);
    EXPECT_EQ(update.top, 0);
    EXPECT_EQ(update.bottom, 150);
}

} // namespace
