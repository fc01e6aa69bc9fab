// A whole business process through the map file and through a memory image.
#include "foundation/ArtFile.h"
#include "foundation/StorageSeq.h"
#include "platform/base/GlobalMemory.h"

#include "MapBuilding.h"
#include "ModelTestSupport.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

using MapFile = ModelTest;

namespace {

// The map of the examples: two workflows, a normal and an exception link, a conditional
// with two outgoing links, and a free text.
void build(WfBusProcess& p) {
    // Takes the primary workflow as given, so p has to be made with the constructor that takes a
    // name. A process made with nullptr alone is the empty target for a restore.
    WfWorkflow* primary = p.primaryWorkflow();
    primary->customer.puts("Client");
    primary->performer.puts("Shop");
    primary->conditionsOfSatisfaction.puts("goods delivered");
    primary->observers.add(new VString("Auditor"));
    // The phases get different values, so phases that changed places while being stored would not
    // compare equal.
    primary->cycleTimes.setPhases({1, 0, 0, 1}, {0, 4, 30, 1}, {3, 0, 0, 1}, {0, 2, 0, 1});
    // The fourth value stays at its default, so that an entry nobody filled in has to survive the
    // trip as well.
    primary->values.setPhases({100, COST_FIXED, 1}, {50, COST_PER_DAY, 1}, {12.5, COST_PER_HOUR, 1},
                              {});
    primary->phaseColours[2] = 5;
    primary->phaseLineStyles[1] = 3;
    primary->setFont("Arial", 10, 1, 0, 0, 0);
    WfWorkflow* supply = addWorkflow(p, "Supply", WORKFLOW_OFFER);
    supply->location = VLocation(150, 320);
    supply->associatedText.puts("second line");
    WfLink* normal = addLink(p, primary, 2, supply, 1);
    // The points mix positive and negative coordinates in both places, which covers the sign
    // handling when a point is packed into one word.
    normal->bendPoints.add(new VLocation(-10, 20));
    normal->bendPoints.add(new VLocation(30, -40));
    // A new link reads this setting when it is made. It has to return to normal right after the
    // exception link, or the links of the conditional below would be drawn with the exception tool
    // too.
    AppSettings.linkKind = FLOW_EXCEPTION;
    addLink(p, supply, 2, primary, 3);
    AppSettings.linkKind = FLOW_NORMAL;
    WfConditional* c = addConditional(p);
    c->decision.puts("In stock?");
    c->location = VLocation(300, 100);
    addLink(p, primary, 3, c, 5);
    WfLink* yes = addLink(p, c, 6, supply, 0);
    yes->condition.puts("yes");
    WfLink* no = addLink(p, c, 7, primary, 4);
    no->condition.puts("no");
    // Made without a process, so it has to be handed over with addComponent before it counts as
    // part of the map.
    auto* note = new WfFreeText("Remember the\r\nholidays");
    note->setWidth(120);
    note->setHeight(80);
    note->border = 1;
    note->alignment = ALIGN_CENTRE;
    note->wordWrap = 0;
    note->location = VLocation(-5, 7);
    p.addComponent(note);
    p.owner.puts("Ops");
    p.mapAuthor.puts("A. Writer");
    p.processVersion.puts("1.2");
    p.creationDate.set(1995, 12, 31);
    p.headerText.puts("Header");
    p.footerText.puts("Footer");
    p.setMargin(2, 0.75f);
    p.dataDisplay = 1;
    p.reservedWord = 7;
    p.reservedWord2 = 9;
    p.useCurrency = 0;
    p.iNegCurr = 8;
    // Not the place where any test saves the map, so the comparison can tell a stored path from
    // the name of the file that was opened.
    p.path.puts("C:\\MAPS\\SALES.QZA");
}

void expectSameComponent(WfComponent* a, WfComponent* b) {
    // An ASSERT leaves only this helper, not the test that called it. It keeps the lines below
    // from using a null pointer, and the caller goes on with the next component.
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->iam(), b->iam());
    EXPECT_EQ(a->kind, b->kind);
    EXPECT_EQ(a->id, b->id);
    EXPECT_STREQ(a->name.gets(), b->name.gets());
    EXPECT_TRUE(a->location.isEqual(&b->location));
    EXPECT_STREQ(a->fontFace.gets(), b->fontFace.gets());
    EXPECT_EQ(a->fontSize, b->fontSize);
    EXPECT_EQ(a->fontBold, b->fontBold);
    EXPECT_EQ(a->width(), b->width());
    EXPECT_EQ(a->height(), b->height());
    // The class is found from a alone and b is then cast without a check, so b has to be of the
    // same class. The iam comparison above reports it when it is not.
    if (auto* w = dynamic_cast<WfWorkflow*>(a)) {
        auto* v = static_cast<WfWorkflow*>(b);
        EXPECT_EQ(w->primary, v->primary);
        EXPECT_EQ(w->type, v->type);
        EXPECT_STREQ(w->customer.gets(), v->customer.gets());
        EXPECT_STREQ(w->performer.gets(), v->performer.gets());
        EXPECT_STREQ(w->associatedText.gets(), v->associatedText.gets());
        EXPECT_STREQ(w->conditionsOfSatisfaction.gets(), v->conditionsOfSatisfaction.gets());
        // The counts must agree before the loop, which uses the index of one list to reach into
        // the other.
        ASSERT_EQ(w->observers.count(), v->observers.count());
        for (int32_t i = 0; i < w->observers.count(); ++i)
            EXPECT_STREQ(w->observers.at<VString>(i)->gets(), v->observers.at<VString>(i)->gets());
        for (int i = 0; i < 4; ++i) {
            EXPECT_TRUE(w->cycleTimes.entries[i] == v->cycleTimes.entries[i]);
            // The flag is compared separately, so the result does not depend on whether == takes
            // it into account.
            EXPECT_EQ(w->cycleTimes.entries[i].specified, v->cycleTimes.entries[i].specified);
            EXPECT_TRUE(w->values.entries[i] == v->values.entries[i]);
            EXPECT_EQ(w->values.entries[i].specified, v->values.entries[i].specified);
            EXPECT_EQ(w->phaseColours[i], v->phaseColours[i]);
            EXPECT_EQ(w->phaseLineStyles[i], v->phaseLineStyles[i]);
        }
    }
    if (auto* l = dynamic_cast<WfLink*>(a)) {
        auto* m = static_cast<WfLink*>(b);
        EXPECT_EQ(l->originId, m->originId);
        EXPECT_EQ(l->targetId, m->targetId);
        // Both links need their positions here. A link that was never connected or restored has
        // null ones.
        EXPECT_TRUE(l->originPosition->isEqual(m->originPosition.get()));
        EXPECT_TRUE(l->targetPosition->isEqual(m->targetPosition.get()));
        EXPECT_EQ(l->flowKind, m->flowKind);
        EXPECT_STREQ(l->originText.gets(), m->originText.gets());
        EXPECT_STREQ(l->targetText.gets(), m->targetText.gets());
        EXPECT_EQ(l->originChoice, m->originChoice);
        EXPECT_EQ(l->targetChoice, m->targetChoice);
        EXPECT_EQ(l->colour, m->colour);
        EXPECT_EQ(l->lineStyle, m->lineStyle);
        EXPECT_STREQ(l->condition.gets(), m->condition.gets());
        ASSERT_EQ(l->bendPoints.count(), m->bendPoints.count());
        for (int32_t i = 0; i < l->bendPoints.count(); ++i)
            EXPECT_TRUE(l->bendPoints.at<VLocation>(i)->isEqual(m->bendPoints.at<VLocation>(i)));
    }
    if (auto* c = dynamic_cast<WfConditional*>(a)) {
        EXPECT_STREQ(c->decision.gets(), static_cast<WfConditional*>(b)->decision.gets());
    }
    if (auto* t = dynamic_cast<WfFreeText*>(a)) {
        auto* u = static_cast<WfFreeText*>(b);
        EXPECT_EQ(t->border, u->border);
        EXPECT_EQ(t->alignment, u->alignment);
        EXPECT_EQ(t->wordWrap, u->wordWrap);
    }
}

