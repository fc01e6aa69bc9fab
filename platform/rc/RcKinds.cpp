#include "platform/rc/BitmapKind.h"
#include "platform/rc/RcKind.h"
#include "platform/rc/StringTableKind.h"

std::vector<std::unique_ptr<RcKind>> allResourceKinds() {
    std::vector<std::unique_ptr<RcKind>> kinds;
    kinds.push_back(std::make_unique<StringTableKind>());
    kinds.push_back(std::make_unique<BitmapKind>());
    return kinds;
}
