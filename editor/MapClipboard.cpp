// Deleting the selection of a map window, with its questions and its undo record, and the
// clipboard commands Cut, Copy and Paste with the program's own clipboard record beside a
// metafile picture of the copied shapes.
#include "editor/MapFont.h"
#include "editor/MapLink.h"
#include "editor/MapLoop.h"
#include "editor/MapMetafile.h"
#include "editor/MapPort.h"
#include "editor/MapShape.h"
#include "editor/MapView.h"
#include "editor/UndoMgr.h"
#include "foundation/AppError.h"
#include "foundation/ArtFile.h"
#include "foundation/StorageSeq.h"
#include "frame/KelvoView.h"
#include "model/WfBusProcess.h"
#include "model/WfComponent.h"
#include "model/WfLink.h"
#include "model/WfWorkflow.h"
#include "platform/base/GlobalMemory.h"
#include "platform/base/Resources.h"
#include "platform/base/VLocation.h"
#include "platform/base/VRectangle.h"
#include "platform/views/VNotifier.h"
#include "platform/win/Clipboard.h"
#include "platform/win/MessageBox.h"

#include <algorithm>
#include <set>
#include <vector>

namespace {

constexpr const char* MODULE = "mapview";
constexpr int16_t MSG_INVALID_COMPONENT = 2043;
constexpr int16_t MSG_PRIMARY_UNDELETABLE = 7003;
constexpr int16_t ASK_COLLAPSED = 7012;
constexpr int16_t ASK_WORKFLOW = 7013;
constexpr int16_t ASK_WORKFLOW_AND_LINKS = 7014;
constexpr int16_t ASK_CONDITIONAL = 7015;
constexpr int16_t ASK_CONDITIONAL_AND_LINKS = 7016;
constexpr int16_t ASK_LINK = 7017;
constexpr int16_t ASK_TEXT = 7018;
constexpr int16_t ASK_COMPONENT = 7019;
constexpr int16_t ASK_SELECTION = 7021;
constexpr int16_t MSG_CLIPBOARD_DAMAGED = 7023;
constexpr int16_t MSG_NOT_COPIED = 7024;
constexpr int16_t TXT_WARNING = 8020;
// The clipboard record: its root's own id and the input model's item.
constexpr int16_t CLIPBOARD_ROOT_ID = 0;
constexpr int16_t ID_CLIPBOARD_INPUT_MODEL = 3155;
// Where a paste puts its top-left corner: this far into the visible area.
constexpr int16_t PASTE_OFFSET = 100;

// The wait cursor from here to the end of the block.
class WaitCursor {
public:
    WaitCursor() { notifier().beginWait(); }
    ~WaitCursor() { notifier().endWait(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// The union of the shapes' bounds; false for no shapes.
bool unionOfBounds(const std::vector<MapShape*>& list, VRectangle* out) {
    // For an empty list the output rectangle is left as the caller passed it, so the result has to
    // be tested before it is used.
    bool any = false;
    for (MapShape* s : list) {
        VRectangle b;
        s->bounds(&b);
        *out = any ? out->unite(b) : b;
        any = true;
    }
    return any;
}

} // namespace

// ---- shared steps

void MapView::repaintShapes(const VOrdCollect& list, bool erase) {
    for (VObject* o : list) {
        VRectangle b;
        static_cast<MapShape*>(o)->bounds(&b);
        update(&b, erase);
    }
}

// One primary workflow is enough to refuse the whole selection; the message appears once, at the
// first one found.
int16_t MapView::refusesPrimary(const VOrdCollect& selected) {
    for (VObject* o : selected) {
        auto* s = static_cast<MapShape*>(o);
        auto* w = isLoop(s) ? dynamic_cast<WfWorkflow*>(s->getComponent()) : nullptr;
        if (w && w->primary) {
            AppError::report(MSG_PRIMARY_UNDELETABLE, MODULE, __LINE__);
            return 1;
        }
    }
    return 0;
}

// ---- deletion

int16_t MapView::deleteSelection(int16_t confirm) {
    // Answers 0 when a primary workflow is selected or the user declines, and 1 otherwise, also
    // for an empty selection. A single shape gets its own question from deleteShape; several
    // shapes share one question and are then deleted without further ones.
    VOrdCollect selected;
    if (!selectedShapes(&selected))
        return 1;
    WaitCursor wait;
    if (refusesPrimary(selected))
        return 0;
    const int16_t operation = cutting ? UndoMgr::Cut : UndoMgr::Delete;
    // Opened before the question and committed below on every path, also when the user declines,
    // so begin and commit stay paired. Whatever deleteShape records in between belongs to this one
    // operation.
    if (undo)
        undo->begin(operation);
    int16_t result = 1;
    if (selected.count() == 1) {
        result = deleteShape(selected.at<MapShape>(0), confirm);
    } else {
        bool ask = confirm != 0;
        if (ask) {
            int16_t question = ASK_SELECTION;
            // One collapsed loop anywhere in the selection is enough to change the question for
            // all of it.
            for (VObject* o : selected) {
                auto* s = static_cast<MapShape*>(o);
                if (isLoop(s) && s->getComponent()->collapsed)
                    question = ASK_COLLAPSED;
            }
            if (MessageBox(hwnd(), loadText(question).c_str(), loadText(TXT_WARNING).c_str(),
                           MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON1) != IDYES)
                result = 0;
        }
        if (result) {
            // Links first: an anchor's deletion then finds only the links left to it.
            std::vector<MapShape*> links, others;
            for (VObject* o : selected)
                (isLink(static_cast<MapShape*>(o)) ? links : others)
                    .push_back(static_cast<MapShape*>(o));
            // Deleting an anchor takes its remaining links along, so a shape is deleted only if
            // the window still has it.
            for (const std::vector<MapShape*>* group : {&links, &others})
                for (MapShape* s : *group)
                    if (shapes.contains(s))
                        deleteShape(s, 0);
        }
    }
    if (undo)
        undo->commit(operation);
    updateCommands();
    return result;
}

// Only a declined question gives 0; a shape that cannot be deleted is left alone and gives 1. The
// links of an anchor go first, each through this same method without a question, and so get undo
// records of their own.
int16_t MapView::deleteShape(MapShape* shape, int16_t confirm) {
    WfComponent* c = shape ? shape->getComponent() : nullptr;
    if (!c || !c->isDeletable() || !process)
        return 1;
    const bool anchor = c->kind == KIND_WORKFLOW || c->kind == KIND_CONDITIONAL;
    VOrdCollect leaving, entering;
    // The links are gathered before the question, whose wording depends on whether there are any.
    // For a link or a text both lists stay empty.
    if (anchor) {
        outgoingLinks(shape, &leaving);
        incomingLinks(shape, &entering);
    }
    if (confirm) {
        const bool linked = !leaving.empty() || !entering.empty();
        int16_t question = ASK_COMPONENT;
        switch (c->kind) {
        case KIND_LINK:
            question = ASK_LINK;
            break;
        case KIND_FREE_TEXT:
            question = ASK_TEXT;
            break;
        case KIND_WORKFLOW:
            question = linked ? ASK_WORKFLOW_AND_LINKS : ASK_WORKFLOW;
            break;
        case KIND_CONDITIONAL:
            question = linked ? ASK_CONDITIONAL_AND_LINKS : ASK_CONDITIONAL;
            break;
        default:
            break;
        }
        if (MessageBox(hwnd(), loadText(question).c_str(), loadText(TXT_WARNING).c_str(),
                       MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON1) != IDYES)
            return 0;
    }
    // A link from the anchor to itself is among both lists: it goes once.
    for (const VOrdCollect* list : {&leaving, &entering})
        for (VObject* o : *list)
            if (shapes.contains(o))
                deleteShape(static_cast<MapShape*>(o), 0);
    if (c->kind < 0 || c->kind > 4) {
        AppError::report(MSG_INVALID_COMPONENT, MODULE, __LINE__);
        return 1;
    }
    // The bounds are taken while the shape and its component are still in place; the area is
    // repainted at the end, when neither is drawn any more.
    VRectangle b;
    shape->bounds(&b);
    process->removeComponent(c);
    removeShape(shape);
    // The shape is still in use here: removeShape has only taken it out of the window, and the
    // undo record refers to it.
    if (undo)
        undo->record(cutting ? UndoMgr::Cut : UndoMgr::Delete, shape);
    update(&b, true);
    return 1;
}

// ---- copy and cut

int16_t MapView::putClipboardRecord(const VOrdCollect& selected, bool* opened) {
    *opened = false;
    // The caller learns two things: the return value says whether the record was placed, and
    // opened says whether the clipboard could be opened and was emptied. Both can differ, and
    // copyPicture depends only on the second.
    VOrdCollect components;
    for (VObject* o : selected)
        if (WfComponent* c = static_cast<MapShape*>(o)->getComponent())
            components.add(c);
    StorageSeq record;
    record.ownId = CLIPBOARD_ROOT_ID;
    record.addObjects(components);
    // The input model travels with the components, so that a paste into a map with another model
    // can convert their figures. Without a process 1 is written.
    record.add(int16_t(process ? process->inputModel : 1), ID_CLIPBOARD_INPUT_MODEL);
    HGLOBAL block = record.writeMemory();
    const uint16_t format = appView ? appView->clipboardFormat : 0;
    // A record cannot be placed without a registered format, so the block is freed here and its
    // absence is reported after the clipboard has been emptied.
    if (block && !format) {
        GlobalFree(block);
        block = 0;
    }
    if (!OpenClipboard(appView ? appView->hwnd() : hwnd())) {
        if (block)
            GlobalFree(block);
        AppError::report(MSG_NOT_COPIED, MODULE, __LINE__);
        return 0;
    }
    *opened = true;
    // Emptied even when there is no record to put: the picture that follows must not stand
    // beside the record of an earlier copy.
    EmptyClipboard();
    // Once SetClipboardData has taken the block the system owns it, so it is not freed here as it
    // is on the paths above.
    if (block)
        SetClipboardData(format, block);
    CloseClipboard();
    if (!block) {
        AppError::report(MSG_NOT_COPIED, MODULE, __LINE__);
        return 0;
    }
    return 1;
}

void MapView::copyPicture(VDisplay* reference, VOrdCollect* list) {
    if (!list || list->empty())
        return;
    // The shapes to draw are kept in a list of their own, so the links added for the picture do
    // not join the caller's selection.
    std::vector<MapShape*> drawn;
    for (VObject* o : *list)
        drawn.push_back(static_cast<MapShape*>(o));
    // The links between copied anchors belong to the picture too.
    for (VObject* o : shapes) {
        auto* link = dynamic_cast<MapLink*>(static_cast<MapShape*>(o));
        if (link && !list->contains(link) && list->contains(link->originShape()) &&
            list->contains(link->targetShape()))
            drawn.push_back(link);
    }
    // Selected shapes are deselected for the drawing, so the picture shows them in their plain
    // state. Only those that were selected are selected again afterwards.
    std::vector<MapShape*> reselect;
    for (MapShape* s : drawn)
        if (s->isSelected()) {
            s->select(0);
            reselect.push_back(s);
        }
    VRectangle all;
    unionOfBounds(drawn, &all);
    MapMetafile metafile;
    {
        MapPort mp(&metafile, reference);
        mp.setMetafileMode(1);
        if (mp.open()) {
            mp.setMapMode(MM_ISOTROPIC);
            mp.setWindowOrg(all.left(), all.top());
            // The extents are kept between 1 and 32767: a zero width would give the mapping
            // nothing to scale by, and a width of 40000 would not fit 16 bits.
            mp.setWindowExt(clamp16(std::max<int32_t>(all.width(), 1)),
                            clamp16(std::max<int32_t>(all.height(), 1)));
            mp.useXform(1);
            mp.useFont(fallbackWorkflowFont());
            // Two passes over the same list: the first draws everything except links, the second
            // draws the links, which thus lie on top.
            for (int pass = 0; pass < 2; ++pass)
                for (MapShape* s : drawn)
                    if (isLink(s) == (pass == 1))
                        s->paintIn(&mp, &all);
            mp.useFont(nullptr);
            mp.close();
        }
    }
    for (MapShape* s : reselect)
        s->select(1);
    metafile.copyToClipboard(appView ? appView->hwnd() : hwnd(), &all, 0);
}

int16_t MapView::copyCommand() {
    WaitCursor wait;
    VOrdCollect selected;
    if (!selectedShapes(&selected))
        return 1;
    bool opened = false;
    putClipboardRecord(selected, &opened);
    // The picture is added even when the record could not be placed, as long as the clipboard was
    // opened and emptied.
    if (opened)
        copyPicture(this, &selected);
    updateCommands();
    return 1;
}

int16_t MapView::cutCommand() {
    if (appView && !appView->isCommandEnabled(CMD_CUT))
        return 1;
    VOrdCollect selected;
    if (!selectedShapes(&selected))
        return 1;
    // Tested before the clipboard is touched, so a refused cut leaves its contents alone.
    // deleteSelection tests again for its other callers.
    if (refusesPrimary(selected))
        return 0;
    WaitCursor wait;
    bool opened = false;
    const int16_t placed = putClipboardRecord(selected, &opened);
    if (opened)
        copyPicture(this, &selected);
    // What could not reach the clipboard stays in the map.
    if (!placed)
        return 0;
    // While this is set, deleteSelection and deleteShape file their undo records as a cut instead
    // of a deletion. No question is asked, since the shapes are already on the clipboard.
    cutting = 1;
    deleteSelection(0);
    cutting = 0;
    return 1;
}

// ---- paste

int16_t MapView::readClipboard(VOrdCollect* out) {
    const uint16_t format = appView ? appView->clipboardFormat : 0;
    if (!out || !format || !process)
        return ClipboardNothing;
    if (!OpenClipboard(appView->hwnd()))
        return ClipboardNothing;
    // The handle remains the clipboard's property, so it is read but never freed here.
    HANDLE block = GetClipboardData(format);
    if (!block) {
        CloseClipboard();
        return ClipboardNothing;
    }
    // Outside input: read within the block's size, every offset checked.
    uint32_t offset = 0;
    StorageSeq record(HGLOBAL(block), offset);
    CloseClipboard();
    // A record counts as ours only if it was read without damage and its root carries the expected
    // id. This comes before anything is restored, so a damaged record adds nothing to the output
    // list.
    if (record.damaged() || record.ownId != CLIPBOARD_ROOT_ID)
        return ClipboardDamaged;
    // Links come in the layout of the program's own format.
    const int16_t version = formatVersion;
    // formatVersion is shared state that governs how links are read. It is set to the program's
    // own format for this one call and then put back, so the map's own version is not changed by a
    // paste.
    formatVersion = PROGRAM_FORMAT_VERSION;
    process->restoreComponents(*out, record);
    formatVersion = version;
    // Kept for pasteRestored, which compares it with the map's input model.
    record.get(pasteInputModel, ID_CLIPBOARD_INPUT_MODEL);
    return ClipboardTaken;
}

void MapView::placePasted(VOrdCollect* pasted, VLocation* target) {
    if (!pasted || !target)
        return;
    std::vector<MapShape*> list;
    for (VObject* o : *pasted)
        list.push_back(static_cast<MapShape*>(o));
    VRectangle u;
    if (!unionOfBounds(list, &u))
        return;
    VRectangle area;
    mapArea(&area);
    // One shift is worked out for the whole group, so the pasted shapes keep their places relative
    // to each other. With an area of 0 to 1000, a group from 200 to 500 and a target of 900, dx is
    // first 700; the right edge would reach 1200, so dx becomes 500 and the group lands at 700 to
    // 1000.
    int32_t dx = int32_t(target->x()) - u.left();
    int32_t dy = int32_t(target->y()) - u.top();
    if (u.right() + dx > area.right())
        dx = int32_t(area.right()) - u.right();
    // The left edge is corrected after the right one, and so wins when the group is wider than the
    // area: a group from 0 to 1200 in an area of 0 to 1000 gets -200 from the right edge and then
    // 0 from the left. The top wins over the bottom in the same way.
    if (u.left() + dx < area.left())
        dx = int32_t(area.left()) - u.left();
    if (u.bottom() + dy > area.bottom())
        dy = int32_t(area.bottom()) - u.bottom();
    if (u.top() + dy < area.top())
        dy = int32_t(area.top()) - u.top();
    for (MapShape* s : list) {
        // Links are not shifted themselves. Their curves are recomputed in the second loop, once
        // all the anchors they run between have moved.
        if (isLink(s))
            continue;
        WfComponent* c = s->getComponent();
        c->location.set(clamp16(int32_t(c->location.x()) + dx),
                        clamp16(int32_t(c->location.y()) + dy));
        s->invalidateBounds();
    }
    for (MapShape* s : list)
        if (auto* link = dynamic_cast<MapLink*>(s))
            link->recomputeCurve();
}

namespace {

// A pasted component stays hidden only under a pasted collapsed workflow: one whose
// workflow was not copied with it would never be seen again.
int16_t settleCollapse(WfBusProcess* process, VOrdCollect& pasted) {
    // Gathers what lies under each pasted collapsed workflow, with the links leaving and entering
    // it, and then sets the hidden flag of each pasted component from that set. The set absorbs
    // repeats, as a link between two hidden components is met from both ends. The result is the
    // number of collapsed workflows pasted, which the caller adds to the window's count.
    std::set<VObject*> hidden;
    int16_t collapsed = 0;
    for (VObject* o : pasted) {
        auto* w = dynamic_cast<WfWorkflow*>(o);
        if (!w || !w->collapsed)
            continue;
        ++collapsed;
        VOrdCollect under;
        process->collectSubordinates(w, under, w->id, w->id);
        for (VObject* s : under) {
            hidden.insert(s);
            VOrdCollect links;
            process->linksFrom(static_cast<WfComponent*>(s), links);
            for (VObject* l : links)
                hidden.insert(l);
            process->linksTo(static_cast<WfComponent*>(s), links);
            for (VObject* l : links)
                hidden.insert(l);
        }
    }
    // The flag is written both ways, so a component that was hidden when copied becomes visible if
    // its collapsed workflow did not come along. Components of the map that were not pasted are
    // not touched.
    for (VObject* o : pasted)
        static_cast<WfComponent*>(o)->hidden = hidden.count(o) ? 1 : 0;
    return collapsed;
}

} // namespace

int16_t MapView::pasteCommand() {
    if (!appView || !appView->clipboardFormat || !process ||
        !IsClipboardFormatAvailable(appView->clipboardFormat))
        return 1;
    WaitCursor wait;
    VOrdCollect list;
    // Only damage is reported. When the clipboard holds nothing usable the list stays empty, and
    // pasteRestored returns at once.
    if (readClipboard(&list) == ClipboardDamaged) {
        list.freeContents();
        AppError::report(MSG_CLIPBOARD_DAMAGED, MODULE, __LINE__);
        return 1;
    }
    return pasteRestored(&list);
}

// Turns restored components into selected shapes of this window. They join the process first,
// since settleCollapse looks up subordinates and links there; then each gets a shape, and the
// whole group is moved into place last.
int16_t MapView::pasteRestored(VOrdCollect* restored) {
    if (!restored || !process)
        return 1;
    VOrdCollect& list = *restored;
    if (list.empty())
        return 1;
    const int16_t model = process->inputModel;
    // The target is clamped to 16 bits: a scroll position of 32700 gives 32767, not a wrapped
    // negative value.
    VLocation target(clamp16(int32_t(scrollX) + PASTE_OFFSET),
                     clamp16(int32_t(scrollY) + PASTE_OFFSET));
    // Links whose ends were not copied, and what the map has no ids for, are dropped here.
    if (!process->pasteComponents(list) || list.empty()) {
        // The paste ends here, so whatever is still in the list is freed.
        list.freeContents();
        return 1;
    }
    collapsedCount = int16_t(collapsedCount + settleCollapse(process, list));
    // The old selection is cleared first, so that afterwards the pasted shapes alone are selected.
    selectAll(0);
    if (undo)
        undo->begin(UndoMgr::Paste);
    VOrdCollect pasted;
    for (VObject* o : list) {
        auto* c = static_cast<WfComponent*>(o);
        MapShape* s = makeShape(c);
        if (!s)
            continue;
        addShape(s);
        pasted.add(s);
        s->select(1);
        if (undo)
            undo->record(UndoMgr::Paste, s);
        // Workflows copied from a map with another input model have their specified figures
        // converted to this map's model.
        if (auto* w = dynamic_cast<WfWorkflow*>(c); w && pasteInputModel != model)
            w->convertSpecifiedInputModel(model);
    }
    // Placing waits until all shapes exist, because the shift depends on the bounds of the whole
    // group and the link curves on the anchors at both ends.
    placePasted(&pasted, &target);
    if (undo)
        undo->commit(UndoMgr::Paste);
    updateCommands();
    invalidateBounds();
    update();
    // The components are the map's now.
    list.removeAll();
    return 1;
}
