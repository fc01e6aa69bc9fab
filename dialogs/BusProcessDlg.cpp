#include "dialogs/BusProcessDlg.h"

V_DEFINE_CLASS(BusProcessDlg, VDialog)

BusProcessDlg::BusProcessDlg() = default;
BusProcessDlg::BusProcessDlg(MapView*, WfBusProcess*) {}
BusProcessDlg::~BusProcessDlg() = default;
