// The templates of the link, conditional link, business process, annotation, display
// options, page setup, findings and About dialogs open at their size in dialog units with
// the controls their dialogs take over.
#include "DialogTestSupport.h"

#include "platform/views/VDialog.h"

#include <vector>

namespace {

// Opens each dialog template by name and compares its client area and its control ids with a
// table, so a changed size or a lost control shows up without running the dialog's own code. Sizes
// are listed in dialog units and converted through the open window before they are compared with
// pixels. A separate test looks closer at one list control, whose class and style bits matter as
// well as its presence.
struct TemplateCase {
    const char* name;
    int cx, cy;
    std::vector<int16_t> ids;
};

// WithParamInterface adds only the parameter, because DialogTest already supplies the test base
// class; TestWithParam would bring in a second one.
class Templates : public DialogTest, public ::testing::WithParamInterface<TemplateCase> {};

TEST_P(Templates, OpenAtTheirSizeWithTheirControls) {
    const TemplateCase& c = GetParam();
    VDialog dlg(c.name, nullptr);
    ASSERT_NE(dlg.hwnd(), 0);
    RECT client;
    GetClientRect(dlg.hwnd(), &client);
    // The conversion needs the created window, so the check above must stop the test if there is
    // none. A client rectangle starts at 0, 0, so its right and bottom are the width and height.
    SIZE want = dialogUnitsToPixels(dlg.hwnd(), c.cx, c.cy);
    EXPECT_EQ(client.right, want.cx);
    EXPECT_EQ(client.bottom, want.cy);
    for (int16_t id : c.ids)
        EXPECT_NE(GetDlgItem(dlg.hwnd(), id), 0) << id;
    dlg.show();
    snapshot(dlg.hwnd(), std::string("template_") + c.name);
}

// The ids are those that must exist; an additional control in a template does not fail the test.
// The template name also serves as the test name and as part of the snapshot name, so it must be
// unique here.
INSTANTIATE_TEST_SUITE_P(
    Table, Templates,
    ::testing::Values(
        TemplateCase{"LINK_DLG", 320, 165, {902, 110, 903, 111, 112, 113, 210, 211, 1, 2, 209}},
        TemplateCase{"SRC_LINK_DLG", 253, 126, {902, 110, 903, 112, 210, 211, 1, 2, 209}},
        TemplateCase{
            "TARGET_LINK_DLG", 253, 150, {903, 111, 907, 113, 906, 112, 210, 211, 1, 2, 209}},
        TemplateCase{
            "COND_LINK_DLG", 284, 182, {903, 102, 902, 905, 103, 105, 104, 203, 204, 1, 2, 209}},
        TemplateCase{"BUS_PROCESS_DLG",
                     320,
                     125,
                     {901, 101, 102, 104, 121, 907, 909, 331, 332, 333, 1, 2, 209, 206}},
        TemplateCase{
            "FREE_TEXT_DLG", 250, 142, {101, 102, 104, 105, 106, 107, 108, 109, 203, 1, 2, 103}},
        TemplateCase{"DISPLAY_OPTIONS_DLG",
                     230,
                     152,
                     {317, 318, 319, 315, 314, 324, 313, 308, 105, 1, 2, 209}},
        TemplateCase{"PAGE_SETUP_DLG",
                     280,
                     110,
                     {101, 102, 103, 104, 105, 305, 306, 307, 108, 109, 905, 906, 1, 2, 209}},
        TemplateCase{"ERR_DISP_DLG", 302, 192, {901, 100, 202, 201, 1, 2, 209}},
        TemplateCase{"ABOUT_BOX", 301, 170, {904, 2, 906, 907, 908, 911, 912}},
        TemplateCase{"BANNR_BOX", 295, 171, {904, 2, 906, 907, 908, 911, 912}},
        TemplateCase{"APPL_OPTIONS_DLG", 232, 85, {309, 320, 301, 1, 2, 209, 807, 902}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialogTest, TheConditionalLinkListHasTheStylesOfTheControlsLibrary) {
    VDialog dlg("COND_LINK_DLG", nullptr);
    HWND list = GetDlgItem(dlg.hwnd(), 104);
    ASSERT_NE(list, 0);
    char cls[32] = "";
    GetClassName(list, cls, sizeof cls);
    EXPECT_STREQ(cls, "mclistbox");
    DWORD style = DWORD(GetWindowLong(list, GWL_STYLE));
    // The low 16 bits belong to the control class and must match exactly, so one extra bit fails.
    // The general window styles lie above them and are tested singly.
    EXPECT_EQ(style & 0xFFFF, 0x3Au);
    EXPECT_TRUE(style & WS_BORDER);
    EXPECT_TRUE(style & WS_TABSTOP);
}

} // namespace
