// The MDI frame: a top-level window with its MDI client area. Its close, once quit agrees,
// ends the message loop.
#pragma once

#include "platform/views/VMdiClient.h"
#include "platform/views/VView.h"

#include <memory>

class VMdiAppView : public VView {
    V_DECLARE_CLASS(VMdiAppView)
public:
    VMdiAppView();
    // A hidden frame at the frame (pixels, or fractions of the screen).
    explicit VMdiAppView(const VFrame& frame);
    ~VMdiAppView() override;

    VMdiClient* client() const { return mdiClient.get(); }

protected:
    void closeAgreed() override;

private:
    std::unique_ptr<VMdiClient> mdiClient;
};
