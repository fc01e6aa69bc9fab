// The application model: the open maps, the default fonts of new workflows and annotated
// texts, the map author and directory, the map file commands, the four most recent files,
// and the settings file that holds them with the options of the settings record.
#pragma once

#include "frame/DosMapFileDI.h"
#include "platform/base/VObject.h"
#include "platform/base/VOrdCollect.h"
#include "platform/base/VString.h"

#include <cstdint>

class KelvoView;
class VFont;
class WfBusProcess;

// A default font as the model keeps it: the size is the font size of the class library.
struct ModelFont {
    VString face;
    int16_t size{0};
    int16_t bold{0};
    int16_t italic{0};
    int16_t charSet{0};
};

// The most recent files the list keeps.
constexpr int32_t RECENT_FILE_LIMIT = 4;

class KelvoModel : public VObject {
    V_DECLARE_CLASS(KelvoModel)
public:
    // Builds the act and state tables, then loads the settings and the recent files.
    KelvoModel();
    // Writes no settings; the open maps belong to their windows and stay.
    ~KelvoModel() override;
    KelvoModel(const KelvoModel&) = delete;
    KelvoModel& operator=(const KelvoModel&) = delete;

    // "new" + counter + ".qza"; the counter then grows.
    void newMapName(VString& out);
    // A new map among the open ones; null when it cannot be made.
    WfBusProcess* newMap();
    // Reads a map (a null path asks for the file) into a new business process among the
    // open ones, warning about Negotiation phases longer than Completion; null when it
    // cannot be read.
    WfBusProcess* openMap(const char* path, int16_t updateRecent);
    // 1 when no workflow of the Completion input model has a specified Negotiation longer
    // than its specified Completion; else 0 with their number and the first one's name.
    int16_t checkNegotiationPhases(WfBusProcess* process, int16_t& count, VString& firstName);
    // 1 when the map may close: it was not modified, or the user saved it or chose not to;
    // it then leaves the open maps.
    int16_t closeMap(WfBusProcess* process);

    // Copy a font into the model's font; 0 for a null font.
    int16_t takeWorkflowFont(VFont* font);
    int16_t takeTextFont(VFont* font);
    // Set a font from the model's; 0, the font unchanged, when it is null or the model's
    // face is empty.
    int16_t applyWorkflowFont(VFont* font);
    int16_t applyTextFont(VFont* font);

    // The recent files, kept in the settings file after every change. A path holding a
    // line break is never listed.
    void addRecentFile(const char* path);
    void removeRecentFile(const char* path);
    void loadRecentFiles();
    void saveRecentFiles();

    // The settings file: the load at start and the groups written by who changed them.
    void loadSettings();
    void saveDefaultSettings();
    void saveDisplaySettings();
    void saveFontSettings();
    void savePageSettings();
    void saveWindowSettings();
    // Holds each margin to 0 .. 3 inches; 1 (and message 4009 to the event log) when any
    // was changed.
    static int16_t clampMargins(float* top, float* left, float* bottom, float* right);

    ModelFont workflowFont;
    ModelFont textFont;
    VString MapPath;
    VString MapAuthor;
    VOrdCollect openMaps;
    DosMapFileDI mapFiles;
    KelvoView* mainView{nullptr};
    // VPathString entries, owned; most recent first, lower case.
    VOrdCollect recentFiles;
};
