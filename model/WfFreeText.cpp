/*
 * Saves and loads a text box: the component's own items first, then the box size, border,
 * alignment and wrapping under matching ids.
 */
#include "model/WfFreeText.h"

#include "foundation/StorageSeq.h"

V_DEFINE_CLASS(WfFreeText, WfComponent)

void WfFreeText::store(StorageSeq& seq) {
    seq.ownId = SEQ_FREE_TEXT;
    WfComponent::store(seq);
    seq.add(boxWidth, ID_TEXT_WIDTH);
    seq.add(boxHeight, ID_TEXT_HEIGHT);
    seq.add(border, ID_TEXT_BORDER);
    seq.add(alignment, ID_TEXT_ALIGNMENT);
    seq.add(wordWrap, ID_TEXT_WORD_WRAP);
}

void WfFreeText::restore(StorageSeq& seq) {
    WfComponent::restore(seq);
    // Set after the base restore, so the class decides the kind whatever that step left there.
    kind = KIND_FREE_TEXT;
    seq.get(boxWidth, ID_TEXT_WIDTH);
    seq.get(boxHeight, ID_TEXT_HEIGHT);
    seq.get(border, ID_TEXT_BORDER);
    seq.get(alignment, ID_TEXT_ALIGNMENT);
    seq.get(wordWrap, ID_TEXT_WORD_WRAP);
}
