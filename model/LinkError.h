// One finding of the consistency check: the rule broken (code 1-46), how grave it is, the
// component it concerns and the texts that fill the rule's message.
#pragma once

#include "model/FindingCodes.h"
#include "platform/base/VObject.h"
#include "platform/base/VOrdCollect.h"
#include "platform/base/VString.h"

#include <cstdint>
#include <memory>

class WfComponent;

enum MarkKind : int16_t {
    MARK_WARNING = 0,
    MARK_ERROR = 1,
    MARK_INFORMATION = 2,
};

constexpr int16_t LINK_ERROR_CODES = 46;
constexpr int LINK_ERROR_MAX_ARGUMENTS = 6;

// String ids by code (entry 0 carries no code): the message format and the rule text.
extern const uint16_t linkErrorMessageIds[LINK_ERROR_CODES + 1];
extern const uint16_t linkErrorRuleTextIds[LINK_ERROR_CODES + 1];

class LinkError : public VObject {
    V_DECLARE_CLASS(LinkError)
public:
    LinkError() = default;
    LinkError(int16_t code, WfComponent* component, int16_t markKind);
    ~LinkError() override;
    LinkError(const LinkError&) = delete;
    LinkError& operator=(const LinkError&) = delete;

    // Appends a copy of text as the next argument; returns the finding, so calls chain.
    LinkError* addArgument(const char* text);
    // A new string, the caller's: the message of the code filled with the arguments.
    VString* getMessage() const;
    // Same code, same component object and equal arguments; the mark kind is not compared.
    bool isEqual(const VObject* other) const override;
    // Errors sort first, then warnings, then information, and code 13 last of all.
    int compare(const VObject* other) const override;

    int16_t argumentCount() const { return arguments ? int16_t(arguments->count()) : 0; }
    const char* argumentAt(int16_t index) const;

    int16_t code{0};
    int16_t markKind{MARK_ERROR};
    WfComponent* component{nullptr};
    // Absent until the first argument; owns its strings.
    std::unique_ptr<VOrdCollect> arguments;

private:
    int rank() const;
};
