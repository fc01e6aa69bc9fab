/*
 * Checks which answer a message box gives when no user is there to press a button. A
 * ScriptedMessageBoxes object takes over the service for as long as it lives, records each box and
 * answers from its queue, then with the default button. With no script in place the text goes to
 * standard error.
 */
#include "platform/base/MessageBoxService.h"
#include "platform/base/VObject.h"

#include <gtest/gtest.h>

namespace {

TEST(MessageBoxes, DefaultAnswerIsTheDefaultButton) {
    // MB_DEFBUTTON flags count the buttons in their order on the box: with Yes, No and Cancel, the
    // third gives IDCANCEL. Without such a flag the first button is the default, and icon flags
    // change nothing.
    struct Case {
        UINT flags;
        int answer;
    } cases[] = {
        {MB_OK, IDOK},
        {MB_OK | MB_ICONHAND | MB_SYSTEMMODAL, IDOK},
        {MB_YESNO, IDYES},
        {MB_YESNO | MB_ICONHAND | MB_DEFBUTTON2, IDNO},
        {MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {MB_RETRYCANCEL, IDRETRY},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, IDIGNORE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(defaultAnswer(c.flags), c.answer) << c.flags;
}

TEST(MessageBoxes, AScriptRecordsBoxesAndAnswersInTurn) {
    ScriptedMessageBoxes script;
    script.answers = {IDNO, IDCANCEL};
    EXPECT_EQ(showMessageBox(3, "Save changes?", "Tessaly", MB_YESNOCANCEL), IDNO);
    EXPECT_EQ(showMessageBox(0, "Again?", nullptr, MB_YESNOCANCEL), IDCANCEL);
    EXPECT_EQ(showMessageBox(0, nullptr, "Done", MB_OK), IDOK); // queue empty: the default
    ASSERT_EQ(script.shown.size(), 3u);
    EXPECT_EQ(script.shown[0].owner, 3);
    EXPECT_EQ(script.shown[0].text, "Save changes?");
    EXPECT_EQ(script.shown[1].caption, "Error"); // no caption: Windows' own
    EXPECT_EQ(script.shown[2].text, "");
    EXPECT_EQ(script.shown[2].flags, MB_OK);
}

TEST(MessageBoxes, ScriptsNestAndGiveTheServiceBack) {
    ScriptedMessageBoxes outer;
    {
        // While the inner script lives it hides the outer one, whose list must not grow; the end
        // of the block brings the outer one back.
        ScriptedMessageBoxes inner;
        showMessageBox(0, "inner", "c", MB_OK);
        EXPECT_EQ(inner.shown.size(), 1u);
    }
    showMessageBox(0, "outer", "c", MB_OK);
    ASSERT_EQ(outer.shown.size(), 1u);
    EXPECT_EQ(outer.shown[0].text, "outer");
}

TEST(MessageBoxes, WithoutAServiceTheBoxGoesToStandardError) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(showMessageBox(0, "Fatal: Out of Memory", "Error", MB_OK | MB_ICONHAND), IDOK);
    // The byte E9 is é in the Windows code page and must come out as UTF-8.
    EXPECT_EQ(showMessageBox(0, "Caf\xE9", nullptr, MB_YESNO | MB_DEFBUTTON2), IDNO);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[Error] Fatal: Out of Memory\n[Error] Café\n");
}

TEST(MessageBoxes, WindowHandlesComeFromTheInstalledLookup) {
    VObject window;
    EXPECT_EQ(windowHandleOf(&window), 0);
    // The lookup is global, so it is taken out again at the end of the test. A null object gives 0
    // even while this one answers 42.
    setWindowHandleLookup([](const VObject*) -> HANDLE { return 42; });
    EXPECT_EQ(windowHandleOf(&window), 42);
    EXPECT_EQ(windowHandleOf(nullptr), 0);
    setWindowHandleLookup(nullptr);
}

} // namespace
