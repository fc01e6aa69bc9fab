#include "dialogs/TargetLinkDlg.h"

V_DEFINE_CLASS(TargetLinkDlg, VDialog)

TargetLinkDlg::TargetLinkDlg() = default;
TargetLinkDlg::TargetLinkDlg(MapView*, WfLink*, int16_t, int16_t) {}
TargetLinkDlg::~TargetLinkDlg() = default;
