// Printing: the printers there are (none, or the PDF printer), their blocks and contexts,
// print documents written into PDF files read back with a PDF reader, copies, the abort
// procedure, and the print and setup dialogs driven through their controls.
#include "GuiFixture.h"

#include "platform/base/GlobalMemory.h"
#include "platform/base/MessageBoxService.h"
#include "platform/base/Profile.h"
#include "platform/base/VirtualKeys.h"
#include "platform/win/Controls.h"
#include "platform/win/Dialog.h"
#include "platform/win/Printing.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// The shell answers 0 only when both commands are found. Tests that read the PDF skip themselves
// otherwise.
bool havePdfTools() {
    return std::system(
               "command -v pdftotext > /dev/null 2>&1 && command -v pdfinfo > /dev/null 2>&1") == 0;
}

// Returns what the command printed, or an empty string if it could not start. The output is added
// by byte count, so zero bytes in binary output survive; the exit status is not reported.
std::string run(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0)
            out.append(buf, n);
        pclose(p);
    }
    return out;
}

// Answers -1 when there is no page line, as for a file that is missing or unreadable. The 6 steps
// over "Pages:" and atoi skips the blanks after it.
int pdfPages(const std::string& pdf) {
    std::string info = run("pdfinfo '" + pdf + "' 2>/dev/null");
    size_t at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

std::string pdfText(const std::string& pdf) {
    return run("pdftotext -layout '" + pdf + "' - 2>/dev/null");
}

bool exists(const std::string& path) {
    return std::ifstream(path).good();
}

// The height in points of the first word of the PDF that reads `word`.
double wordHeight(const std::string& pdf, const std::string& word) {
    std::string box = run("pdftotext -bbox '" + pdf + "' - 2>/dev/null");
    // Finds the end of the word's element and walks back to its opening tag, where the box's
    // coordinates are.
    size_t at = box.find(">" + word + "</word>");
    if (at == std::string::npos)
        return -1;
    size_t start = box.rfind("<word", at);
    double xMin, yMin, xMax, yMax;
    // All four numbers must be read, or the height would come from unset values.
    if (std::sscanf(box.c_str() + start,
                    "<word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\"", &xMin, &yMin,
                    &xMax, &yMax) != 4)
        return -1;
    return yMax - yMin;
}

// Runs each test against the PDF printer alone, with the output sent to a file of its own so that
// no file question appears. TearDown puts the shared printing settings back even after a failed
// test.
class PrintingTest : public ::testing::Test {
protected:
    void SetUp() override {
        guitest::start();
        printing::setAvailabilityForTesting(printing::Availability::FileOnly);
        printed =
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".pdf";
        printing::setPrintFileForTesting(printed.c_str());
        // Removes a file left by an earlier run, so that a later check for its existence speaks of
        // this run only.
        std::remove(printed.c_str());
    }
    void TearDown() override {
        printing::setPrintFileForTesting(nullptr);
        printing::setAvailabilityForTesting(printing::Availability::FileOnly);
        printing::setPageEndHookForTesting(nullptr);
        std::remove(printed.c_str());
    }
    std::string printed;
    // Opens a context on the last printer listed, with that printer's own defaults apart from the
    // orientation. The settings are copied out of the block, which can therefore be freed before
    // CreateDC. The caller deletes the context.
    static HDC pdfPrinter(int16_t orientation = DMORIENT_PORTRAIT) {
        printing::Printer p = printing::printers().back();
        DEVMODE mode;
        HGLOBAL block = printing::makeDevMode(p);
        printing::readDevMode(block, mode);
        GlobalFree(block);
        mode.dmOrientation = orientation;
        return CreateDC(p.driver.c_str(), p.device.c_str(), p.port.c_str(), &mode);
    }
    // The caller owns the font. On a printer the size counts as points, as the document test below
    // measures.
    static HFONT arial(int16_t size, bool bold = false) {
        LOGFONT lf{};
        lf.lfHeight = size;
        lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
        std::strcpy(lf.lfFaceName, "Arial");
        return CreateFontIndirect(&lf);
    }
    static void write(HDC dc, const char* text, int16_t x, int16_t y) {
        TextOut(dc, x, y, text, int16_t(std::strlen(text)));
    }
};

TEST_F(PrintingTest, WithoutPrintersThereIsNoDefaultAndNoDialog) {
    printing::setAvailabilityForTesting(printing::Availability::None);
    EXPECT_TRUE(printing::printers().empty());
    EXPECT_EQ(printing::defaultPrinter(), -1);
    PRINTDLG pd;
    // Asking for the default shows no dialog even when a printer exists; here it fails with the
    // error for a missing default printer.
    pd.Flags = PD_RETURNDEFAULT;
    EXPECT_FALSE(PrintDlg(&pd));
    EXPECT_EQ(CommDlgExtendedError(), PDERR_NODEFAULTPRN);
    // This call would normally open the dialog. No modal loop is prepared for it, so it must fail
    // before opening one.
    pd.Flags = PD_RETURNDC;
    EXPECT_FALSE(PrintDlg(&pd));
    EXPECT_EQ(CreateIC("PDF", printing::filePrinterName(), "FILE:", nullptr), 0);
}

TEST_F(PrintingTest, TheDefaultPrinterIsThePdfPrinterWithItsBlocks) {
    std::vector<printing::Printer> list = printing::printers();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(printing::defaultPrinter(), 0);
    PRINTDLG pd;
    pd.Flags = PD_RETURNDEFAULT;
    ASSERT_TRUE(PrintDlg(&pd));
    printing::Printer names;
    ASSERT_TRUE(printing::readDevNames(pd.hDevNames, names));
    EXPECT_EQ(names.device, "PDF Printer");
    EXPECT_EQ(names.driver, "PDF");
    EXPECT_EQ(names.port, "FILE:");
    // The default flag is read from the raw block, since the names alone do not tell it.
    auto* head = static_cast<const DEVNAMES*>(GlobalLock(pd.hDevNames));
    EXPECT_EQ(head->wDefault, DN_DEFAULTPRN);
    GlobalUnlock(pd.hDevNames);
    DEVMODE mode;
    ASSERT_TRUE(printing::readDevMode(pd.hDevMode, mode));
    EXPECT_STREQ(mode.dmDeviceName, "PDF Printer");
    EXPECT_EQ(mode.dmOrientation, DMORIENT_PORTRAIT);
    EXPECT_EQ(mode.dmPaperSize, DMPAPER_LETTER);
    // Both blocks belong to the caller after a successful call.
    GlobalFree(pd.hDevMode);
    GlobalFree(pd.hDevNames);
}

TEST_F(PrintingTest, InformationContextsGiveThePageMetrics) {
    struct Case {
        int16_t orientation;
        int16_t paper;
        int16_t width, height;
    };
    // Sizes in pixels at 300 per inch: letter is 8.5 by 11 inches, so 2550 by 3300, and landscape
    // swaps them. A4 is 210 by 297 millimetres, which rounds to 2480 by 3508.
    for (Case c : {Case{DMORIENT_PORTRAIT, DMPAPER_LETTER, 2550, 3300},
                   Case{DMORIENT_LANDSCAPE, DMPAPER_LETTER, 3300, 2550},
                   Case{DMORIENT_PORTRAIT, DMPAPER_A4, 2480, 3508}}) {
        DEVMODE mode = {};
        std::strcpy(mode.dmDeviceName, "PDF Printer");
        mode.dmSize = sizeof mode;
        mode.dmOrientation = c.orientation;
        mode.dmPaperSize = c.paper;
        HDC ic = CreateIC("PDF", "PDF Printer", "FILE:", &mode);
        ASSERT_NE(ic, 0);
        EXPECT_EQ(GetDeviceCaps(ic, HORZRES), c.width);
        EXPECT_EQ(GetDeviceCaps(ic, VERTRES), c.height);
        EXPECT_EQ(GetDeviceCaps(ic, LOGPIXELSX), 300);
        EXPECT_EQ(GetDeviceCaps(ic, LOGPIXELSY), 300);
        EXPECT_EQ(GetDeviceCaps(ic, TECHNOLOGY), DT_RASPRINTER);
        // An information context measures but starts no document.
        EXPECT_EQ(StartDoc(ic, nullptr), SP_ERROR);
        DeleteDC(ic);
    }
    // A device name that matches no printer gives no context.
    EXPECT_EQ(CreateIC("PDF", "No Such Printer", "FILE:", nullptr), 0);
}

TEST_F(PrintingTest, APrintedDocumentIsAPdfWithItsPagesAndTexts) {
    if (!havePdfTools())
        GTEST_SKIP() << "poppler-utils is not installed";
    HDC dc = pdfPrinter();
    ASSERT_NE(dc, 0);
    DOCINFO info;
    info.lpszDocName = "Test document";
    // The count runs on across documents, so only the difference belongs to this one.
    int before = printing::pagesPrinted();
    ASSERT_GT(StartDoc(dc, &info), 0);
    HGDIOBJ old = SelectObject(dc, arial(12));
    write(dc, "Twelve point text", 300, 300);
    Rectangle(dc, 300, 600, 1200, 900);
    EXPECT_GT(EndPage(dc), 0);
    SelectObject(dc, arial(24, true));
    write(dc, "Second page", 300, 300);
    EXPECT_GT(EndPage(dc), 0);
    DeleteObject(SelectObject(dc, old));
    EXPECT_GT(EndDoc(dc), 0);
    DeleteDC(dc);
    EXPECT_EQ(printing::pagesPrinted() - before, 2);
    EXPECT_EQ(pdfPages(printed), 2);
    std::string text = pdfText(printed);
    EXPECT_NE(text.find("Twelve point text"), std::string::npos) << text;
    EXPECT_NE(text.find("Second page"), std::string::npos) << text;
    // A size on a printer is a point size: 24 points are twice 12.
    double h12 = wordHeight(printed, "Twelve"), h24 = wordHeight(printed, "Second");
    EXPECT_NEAR(h24 / h12, 2.0, 0.1);
    // The word's box is taller than the nominal size: 12 times 1.15 is 13.8 points, give or take
    // 1.
    EXPECT_NEAR(h12, 12.0 * 1.15, 1.0);
}

// The darkest grey of a column or a row of a page rendered at 60 pixels per inch.
int darkest(const std::string& pdf, int at, bool column) {
    // The first page as a binary grey map: a short text header, then one byte for each pixel, row
    // after row.
    std::string pgm = run("pdftoppm -r 60 -gray -f 1 -l 1 '" + pdf + "' 2>/dev/null");
    int width = 0, height = 0, depth = 0, used = 0;
    // The %n gives the length of the header read so far. One blank follows it, so the pixels start
    // at used + 1.
    if (std::sscanf(pgm.c_str(), "P5 %d %d %d%n", &width, &height, &depth, &used) != 3)
        return -1;
    const auto* pixels = reinterpret_cast<const unsigned char*>(pgm.data() + used + 1);
    // Output that is cut short answers -1 before any pixel is read past its end.
    if (pgm.size() < size_t(used + 1 + width * height))
        return -1;
    int least = 255;
    // A column is read down all rows at a fixed x, a row across all columns at a fixed y.
    for (int i = 0; i < (column ? height : width); ++i)
        least = std::min<int>(least, column ? pixels[i * width + at] : pixels[at * width + i]);
    return least;
}

TEST_F(PrintingTest, ALoneHairlineShowsAsThinAsAnyOther) {
    if (!havePdfTools())
        GTEST_SKIP() << "poppler-utils is not installed";
    HDC dc = pdfPrinter();
    ASSERT_GT(StartDoc(dc, nullptr), 0);
    // One printer pixel wide: a rule across the page and a line down it, alone in its rows.
    MoveTo(dc, 300, 300);
    LineTo(dc, 2250, 300);
    MoveTo(dc, 1200, 600);
    LineTo(dc, 1200, 3000);
    EXPECT_GT(EndPage(dc), 0);
    EXPECT_GT(EndDoc(dc), 0);
    DeleteDC(dc);
    // Converts printer pixels to rendered ones: 300 becomes row 60 and 1200 becomes column 240.
    int across = darkest(printed, 300 * 60 / 300, false);
    int down = darkest(printed, 1200 * 60 / 300, true);
    ASSERT_GE(across, 0);
    EXPECT_LT(across, 255);
    // The line covers a fifth of a rendered pixel, so true coverage gives a light grey, about 204.
    // A line thickened to a full pixel would come out near black and fail here.
    EXPECT_GT(down, 96) << "across " << across;
}

TEST_F(PrintingTest, ADocumentWithoutPagesWritesNothing) {
    HDC dc = pdfPrinter();
    int before = printing::pagesPrinted();
    ASSERT_GT(StartDoc(dc, nullptr), 0);
    TEXTMETRIC tm;
    // Measuring text is not drawing, so it must not start a page.
    EXPECT_TRUE(GetTextMetrics(dc, &tm));
    EXPECT_GT(EndDoc(dc), 0);
    DeleteDC(dc);
    EXPECT_EQ(printing::pagesPrinted(), before);
    EXPECT_FALSE(exists(printed));
}

// No EndPage is called: a page that has been drawn on is finished by EndDoc, unlike the untouched
// one in the test above.
TEST_F(PrintingTest, TheLastPageDrawnOnPrintsAtTheEndOfTheDocument) {
    if (!havePdfTools())
        GTEST_SKIP() << "poppler-utils is not installed";
    HDC dc = pdfPrinter();
    ASSERT_GT(StartDoc(dc, nullptr), 0);
    write(dc, "Only", 100, 100);
    EXPECT_GT(EndDoc(dc), 0);
    DeleteDC(dc);
    EXPECT_EQ(pdfPages(printed), 1);
}

TEST_F(PrintingTest, TheDriverMakesUncollatedCopies) {
    if (!havePdfTools())
        GTEST_SKIP() << "poppler-utils is not installed";
    HDC dc = pdfPrinter();
    int16_t two = 2, inForce = 0;
    // The escape takes the wanted count as a two-byte number and writes back the count in force.
    // It is set before the document starts.
    EXPECT_EQ(Escape(dc, SETCOPYCOUNT, 2, &two, &inForce), 1);
    EXPECT_EQ(inForce, 2);
    ASSERT_GT(StartDoc(dc, nullptr), 0);
    write(dc, "First", 100, 100);
    EndPage(dc);
    write(dc, "Second", 100, 100);
    EndPage(dc);
    EndDoc(dc);
    DeleteDC(dc);
    // Two pages twice each make four.
    EXPECT_EQ(pdfPages(printed), 4);
    std::string text = pdfText(printed);
    // Both copies of the first page must come before the second page; collated copies would put
    // "Second" between them.
    size_t a = text.find("First"), b = text.find("First", a + 1), c = text.find("Second");
    EXPECT_LT(a, b);
    EXPECT_LT(b, c); // 1, 1, 2, 2
}

// The abort procedure is a plain function, so its limit and its count live here and the test sets
// both before the job.
int abortAfter = 0;
int abortCalls = 0;
// Answers yes until call number abortAfter. With 2, the first call lets the job go on and the
// second stops it.
BOOL countingAbort(HDC, int16_t) {
    ++abortCalls;
    return abortCalls < abortAfter ? TRUE : FALSE;
}

TEST_F(PrintingTest, AnAbortProcedureAnsweringNoStopsTheJobAndDropsItsFile) {
    HDC dc = pdfPrinter();
    abortCalls = 0;
    abortAfter = 2;
    // Installed before StartDoc, so that it covers the whole job.
    ASSERT_EQ(SetAbortProc(dc, countingAbort), 1);
    ASSERT_GT(StartDoc(dc, nullptr), 0);
    int before = printing::pagesPrinted();
    write(dc, "One", 100, 100);
    EXPECT_GT(EndPage(dc), 0);
    write(dc, "Two", 100, 100);
    EXPECT_EQ(EndPage(dc), SP_APPABORT);
    // Drawing goes nowhere and no further page prints.
    write(dc, "Three", 100, 100);
    EXPECT_EQ(EndPage(dc), SP_APPABORT);
    EXPECT_LT(EndDoc(dc), 0);
    DeleteDC(dc);
    // The page finished before the abort still counts, although the file holding it is dropped.
    EXPECT_EQ(printing::pagesPrinted() - before, 1);
    // Once the job is stopped, the later EndPage reports the abort without asking the procedure
    // again.
    EXPECT_EQ(abortCalls, 2);
    EXPECT_FALSE(exists(printed));
}

TEST_F(PrintingTest, EscapesOfTheDocument) {
    HDC dc = pdfPrinter();
    // The query takes the number of the escape in question as its input, hence the size of 2.
    for (int16_t e : {NEWFRAME, ABORTDOC, SETABORTPROC, STARTDOC, ENDDOC, SETCOPYCOUNT})
        EXPECT_EQ(Escape(dc, QUERYESCSUPPORT, 2, &e, nullptr), 1) << e;
    int16_t unknown = 99;
    EXPECT_EQ(Escape(dc, QUERYESCSUPPORT, 2, &unknown, nullptr), 0);
    // The length is that of the name without its terminator, 4 for "Name".
    EXPECT_GT(Escape(dc, STARTDOC, 4, "Name", nullptr), 0);
    EXPECT_GT(Escape(dc, ENDDOC, 0, nullptr, nullptr), 0);
    DeleteDC(dc);
    // The context is gone by now, and an escape on it answers 0.
    EXPECT_EQ(Escape(dc, SETCOPYCOUNT, 0, nullptr, nullptr), 0);
}

TEST_F(PrintingTest, DamagedBlocksAreRefused) {
    // Four bytes are fewer than the fixed part of either block, so both readers must refuse before
    // looking at a field.
    HGLOBAL shortBlock = GlobalAlloc(GHND, 4);
    printing::Printer p;
    DEVMODE m;
    EXPECT_FALSE(printing::readDevNames(shortBlock, p));
    EXPECT_FALSE(printing::readDevMode(shortBlock, m));
    // Offsets past the block and names without terminator.
    HGLOBAL names = GlobalAlloc(GHND, sizeof(DEVNAMES) + 3);
    auto* bytes = static_cast<uint8_t*>(GlobalLock(names));
    // The block holds 8 bytes of header and 3 of text. The driver name starts at 8 and the port at
    // 9, but neither meets a zero before the end; the device offset of 500 lies far outside.
    DEVNAMES head{uint16_t(sizeof(DEVNAMES)), 500, uint16_t(sizeof(DEVNAMES) + 1), 0};
    std::memcpy(bytes, &head, sizeof head);
    std::memcpy(bytes + sizeof head, "abc", 3);
    GlobalUnlock(names);
    EXPECT_FALSE(printing::readDevNames(names, p));
    GlobalFree(shortBlock);
    GlobalFree(names);
}

// ---- The dialogs --------------------------------------------------------------------

std::vector<UINT> hookMessages;
// The lParam of WM_INITDIALOG, by which a hook gets hold of the PRINTDLG that the dialog works on.
LPARAM initParam = 0;
// Records the messages and returns 0 to let the dialog handle them, except for the Help button,
// which it claims with 1.
UINT recordingHook(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
    hookMessages.push_back(message);
    if (message == WM_INITDIALOG)
        initParam = lParam;
    // Help is the hook's to answer.
    return message == WM_COMMAND && int16_t(wParam) == IDC_PRINT_HELP ? 1 : 0;
}

// Starts each dialog test with an empty hook record, since the record is shared by the tests.
class PrintDialogTest : public PrintingTest {
protected:
    void SetUp() override {
        PrintingTest::SetUp();
        hookMessages.clear();
        initParam = 0;
    }
    static void clickButton(HWND dialog, int16_t id) {
        guitest::click(GetDlgItem(dialog, id), 4, 4);
    }
};

TEST_F(PrintDialogTest, ThePrintDialogGivesRangeCopiesCollationAndADeviceContext) {
    PRINTDLG pd;
    pd.Flags = PD_RETURNDC | PD_NOSELECTION | PD_SHOWHELP | PD_ENABLEPRINTHOOK | PD_HIDEPRINTTOFILE;
    pd.nFromPage = 1;
    pd.nToPage = 6;
    pd.nMinPage = 1;
    pd.nMaxPage = 6;
    pd.nCopies = 1;
    pd.lpfnPrintHook = recordingHook;
    bool selectionEnabled = true, toFileVisible = true, helpVisible = false;
    std::string printerText;
    // Runs inside the dialog's modal loop. The controls are read here and kept in locals because
    // they are gone when PrintDlg returns.
    guitest::onNextModalLoop([&](HWND dlg) {
        selectionEnabled = IsWindowEnabled(GetDlgItem(dlg, IDC_RANGE_SELECTION));
        toFileVisible = IsWindowVisible(GetDlgItem(dlg, IDC_PRINT_TO_FILE));
        helpVisible = IsWindowVisible(GetDlgItem(dlg, IDC_PRINT_HELP));
        char text[100];
        GetDlgItemText(dlg, IDC_PRINTER_NAME, text, sizeof text);
        printerText = text;
        // Help reaches the hook as a WM_COMMAND and must leave the dialog open, as the steps below
        // still use it.
        clickButton(dlg, IDC_PRINT_HELP);
        CheckRadioButton(dlg, IDC_RANGE_ALL, IDC_RANGE_PAGES, IDC_RANGE_PAGES);
        // The pages run backwards, 3 to 1. Both lie between 1 and 6, so they are accepted and
        // handed back in the order typed.
        SetDlgItemText(dlg, IDC_FROM_PAGE, "3");
        SetDlgItemText(dlg, IDC_TO_PAGE, "1");
        SetDlgItemText(dlg, IDC_COPIES, "2");
        CheckDlgButton(dlg, IDC_COLLATE, 1);
        guitest::key(VK_RETURN);
    });
    ASSERT_TRUE(PrintDlg(&pd));
    EXPECT_FALSE(selectionEnabled);
    EXPECT_FALSE(toFileVisible);
    EXPECT_TRUE(helpVisible);
    EXPECT_EQ(printerText, "PDF Printer on FILE:");
    EXPECT_EQ(initParam, reinterpret_cast<LPARAM>(&pd));
    EXPECT_NE(std::count(hookMessages.begin(), hookMessages.end(), WM_COMMAND), 0);
    // The hook stays attached to the end: the last message it sees is the destruction of the
    // dialog.
    EXPECT_EQ(hookMessages.back(), WM_DESTROY);
    EXPECT_TRUE(pd.Flags & PD_PAGENUMS);
    EXPECT_TRUE(pd.Flags & PD_COLLATE);
    EXPECT_EQ(pd.nFromPage, 3);
    EXPECT_EQ(pd.nToPage, 1);
    EXPECT_EQ(pd.nCopies, 2);
    // PD_RETURNDC hands over a context as well as the two blocks, and the caller releases all
    // three.
    ASSERT_NE(pd.hDC, 0);
    EXPECT_EQ(GetDeviceCaps(pd.hDC, LOGPIXELSY), 300);
    DeleteDC(pd.hDC);
    GlobalFree(pd.hDevMode);
    GlobalFree(pd.hDevNames);
}

TEST_F(PrintDialogTest, APageOutsideTheRangeIsRefusedAndCancelChangesNothing) {
    PRINTDLG pd;
    pd.Flags = PD_RETURNDC;
    pd.nFromPage = pd.nMinPage = 1;
    pd.nToPage = pd.nMaxPage = 2;
    pd.nCopies = 1;
    HGLOBAL names = 0;
    std::vector<std::string> shown;
    // Keeps the text of a message box instead of showing it and answers OK at once. It refers to
    // the test's list, which must outlive it.
    class Boxes : public MessageBoxService {
    public:
        explicit Boxes(std::vector<std::string>& t) : texts(t) {}
        int show(HANDLE, const char* text, const char*, UINT) override {
            texts.push_back(text);
            return IDOK;
        }
        std::vector<std::string>& texts;
    } boxes(shown);
    // Replaced only around the dialog call: the service is shared, and this one dies with the
    // test.
    MessageBoxService* previous = setMessageBoxService(&boxes);
    guitest::onNextModalLoop([&](HWND dlg) {
        CheckRadioButton(dlg, IDC_RANGE_ALL, IDC_RANGE_PAGES, IDC_RANGE_PAGES);
        SetDlgItemText(dlg, IDC_TO_PAGE, "5");
        // Page 5 is outside 1 to 2, so Enter brings up one message and the dialog stays open.
        // Escape then cancels it.
        guitest::key(VK_RETURN); // refused: the dialog stays
        guitest::key(VK_ESCAPE);
    });
    EXPECT_FALSE(PrintDlg(&pd));
    setMessageBoxService(previous);
    // PrintDlg also returns FALSE for a cancelled dialog; an error code of 0 is what tells this
    // from a failure.
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "Enter page numbers from 1 to 2.");
    EXPECT_EQ(pd.hDC, 0);
    // No block was passed in, and cancelling must not leave a new one behind.
    EXPECT_EQ(pd.hDevNames, names);
}

