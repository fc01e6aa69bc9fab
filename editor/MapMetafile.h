// A display whose drawing is recorded as a Windows metafile. The finished recording goes to
// the clipboard as a metafile picture or to a disk file in the placeable metafile format.
#pragma once

#include "platform/base/VString.h"
#include "platform/views/VDisplay.h"

#include <cstdint>

class VRectangle;

class MapMetafile : public VDisplay {
    V_DECLARE_CLASS(MapMetafile)
public:
    // A recording kept in memory.
    MapMetafile() = default;
    // A recording that goes straight into the named disk file.
    explicit MapMetafile(const char* fileName);
    ~MapMetafile() override;

    // The recording's device context; the outermost call opens a new recording.
    HDC getHndl() override;
    // Finishes the recording when the outermost call is matched; 0 when no call is open.
    BOOL ungetHndl() override;
    HMETAFILE metafile() const { return finished; }

    // Puts the picture on the clipboard, emptying it first when empty is set; 1 when the
    // clipboard could be opened for the owner window, else 0.
    int16_t copyToClipboard(HWND owner, const VRectangle* bounds, int16_t empty);
    // A new clipboard picture record (with its own copy of the recording); 0 without a
    // finished recording or when memory runs out.
    HGLOBAL pictureHandle(const VRectangle* bounds);
    static int16_t checksum(const int16_t* words, int16_t count);
    // The placeable metafile file: 1 on success; 0 without a finished recording, when the
    // file cannot be created, or when a write fails (the partial file is then removed).
    int16_t writeFile(const char* path, const VRectangle* bounds);

private:
    VString fileName;
    HMETAFILE finished{0};
};
