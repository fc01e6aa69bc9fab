// Dialogs of the class library: made from a compiled template, run modally with their owner
// disabled, ended by their handlers with the status word; Enter and Escape press OK and
// Cancel; unbound OK and Cancel end with 1 and 0; a box built in code; the control objects
// go with the dialog.
#include "TemplateBuilder.h"
#include "ViewsFixture.h"

#include "platform/base/VString.h"
#include "platform/views/VDialog.h"
#include "platform/views/VPushButton.h"
#include "platform/views/VTextBox.h"
#include "platform/win/Controls.h"
#include "platform/win/Dialog.h"
#include "platform/win/Input.h"

#include <functional>

namespace {

// The Preferences template with its OK and Cancel bound as a program's dialog binds them.
class Preferences : public VDialog {
public:
    // Each button object takes over the template's control with its number, and the dialog deletes
    // both. The bindings can name this dialog as client because it outlives the clicks they serve.
    explicit Preferences(VWindow* parent) : VDialog("APPL_OPTIONS_DLG", parent) {
        ok = new VPushButton(IDOK, this);
        cancel = new VPushButton(IDCANCEL, this);
        ok->uponClick(this, &Preferences::okClicked);
        cancel->uponClick(this, &Preferences::cancelClicked);
    }
    // The binding passes the button that was clicked, and a wrong one is logged as "?". The status
    // is set before the modal run is ended, since modal returns it.
    int okClicked(VObject* button) {
        calls.push_back(button == ok ? "ok" : "?");
        setStatus(1);
        endModal();
        return 1;
    }
    // Takes no parameter although the click binding offers the button; arguments beyond the
    // operation's own are dropped.
    int cancelClicked() {
        calls.push_back("cancel");
        setStatus(0);
        endModal();
        return 1;
    }
    VPushButton* ok{nullptr};
    VPushButton* cancel{nullptr};
    std::vector<std::string> calls;
};

// One way of ending the dialog: act is run inside the modal loop, status is what modal must
// return, and calls is the complete handler log expected.
struct EndCase {
    const char* name;
    std::function<void(Preferences&)> act;
    int status;
    std::vector<std::string> calls;
};

class Ending : public ViewsTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(Ending, AModalRunEndsWithTheStatusItsHandlerSet) {
    auto owner = shownProbe(0, 0, 400, 300);
    Preferences dlg(owner.get());
    ASSERT_NE(dlg.hwnd(), 0);
    EXPECT_FALSE(dlg.isVisible()); // bound and filled before it shows
    VString title;
    dlg.getTitle(&title);
    EXPECT_STREQ(title.gets(), "Preferences");
    // Both start with the opposite of what is expected, so the test also fails if the callback
    // never runs.
    bool ownerEnabled = true, shown = false;
    // Has to be set up before modal, which does not return until the dialog has been ended from
    // inside its loop.
    guitest::onNextModalLoop([&](HWND) {
        ownerEnabled = owner->isEnabled();
        shown = dlg.isVisible();
        GetParam().act(dlg);
    });
    // 7 is used by no handler, so a result of 0 or 1 can only have been set during the run.
    dlg.setStatus(7);
    EXPECT_EQ(dlg.modal(), GetParam().status);
    EXPECT_FALSE(ownerEnabled);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(owner->isEnabled());
    EXPECT_FALSE(dlg.isModal());
    EXPECT_EQ(dlg.calls, GetParam().calls);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Ending,
    ::testing::Values(
        EndCase{"enter_presses_the_default_button",
                [](Preferences& d) {
                    // The focus is put on a control that is not OK, so Enter has to find the
                    // default button by itself.
                    SetFocus(GetDlgItem(d.hwnd(), 320));
                    guitest::key(VK_RETURN);
                },
                1,
                {"ok"}},
        EndCase{
            "escape_presses_cancel", [](Preferences&) { guitest::key(VK_ESCAPE); }, 0, {"cancel"}},
        EndCase{
            "a_click_on_ok", [](Preferences& d) { guitest::click(d.ok->hwnd(), 5, 5); }, 1, {"ok"}},
        EndCase{"close_from_the_system_menu",
                [](Preferences& d) { PostMessage(d.hwnd(), WM_SYSCOMMAND, SC_CLOSE, 0); },
                0,
                {"cancel"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ViewsTest, UnboundOkAndCancelEndTheDialogWithOneAndZero) {
    auto owner = shownProbe(0, 0, 400, 300);
    // No button objects are made here, so no handler exists and the dialog's own treatment of OK
    // and Cancel decides the result. Each key gets a new dialog.
    for (auto [key, status] : {std::pair{VK_RETURN, 1}, std::pair{VK_ESCAPE, 0}}) {
        VDialog dlg("APPL_OPTIONS_DLG", owner.get());
        // A plain copy is needed because a structured binding cannot be captured by a lambda
        // before C++20.
        int16_t vk = int16_t(key);
        guitest::onNextModalLoop([vk](HWND) { guitest::key(vk); });
        dlg.setStatus(5);
        EXPECT_EQ(dlg.modal(), status);
    }
}

TEST_F(ViewsTest, AMissingTemplateGivesADialogWithoutAWindow) {
    VDialog dlg("NO_SUCH_DLG", nullptr);
    EXPECT_EQ(dlg.hwnd(), 0);
    // Without a window there is nothing to run, so modal returns 0 instead of waiting in a loop
    // that no input could end.
    EXPECT_EQ(dlg.modal(), 0);
}

// Counts the Counted objects alive. It is shared by several tests, so each sets it to 0 before it
// starts.
int liveControls = 0;
class Counted : public VTextBox {
public:
    Counted(int16_t id, VWindow* parent) : VTextBox(id, parent) { ++liveControls; }
    ~Counted() override { --liveControls; }
};

TEST_F(ViewsTest, ControlObjectsGoWithTheirDialog) {
    liveControls = 0;
    {
        VDialog dlg("APPL_OPTIONS_DLG", nullptr);
        new Counted(902, &dlg);
        new Counted(807, &dlg);
        auto* early = new Counted(320, &dlg);
        EXPECT_EQ(early->dialog(), &dlg);
        // A deleted control must also leave its dialog's keeping. Otherwise the dialog would
        // delete it a second time when the scope ends, instead of bringing the count from 2 to 0.
        delete early; // the program may delete one itself
        EXPECT_EQ(liveControls, 2);
    }
    EXPECT_EQ(liveControls, 0);
}

// A template may lack a control, e.g. one of a class that is not registered: its object
// still goes with the dialog.
TEST_F(ViewsTest, AControlMissingFromTheTemplateStillGoesWithItsDialog) {
    liveControls = 0;
    {
        VDialog dlg("APPL_OPTIONS_DLG", nullptr);
        // No control in the template has this number, so the object gets no window. It is still
        // entered with the dialog, which is what gets it deleted.
        auto* missing = new Counted(4321, &dlg);
        EXPECT_EQ(missing->hwnd(), HWND(0));
        EXPECT_EQ(missing->dialog(), &dlg);
        EXPECT_EQ(liveControls, 1);
    }
    EXPECT_EQ(liveControls, 0);
}

TEST_F(ViewsTest, ADialogFromATemplateInMemory) {
    TemplateBuilder t(WS_POPUP | WS_CAPTION | WS_VISIBLE | DS_MODALFRAME, 10, 10, 120, 60, "Merged",
                      8, "Helv");
    // 0x82 and 0x80 are the predefined class codes for a static and a button in a dialog template.
    t.item(0x82, nullptr, 901, WS_CHILD | WS_VISIBLE, 5, 5, 60, 8, "&Name:");
    t.item(0x80, nullptr, IDOK, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 70, 40, 40,
           14, "OK");
    // Made without a window; createDialogIndirect supplies one and ties it to this object.
    VDialog dlg;
    HWND made = notifier().createDialogIndirect(&dlg, t.data().data());
    ASSERT_NE(made, 0);
    EXPECT_EQ(dlg.hwnd(), made);
    // The template asks for WS_VISIBLE, yet the window stays hidden so that it can be filled
    // before it is shown.
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(notifier().createDialogIndirect(&dlg, t.data().data()), 0); // it has one
    // This control lives on the stack. Declared after the dialog, it is destroyed first and, like
    // any control deleted early, is no longer the dialog's to delete.
    VTextBox label(901, &dlg);
    VString text;
    label.getText(&text);
    EXPECT_STREQ(text.gets(), "&Name:");
    guitest::onNextModalLoop([](HWND) { guitest::key(VK_RETURN); });
    EXPECT_EQ(dlg.modal(), 1);
    EXPECT_EQ(dialogTemplateSize(t.data().data(), t.data().size()), t.data().size());
    // One byte less cuts the last item short, and the size is then given as 0 rather than as a
    // partial length.
    EXPECT_EQ(dialogTemplateSize(t.data().data(), t.data().size() - 1), 0u);
}

// A box built in code that treats Close as Cancel and stays.
class AbortBox : public VDialog {
public:
    // The box itself is measured in dialog units, while the frames of its two controls are
    // fractions of its client area: left, top, width and height.
    explicit AbortBox(VWindow* owner)
        : VDialog(VFrame(64, 51, 147, 66, VFrame::DialogUnits), owner, vstyle::Dialog) {
        text = new VTextBox(VFrame(0.0408f, 0.1061f, 0.9048f, 0.5152f), this, 16);
        cancel = new VPushButton(VFrame(0.381f, 0.697f, 0.2381f, 0.2121f), this, 16);
        cancel->putText("Cancel");
        cancel->uponClick(this, &AbortBox::abort);
    }
    // Counts and changes the title but does not end the dialog, so the box stays open however
    // often it is called.
    int abort() {
        ++aborted;
        setTitle("Abort Print Job!");
        return 1;
    }
    // The base class is not called, so closing from the system menu leaves the window in place.
    int16_t close() override {
        abort();
        return 1;
    }
    VTextBox* text;
    VPushButton* cancel;
    int aborted{0};
};

TEST_F(ViewsTest, ABoxBuiltInCodeLaysItsControlsOutAsFractionsOfItsClientArea) {
    auto owner = shownProbe(0, 0, 600, 400);
    AbortBox box(owner.get());
    ASSERT_NE(box.hwnd(), 0);
    box.setTitle("Print");
    box.text->putText("Printing page 1");
    box.show();
    guitest::pump();
    int16_t cw, ch;
    box.sizeOfImage(&cw, &ch);
    // The rectangle starts at 0, 0, so after mapping its right and bottom are the width and height
    // in pixels. They must match the client area, not the outer frame.
    RECT du{0, 0, 147, 66};
    MapDialogRect(box.hwnd(), &du);
    EXPECT_EQ(cw, du.right);
    EXPECT_EQ(ch, du.bottom);
    int16_t x, y, w, h;
    box.cancel->getRel(&x, &y, &w, &h);
    // In a client area 294 pixels wide, 0.381 gives 112.01; one pixel of tolerance allows for the
    // rounding.
    EXPECT_NEAR(x, 0.381 * cw, 1);
    EXPECT_NEAR(y, 0.697 * ch, 1);
    EXPECT_NEAR(w, 0.2381 * cw, 1);
    EXPECT_TRUE(box.cancel->isDefault());
    guitest::click(box.cancel->hwnd(), 3, 3);
    guitest::pump();
    SendMessage(box.hwnd(), WM_SYSCOMMAND, SC_CLOSE, 0);
    guitest::pump();
    // One call came from the click and one from the system menu's close.
    EXPECT_EQ(box.aborted, 2);
    EXPECT_TRUE(IsWindow(box.hwnd()));
    VString title;
    box.getTitle(&title);
    EXPECT_STREQ(title.gets(), "Abort Print Job!");
}

TEST_F(ViewsTest, SetDefaultMakesAButtonTheDialogsDefault) {
    VDialog dlg("APPL_OPTIONS_DLG", nullptr);
    auto* help = new VPushButton(209, &dlg);
    auto* ok = new VPushButton(IDOK, &dlg);
    EXPECT_TRUE(ok->isDefault());
    EXPECT_FALSE(help->isDefault());
    help->setDefault(true);
    EXPECT_TRUE(help->isDefault());
    LRESULT def = SendMessage(dlg.hwnd(), DM_GETDEFID, 0, 0);
    // The button's number is in the low word of the answer; the high word only flags that there is
    // a default, so it has to be cut off.
    EXPECT_EQ(LOWORD(DWORD(def)), 209);
}

} // namespace
