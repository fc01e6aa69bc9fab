// Writes the seed inputs of the fuzz targets: map files and memory images of trees and maps
// like the ones the program and its tests write, small profile files, and dialog templates like
// the ones the window layer's tests build. Usage: fuzz_make_corpus <corpus folder>
#include "foundation/ArtFile.h"
#include "fuzz/ProcessRestore.h"
#include "model/WfBusProcess.h"
#include "model/WfConditional.h"
#include "model/WfFreeText.h"
#include "model/WfLink.h"
#include "model/WfWorkflow.h"
#include "platform/base/GlobalMemory.h"
#include "platform/base/Resources.h"
#include "platform/win/Controls.h"
#include "platform/win/Dialog.h"
#include "tests/platform/gui/TemplateBuilder.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

// A business process with every item kind and two levels of nesting below it.
StorageSeq* processTree(int workflows) {
    // Nothing in this function frees a sequence once it is passed to addSeq. The finished tree
    // belongs to the caller, which either hands it on or deletes it.
    auto* process = new StorageSeq;
    process->add("Order to cash", 2100);
    process->add(int8_t(3), 2101);
    // The type of each argument decides how the item is stored, so the casts and the f suffix
    // matter. 70000 does not fit in 16 bits and therefore needs the 32-bit form.
    process->add(int32_t(70000), 2102);
    process->add(1.5f, 2103);
    process->add(2.25, 2104);
    // The length is given explicitly, so the literal's terminating zero does not become a fourth
    // byte.
    VByteArray bytes(reinterpret_cast<const uint8_t*>("\x01\x02\x03"), 3);
    process->add(bytes, 2105);
    // With workflows at 0 the loop is skipped and the process holds only its plain items. The
    // workflows share the id 3000 and differ by the number stored under 3200.
    for (int i = 0; i < workflows; ++i) {
        auto* workflow = new StorageSeq;
        workflow->add(int16_t(i), 3200);
        workflow->add("Approve", 3201);
        auto* times = new StorageSeq;
        times->add(int16_t(8), 3800);
        workflow->addSeq(times, 3300);
        process->addSeq(workflow, 3000);
    }
    return process;
}

// A map with a component of every kind: two workflows, links of both flows, a conditional
// with a link on each side, and a free text.
void buildMap(WfBusProcess& map) {
    // The map comes with its primary workflow, so only the second one is created and added here.
    WfWorkflow* primary = map.primaryWorkflow();
    primary->customer.puts("Client");
    primary->performer.puts("Shop");
    primary->observers.add(new VString("Auditor"));
    auto* supply = new WfWorkflow("Supply", &map);
    supply->type = 1;
    map.addComponent(supply);
    // Returns the link so that the caller can still set its bend points, flow kind or condition. A
    // link is given the map in its constructor and is joined by connect; unlike the other
    // components it gets no addComponent call here.
    auto link = [&map](WfComponent* from, int16_t fromPos, WfComponent* to, int16_t toPos) {
        auto* l = new WfLink(&map);
        l->connect(from, new WfPosition(END_ORIGIN, 0, fromPos), to,
                   new WfPosition(END_TARGET, 0, toPos), RELINK_ORIGIN, 1);
        return l;
    };
    link(primary, 2, supply, 1)->bendPoints.add(new VLocation(-10, 20));
    link(supply, 2, primary, 3)->flowKind = FLOW_EXCEPTION;
    auto* decision = new WfConditional("In stock?");
    map.addComponent(decision);
    // Positions 5 and 6 are the conditional's two sides. They lie beyond the loop positions 0 to
    // 4, which the workflow ends use.
    link(primary, 3, decision, 5);
    link(decision, 6, supply, 0)->condition.puts("yes");
    auto* note = new WfFreeText("Remember the\r\nholidays");
    map.addComponent(note);
    map.owner.puts("Ops");
    map.headerText.puts("Header");
}

// A null process is allowed and gives a file whose root has no business process. The pointer goes
// to the file's root sequence and is not deleted here, so callers must give up ownership.
bool writeMap(const std::filesystem::path& path, StorageSeq* process) {
    ArtFile file(path.string().c_str(), ART_WRITE);
    file.open();
    if (file.errorFlag)
        return false;
    file.root();
    if (process)
        file.rootSeq()->addSeq(process, ID_BUSINESS_PROCESS);
    // The outcome of the write is kept across close and passed to commit. The file counts as
    // written only when commit then returns 1.
    bool ok = file.writeRoot() > 0;
    file.close();
    return file.commit(ok) == 1;
}

// A profile input: the two bytes that steer the target's calls, then the file.
bool writeProfile(const std::filesystem::path& path, uint8_t operation, uint8_t bufferSize,
                  const std::string& text) {
    // Binary mode keeps the line ends exactly as the caller wrote them, whether CR LF or a bare
    // LF, since they are part of what the profile reader is tried on.
    std::ofstream out(path, std::ios::binary);
    out.put(char(operation)).put(char(bufferSize)) << text;
    return bool(out);
}

