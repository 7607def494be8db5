// The one table of places where a test may make the code fail or watch it
// pass: every layer, from the platform up to the toolkit and the logon tool,
// asks here instead of keeping a switch of its own, so that a test arms any
// fault the same way.
//
// The code under test asks one question at a seam: FaultSeamHit where the
// point can fail (an allocation, a system call), FaultSeamPass where it only
// counts. A test arms the k-th hit from now, for the calling thread alone or
// for the whole process, and reads how often each seam was reached.
//
// Only builds with GLIMRA_TEST_SEAMS have the table. Everywhere else the
// questions are constant expressions that answer "no fault", so the seams
// cost nothing in a hot path, and the arming functions are not declared, so
// no library exports them.
#pragma once

#include <cstdint>

#include "platform/WinTypes.h"

namespace platform {

enum class FaultSeam : std::uint8_t {
  kCoreAllocation,           // a block, aligned block, string or error record of the core runtime
  kLocalAlloc,               // LocalAlloc gives no block
  kGdiPixelAllocation,       // a bitmap's pixel block cannot be had
  kGdiShortCopy,             // GetDIBColorTable or GetBitmapBits hands out one entry or byte fewer
  kLockWorkStation,          // LockWorkStation fails with the armed error
  kTokenInformationShort,    // GetTokenInformation succeeds but reports one byte less than it wrote
  kFileMoveBreakOff,         // MoveFileExW fails with the armed error, the target holding half the source
  kThrowSiteTraceGrowth,     // a throw-site trace cannot grow its block
  kTimeMarkerRead,           // (counts) the AM and PM markers are read from the registry
  kLogBackEndLease,          // (counts) a log statement has taken the live back-end
  kComObjectMade,            // (counts) an object of the COM layer is made
  kComObjectDeleted,         // (counts) an object of the COM layer is deleted
  kFingerNeighborSelection,  // (counts) neighbours are selected over all pairs of a minutiae set
  kGetVersionEx,             // GetVersionExW fails with the armed error
  kSetDlgItemText,           // SetDlgItemTextW fails with the armed error
  kCaptureFrameDropped,      // (counts) a captured frame is dropped: corrupt, or shorter than its format
  kSystemExportMissing,      // GetProcAddress finds the system module's entry point missing
  kAccountSidGone,           // LookupAccountSidW maps no account, as after one was deleted
  kFiberCallbackAwaited,     // (counts) FlsFree waits for a callback another thread's end runs
  kDuplicateHandle,          // DuplicateHandle fails with the armed error
  kGdiFontCreation,          // CreateFontIndirectW makes no font, failing with the armed error
  kGdiRowFilled,             // (counts) a fill has set one row of a bitmap's pixels
  kGdiPixelsAwaited,         // (counts) a call waits for pixels another thread reads or writes
  kCount
};

#if defined(GLIMRA_TEST_SEAMS)

enum class SeamScope : std::uint8_t {
  kThisThread,  // only hits on the arming thread count towards the fault
  kProcess,     // hits on every thread count; exactly one of them meets the fault
};

struct FaultArming {
  // The hit that meets the fault, counted from 1 at the arming; 0 arms nothing.
  std::uint64_t hit = 1;
  SeamScope scope = SeamScope::kThisThread;
  // What a failing system call reports as its error (LastFaultSeamError).
  std::uint32_t error = 0;
  // Run on the hitting thread when the fault is met, before the seam answers,
  // so that a test can hold a thread at that point.
  void (*action)() = nullptr;
};

// Counts a hit and answers whether this one meets an armed fault. A fault
// fires once: after it the seam is unarmed in that scope.
WINBASEAPI bool FaultSeamHit(FaultSeam seam) noexcept;
// Counts a hit of a point that never fails; an armed action still runs.
WINBASEAPI void FaultSeamPass(FaultSeam seam) noexcept;
// The error armed with the fault that the calling thread met last.
WINBASEAPI std::uint32_t LastFaultSeamError() noexcept;

// Replaces the seam's arming in the given scope.
WINBASEAPI void ArmFaultSeam(FaultSeam seam, const FaultArming& arming) noexcept;
// Unarms the seam for the process and for the calling thread; other threads'
// own armings stay.
WINBASEAPI void DisarmFaultSeam(FaultSeam seam) noexcept;
// How often the seam was reached by any thread since the process started.
WINBASEAPI std::uint64_t FaultSeamHits(FaultSeam seam) noexcept;

#else

constexpr bool FaultSeamHit(FaultSeam) noexcept { return false; }
constexpr void FaultSeamPass(FaultSeam) noexcept {}
constexpr std::uint32_t LastFaultSeamError() noexcept { return 0; }

#endif

}  // namespace platform
