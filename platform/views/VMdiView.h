// A child window of the MDI client with its own two scroll bars. It is opened after its
// object is built; activate and deactivate come exactly when the active child changes from
// one child to another (null when none). Its close, once quit agrees, deletes the object.
#pragma once

#include "platform/views/VScrollBar.h"
#include "platform/views/VView.h"

#include <memory>

class VMdiAppView;

class VMdiView : public VView {
    V_DECLARE_CLASS(VMdiView)
public:
    VMdiView();
    explicit VMdiView(VMdiAppView* frame);
    ~VMdiView() override;

    // Makes the child window with the title, visible, extra window styles added; false when
    // it could not be made.
    bool open(const char* title, DWORD style = 0);
    VMdiAppView* frame() const { return appView; }

    VScrollBar* horizontal() { return &hbar; }
    VScrollBar* vertical() { return &vbar; }

    virtual int16_t activate(VMdiView*) { return 0; }
    virtual int16_t deactivate(VMdiView*) { return 0; }

protected:
    void closeAgreed() override;

private:
    VMdiAppView* appView{nullptr};
    VScrollBar hbar{this, 0};
    VScrollBar vbar{this, 1};
};
