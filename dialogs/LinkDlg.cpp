#include "dialogs/LinkDlg.h"

V_DEFINE_CLASS(LinkDlg, VDialog)

LinkDlg::LinkDlg() = default;
LinkDlg::LinkDlg(MapView*, WfLink*, int16_t) {}
LinkDlg::~LinkDlg() = default;
