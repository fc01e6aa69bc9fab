// The link dialog: origin and target act or state, line style and colour.
// It runs modally inside its constructor and writes its changes into the model itself;
// status() is 1 when the user closed it with OK.
#pragma once

#include "platform/views/VDialog.h"

#include <cstdint>

class MapView;
class WfLink;

class LinkDlg : public VDialog {
    V_DECLARE_CLASS(LinkDlg)
public:
    LinkDlg();
    LinkDlg(MapView* parent, WfLink* link, int16_t targetIsConditional);
    ~LinkDlg() override;
};
