// One whole map: its components, summary texts, page setup, default fonts, number and
// currency formatting, the input model of its cycle times and the findings of the last
// check. It hands out the component ids and is the owner every component points back to.
#pragma once

#include "foundation/Date.h"
#include "foundation/WfStorableObject.h"
#include "model/ComponentIndex.h"
#include "model/CycleCost.h"
#include "model/CycleTime.h"
#include "platform/base/VOrdCollect.h"
#include "platform/base/VPathString.h"
#include "platform/base/VString.h"

#include <cstdint>

class KelvoModel;
class LinkError;
class WfComponent;
class WfWorkflow;

constexpr uint16_t MAP_KIND_TESSALY = 0xAA00;
constexpr uint16_t MAP_KIND_SIBLING = 0xBB00;
constexpr uint16_t MAP_VERSION = 0xAAA0;
constexpr int16_t SEQ_BUSINESS_PROCESS = 1004;
constexpr int16_t LAST_COMPONENT_ID = 32767;

constexpr int16_t ID_BP_MAP_KIND = 3003;
constexpr int16_t ID_BP_MAP_VERSION = 3004;
constexpr int16_t ID_BP_LAST_ID = 3005;
constexpr int16_t ID_BP_PRIMARY_ID = 3010;
constexpr int16_t ID_BP_PATH = 3015;
constexpr int16_t ID_BP_NAME = 3020;
constexpr int16_t ID_BP_OWNER = 3025;
constexpr int16_t ID_BP_CREATION_DATE = 3030;
constexpr int16_t ID_BP_VERSION = 3035;
constexpr int16_t ID_BP_AUTHOR = 3040;
constexpr int16_t ID_BP_RESERVED = 3045;
constexpr int16_t ID_BP_BORDER = 3050;
constexpr int16_t ID_BP_HEADER = 3055;
constexpr int16_t ID_BP_FOOTER = 3060;
constexpr int16_t ID_BP_MARGIN_BASE = 3065; // + 5 x margin
constexpr int16_t ID_BP_HEADER_TEXT = 3085;
constexpr int16_t ID_BP_FOOTER_TEXT = 3090;
constexpr int16_t ID_BP_WORKFLOW_FONT_FACE = 3095;
constexpr int16_t ID_BP_WORKFLOW_FONT_SIZE = 3100;
constexpr int16_t ID_BP_WORKFLOW_FONT_BOLD = 3105;
constexpr int16_t ID_BP_WORKFLOW_FONT_ITALIC = 3110;
constexpr int16_t ID_BP_TEXT_FONT_FACE = 3115;
constexpr int16_t ID_BP_TEXT_FONT_SIZE = 3120;
constexpr int16_t ID_BP_TEXT_FONT_BOLD = 3125;
constexpr int16_t ID_BP_TEXT_FONT_ITALIC = 3130;
constexpr int16_t ID_BP_RESERVED2 = 3135;
constexpr int16_t ID_BP_DATA_DISPLAY = 3140;
constexpr int16_t ID_BP_DISPLAY_WORD2 = 3145;
constexpr int16_t ID_BP_DISPLAY_WORD3 = 3150;
constexpr int16_t ID_BP_INPUT_MODEL = 3155;
constexpr int16_t ID_BP_CURRENCY = 4161;
constexpr int16_t ID_BP_ICURRENCY = 4162;
constexpr int16_t ID_BP_ICURRDIGITS = 4163;
constexpr int16_t ID_BP_INEGCURR = 4164;
constexpr int16_t ID_BP_USE_CURRENCY = 4165;
constexpr int16_t ID_BP_WORKFLOW_COUNTER = 4110;

// A default font of the map: face (empty for none), point size and style.
struct MapDefaultFont {
    VString face;
    int16_t pointSize{0};
    int16_t bold{0};
    int16_t italic{0};
};

class WfBusProcess : public WfStorableObject {
    V_DECLARE_CLASS(WfBusProcess)
public:
    // An empty map, to be filled by restore.
    WfBusProcess();
    explicit WfBusProcess(KelvoModel*);
    // A new map of that name with its Primary Workflow.
    WfBusProcess(const char* name, KelvoModel*);
    ~WfBusProcess() override;
    WfBusProcess(const WfBusProcess&) = delete;
    WfBusProcess& operator=(const WfBusProcess&) = delete;

    // The settings of a new map (page setup and currency from the settings, number and
    // currency formats from WIN.INI); the components stay.
    void reset() override;

    void store(StorageSeq& seq) override;
    void restore(StorageSeq& seq) override;
    // As restore; the currency question at its end names openedPath, the file the map
    // was read from (the path stored in the file when null).
    void restore(StorageSeq& seq, const char* openedPath);
    // Every nested workflow, conditional, link and free text of seq, in that order of
    // groups, appended to into; ids and owners are left as read.
    void restoreComponents(VOrdCollect& into, StorageSeq& seq);

    // Components.
    int16_t addComponent(WfComponent* component);
    int16_t addComponentWithId(WfComponent* component, int16_t newId);
    // 0, and the component stays the caller's, when another component has the id.
    int16_t insertComponent(WfComponent* component, int16_t newId);
    int16_t reinsertComponent(WfComponent* component);
    int16_t removeComponent(WfComponent* component);
    WfComponent* componentById(int16_t wanted) const;
    // A component took another id of its own accord (its restore): when it is one of the
    // map's, the lookups by id follow.
    void componentRenumbered(WfComponent* component, int16_t oldId);
    void setOwners();
    // A new list of the workflows in component order; the caller deletes the list only.
    VOrdCollect* newWorkflowList() const;
    // The Primary Workflow; null when primaryId names no workflow.
    WfWorkflow* primaryWorkflow() const;

