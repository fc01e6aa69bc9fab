// The disk side of the commands that read or write a whole map: open, save, save as, and
// the two exports, with the checks of a target file and of the kind and version of a map
// that was read, keeping the recent-files list in step.
#pragma once

#include "platform/base/VObject.h"
#include "platform/base/VPathString.h"
#include "platform/base/VString.h"

#include <cstdint>

class KelvoModel;
class MapView;
class VWindow;
class WfBusProcess;

// What the check of a target file found.
enum TargetStatus : int16_t {
    targetOk = 11101,
    targetExists = 11103,
    targetReadOnly = 11104,
    targetBadDirectory = 11106,
    targetSiblingMap = 11107,
};

// The report type and the file-type extension chosen in the last file dialog.
struct ExportChoice {
    int16_t reportType{0};
    char extension[5]{' ', 0, 0, 0, 0};
};
extern ExportChoice exportChoice;

class DosMapFileDI : public VObject {
    V_DECLARE_CLASS(DosMapFileDI)
public:
    DosMapFileDI() = default;

    // An existing directory becomes the map directory and the current directory (1).
    int16_t setMapDirectory(const char* path);
    // 1 when the business process now holds the map of the file; a null name asks for it.
    int16_t open(KelvoModel* model, VWindow* owner, WfBusProcess* process, const char* name,
                 int16_t updateRecent);
    int16_t readMap(VWindow* owner, WfBusProcess* process, VPathString* path, int16_t mode);
    // 1 to keep the map just read, 0 when the user drops it.
    int16_t checkVersion(VWindow* owner, WfBusProcess* process);
    // 1 when the map was written.
    int16_t save(KelvoModel* model, VWindow* owner, WfBusProcess* process, int16_t updateRecent);
    int16_t saveAs(KelvoModel* model, VWindow* owner, WfBusProcess* process, int16_t updateRecent);
    // 1 when a path was chosen (it is the business process's path now).
    int16_t saveAsDialog(VWindow* owner, WfBusProcess* process);
    TargetStatus classifyTarget(const char* path, int16_t askIfExists);
    // The chosen full path, owned by the caller; null when cancelled.
    VString* openFileDialog(VWindow* owner, VString* initialPath, const char* filter,
                            VString* title);
    VString* saveFileDialog(VWindow* owner, VString* initialPath, const char* filter,
                            VString* title, VString* defaultExtension, int16_t useTemplate,
                            WfBusProcess* customData);
    // 0 only when the user cancels the overwrite question.
    int16_t exportMetafile(VWindow* owner, MapView* view);
    int16_t exportValues(VWindow* owner, WfBusProcess* process);
    void setExportReportType(int16_t type) { exportChoice.reportType = type; }

    VPathString mapDirectory;
};
