#include "dialogs/ErrDispDlg.h"

V_DEFINE_CLASS(ErrDispDlg, VDialog)

ErrDispDlg::ErrDispDlg() = default;
ErrDispDlg::ErrDispDlg(MapView*, VOrdCollect*) {}
ErrDispDlg::~ErrDispDlg() = default;