TEST_F(PrintDialogTest, AMapWithoutPagesOffersNoPageRange) {
    PRINTDLG pd;
    pd.Flags = PD_RETURNDC | PD_PAGENUMS;
    pd.nFromPage = pd.nToPage = 1;
    pd.nMinPage = 1;
    // A last page below the first means there is no page to choose. The page choice is disabled
    // and PD_PAGENUMS comes back cleared, although the caller had set it.
    pd.nMaxPage = 0;
    pd.nCopies = 1;
    bool pagesEnabled = true;
    guitest::onNextModalLoop([&](HWND dlg) {
        pagesEnabled = IsWindowEnabled(GetDlgItem(dlg, IDC_RANGE_PAGES));
        guitest::key(VK_RETURN);
    });
    ASSERT_TRUE(PrintDlg(&pd));
    EXPECT_FALSE(pagesEnabled);
    EXPECT_FALSE(pd.Flags & PD_PAGENUMS);
    DeleteDC(pd.hDC);
    GlobalFree(pd.hDevMode);
    GlobalFree(pd.hDevNames);
}

TEST_F(PrintDialogTest, SetupFromThePrintDialogChangesTheOrientationForThisJob) {
    PRINTDLG pd;
    pd.Flags = PD_RETURNDC | PD_ENABLESETUPHOOK;
    pd.nFromPage = pd.nToPage = pd.nMinPage = pd.nMaxPage = 1;
    pd.nCopies = 1;
    pd.lpfnSetupHook = recordingHook;
    guitest::onNextModalLoop([&](HWND dlg) {
        // Prepared before the click on Setup, because the setup dialog runs its own loop inside
        // that of the print dialog. Both Enter keys are given here: the first closes the setup
        // dialog, the second is left for the print dialog.
        guitest::onNextModalLoop([](HWND setup) {
            // The setup dialog reuses the range ids for its orientation buttons, and the second
            // one gives landscape.
            CheckRadioButton(setup, IDC_RANGE_ALL, IDC_RANGE_SELECTION, IDC_RANGE_SELECTION);
            guitest::key(VK_RETURN); // OK of the setup dialog
            guitest::key(VK_RETURN); // OK of the print dialog
        });
        clickButton(dlg, IDC_PRINT_SETUP);
    });
    ASSERT_TRUE(PrintDlg(&pd));
    EXPECT_FALSE(hookMessages.empty()); // the setup dialog's hook
    DEVMODE mode;
    ASSERT_TRUE(printing::readDevMode(pd.hDevMode, mode));
    EXPECT_EQ(mode.dmOrientation, DMORIENT_LANDSCAPE);
    // The change must reach the context as well as the block: letter paper on its side is 3300
    // pixels wide.
    EXPECT_EQ(GetDeviceCaps(pd.hDC, HORZRES), 3300);
    DeleteDC(pd.hDC);
    GlobalFree(pd.hDevMode);
    GlobalFree(pd.hDevNames);
}

