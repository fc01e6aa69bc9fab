// The four-page workflow dialog: Definition, Cycle Times, Values and Styles.
// It runs modally inside its constructor and writes its changes into the model itself;
// status() is 1 when the user closed it with OK.
#pragma once

#include "platform/views/VDialog.h"

#include <cstdint>

class MapLoop;
class MapView;
class WfWorkflow;

class WorkflowDlg : public VDialog {
    V_DECLARE_CLASS(WorkflowDlg)
public:
    WorkflowDlg();
    WorkflowDlg(MapView* parent, WfWorkflow* workflow, MapLoop* loop, int16_t page);
    ~WorkflowDlg() override;
};
