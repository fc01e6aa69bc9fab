#include "platform/rc/AcceleratorKind.h"
#include "platform/rc/BitmapKind.h"
#include "platform/rc/CursorKind.h"
#include "platform/rc/DialogKind.h"
#include "platform/rc/MenuKind.h"
#include "platform/rc/RcKind.h"
#include "platform/rc/StringTableKind.h"

std::vector<std::unique_ptr<RcKind>> allResourceKinds() {
    std::vector<std::unique_ptr<RcKind>> kinds;
    kinds.push_back(std::make_unique<StringTableKind>());
    kinds.push_back(std::make_unique<BitmapKind>());
    kinds.push_back(std::make_unique<DialogKind>());
    kinds.push_back(std::make_unique<MenuKind>());
    kinds.push_back(std::make_unique<AcceleratorKind>());
    kinds.push_back(std::make_unique<CursorKind>());
    return kinds;
}