TEST_F(PrintDialogTest, TheSetupDialogWritesIntoTheBlocksItWasGiven) {
    PRINTDLG pd;
    pd.Flags = PD_RETURNDEFAULT;
    ASSERT_TRUE(PrintDlg(&pd));
    HGLOBAL mode = pd.hDevMode, names = pd.hDevNames;
    // Counted once the two blocks exist. The same number after the dialog means that it neither
    // left a block behind nor freed one of the caller's.
    int live = globalMemory::liveBlocks();
    pd.Flags = PD_PRINTSETUP;
    guitest::onNextModalLoop([](HWND setup) {
        // Only the selection is set, so the new paper has to be picked up when the dialog is
        // accepted.
        SendDlgItemMessage(setup, IDC_PAPER, CB_SETCURSEL, 2, 0); // A4
        guitest::key(VK_RETURN);
    });
    ASSERT_TRUE(PrintDlg(&pd));
    // The caller's handles stay valid: it may free them itself.
    EXPECT_EQ(pd.hDevMode, mode);
    EXPECT_EQ(pd.hDevNames, names);
    EXPECT_EQ(globalMemory::liveBlocks(), live);
    DEVMODE m;
    ASSERT_TRUE(printing::readDevMode(pd.hDevMode, m));
    EXPECT_EQ(m.dmPaperSize, DMPAPER_A4);
    // Setup was asked for without PD_RETURNDC, so no context is made.
    EXPECT_EQ(pd.hDC, 0);
    GlobalFree(pd.hDevMode);
    GlobalFree(pd.hDevNames);
}

