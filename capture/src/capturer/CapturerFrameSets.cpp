// Frame sets: gathering one frame per slot close to a common moment, handing
// the set out and taking it back.
#include "capturer/CaptureClock.h"
#include "capturer/Capturer2.h"
#include "platform/WinSynch.h"

namespace capture {

// Each pass searches every queue around one target time. The set is taken only when all queues
// have selected a frame, so a pass with one slot missing takes nothing and the next one starts
// from a new target. Passes repeat while some slot's frame arrives within frameWaitMilliseconds.
// Callers make sure that slotCount_ is not zero and that no set is held.
BStatus Capturer2::CollectFrameSet(const FrameSetTiming& timing) {
  std::uint64_t target = NowMicroseconds();
  if (WaitForSingleObject(frameArrived_, timing.frameWaitMilliseconds) != WAIT_OBJECT_0) {
    return kStatusNoFrames;
  }
  for (;;) {
    // Reset before the search, so that a frame arriving during it leaves the event set and the
    // next wait returns at once.
    ResetEvent(frameArrived_);
    for (const std::unique_ptr<FrameQueue>& queue : queues_) {
      queue->Prepare(target, timing.windowMicroseconds);
      queue->PickClosestFrame();
    }
    if (WaitForMultipleObjects(static_cast<DWORD>(slotCount_), matchEvents_.data(), TRUE,
                               timing.queueWaitMilliseconds) != WAIT_OBJECT_0) {
      return kStatusFailure;
    }
    bool complete = true;
    for (const std::unique_ptr<FrameQueue>& queue : queues_) complete &= queue->HasFrame();
    if (complete) break;
    target = NowMicroseconds();
    if (WaitForSingleObject(frameArrived_, timing.frameWaitMilliseconds) != WAIT_OBJECT_0) {
      return kStatusNoFrames;
    }
  }
  // From here the capturer holds these frames until GiveBackHeldSet ends them.
  for (std::size_t slot = 0; slot < queues_.size(); ++slot) {
    heldSet_[slot] = queues_[slot]->TakeSelected();
  }
  holdingSet_ = true;
  return kStatusOk;
}

bool Capturer2::WaitForFrameSet() {
  if (!running_ || slotCount_ == 0) return Fail(kStatusWrongState);
  // The gathering thread owns the held set while it lives, so it is asked
  // first; a set of the caller's and the thread never exist together.
  if (GatheringThreadLives()) return Fail(kStatusWrongState);
  // A new set would overwrite heldSet_ and lose the frames in it, so the caller has to give the
  // old one back first.
  if (holdingSet_) return Fail(kStatusOnlyOnce);
  const BStatus status = CollectFrameSet(PollingTiming(rateUnits_, slotCount_));
  return status == kStatusOk ? Succeed() : Fail(status);
}

// Runs on the gathering thread. Unlike in WaitForFrameSet, true means that a set was collected,
// and lastStatus_ is left alone.
bool Capturer2::GatherFrameSet() {
  if (!running_ || slotCount_ == 0 || holdingSet_) return false;
  return CollectFrameSet(GatheringTiming(rateUnits_)) == kStatusOk;
}

// Does nothing without a held set, so Close can call it after Stop already has.
void Capturer2::GiveBackHeldSet() {
  if (!holdingSet_) return;
  for (IFrameImageData*& frame : heldSet_) {
    if (frame != nullptr) frame->ReleaseIfOwned();
    frame = nullptr;
  }
  holdingSet_ = false;
}

bool Capturer2::ReleaseFrameSet() {
  if (GatheringThreadLives() || !holdingSet_ || !running_) return Fail(kStatusWrongState);
  GiveBackHeldSet();
  return Succeed();
}

// Never under a gathering thread, whose set it is.
void Capturer2::ReleaseHeldFrameSet() {
  if (running_ && !GatheringThreadLives()) GiveBackHeldSet();
}

IFrameImageData* Capturer2::HeldFrame(std::int32_t slot) {
  if (slotCount_ == 0 || GatheringThreadLives() || !holdingSet_) {
    Fail(kStatusWrongState);
    return nullptr;
  }
  if (slot < 0 || slot >= slotCount_) {
    Fail(kStatusBadParameter);
    return nullptr;
  }
  return heldSet_[static_cast<std::size_t>(slot)];
}

FrameFormat* Capturer2::GetFrameFormat(std::int32_t slot, std::int32_t index) {
  IFrameImageData* frame = HeldFrame(slot);
  if (frame == nullptr) return nullptr;
  FrameFormat* format = frame->GetFormat(index);
  if (format == nullptr) {
    Fail(kStatusBadParameter);
    return nullptr;
  }
  Succeed();
  return format;
}

void* Capturer2::FrameData(std::int32_t slot, std::int32_t plane, bool image) {
  IFrameImageData* frame = HeldFrame(slot);
  if (frame == nullptr) return nullptr;
  if (plane < 0 || plane >= frame->GetFormatCount()) {
    Fail(kStatusBadParameter);
    return nullptr;
  }
  // The plane check has shown that there is at least one format. Planes are taken to follow each
  // other at the size of the first: with stride 640 and height 240, plane 2 begins at 2 * 640 *
  // 240 = 307200.
  const FrameFormat& first = *frame->GetFormat(0);
  const std::uint64_t offset = std::uint64_t(plane) * first.stride * first.height;
  // A negative size counts as zero, since it would look huge in the unsigned comparison.
  if (std::uint64_t(std::max(frame->GetDataSize(), 0)) < offset) {
    Fail(kStatusTotalFailure);
    return nullptr;
  }
  Succeed();
  if (image) return frame->GetImage();
  return static_cast<std::uint8_t*>(frame->GetData()) + offset;
}

void* Capturer2::GetFramePlane(std::int32_t slot, std::int32_t plane) {
  return FrameData(slot, plane, false);
}

HNImage Capturer2::GetFrameImage(std::int32_t slot, std::int32_t plane) {
  return static_cast<HNImage>(FrameData(slot, plane, true));
}

}  // namespace capture
