// Resources of a module: the Windows calls that find, load and lock them, and LoadString.
// The program's own resources answer to PROGRAM_INSTANCE and to 0.
#pragma once

#include "platform/base/Win16.h"

#include <cstdint>
#include <string>

struct RcModule;

using HRSRC = uint16_t;
using LPCSTR = const char*;

constexpr HINSTANCE PROGRAM_INSTANCE = 1;

// A number standing in for a resource name or type, as Windows passes it.
inline LPCSTR MAKEINTRESOURCE(WORD id) {
    return reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(id));
}
inline bool IS_INTRESOURCE(LPCSTR name) {
    return reinterpret_cast<uintptr_t>(name) <= 0xFFFF;
}

#define RT_CURSOR MAKEINTRESOURCE(1)
#define RT_BITMAP MAKEINTRESOURCE(2)
#define RT_ICON MAKEINTRESOURCE(3)
#define RT_MENU MAKEINTRESOURCE(4)
#define RT_DIALOG MAKEINTRESOURCE(5)
#define RT_STRING MAKEINTRESOURCE(6)
#define RT_ACCELERATOR MAKEINTRESOURCE(9)
#define RT_RCDATA MAKEINTRESOURCE(10)
#define RT_GROUP_CURSOR MAKEINTRESOURCE(12)
#define RT_GROUP_ICON MAKEINTRESOURCE(14)

// Names and types compare without regard to case; "#123" names the number 123. 0 when the
// module has no such resource.
HRSRC FindResource(HINSTANCE instance, LPCSTR name, LPCSTR type);
// A global memory block holding a copy of the resource. Loading a loaded resource again
// hands out the same block and counts one more use. 0 on failure.
HGLOBAL LoadResource(HINSTANCE instance, HRSRC resource);
// The block's bytes until the last FreeResource; null for a bad handle.
void* LockResource(HGLOBAL loaded);
BOOL UnlockResource(HGLOBAL loaded);
// Counts one use less and frees the block after the last; 0 on success, as Windows answers.
BOOL FreeResource(HGLOBAL loaded);
// The resource's size in bytes; 0 for a bad handle.
DWORD SizeofResource(HINSTANCE instance, HRSRC resource);

// Copies at most size - 1 characters of string id and a terminator; the number copied, 0
// (and an empty buffer) for an id the module lacks.
int16_t LoadString(HINSTANCE instance, UINT id, char* buffer, int16_t size);
// The whole string id of the program's resources, empty when it has none.
std::string loadText(UINT id);

namespace resources {
// Another module (a test's own table); its instance handle, 0 when there is no room.
HINSTANCE addModule(const RcModule* module);
void removeModule(HINSTANCE instance);
} // namespace resources