// Only borrows the sequence, unlike writeMap. The global block that writeMemory returns is freed
// here, and the bytes are written before GlobalUnlock because the pointer from GlobalLock is good
// only while the block is locked.
bool writeImage(const std::filesystem::path& path, StorageSeq& seq) {
    HGLOBAL block = seq.writeMemory();
    if (!block)
        return false;
    std::ofstream out(path, std::ios::binary);
    out.write(static_cast<const char*>(GlobalLock(block)), std::streamsize(GlobalSize(block)));
    GlobalUnlock(block);
    GlobalFree(block);
    return bool(out);
}

bool writeTemplate(const std::filesystem::path& path, const TemplateBuilder& t) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(t.data().data()), std::streamsize(t.data().size()));
    return bool(out);
}

// Templates with every predefined control class, in the shapes dialogs take: a modal dialog
// with its font, a child dialog, classes by name with extra bytes, owner-drawn lists; and one
// of the program's resources.
bool writeTemplates(const std::filesystem::path& folder) {
    constexpr DWORD DLG = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    constexpr DWORD CHILD = WS_CHILD | WS_VISIBLE;
    constexpr DWORD TAB = WS_TABSTOP | WS_GROUP;
    // The items use the predefined class codes 0x80 to 0x85 across these templates. WS_GROUP opens
    // a group: radio button 103 carries it and 104 does not, so the two exclude each other, and
    // the next item with WS_GROUP, 106, ends their group.
    TemplateBuilder sample(DLG, 10, 10, 200, 120, "Sample", 8, "Helv");
    sample.item(0x82, nullptr, 100, CHILD | SS_LEFT, 4, 6, 40, 8, "&Name:")
        .item(0x81, nullptr, 101, CHILD | WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP, 50, 4, 80, 12,
              "Ann")
        .item(0x80, nullptr, 102, CHILD | BS_AUTOCHECKBOX | TAB, 4, 24, 80, 10, "&Keep")
        .item(0x80, nullptr, 103, CHILD | BS_AUTORADIOBUTTON | TAB, 4, 40, 60, 10, "One")
        .item(0x80, nullptr, 104, CHILD | BS_AUTORADIOBUTTON, 4, 52, 60, 10, "Two")
        .item(0x80, nullptr, 106, CHILD | WS_DISABLED | TAB, 140, 60, 50, 14, "Off")
        .item(0x80, nullptr, IDOK, CHILD | BS_DEFPUSHBUTTON | TAB, 140, 6, 50, 14, "OK")
        .item(0x80, nullptr, IDCANCEL, CHILD | BS_PUSHBUTTON | WS_TABSTOP, 140, 24, 50, 14,
              "Cancel");
    bool ok = writeTemplate(folder / "sample.dlg", sample);

    TemplateBuilder lists(DLG | WS_VISIBLE, 0, 0, 160, 100, "Lists");
    lists.item(0x83, nullptr, 10, CHILD | LBS_STANDARD | TAB, 4, 4, 70, 60, "")
        .item(0x83, nullptr, 11, CHILD | LBS_OWNERDRAWVARIABLE | LBS_EXTENDEDSEL, 80, 4, 70, 60, "")
        .item(0x85, nullptr, 12, CHILD | CBS_DROPDOWNLIST | CBS_SORT | TAB, 4, 70, 70, 40, "")
        .item(0x85, nullptr, 13, CHILD | CBS_SIMPLE | CBS_OWNERDRAWFIXED, 80, 70, 70, 40, "")
        .item(0x84, nullptr, 14, CHILD, 4, 90, 150, 8, "");
    // The write stands to the left of the && so that it runs even when an earlier file failed;
    // with the operands swapped, one failure would skip all later seeds.
    ok = writeTemplate(folder / "lists.dlg", lists) && ok;

    TemplateBuilder child(WS_CHILD | WS_VISIBLE | DS_ABSALIGN, 2, 2, 120, 60, "", 10, "Arial");
    child.item(0x80, nullptr, 20, CHILD | BS_GROUPBOX, 2, 2, 116, 56, "&Group")
        .item(0x81, nullptr, 21, CHILD | ES_MULTILINE | WS_VSCROLL | WS_TABSTOP, 6, 12, 60, 40,
              "one\r\ntwo")
        .item(0x82, nullptr, 22, CHILD | SS_BLACKFRAME, 70, 12, 40, 20, "");
    ok = writeTemplate(folder / "child.dlg", child) && ok;

    TemplateBuilder named(WS_POPUP | WS_CAPTION, 0, 0, 100, 50, "Named");
    // A class code of 0 means that the class is given by name. The last argument adds three
    // creation bytes to the first control, which a reader has to step over to find the next one.
    named.item(0, "SpinBox", 7, CHILD, 1, 2, 30, 12, "0 days", {1, 2, 3})
        .item(0, "button", 8, CHILD | BS_3STATE | WS_TABSTOP, 1, 20, 30, 12, "&Maybe")
        .item(0, "static", 9, CHILD | SS_NOPREFIX, 40, 2, 50, 8, "A && B");
    ok = writeTemplate(folder / "named.dlg", named) && ok;

    // The lower limit: no items, no size and no title.
    TemplateBuilder empty(DLG, 0, 0, 0, 0, "");
    ok = writeTemplate(folder / "empty.dlg", empty) && ok;

    // The program's own, as the resource compiler writes it.
    HRSRC preferences = FindResource(0, "APPL_OPTIONS_DLG", RT_DIALOG);
    // A missing resource leaves the handle at 0 and LoadResource is not called. Without bytes the
    // function reports failure, although the built templates are already on disk.
    HGLOBAL loaded = preferences ? LoadResource(0, preferences) : 0;
    const void* bytes = LockResource(loaded);
    if (!bytes)
        return false;
    std::ofstream out(folder / "preferences.dlg", std::ios::binary);
    out.write(static_cast<const char*>(bytes), std::streamsize(SizeofResource(0, preferences)));
    UnlockResource(loaded);
    FreeResource(loaded);
    return bool(out) && ok;
}

} // namespace

