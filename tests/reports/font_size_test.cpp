// What a font size means where it is used: on the screen the character cell in pixels, on a
// printer a point size; the font dialog shows a font's size as it stands and gives it back
// unchanged when the user confirms without changing it.
#include "ReportTestSupport.h"

#include "dialogs/LFontSelect.h"
#include "editor/MapFont.h"
#include "platform/base/VirtualKeys.h"
#include "platform/testing/GuiTest.h"
#include "platform/views/VNotifier.h"
#include "platform/win/ChooseFont.h"
#include "platform/win/Dialog.h"
#include "platform/win/Printing.h"

#include <cstring>

namespace {

class FontSizeTest : public ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        guitest::start();
        printing::setAvailabilityForTesting(printing::Availability::FileOnly);
    }
};

TEST_F(FontSizeTest, AFontConfirmedUnchangedInTheFontDialogKeepsItsSize) {
    for (int16_t size : {8, 10, 12, 26}) {
        MapFont font("Arial", size, 1, 0, 0, 0);
        VFont* held = &font;
        for (int round = 0; round < 3; ++round) {
            std::string shown;
            guitest::onNextModalLoop([&](HWND dlg) {
                char text[32] = {};
                GetDlgItemText(dlg, FONT_SIZE_LIST, text, sizeof text);
                shown = text;
                guitest::key(VK_RETURN);
            });
            int16_t result = -1;
            LFontSelect dialog(&held, &result, nullptr, 4, 72);
            ASSERT_EQ(dialog.accepted(), 1);
            EXPECT_EQ(result, 0);
            EXPECT_EQ(shown, std::to_string(size)) << size;
            EXPECT_EQ(font.pointSize(), size) << "round " << round;
            EXPECT_TRUE(font.bold());
        }
    }
}

TEST_F(FontSizeTest, ASizeIsACellInPixelsOnTheScreenAndAPointSizeOnAPrinter) {
    LOGFONT lf{};
    lf.lfHeight = 12;
    std::strcpy(lf.lfFaceName, "Arial");
    HFONT font = CreateFontIndirect(&lf);
    // The screen: a character cell of 12 pixels.
    HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    HGDIOBJ old = SelectObject(screen, font);
    TEXTMETRIC tm{};
    GetTextMetrics(screen, &tm);
    EXPECT_LE(tm.tmHeight, 12);
    EXPECT_GE(tm.tmHeight, 11);
    SelectObject(screen, old);
    DeleteDC(screen);
    // A printer at 300 pixels per inch: letters 12 points (50 pixels) high, the cell taller.
    HDC printer = CreateIC("PDF", printing::filePrinterName(), "FILE:", nullptr);
    ASSERT_NE(printer, 0);
    old = SelectObject(printer, font);
    GetTextMetrics(printer, &tm);
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 50);
    // Under the map's mapping (96 units per inch on 300 pixels) the size stays a point size in
    // the printer's logical units: scaleFont's 2 for a size-10 label is 2 x 300 / 72 units.
    SetMapMode(printer, MM_ISOTROPIC);
    SetWindowExt(printer, 96, 96);
    SetViewportExt(printer, 300, 300);
    lf.lfHeight = 2;
    HFONT label = CreateFontIndirect(&lf);
    SelectObject(printer, label);
    GetTextMetrics(printer, &tm);
    EXPECT_NEAR(tm.tmHeight - tm.tmInternalLeading, 8, 1); // 8.3 units: 26 printer pixels
    SelectObject(printer, old);
    DeleteObject(label);
    DeleteObject(font);
    DeleteDC(printer);
}

} // namespace