    // Findings.
    void addError(LinkError* finding);
    // 1 when nothing is missing: the map's name, and each workflow's and conditional's
    // own check.
    int16_t checkSummary();

    // Texts, page setup and fonts.
    const char* name() const { return processName.gets(); }
    const char* title();
    float margin(int16_t index) const;
    float setMargin(int16_t index, float inches);
    int16_t takeWorkflowFont(const MapDefaultFont* font);
    int16_t takeTextFont(const MapDefaultFont* font);
    int16_t applyWorkflowFont(MapDefaultFont* font) const;
    int16_t applyTextFont(MapDefaultFont* font) const;

    // Number and currency formatting over WIN.INI [intl].
    void loadCurrencySettings();
    void loadNumberSettings();
    // Offers WIN.INI's currency settings where they differ from the map's; always 1. The
    // question names questionPath (this map's path when null).
    int16_t checkCurrencySettings(const char* questionPath = nullptr);
    // 1 with the digits of the value's magnitude, or 0 with "<Overflow>".
    int16_t formatNumber(double value, VString& out) const;
    int16_t formatMoney(double value, VString& out) const;

    // Structure and structural edits.
    int16_t linksFrom(WfComponent* component, VOrdCollect& out) const;
    int16_t linksTo(WfComponent* component, VOrdCollect& out) const;
    int16_t linksFromWithSlots(WfComponent* component, VOrdCollect& out, int16_t* slots) const;
    // Moves the component at order[k] to slots[k] for every k of the n entries.
    void reorderComponents(const int16_t* slots, const int16_t* order, int16_t n);
    int16_t pasteComponents(VOrdCollect& pasted);
    int16_t renumberPasted(VOrdCollect& pasted);
    int16_t setCollapsed(WfWorkflow* workflow, int16_t collapse);
    int16_t collectSubordinates(WfComponent* from, VOrdCollect& out, int16_t parentId,
                                int16_t rootId) const;
    void expandAll();
    int16_t linkedWorkflows(WfWorkflow* workflow, VOrdCollect& out) const;
    int16_t predecessorWorkflows(WfWorkflow* workflow, VOrdCollect& out) const;

    // Filled by the analysis.
    int16_t checkAndRecalculate(int16_t compute);
    int16_t setInputModel(int16_t model);
    void clearErrors();
    int16_t countErrors();
    int16_t countWarnings();
    int16_t computeAllPhases();
    // Finding 27 for wf when another workflow has its name; that workflow, or null.
    WfWorkflow* checkNames(WfWorkflow* wf);
    int16_t checkAllNames();
    // Deletes every finding equal to an earlier one; the number deleted.
    int16_t removeDuplicateErrors();

    uint16_t mapKind{MAP_KIND_TESSALY};
    uint16_t mapVersion{MAP_VERSION};
    int16_t newFile{0};
    int16_t modified{0};
    int16_t recalcNeeded{1};
    int16_t readOnly{0};
    int16_t dataDisplay{0};
    int16_t displayWord2{0};
    int16_t displayWord3{0};
    // Owns its components. Their ids change only through the business process, which keeps
    // them indexed; a list changed elsewhere is indexed anew at the next lookup.
    VOrdCollect components;
    VPathString path;
    VString titleText;
    VString processName;
    VString owner;
    VString mapAuthor;
    Date creationDate;
    VString processVersion;
    int16_t lastId{0};
    int16_t primaryId{0};
    int16_t reservedWord{0};
    int16_t border{0};
    int16_t footer{0};
    int16_t header{0};
    float margins[4]{};
    VString headerText;
    VString footerText;
    MapDefaultFont workflowFont;
    MapDefaultFont textFont;
    int16_t reservedWord2{0};
    VString sCurrency;
    int16_t iCurrency{0};
    int16_t iCurrDigits{2};
    int16_t iNegCurr{0};
    VString sThousand;
    VString sDecimal;
    int16_t iDigits{2};
    int16_t iLzero{1};
    int16_t useCurrency{1};
    int16_t workflowCounter{0};
    int16_t inputModel{1};
    // The Primary Workflow's totals of the last computation; not stored.
    CycleTime computedTotalTime;
    CycleCost computedTotalValue;
    // Null until the first finding; owns the collection and every finding in it.
    VOrdCollect* findings{nullptr};

private:
    // The number of errors among the findings as it was at their last counted change: a
    // walk asks it at each workflow it ends, and a map can have thousands of warnings.
    struct ErrorTally {
        const VOrdCollect* list{nullptr};
        uint32_t changes{0};
        int16_t errors{0};
    };
    ErrorTally errorTally;

    void construct();
    void releaseFindings();
    // The component list, changed by the map itself, in step with its index.
    void listAdd(WfComponent* component);
    bool listRemove(WfComponent* component);
    // After a restore: lastId covers every id, and repeated ids and id 0 are given fresh
    // ones.
    void repairIds();

    mutable ComponentIndex componentIndex;
};

// Inserts one character before position (0: before the first).
void insertChar(VString& text, size_t position, char c);
