// The dialog of a link that leaves a conditional link.
// It runs modally inside its constructor and writes its changes into the model itself;
// status() is 1 when the user closed it with OK.
#pragma once

#include "platform/views/VDialog.h"

#include <cstdint>

class MapView;
class WfLink;

class TargetLinkDlg : public VDialog {
    V_DECLARE_CLASS(TargetLinkDlg)
public:
    TargetLinkDlg();
    TargetLinkDlg(MapView* parent, WfLink* link, int16_t flag, int16_t originTitle);
    ~TargetLinkDlg() override;
};
