// Running the grabbers and taking their frames in.
#include "capturer/Capturer2.h"
#include "frames/FrameConversion.h"
#include "model/NoThrow.h"
#include "platform/WinSynch.h"

namespace capture {

// Null processors makes the capturer the processor of every slot, through its own ProcessFrame.
// The pointers are kept but not owned: Start, OnFrame and Stop use them, so the processors must
// live until they are replaced or Close has run.
bool Capturer2::SetFrameProcessors(std::int32_t count, ICameraFrameProcessor* const* processors) {
  if (running_) return Fail(kStatusWrongState);
  // vector::assign must not read from the vector it fills.
  if (processors != nullptr && processors == processors_.data()) return Fail(kStatusBadParameter);
  const auto slots = static_cast<std::size_t>(std::max(count, 0));
  const bool stored = RunWithoutThrowing([&] {
    if (processors != nullptr) {
      processors_.assign(processors, processors + slots);
    } else {
      processors_.assign(slots, this);
    }
  });
  return stored ? Succeed() : Fail(kStatusOutOfMemory);
}

// Refused while running as processors are: a streaming thread reads both.
bool Capturer2::SetFrameCallbacks(std::int32_t count, const FrameCallback* callbacks,
                                  void* const* data) {
  if (running_) return Fail(kStatusWrongState);
  const auto slots = static_cast<std::size_t>(std::max(count, 0));
  if (slots > 0 && callbacks == nullptr) return Fail(kStatusBadParameter);
  const bool stored = RunWithoutThrowing([&] {
    // Open calls Close, which empties both tables, so callbacks are set between Open and Start.
    // OnFrame uses one just where the slot has no processor.
    callbacks_.assign(callbacks, callbacks + slots);
    if (data != nullptr) {
      callbackData_.assign(data, data + slots);
    } else {
      // OnFrame checks the size of callbacks_ alone before it reads callbackData_, so both need
      // the same length.
      callbackData_.assign(slots, nullptr);
    }
  });
  return stored ? Succeed() : Fail(kStatusOutOfMemory);
}

// Applies to grabbers made from now on; a kept cachedGrabber_ stays until Close.
void Capturer2::SetGrabberFactory(GrabberFactory factory, void* argument) {
  factory_ = factory;
  factoryArgument_ = argument;
}

// True reports failure, which is how StartGathering reads it.
bool Capturer2::Start() {
  if (running_) return Fail(kStatusOnlyOnce);
  for (std::size_t slot = 0; slot < grabbers_.size(); ++slot) {
    ICameraFrameProcessor* processor = slot < processors_.size() ? processors_[slot] : nullptr;
    if (processor != nullptr) processor->BeginCapture(widths_[slot], heights_[slot]);
    if (grabbers_[slot].video->Run() < 0) {
      // Undoes the Run calls made so far: a failure in slot 2 stops grabbers 0 and 1.
      for (std::size_t earlier = 0; earlier < slot; ++earlier) grabbers_[earlier].video->Stop();
      if (processor != nullptr) processor->EndCapture();
      return Fail(kStatusBadParameter);
    }
  }
  // Set last, so OnFrame drops frames that arrive while some slots are not yet running.
  running_ = true;
  return Succeed();
}

bool Capturer2::Stop() {
  if (!running_) return Fail(kStatusWrongState);
  // Cleared first, so that OnFrame turns away frames that arrive while the grabbers stop.
  running_ = false;
  for (std::size_t slot = 0; slot < grabbers_.size(); ++slot) {
    grabbers_[slot].video->Stop();
    if (slot < processors_.size() && processors_[slot] != nullptr) processors_[slot]->EndCapture();
  }
  // A held set goes back now that capture no longer runs, unless a gathering
  // thread that outlived StopThread's wait still holds it: that thread gives
  // it back itself.
  if (!GatheringThreadLives()) GiveBackHeldSet();
  return Succeed();
}

void Capturer2::OnFrame(IFrameImageData* frame) {
  if (frame == nullptr || !running_ || slotCount_ == 0) return;
  const std::int32_t device = frame->GetSourceId().device;
  if (device < 0 || device >= kMaxDevices) return;
  const std::int32_t slot = deviceMap_[static_cast<std::size_t>(device)];
  if (slot < 0 || slot >= slotCount_) return;
  const auto at = static_cast<std::size_t>(slot);
  ICameraFrameProcessor* processor = at < processors_.size() ? processors_[at] : nullptr;
  const FrameCallback callback = at < callbacks_.size() ? callbacks_[at] : nullptr;

  // The copy is ended here unless its queue took it, also when a processor,
  // a callback or the queue throws.
  IFrameImageData* copy = nullptr;
  RunWithoutThrowing([&] {
    copy = frame->CreateEmpty();
    if (copy == nullptr) return;
    if (processor != nullptr || callback != nullptr) {
      const bool refused = processor != nullptr ? processor->ProcessFrame(copy, frame)
                                                : callback(copy, frame, callbackData_[at]) != 0;
      // Leaves just the lambda: nothing is queued, the event is not set and the copy is ended
      // below.
      if (refused) return;
      queues_[at]->Push(copy);
      copy = nullptr;
    }
    // Comes after Push, so a woken CollectFrameSet finds the frame in its queue. With neither
    // processor nor callback nothing is queued, yet the event is still set.
    SetEvent(frameArrived_);
  });
  if (copy != nullptr) copy->ReleaseIfOwned();
}

// The default processor. True refuses the frame, so OnFrame does not queue it.
bool Capturer2::ProcessFrame(IFrameImageData* destination, IFrameImageData* source) {
  if (destination == nullptr || source == nullptr) return true;
  return ProcessGrabbedFrame(*destination, *source);
}

}  // namespace capture
