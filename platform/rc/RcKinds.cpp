/*
 * Builds one handler for each kind of statement; the script tries them in this order by keyword.
 * CURSOR and ICON share a class.
 */
#include "platform/rc/AcceleratorsKind.h"
#include "platform/rc/BitmapKind.h"
#include "platform/rc/DialogKind.h"
#include "platform/rc/ImageFileKind.h"
#include "platform/rc/MenuKind.h"
#include "platform/rc/RcKind.h"
#include "platform/rc/StringTableKind.h"

std::vector<std::unique_ptr<RcKind>> allResourceKinds() {
    std::vector<std::unique_ptr<RcKind>> kinds;
    kinds.push_back(std::make_unique<StringTableKind>());
    kinds.push_back(std::make_unique<BitmapKind>());
    kinds.push_back(std::make_unique<DialogKind>());
    kinds.push_back(std::make_unique<MenuKind>());
    kinds.push_back(std::make_unique<AcceleratorsKind>());
    // Resource type, then file type: a cursor is 1 from a type 2 file, an icon 3 from type 1.
    kinds.push_back(std::make_unique<ImageFileKind>("CURSOR", 1, 2));
    kinds.push_back(std::make_unique<ImageFileKind>("ICON", 3, 1));
    return kinds;
}
