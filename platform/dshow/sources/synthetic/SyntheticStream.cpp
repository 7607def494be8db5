/*
 * Delivers drawn frames on a fixed schedule. Each NextFrame call works out its frame's due time
 * from the start time and the frame index, sleeps until then, draws the scene, encodes it into the
 * caller's buffer and records when it was made. Since due times count from the start and not from
 * the previous frame, a slow caller does not shift the schedule. Interrupt ends a running wait,
 * and every later one, through a flag that is not reset.
 */
#include "sources/synthetic/SyntheticStream.h"

#include "platform/Clock.h"

namespace platform::dshow::sources::synthetic {

namespace {

// In virtual time the clock moves only when a test advances it: the wait
// looks again after this much host time.
constexpr std::chrono::milliseconds kVirtualPoll{1};

}  // namespace

// The schedule starts at construction. A set actualRate changes the pacing alone, as the encoder
// still gets the listed format. At 30 frames a second the period is 33,333,333 ns, with the
// fraction dropped.
SyntheticStream::SyntheticStream(const CaptureFormat& format, const Faults& faults,
                                 std::shared_ptr<std::atomic<bool>> present,
                                 std::unique_ptr<SceneRenderer> scene,
                                 std::shared_ptr<FramesMadeRecord> made)
    : format_(format),
      faults_(faults),
      present_(std::move(present)),
      scene_(std::move(scene)),
      made_(std::move(made)),
      encoder_(format),
      canvas_(format.width, format.height),
      start_(platform::ReadClock().monotonic),
      period_(std::chrono::nanoseconds(static_cast<std::int64_t>(
          1e9 / faults.actualRate.value_or(format.rate)))) {}

bool SyntheticStream::WaitUntil(std::chrono::nanoseconds due) {
  std::unique_lock guard(lock_);
  for (;;) {
    if (stopping_) return false;
    const std::chrono::nanoseconds now = platform::ReadClock().monotonic;
    if (now >= due) return true;
    std::chrono::nanoseconds host = platform::HostTimeFor(due - now);
    if (host <= std::chrono::nanoseconds::zero()) host = kVirtualPoll;
    interrupted_.wait_for(guard, host);
  }
}

FrameStatus SyntheticStream::NextFrame(std::span<BYTE> buffer, LONG& length, REFERENCE_TIME& time) {
  length = 0;
  if (format_.subtype == Subtype::kMpeg2Transport) {
    // Listed, never delivered: the stream waits until it is stopped.
    WaitUntil(std::chrono::nanoseconds::max());
    return FrameStatus::kStopped;
  }
  // With unplugAfter at 3, frames 0 to 2 are delivered and the fourth call clears the flag, which
  // is shared and so outlives this stream.
  if (faults_.unplugAfter && index_ >= *faults_.unplugAfter) *present_ = false;
  if (!*present_) return FrameStatus::kLost;

  std::chrono::nanoseconds offset = period_ * static_cast<std::int64_t>(index_);
  // With a 40 ms period and a 500 ms stall at frame 10, frame 9 is due at 360 ms, frame 10 at 900
  // ms and frame 11 at 940 ms.
  if (faults_.stall && index_ >= faults_.stall->frame) {
    offset += std::chrono::milliseconds(faults_.stall->milliseconds);
  }
  if (!WaitUntil(start_ + offset)) return FrameStatus::kStopped;
  // Looked at again because the camera may have been unplugged during the wait.
  if (!*present_) return FrameStatus::kLost;

  scene_->Draw(index_, canvas_);
  std::int64_t written = encoder_.Encode(canvas_, buffer);
  if (written < 0) return FrameStatus::kLost;
  // Counts from one: a corruptEvery of 5 hits frames 4, 9 and 14.
  if (faults_.corruptEvery && (index_ + 1) % *faults_.corruptEvery == 0) {
    written = encoder_.Corrupt(buffer, written);
  }
  length = static_cast<LONG>(written);
  // The stamp is the due time in 100 ns units, so late delivery does not show in it.
  time = offset.count() / 100;
  {
    std::lock_guard guard(made_->lock);
    made_->frames.made[index_ % kCaptureFramesKept] = platform::ReadClock().monotonic;
    made_->frames.count = index_ + 1;
  }
  ++index_;
  return FrameStatus::kFrame;
}

void SyntheticStream::Interrupt() {
  {
    // Set under the lock, so a waiter between its check and its sleep cannot miss the wake-up.
    std::lock_guard guard(lock_);
    stopping_ = true;
  }
  interrupted_.notify_all();
}

}  // namespace platform::dshow::sources::synthetic
