// The annotation dialog: text, border, word wrap, alignment and font.
// It runs modally inside its constructor and writes its changes into the model itself;
// status() is 1 when the user closed it with OK.
#pragma once

#include "platform/views/VDialog.h"

#include <cstdint>

class MapFreeText;
class MapView;
class WfFreeText;

class FreeTextDlg : public VDialog {
    V_DECLARE_CLASS(FreeTextDlg)
public:
    FreeTextDlg();
    FreeTextDlg(MapView* parent, WfFreeText* text, MapFreeText* shape);
    ~FreeTextDlg() override;
};
