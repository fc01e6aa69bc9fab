/*
 * Carries a finding from its creation to its display text: the code selects a format, and the
 * arguments fill its places in the order they were added. Equality looks at code, component and
 * arguments, while ordering looks only at the rank, so two findings that compare as 0 need not be
 * equal. The finding owns its argument strings but not the component it points to.
 */
#include "model/LinkError.h"

#include "model/ModelText.h"

#include <cstring>
#include <string>
#include <vector>

V_DEFINE_CLASS(LinkError, VObject)

const uint16_t linkErrorMessageIds[LINK_ERROR_CODES + 1] = {
    0,     13501, 13502, 13503, 13504, 13505, 13506, 13507, 21030, 21031, 13510, 13511,
    13512, 13513, 13514, 13515, 21046, 21047, 21099, 21099, 13320, 21406, 21407, 21408,
    21099, 21099, 22042, 22043, 22044, 22100, 22111, 22112, 22114, 22115, 22116, 22117,
    21099, 21099, 22127, 22129, 22150, 22151, 22135, 22141, 22143, 22153, 22154,
};

// Runs in step with the message table above: code 13 takes 13513 there and 21213 here. An entry
// added to one needs its partner in the other.
const uint16_t linkErrorRuleTextIds[LINK_ERROR_CODES + 1] = {
    0,     21201, 21202, 21203, 21204, 21205, 21206, 21207, 21208, 21209, 21210, 21211,
    21212, 21213, 21214, 21215, 21216, 21217, 21218, 21219, 21220, 21403, 21404, 21405,
    21415, 21427, 22040, 22041, 22045, 22099, 22109, 22110, 22120, 22121, 22122, 22123,
    22124, 22125, 22126, 22128, 22132, 22133, 22134, 22140, 22142, 22147, 22152,
};

LinkError::LinkError(int16_t c, WfComponent* comp, int16_t mark)
    : code(c), markKind(mark), component(comp) {}

LinkError::~LinkError() {
    // The collection itself goes with its unique_ptr after this body, so the strings are released
    // here while the list still exists.
    if (arguments)
        arguments->freeContents();
}

LinkError* LinkError::addArgument(const char* text) {
    if (!arguments)
        arguments = std::make_unique<VOrdCollect>();
    arguments->add(new VString(text));
    return this;
}

const char* LinkError::argumentAt(int16_t index) const {
    // The result can be null, so callers that copy or compare the text must stay below
    // argumentCount().
    auto* s = arguments ? arguments->at<VString>(index) : nullptr;
    return s ? s->gets() : nullptr;
}

VString* LinkError::getMessage() const {
    auto* message = new VString;
    // A code from outside the table has no message.
    if (code < 0 || code > LINK_ERROR_CODES)
        return message;
    const VString format = modelText(int16_t(linkErrorMessageIds[code]));
    const int16_t n = argumentCount();
    // The format is taken as it stands here: with no arguments, fillPlaces() does not run and a %%
    // stays doubled.
    if (n == 0) {
        *message = format;
        return message;
    }
    // Too many arguments give an empty message, not a shortened one.
    if (n > LINK_ERROR_MAX_ARGUMENTS)
        return message;
    std::vector<std::string> texts;
    for (int16_t i = 0; i < n; ++i)
        texts.emplace_back(argumentAt(i));
    message->puts(fillPlaces(format.gets(), texts).c_str());
    return message;
}

bool LinkError::isEqual(const VObject* other) const {
    auto* o = dynamic_cast<const LinkError*>(other);
    if (!o || o->code != code || o->component != component)
        return false;
    // A finding without a list equals only another without one.
    if (!arguments || !o->arguments)
        return !arguments && !o->arguments;
    if (arguments->count() != o->arguments->count())
        return false;
    for (int16_t i = 0; i < argumentCount(); ++i)
        if (std::strcmp(argumentAt(i), o->argumentAt(i)) != 0)
            return false;
    return true;
}

int LinkError::rank() const {
    // Tested before the mark kind, so code 13 ranks 3 even when marked as an error.
    if (code == Finding::linkUnreached)
        return 3;
    if (markKind == MARK_INFORMATION)
        return 2;
    if (markKind == MARK_WARNING)
        return 1;
    // Errors rank 0, and so does any mark kind not tested above.
    return 0;
}

int LinkError::compare(const VObject* other) const {
    auto* o = dynamic_cast<const LinkError*>(other);
    // Negative when this finding sorts first: an error against a warning gives 0 - 1 = -1. Any
    // other kind of object counts as a tie.
    return o ? rank() - o->rank() : 0;
}
