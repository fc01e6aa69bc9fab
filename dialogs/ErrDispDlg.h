// The list of a map's consistency findings, with Go to Object.
// It runs modally inside its constructor and writes its changes into the model itself;
// status() is 1 when the user closed it with OK.
#pragma once

#include "platform/views/VDialog.h"

#include <cstdint>

class LinkError;
class MapView;
class VOrdCollect;

class ErrDispDlg : public VDialog {
    V_DECLARE_CLASS(ErrDispDlg)
public:
    ErrDispDlg();
    ErrDispDlg(MapView* parent, VOrdCollect* findings);
    ~ErrDispDlg() override;

    // The finding chosen with Go to Object; null when none.
    LinkError* chosen{nullptr};
};