TEST_F(PrintDialogTest, ThePdfPrinterAsksForItsFile) {
    if (!havePdfTools())
        GTEST_SKIP() << "poppler-utils is not installed";
    // Without a preset file the printer has to ask for one.
    printing::setPrintFileForTesting(nullptr);
    std::remove("asked.pdf");
    HDC dc = pdfPrinter();
    DOCINFO info;
    info.lpszDocName = "C:\\MAPS\\ORDER.QZA";
    ASSERT_GT(StartDoc(dc, &info), 0);
    write(dc, "Asked", 100, 100);
    std::string suggested;
    // Registered just before EndPage, because the question comes when the first page is finished
    // and not at StartDoc.
    guitest::onNextModalLoop([&](HWND dlg) {
        char text[100];
        GetDlgItemText(dlg, 100, text, sizeof text);
        suggested = text;
        SetDlgItemText(dlg, 100, "asked.pdf");
        guitest::key(VK_RETURN);
    });
    EXPECT_GT(EndPage(dc), 0);
    EndDoc(dc);
    DeleteDC(dc);
    // The suggestion is the document's name without its folder and with its extension replaced:
    // C:\MAPS\ORDER.QZA becomes ORDER.pdf.
    EXPECT_EQ(suggested, "ORDER.pdf");
    EXPECT_EQ(pdfPages("asked.pdf"), 1);
    // TearDown removes only the file named after the test, so this one is removed here.
    std::remove("asked.pdf");
}

TEST_F(PrintDialogTest, CancellingTheFileQuestionDropsTheJob) {
    printing::setPrintFileForTesting(nullptr);
    HDC dc = pdfPrinter();
    ASSERT_GT(StartDoc(dc, nullptr), 0);
    write(dc, "Never", 100, 100);
    guitest::onNextModalLoop([](HWND) { guitest::key(VK_ESCAPE); });
    // Escape in the file question counts as the user stopping the job. EndPage reports that, and
    // EndDoc then fails too, so a caller must check both answers.
    EXPECT_EQ(EndPage(dc), SP_USERABORT);
    EXPECT_LT(EndDoc(dc), 0);
    DeleteDC(dc);
}

} // namespace
