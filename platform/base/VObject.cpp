/*
 * Keeps the class records in one registry, by name without regard to case, and gives objects their
 * default behaviour. A record enters itself when built and leaves when destroyed. classRecord
 * builds its record on the first call, so a class that names its bases gets their records built
 * first, whatever the order of static initialisation.
 */
#include "platform/base/VObject.h"

#include <algorithm>
#include <map>
#include <strings.h>

namespace {

struct NoCase {
    bool operator()(const std::string& a, const std::string& b) const {
        return strcasecmp(a.c_str(), b.c_str()) < 0;
    }
};

// Function-local so that registration at static initialisation finds it built.
std::map<std::string, VClass*, NoCase>& registry() {
    static std::map<std::string, VClass*, NoCase> classes;
    return classes;
}

} // namespace

VClass::VClass(const char* name, size_t size, std::initializer_list<VClass*> bases, Creator make)
    : className(name), objectSize(size), baseClasses(bases), creator(make) {
    registry()[className] = this;
}

// A later class of the same name takes over the entry, so the entry goes only if it still points
// here.
VClass::~VClass() {
    auto& classes = registry();
    auto it = classes.find(className);
    if (it != classes.end() && it->second == this)
        classes.erase(it);
}

bool VClass::isA(const VClass* other) const {
    if (other == this)
        return true;
    return std::any_of(baseClasses.begin(), baseClasses.end(),
                       [other](const VClass* base) { return base->isA(other); });
}

VClass* VClass::find(const char* name) {
    auto& classes = registry();
    auto it = classes.find(name ? name : "");
    return it == classes.end() ? nullptr : it->second;
}

VClass& VObject::classRecord() {
    static VClass record("VObject", sizeof(VObject), {}, []() -> VObject* { return new VObject; });
    return record;
}
static VClass& VObject_registered_ = VObject::classRecord();

VClass* VObject::iam() const {
    return &classRecord();
}

// The object must have come from new, and no pointer to it may be used afterwards.
bool VObject::free() {
    delete this;
    return true;
}

bool VObject::copyTo(VObject*) const {
    return false;
}

int VObject::compare(const VObject* other) const {
    if (this == other)
        return 0;
    // std::less orders unrelated pointers consistently, which a plain < does not promise.
    return std::less<const VObject*>()(this, other) ? -1 : 1;
}

uint32_t VObject::hash() const {
    return uint32_t(reinterpret_cast<uintptr_t>(this) >> 4);
}
