// Base of every element of a map (workflow, link, conditional link, free text): kind, id
// within its business process, name, position, own font and the editor's flags.
#pragma once

#include "foundation/WfStorableObject.h"
#include "platform/base/VLocation.h"
#include "platform/base/VString.h"

#include <cstdint>
#include <type_traits>

class WfAnchor;
class WfBusProcess;
class WfConditional;
class WfLink;
class WfWorkflow;

enum ComponentKind : int16_t {
    KIND_WORKFLOW = 0,
    KIND_LINK = 1,
    KIND_CONDITIONAL = 2,
    KIND_FREE_TEXT = 3,
    KIND_UNDEFINED = 6,
};

constexpr int16_t ID_COMPONENT_ID = 3200;
constexpr int16_t ID_COMPONENT_KIND = 3205;
constexpr int16_t ID_COMPONENT_NAME = 3210;
constexpr int16_t ID_LOCATION_X = 3215;
constexpr int16_t ID_LOCATION_Y = 3216;
constexpr int16_t ID_FONT_FACE = 3415;
constexpr int16_t ID_FONT_SIZE = 3420;
constexpr int16_t ID_FONT_BOLD = 3425;
constexpr int16_t ID_FONT_ITALIC = 3430;
constexpr int16_t ID_FONT_UNDERLINE = 3435;
constexpr int16_t ID_FONT_STRIKEOUT = 3440;

constexpr int16_t TXT_TEXT_PLACEHOLDER = 4071;
constexpr int16_t TXT_CONDITIONAL_LINK = 4080;

class WfComponent : public WfStorableObject {
    V_DECLARE_CLASS(WfComponent)
public:
    WfComponent() : WfComponent("Undefined", KIND_UNDEFINED) {}
    WfComponent(const char* name, int16_t kind);
    ~WfComponent() override = default;

    void store(StorageSeq& seq) override;
    void restore(StorageSeq& seq) override;

    // The label into out; 1 when it is the component's own name, 0 for a stand-in text.
    virtual int16_t getLabel(VString& out, int16_t placeholder);
    // getLabel into labelCache; the text stays valid until the next call on this component.
    virtual const char* labelText(int16_t placeholder);
    virtual int16_t isDeletable() { return 1; }
    virtual int16_t isExceptionFlow() { return 0; }
    // 1 when something the map's check asks for is missing; report files its findings.
    virtual int16_t hasMissingInfo(VString&, int16_t /*report*/) { return 0; }
    virtual WfBusProcess* setOwner(WfBusProcess* process);
    virtual int16_t setWidth(int16_t) { return 0; }
    virtual int16_t width() const { return 0; }
    virtual int16_t setHeight(int16_t) { return 0; }
    virtual int16_t height() const { return 0; }

    // What the component is, asked of itself: a cast searches the class tree each time, and
    // the analysis asks this of every component and link it passes.
    virtual WfLink* asLink() { return nullptr; }
    virtual WfAnchor* asAnchor() { return nullptr; }
    virtual WfWorkflow* asWorkflow() { return nullptr; }
    virtual WfConditional* asConditional() { return nullptr; }

    void setFont(const char* face, int16_t pointSize, int16_t bold, int16_t italic,
                 int16_t underline, int16_t strikeOut);
    void getLocation(VLocation& out) const { out = location; }

    int16_t kind{KIND_UNDEFINED};
    int16_t id{0};
    VString name;
    VString labelCache;
    VLocation location;
    WfBusProcess* owner{nullptr};
    int16_t hidden{0};
    int16_t collapsed{0};
    VString fontFace;
    int16_t fontSize{0};
    int16_t fontBold{0};
    int16_t fontItalic{0};
    int16_t fontUnderline{0};
    int16_t fontStrikeOut{0};
    int16_t border{0};
};

// The component (or null) as a link, anchor, workflow or conditional, or null when it is none:
// what a dynamic_cast answers. The object must be a component.
template <class T> T* componentAs(VObject* object) {
    if (!object)
        return nullptr;
    auto* c = static_cast<WfComponent*>(object);
    if constexpr (std::is_same_v<T, WfLink>)
        return c->asLink();
    else if constexpr (std::is_same_v<T, WfAnchor>)
        return c->asAnchor();
    else if constexpr (std::is_same_v<T, WfWorkflow>)
        return c->asWorkflow();
    else
        return c->asConditional();
}
template <class T> const T* componentAs(const VObject* object) {
    return componentAs<T>(const_cast<VObject*>(object));
}
