#include "dialogs/WorkflowDlg.h"

V_DEFINE_CLASS(WorkflowDlg, VDialog)

WorkflowDlg::WorkflowDlg() = default;
WorkflowDlg::WorkflowDlg(MapView*, WfWorkflow*, MapLoop*, int16_t) {}
WorkflowDlg::~WorkflowDlg() = default;
