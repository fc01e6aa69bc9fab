// The application model: the open maps, the fonts, map author and path, the recent files,
// and the settings it loads and saves.
#pragma once

#include "platform/base/VObject.h"
#include "platform/base/VOrdCollect.h"

#include <cstdint>

class WfBusProcess;

class KelvoModel : public VObject {
    V_DECLARE_CLASS(KelvoModel)
public:
    KelvoModel();
    ~KelvoModel() override;

    // 1 when the map may close: it was not modified, or the user saved it or chose not to.
    int16_t closeMap(WfBusProcess* process);
    void saveDisplaySettings();

    VOrdCollect openMaps;
};
