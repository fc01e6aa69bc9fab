/*
 * Loads the model's texts by number and fills their places in one pass over the pattern.
 */
#include "model/ModelText.h"

#include "platform/base/Resources.h"

VString modelText(int16_t id) {
    return VString(loadText(UINT(id)));
}

std::string fillPlaces(const char* pattern, const std::vector<std::string>& arguments) {
    std::string out;
    if (!pattern)
        return out;
    size_t next = 0;
    for (const char* p = pattern; *p; ++p) {
        // At a lone % that ends the pattern, p[1] is the terminating zero, so the sign is copied
        // as it is.
        if (p[0] == '%' && p[1] == 's') {
            if (next < arguments.size())
                out += arguments[next];
            ++next;
            ++p;
        } else if (p[0] == '%' && p[1] == '%') {
            out += '%';
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}
