#include "dialogs/CondLinkDlg.h"

V_DEFINE_CLASS(CondLinkDlg, VDialog)

CondLinkDlg::CondLinkDlg() = default;
CondLinkDlg::CondLinkDlg(MapView*, WfConditional*) {}
CondLinkDlg::~CondLinkDlg() = default;
