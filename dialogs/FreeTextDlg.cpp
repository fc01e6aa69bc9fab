#include "dialogs/FreeTextDlg.h"

V_DEFINE_CLASS(FreeTextDlg, VDialog)

FreeTextDlg::FreeTextDlg() = default;
FreeTextDlg::FreeTextDlg(MapView*, WfFreeText*, MapFreeText*) {}
FreeTextDlg::~FreeTextDlg() = default;
