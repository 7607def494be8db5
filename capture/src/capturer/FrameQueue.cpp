/*
 * Keeps frames in a doubly linked list under a semaphore and picks the one nearest a target time.
 * Push adds at the newest end, while CollectFrameSet calls Prepare, PickClosestFrame and
 * TakeSelected in that order. The selection ties them together: the search sets it, Push spares
 * the selected node and TakeSelected clears it. A queued frame belongs to the queue until
 * TakeSelected hands it out or DropOldest ends it.
 */
#include "capturer/FrameQueue.h"

#include <limits>

#include "capture/BStatus.h"
#include "capturer/CaptureClock.h"
#include "platform/WinHandle.h"
#include "platform/WinSynch.h"

namespace capture {
namespace {

constexpr std::uint64_t kNoDistance = std::numeric_limits<std::int64_t>::max();

bool IsMarker(IFrameImageData& frame) {
  return frame.GetTimestamp() == kMarkerTimestamp && frame.GetFrequency() == kMarkerTimestamp;
}

// Subtracts the smaller from the larger, as unsigned 5 - 8 would wrap to a huge distance.
std::uint64_t Distance(std::uint64_t a, std::uint64_t b) { return a > b ? a - b : b - a; }

}  // namespace

FrameQueue::FrameQueue() {
  matchEvent_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  lock_ = CreateSemaphoreW(nullptr, 1, 65536, nullptr);
  // No destructor runs after a throwing constructor, so a handle that was made is closed here.
  if (matchEvent_ == nullptr || lock_ == nullptr) {
    if (matchEvent_ != nullptr) CloseHandle(matchEvent_);
    if (lock_ != nullptr) CloseHandle(lock_);
    throw static_cast<int>(kStatusFailure);
  }
}

FrameQueue::~FrameQueue() {
  while (oldest_ != nullptr) DropOldest();
  CloseHandle(lock_);
  CloseHandle(matchEvent_);
}

void FrameQueue::Lock() { WaitForSingleObject(lock_, INFINITE); }

void FrameQueue::Unlock() { ReleaseSemaphore(lock_, 1, nullptr); }

// Needs a non-null oldest_, and the lock held unless the queue is being destroyed.
void FrameQueue::DropOldest() {
  FrameQueueNode* node = oldest_;
  oldest_ = node->newer;
  if (oldest_ != nullptr) {
    oldest_->older = nullptr;
  } else {
    newest_ = nullptr;
  }
  if (selected_ == node) selected_ = nullptr;
  --count_;
  node->frame->ReleaseIfOwned();
  delete node;
}

void FrameQueue::Push(IFrameImageData* frame) {
  // Allocated before Lock, so a throw cannot leave the queue locked.
  auto* node = new FrameQueueNode();
  node->frame = frame;
  Lock();
  // With 32 frames queued the oldest goes and the count stays 32; if the oldest is the selected
  // one, the queue grows to 33 instead.
  if (count_ + 1 > kCapacity && !oldest_->selected) DropOldest();
  node->older = newest_;
  if (newest_ != nullptr) {
    newest_->newer = node;
  } else {
    oldest_ = node;
  }
  newest_ = node;
  ++count_;
  Unlock();
}

void FrameQueue::Prepare(std::uint64_t targetMicroseconds, std::uint64_t windowMicroseconds) {
  // A full queue's Push compares its oldest node with the selected one.
  Lock();
  target_ = targetMicroseconds;
  window_ = windowMicroseconds;
  selected_ = nullptr;
  Unlock();
  ResetEvent(matchEvent_);
}

void FrameQueue::PickClosestFrame() {
  Lock();
  FrameQueueNode* best = nullptr;
  // A marker is taken whatever the window; a timed frame only below it.
  bool within = false;
  std::uint64_t bestDistance = kNoDistance;
  for (FrameQueueNode* node = newest_; node != nullptr; node = node->older) {
    IFrameImageData& frame = *node->frame;
    if (IsMarker(frame)) {
      best = node;
      within = true;
      break;
    }
    const std::uint64_t time = Microseconds(static_cast<std::uint64_t>(frame.GetTimestamp()),
                                            static_cast<std::uint64_t>(frame.GetFrequency()));
    const std::uint64_t distance = Distance(time, target_);
    // Strict, so of two equally distant frames the newer wins. With target 1000000 and window
    // 66666, frames at 1040000 and 950000 are 40000 and 50000 away: the first is chosen and lies
    // within.
    if (distance < bestDistance) {
      bestDistance = distance;
      best = node;
      within = distance < window_;
    }
    node->selected = false;
  }
  if (within) {
    selected_ = best;
    best->selected = true;
  }
  // Set also when nothing was selected: CollectFrameSet's wait must end, and HasFrame tells the
  // outcome.
  SetEvent(matchEvent_);
  Unlock();
}

IFrameImageData* FrameQueue::TakeSelected() {
  Lock();
  while (oldest_ != selected_) DropOldest();
  FrameQueueNode* node = selected_;
  oldest_ = node->newer;
  if (oldest_ != nullptr) {
    oldest_->older = nullptr;
  } else {
    newest_ = nullptr;
  }
  --count_;
  selected_ = nullptr;
  Unlock();
  IFrameImageData* frame = node->frame;
  delete node;
  return frame;
}

}  // namespace capture