// Exits with 0 when every seed was written, 1 when one of them failed and 2 on wrong usage.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path corpus = argv[1];
    // Each target has its own folder, named like its source file without the _fuzz ending.
    const auto maps = corpus / "map_file";
    const auto images = corpus / "memory_image";
    // Output streams do not create folders, so these must exist before the first write. Folders
    // already there are accepted; a real failure throws.
    std::filesystem::create_directories(maps);
    std::filesystem::create_directories(images);

    auto small = std::make_unique<StorageSeq>();
    small->ownId = ID_BUSINESS_PROCESS;
    small->add("abc", 2100);
    // release gives the tree to writeMap, whose root sequence keeps the pointer; a unique_ptr
    // still holding it would delete it a second time.
    bool ok = writeMap(maps / "small.qza", small.release());
    ok = writeMap(maps / "no-process.qza", nullptr) && ok;
    ok = writeMap(maps / "rich.qza", processTree(3)) && ok;

    // Has to come before the first model object, as in the fuzz targets. The seeds above are plain
    // sequences and do not need it.
    prepareModel();
    WfBusProcess map("Sales", nullptr);
    buildMap(map);
    auto* stored = new StorageSeq;
    map.store(*stored);
    ok = writeMap(maps / "sales.qza", stored) && ok;
    StorageSeq whole;
    // The sequence is given the address of a local object. The map is declared before whole and
    // copied, so it outlives both.
    whole.addObject(&map);
    ok = writeImage(images / "sales.img", whole) && ok;
    // What a copy of every component puts on the clipboard.
    StorageSeq copied;
    copied.addObjects(map.components);
    ok = writeImage(images / "copied.img", copied) && ok;

    StorageSeq empty;
    ok = writeImage(images / "empty.img", empty) && ok;
    // writeImage takes a reference and leaves ownership here, hence the unique_ptr in place of the
    // bare pointer given to writeMap.
    std::unique_ptr<StorageSeq> rich(processTree(3));
    ok = writeImage(images / "rich.img", *rich) && ok;
    // A clipboard record holds a list of components, each its own nested sequence.
    StorageSeq record;
    for (int i = 0; i < 4; ++i) {
        // i % 2 alternates between components without and with a nested workflow, under the ids
        // 3000 to 3003.
        auto* component = processTree(i % 2);
        record.addSeq(component, int16_t(3000 + i));
    }
    ok = writeImage(images / "components.img", record) && ok;

    const auto profiles = corpus / "profile";
    std::filesystem::create_directories(profiles);
    // Operation 0 rewrites the first entry, as 0 % 5 is 0 and 0 >> 3 is 0. The size byte is one
    // less than the buffer, so 120 means 121 bytes.
    ok = writeProfile(profiles / "settings.ini", 0, 120,
                      "[Ostrelle Tessaly]\r\nShowQuads=ON\r\nHoursPerDay=8\r\n") &&
         ok;
    // Operation 1 adds a new key to the first entry's section. The buffer of 4 bytes is short
    // enough to cut the lists of names.
    ok = writeProfile(profiles / "sections.ini", 1, 3,
                      "; note\r\n[S]\r\nA=1\r\nB=2\r\n\r\n[T]\r\n  a = 'x' \r\n") &&
         ok;
    // 12 % 5 is 2, a new section, and 12 >> 3 is 1, so the key comes from the second entry,
    // sThousand. Size byte 255 gives the largest buffer, 256 bytes.
    ok = writeProfile(profiles / "intl.ini", 12, 255,
                      "[intl]\nsDecimal=.\nsThousand=,\niCurrDigits=0x2\n[windows]\nk=\"q\"") &&
         ok;
    // Operation 3 deletes a key, and size byte 0 leaves a buffer with room for the terminator
    // alone. The text has a nameless key, an unclosed header and an empty one.
    ok = writeProfile(profiles / "odd.ini", 3, 0, "[a]\r\n=1\r\n[a\r\n[]\r\nk=-12x") && ok;

    const auto templates = corpus / "dialog_template";
    std::filesystem::create_directories(templates);
    ok = writeTemplates(templates) && ok;
    return ok ? 0 : 1;
}