void expectSameMap(WfBusProcess& a, WfBusProcess& b) {
    EXPECT_EQ(a.mapKind, b.mapKind);
    EXPECT_EQ(a.mapVersion, b.mapVersion);
    EXPECT_EQ(a.lastId, b.lastId);
    EXPECT_EQ(a.primaryId, b.primaryId);
    EXPECT_STREQ(a.path.gets(), b.path.gets());
    EXPECT_STREQ(a.name(), b.name());
    EXPECT_STREQ(a.owner.gets(), b.owner.gets());
    EXPECT_STREQ(a.mapAuthor.gets(), b.mapAuthor.gets());
    EXPECT_TRUE(a.creationDate.isEqual(&b.creationDate));
    EXPECT_STREQ(a.processVersion.gets(), b.processVersion.gets());
    EXPECT_EQ(a.reservedWord, b.reservedWord);
    EXPECT_EQ(a.reservedWord2, b.reservedWord2);
    EXPECT_EQ(a.border, b.border);
    EXPECT_EQ(a.header, b.header);
    EXPECT_EQ(a.footer, b.footer);
    for (int16_t i = 0; i < 4; ++i)
        EXPECT_EQ(a.margin(i), b.margin(i));
    EXPECT_STREQ(a.headerText.gets(), b.headerText.gets());
    EXPECT_STREQ(a.footerText.gets(), b.footerText.gets());
    EXPECT_EQ(a.dataDisplay, b.dataDisplay);
    EXPECT_EQ(a.inputModel, b.inputModel);
    EXPECT_STREQ(a.sCurrency.gets(), b.sCurrency.gets());
    EXPECT_EQ(a.iCurrency, b.iCurrency);
    EXPECT_EQ(a.iCurrDigits, b.iCurrDigits);
    EXPECT_EQ(a.iNegCurr, b.iNegCurr);
    EXPECT_EQ(a.useCurrency, b.useCurrency);
    EXPECT_EQ(a.workflowCounter, b.workflowCounter);
    // Equal counts, together with the lookup of each id below, show that the restored map has no
    // components too many and none too few.
    ASSERT_EQ(a.components.count(), b.components.count());
    // Partners are found by id and not by place in the list, because a restored map holds its
    // components grouped by kind, in another order than they were added.
    for (VObject* o : a.components) {
        auto* c = static_cast<WfComponent*>(o);
        expectSameComponent(c, b.componentById(c->id));
        // Each restored component must point back to the new map. A pointer to the old one would
        // outlive it in real use.
        EXPECT_EQ(b.componentById(c->id)->owner, &b);
    }
}

} // namespace

