#include "platform/FaultSeams.h"

#if defined(GLIMRA_TEST_SEAMS)

#include <array>
#include <atomic>
#include <cstddef>

namespace platform {
namespace {

constexpr std::size_t kSeamCount = static_cast<std::size_t>(FaultSeam::kCount);

// The error and action are stored before the countdown and read after a hit
// has won it, so the one thread that meets a process-wide fault sees the
// arming that set it.
struct ProcessArming {
  std::atomic<std::uint64_t> hitsLeft{0};
  std::atomic<std::uint32_t> error{0};
  std::atomic<void (*)()> action{nullptr};
};

struct ThreadArming {
  std::uint64_t hitsLeft = 0;
  std::uint32_t error = 0;
  void (*action)() = nullptr;
};

std::array<std::atomic<std::uint64_t>, kSeamCount> hits{};
std::array<ProcessArming, kSeamCount> processArmings;
thread_local std::array<ThreadArming, kSeamCount> threadArmings{};
thread_local std::uint32_t lastError = 0;

std::size_t IndexOf(FaultSeam seam) { return static_cast<std::size_t>(seam); }

// True for the hit that takes the countdown from 1 to 0.
bool CountDown(std::atomic<std::uint64_t>& hitsLeft) {
  std::uint64_t left = hitsLeft.load();
  while (left != 0 && !hitsLeft.compare_exchange_weak(left, left - 1)) {
  }
  return left == 1;
}

// Counts the hit and, when it meets a fault, runs the fault's action and
// keeps its error for the thread. The thread's own arming is asked first; a
// hit counts towards both scopes.
bool Reach(FaultSeam seam) noexcept {
  const std::size_t index = IndexOf(seam);
  hits[index].fetch_add(1, std::memory_order_relaxed);

  ThreadArming& mine = threadArmings[index];
  const bool threadFault = mine.hitsLeft != 0 && --mine.hitsLeft == 0;
  const bool processFault = CountDown(processArmings[index].hitsLeft);
  if (!threadFault && !processFault) return false;

  const ProcessArming& shared = processArmings[index];
  lastError = threadFault ? mine.error : shared.error.load();
  if (void (*const action)() = threadFault ? mine.action : shared.action.load()) action();
  return true;
}

}  // namespace

bool FaultSeamHit(FaultSeam seam) noexcept { return Reach(seam); }

void FaultSeamPass(FaultSeam seam) noexcept { Reach(seam); }

std::uint32_t LastFaultSeamError() noexcept { return lastError; }

void ArmFaultSeam(FaultSeam seam, const FaultArming& arming) noexcept {
  const std::size_t index = IndexOf(seam);
  if (arming.scope == SeamScope::kThisThread) {
    threadArmings[index] = {arming.hit, arming.error, arming.action};
    return;
  }
  ProcessArming& shared = processArmings[index];
  shared.hitsLeft = 0;
  shared.error = arming.error;
  shared.action = arming.action;
  shared.hitsLeft = arming.hit;
}

void DisarmFaultSeam(FaultSeam seam) noexcept {
  const std::size_t index = IndexOf(seam);
  threadArmings[index] = {};
  processArmings[index].hitsLeft = 0;
}

std::uint64_t FaultSeamHits(FaultSeam seam) noexcept {
  return hits[IndexOf(seam)].load(std::memory_order_relaxed);
}

}  // namespace platform

#endif
