/*
 * Keeps what the elements of a map have in common: saving and restoring their fields, their label,
 * their owner and their font. Store and restore use the same field ids, so a field added to one
 * must be added to the other. The owner, the hidden and collapsed flags, the border and the label
 * cache are not stored here.
 */
#include "model/WfComponent.h"

#include "model/WfBusProcess.h"

#include "foundation/StorageSeq.h"
#include "model/ModelText.h"

V_DEFINE_CLASS(WfComponent, WfStorableObject, VObject)

WfComponent::WfComponent(const char* n, int16_t k) : kind(k), name(n) {}

void WfComponent::store(StorageSeq& seq) {
    seq.add(id, ID_COMPONENT_ID);
    seq.add(kind, ID_COMPONENT_KIND);
    seq.add(name, ID_COMPONENT_NAME);
    seq.add(location.x(), ID_LOCATION_X);
    seq.add(location.y(), ID_LOCATION_Y);
    seq.add(fontFace, ID_FONT_FACE);
    seq.add(fontSize, ID_FONT_SIZE);
    seq.add(fontBold, ID_FONT_BOLD);
    seq.add(fontItalic, ID_FONT_ITALIC);
    seq.add(fontUnderline, ID_FONT_UNDERLINE);
    seq.add(fontStrikeOut, ID_FONT_STRIKEOUT);
}

void WfComponent::restore(StorageSeq& seq) {
    const int16_t before = id;
    seq.get(id, ID_COMPONENT_ID);
    // The map finds its components by id: one of them restored with another id says so.
    if (owner && id != before)
        owner->componentRenumbered(this, before);
    seq.get(kind, ID_COMPONENT_KIND);
    seq.get(name, ID_COMPONENT_NAME);
    int16_t x = location.x(), y = location.y();
    seq.get(x, ID_LOCATION_X);
    seq.get(y, ID_LOCATION_Y);
    location.set(x, y);
    seq.get(fontFace, ID_FONT_FACE);
    seq.get(fontSize, ID_FONT_SIZE);
    seq.get(fontBold, ID_FONT_BOLD);
    seq.get(fontItalic, ID_FONT_ITALIC);
    seq.get(fontUnderline, ID_FONT_UNDERLINE);
    seq.get(fontStrikeOut, ID_FONT_STRIKEOUT);
}

// A conditional gets the fixed text even if it has a name. An empty name with placeholder 0 counts
// as the component's own label: out is empty and the result is 1.
int16_t WfComponent::getLabel(VString& out, int16_t placeholder) {
    if (kind == KIND_CONDITIONAL) {
        out = modelText(TXT_CONDITIONAL_LINK);
        return 0;
    }
    if (!name.empty() || placeholder == 0) {
        out = name;
        return 1;
    }
    out = modelText(TXT_TEXT_PLACEHOLDER);
    return 0;
}

const char* WfComponent::labelText(int16_t placeholder) {
    getLabel(labelCache, placeholder);
    return labelCache.gets();
}

// Only the pointer changes here; the component is neither added to a map nor taken out of one.
WfBusProcess* WfComponent::setOwner(WfBusProcess* process) {
    owner = process;
    return owner;
}

void WfComponent::setFont(const char* face, int16_t pointSize, int16_t bold, int16_t italic,
                          int16_t underline, int16_t strikeOut) {
    fontFace.puts(face);
    fontSize = pointSize;
    fontBold = bold;
    fontItalic = italic;
    fontUnderline = underline;
    fontStrikeOut = strikeOut;
}
