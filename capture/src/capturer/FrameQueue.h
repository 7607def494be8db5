// One slot's queue of processed frames, newest first, fed by the grabber's
// streaming thread and searched by the thread that gathers frame sets. A
// semaphore of count 1 serves as its lock; the match event tells the
// gatherer that a search has ended.
#pragma once

#include <cstdint>

#include "capture/IFrameImageData.h"
#include "model/CoreHeap.h"
#include "platform/WinTypes.h"

namespace capture {

struct FrameQueueNode : CoreAllocated {
  IFrameImageData* frame = nullptr;
  FrameQueueNode* older = nullptr;
  FrameQueueNode* newer = nullptr;
  // Chosen by the last search: a full queue does not drop it.
  bool selected = false;
};

class FrameQueue : public CoreAllocated {
 public:
  static constexpr std::int32_t kCapacity = 32;

  // Throws when the lock or the event cannot be made.
  FrameQueue();
  // Ends every queued frame.
  ~FrameQueue();
  FrameQueue(const FrameQueue&) = delete;
  FrameQueue& operator=(const FrameQueue&) = delete;

  // Queues a frame as the newest and takes it over; when the queue is full,
  // the oldest frame goes unless it is selected. Throws, leaving the frame
  // to the caller, when no node can be had.
  void Push(IFrameImageData* frame);

  // Sets the target time and window of the next search and forgets the
  // last one's choice.
  void Prepare(std::uint64_t targetMicroseconds, std::uint64_t windowMicroseconds);
  // Selects the frame closest to the target when its distance is below the
  // window (a frame exactly one window away is too far); a marker frame is
  // selected at once. Signals the match event.
  void PickClosestFrame();
  // The last search selected a frame, which is then within the window: the
  // search alone decides, so that a frame a full queue keeps for being
  // selected is always one that can be taken.
  bool HasFrame() const { return selected_ != nullptr; }
  // Drops the frames older than the selected one and hands the selected one
  // out; the queue keeps only newer frames. HasFrame must hold.
  IFrameImageData* TakeSelected();

  HANDLE MatchEvent() const { return matchEvent_; }
  std::int32_t Count() const { return count_; }

 private:
  void Lock();
  void Unlock();
  // Unlinks the oldest node and ends it with its frame.
  void DropOldest();

  std::int32_t count_ = 0;
  FrameQueueNode* newest_ = nullptr;
  FrameQueueNode* oldest_ = nullptr;
  HANDLE matchEvent_ = nullptr;
  HANDLE lock_ = nullptr;
  FrameQueueNode* selected_ = nullptr;
  std::uint64_t window_ = 0;
  std::uint64_t target_ = 0;
};

}  // namespace capture
