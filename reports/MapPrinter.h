// The one printer service: the current printer, its page metrics and whether it is valid.
#pragma once

#include "platform/base/VObject.h"

#include <cstdint>

class MapPrinter : public VObject {
    V_DECLARE_CLASS(MapPrinter)
public:
    MapPrinter();
    ~MapPrinter() override;

    // The page in printer pixels and the pixels per inch; without a printer the defaults
    // 110, 85, 10, 10. Result 1.
    int16_t getPageMetrics(int16_t* horzRes, int16_t* vertRes, int16_t* logPixelsX,
                           int16_t* logPixelsY);

    int16_t deviceValid{0};
    int16_t horzRes{110};
    int16_t vertRes{85};
    int16_t logPixelsX{10};
    int16_t logPixelsY{10};
};