TEST_F(MapFile, AMapSavedAndReadBack) {
    WfBusProcess map("Sales", nullptr);
    build(map);
    const std::string file = at("sales.qza");
    {
        ArtFile out(file.c_str(), ART_WRITE);
        ASSERT_NE(out.open(), HFILE_ERROR);
        out.root()->addObject(&map);
        // The outcome of the write is passed on to commit after the file is closed. The block then
        // ends the writer before the same file is opened for reading.
        const bool written = out.writeRoot() > 0;
        out.close();
        ASSERT_EQ(out.commit(written), 1);
    }
    ArtFile in(file.c_str(), ART_READ);
    ASSERT_NE(in.open(), HFILE_ERROR);
    ASSERT_EQ(in.checkMagic(), 1);
    StorageSeq* root = in.root();
    ASSERT_NE(root, nullptr);
    // Checked because restore relies on this global: with a format of 256 it would look for the
    // bend points in another place.
    EXPECT_EQ(formatVersion, 512);
    StorageSeq* stored = root->getSeq(ID_BUSINESS_PROCESS);
    ASSERT_NE(stored, nullptr);
    WfBusProcess back(nullptr);
    // The file name goes in as well, yet the comparison below expects the path from the stored
    // map, C:\MAPS\SALES.QZA.
    back.restore(*stored, file.c_str());
    // The stored sequence belongs to the open file, so closing comes after the restore. Comparing
    // afterwards also shows that the map needs nothing from the file any more.
    in.close();
    expectSameMap(map, back);
    // The groups come back workflows first, then conditionals, links and free texts.
    EXPECT_EQ(back.components.at<WfComponent>(2)->kind, KIND_CONDITIONAL);
    EXPECT_EQ(back.components.last()->iam(), &WfFreeText::classRecord());
}

TEST_F(MapFile, AMapThroughAMemoryImage) {
    WfBusProcess map("Sales", nullptr);
    build(map);
    StorageSeq seq;
    seq.addObject(&map);
    const HGLOBAL block = seq.writeMemory();
    ASSERT_NE(block, 0);
    // Reading starts at this offset within the block, here at its beginning.
    uint32_t offset = 0;
    StorageSeq read(block, offset);
    EXPECT_FALSE(read.damaged());
    // The block is released before anything is looked up, so the sequence must have taken its own
    // copy of the data.
    GlobalFree(block);
    StorageSeq* stored = read.getSeq(SEQ_BUSINESS_PROCESS);
    ASSERT_NE(stored, nullptr);
    WfBusProcess back(nullptr);
    back.restore(*stored);
    expectSameMap(map, back);
}

