// The conditional link dialog: its condition and the order of its outgoing links.
// It runs modally inside its constructor and writes its changes into the model itself;
// status() is 1 when the user closed it with OK.
#pragma once

#include "platform/views/VDialog.h"

#include <cstdint>

class MapView;
class WfConditional;

class CondLinkDlg : public VDialog {
    V_DECLARE_CLASS(CondLinkDlg)
public:
    CondLinkDlg();
    CondLinkDlg(MapView* parent, WfConditional* conditional);
    ~CondLinkDlg() override;
};
