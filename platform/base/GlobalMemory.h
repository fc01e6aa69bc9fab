// Windows global memory over a handle table: moveable blocks of exact size.
#pragma once

#include "platform/base/Win16.h"

constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GMEM_DDESHARE = 0x2000;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;

// Largest block the table hands out, as a 386 enhanced-mode block could be.
constexpr DWORD GLOBAL_BLOCK_LIMIT = 16u * 1024 * 1024;

// 0 when the block cannot be had.
HGLOBAL GlobalAlloc(UINT flags, DWORD bytes);
// Grows (with a zeroed tail under GMEM_ZEROINIT) or shrinks the block. The block always
// moves, so a pointer taken before is stale: lock again. 0 on failure, the block unchanged.
HGLOBAL GlobalReAlloc(HGLOBAL block, DWORD bytes, UINT flags);
// The block's bytes, valid until it is reallocated or freed; null for a bad handle.
void* GlobalLock(HGLOBAL block);
BOOL GlobalUnlock(HGLOBAL block);
// The exact size; 0 for a bad handle.
DWORD GlobalSize(HGLOBAL block);
// 0 on success, the handle when it names no block.
HGLOBAL GlobalFree(HGLOBAL block);

namespace globalMemory {
// Blocks currently allocated (for tests that look for leaks of handles).
int liveBlocks();
// Makes every allocation or growth past this many bytes in all fail; 0 lifts the limit.
void setLimitForTesting(DWORD totalBytes);
} // namespace globalMemory