TEST_F(MapFile, ASiblingProgramsMapRestoresWithItsExtraItemsIgnored) {
    WfBusProcess map("Sales", nullptr);
    build(map);
    StorageSeq seq;
    // Storing straight into seq puts the items of the map at the top level. No inner sequence has
    // to be fetched before the restore, as the two tests above do.
    map.store(seq);
    ASSERT_NE(seq.findItem(ID_BP_MAP_KIND), nullptr);
    // The stored items are changed in place, so this stays a complete map of this program with
    // just another kind and version.
    seq.findItem(ID_BP_MAP_KIND)->setInt(int16_t(MAP_KIND_SIBLING));
    seq.findItem(ID_BP_MAP_VERSION)->setInt(3);
    // Items of the sibling program, of every kind, this program does not know.
    seq.add(int16_t(77), 9990);
    seq.add("the sibling's own text", 9991);
    seq.add(2.5, 9992);
    auto* extra = new StorageSeq;
    // This item sits inside a sequence with an unknown id, so it must be passed over along with
    // that sequence.
    extra->add(int16_t(1), 3200);
    seq.addSeq(extra, 9993);
    WfBusProcess back(nullptr);
    back.restore(seq);
    EXPECT_EQ(back.mapKind, MAP_KIND_SIBLING);
    EXPECT_EQ(back.mapVersion, 3);
    // The two fields that differ on purpose are copied over to the original, so that expectSameMap
    // can check that all the rest is unchanged.
    map.mapKind = back.mapKind;
    map.mapVersion = back.mapVersion;
    expectSameMap(map, back);
}

TEST_F(MapFile, EveryCutAndFlipOfARealMapOpensSafely) {
    intl("sCurrency", "$"); // a WIN.INI that exists spares every restore a folder search
    WfBusProcess map("Sales", nullptr);
    build(map);
    const std::string file = at("sales.qza");
    {
        ArtFile out(file.c_str(), ART_WRITE);
        ASSERT_NE(out.open(), HFILE_ERROR);
        out.root()->addObject(&map);
        const bool written = out.writeRoot() > 0;
        out.close();
        ASSERT_EQ(out.commit(written), 1);
    }
    // The file is read back as plain bytes and serves as the pattern for each damaged copy.
    std::vector<uint8_t> good;
    {
        std::ifstream in(file, std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Stops here if the file came back nearly empty, since the loops below would then run through
    // almost nothing and still pass.
    ASSERT_GT(good.size(), 100u);
    const std::string damaged = at("damaged.qza");
    // Opens as the open command does; a damaged map restores what it can, never crashes.
    auto open = [&](const std::vector<uint8_t>& bytes) {
        {
            // The inner block closes the stream, which writes out its buffer, before the file is
            // opened again by ArtFile.
            std::ofstream out(damaged, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        }
        ArtFile in(damaged.c_str(), ART_READ);
        // A file refused here counts as handled. Nothing is expected of the result in this
        // function: the test passes as long as each open comes to an end without a crash.
        if (in.open() == HFILE_ERROR || !in.checkMagic())
            return;
        VOrdCollect seqs;
        if (in.root()->getSeqs(seqs, ID_BUSINESS_PROCESS) == 0)
            return;
        // A new map for each attempt, so that nothing left over from one damaged file can affect
        // the next.
        WfBusProcess back(nullptr);
        back.restore(*seqs.at<StorageSeq>(0), damaged.c_str());
        in.close();
    };
    // The cuts run from an empty file up to one that lacks just its last byte.
    for (size_t cut = 0; cut < good.size(); ++cut)
        open(std::vector<uint8_t>(good.begin(), good.begin() + long(cut)));
    for (size_t pos = 0; pos < good.size(); ++pos) {
        // Works on a fresh copy, so exactly one byte is wrong at a time. Inverting all eight bits
        // always changes the byte, for instance 0x00 to 0xFF or 0x41 to 0xBE.
        auto bytes = good;
        bytes[pos] ^= 0xFF;
        open(bytes);
    }
}
