// The business process summary dialog.
// It runs modally inside its constructor and writes its changes into the model itself;
// status() is 1 when the user closed it with OK.
#pragma once

#include "platform/views/VDialog.h"

#include <cstdint>

class MapView;
class WfBusProcess;

class BusProcessDlg : public VDialog {
    V_DECLARE_CLASS(BusProcessDlg)
public:
    BusProcessDlg();
    BusProcessDlg(MapView* parent, WfBusProcess* process);
    ~BusProcessDlg() override;
};
