/*
 * Carries out what a GrabberScript describes. Make builds a FakeGrabber that keeps a reference to
 * the script, and a successful open adds it to the script's list, where Push, PushAged and Sink
 * find it by device. Pushed and streamed frames both go to the sink through Deliver. The script's
 * mutex guards the lists that grabbers fill in, and the script has to outlive its grabbers, whose
 * destructor still takes that mutex.
 */
#include "capture/FakeGrabber.h"

#include <algorithm>
#include <cstring>

#include "capture/DibFrames.h"
#include "capturer/CaptureClock.h"
#include "frames/FrameImageData.h"
#include "platform/WinTime.h"

namespace capturetest {

using capture::IMultipletCapabilities;

// A device's capability list as the script gives it.
class FakeCapabilities final : public IMultipletCapabilities {
 public:
  // Copies the list, so a later change to the script does not show in an object already handed
  // out.
  explicit FakeCapabilities(const GrabberScript& script) : list_(script.capabilities) {}
  std::int32_t GetRowCount() override { return 1; }
  std::int32_t GetMultipletNameA(char*) override { return -1; }
  std::int32_t GetMultipletNameW(char16_t*) override { return -1; }
  std::int32_t GetRowNameA(std::int32_t, char*) override { return -1; }
  std::int32_t GetRowNameW(std::int32_t, char16_t*) override { return -1; }
  std::int32_t GetCapabilityCount(std::int32_t row) override {
    return row == 0 ? static_cast<std::int32_t>(list_.size()) : -1;
  }
  bool IsRowInUse(std::int32_t) override { return false; }
  bool IsCurrentCapability(std::int32_t, std::int32_t) override { return false; }
  std::int32_t GetCapabilitySize(std::int32_t row, std::int32_t capability, std::int32_t* pWidth,
                                 std::int32_t* pHeight) override {
    if (!Listed(row, capability)) return -1;
    *pWidth = list_[static_cast<std::size_t>(capability)].width;
    *pHeight = list_[static_cast<std::size_t>(capability)].height;
    return 0;
  }
  std::int32_t GetCapabilityRate(std::int32_t row, std::int32_t capability, float* pRate) override {
    if (!Listed(row, capability)) return -1;
    *pRate = list_[static_cast<std::size_t>(capability)].rate;
    return 0;
  }
  std::int32_t GetCapabilityLayout(std::int32_t, std::int32_t, std::int32_t*, std::int32_t*,
                                   std::int32_t*) override {
    return -1;
  }
  // Ends the object's life, so it has to be created with new, as GetDeviceCapabilities does, and
  // not touched after this call.
  void Delete() override { delete this; }

 private:
  // Row 0 is the only row. With the script's two default capabilities, indexes 0 and 1 are listed
  // and 2 is refused, leaving the caller's outputs unwritten.
  bool Listed(std::int32_t row, std::int32_t capability) const {
    return row == 0 && capability >= 0 && capability < static_cast<std::int32_t>(list_.size());
  }
  std::vector<GrabberScript::Capability> list_;
};

class FakeGrabber final : public capture::IVideoGrabber2,
                          public capture::IBCommonObj,
                          public capture::IVideoGrabber2Utilities,
                          public capture::IVideoGrabber2Properties,
                          public capture::IVideoGrabber2Capabilities,
                          public capture::IBEnumerator {
 public:
  explicit FakeGrabber(GrabberScript& script) : script_(script) { ++script_.liveGrabbers; }
  ~FakeGrabber() override {
    // The streaming thread uses the sink and the pixels, so it is joined before the members are
    // destroyed; destroying a joinable std::thread would end the program.
    StopStreaming();
    std::lock_guard lock(script_.mutex);
    // Takes the grabber off the list so that a later push cannot find a deleted object. A grabber
    // that never opened is not in it, and the erase then does nothing.
    std::erase(script_.opened, this);
    --script_.liveGrabbers;
  }

  const char* GetName() override { return "IVideoGrabber2"; }
  const char* GetVersion() override { return "2.0"; }
  const char* GetStatusText(std::int32_t) override { return nullptr; }
  const char* GetLastStatusText() override { return nullptr; }
  std::int32_t GetLastStatus() override { return 0; }

  // Each base has its own address within the object, so the cast to the asked interface must
  // happen before the pointer becomes void*. The caller has to cast back to that same interface.
  void* GetInterface(const char* name) override {
    const std::string_view asked(name);
    if (asked == "Enumerator") {
      return script_.answersEnumerator ? static_cast<capture::IBEnumerator*>(this) : nullptr;
    }
    if (asked == "IVideoGrabber2") return static_cast<capture::IVideoGrabber2*>(this);
    if (asked == "IVideoGrabber2Utilities") {
      return static_cast<capture::IVideoGrabber2Utilities*>(this);
    }
    if (asked == "IVideoGrabber2Properties") {
      return static_cast<capture::IVideoGrabber2Properties*>(this);
    }
    if (asked == "IVideoGrabber2Capabilities") {
      return static_cast<capture::IVideoGrabber2Capabilities*>(this);
    }
    return nullptr;
  }
  // There is no reference count: the first Release deletes the grabber.
  std::int32_t Release() override {
    delete this;
    return 0;
  }

  std::int32_t OpenByCapability(std::int32_t device, std::int32_t row, std::int32_t capability,
                                float rate, std::int32_t width, std::int32_t height,
                                capture::IVideoCallback* sink) override {
    return Opened({device, row, capability, rate, width, height}, sink);
  }
  std::int32_t Open(std::int32_t device, std::int32_t, float rate, std::int32_t width,
                    std::int32_t height, capture::IVideoCallback* sink) override {
    return Opened({device, -1, -1, rate, width, height}, sink);
  }
  // Without a frame period this starts no thread, and frames come only from pushes. With one, a
  // Stop is needed between two runs, because assigning to a joinable std::thread ends the program.
  std::int32_t Run() override {
    if (opening_.device == script_.failRunDevice) return -1;
    if (script_.framePeriodMilliseconds != 0) {
      // Cleared before the thread starts, since Stream returns at once when it finds the flag set,
      // as it is initially and after each stop.
      stop_ = false;
      streaming_ = std::thread([this] { Stream(); });
    }
    return 0;
  }
  std::int32_t Stop() override {
    StopStreaming();
    return 0;
  }
  std::int32_t Pause() override { return 0; }
  std::int32_t Resume() override { return 0; }

  std::int64_t GetCounter() override { return capture::PerformanceCounter(); }
  std::int64_t GetFrequency() override { return capture::PerformanceFrequency(); }
  capture::IFrameImageData* CreateFrameImageData() override { return nullptr; }
  std::int32_t ComInitialize(std::int32_t flag) override { return flag; }
  std::int32_t ComUninitialize(std::int32_t flag) override { return flag; }

  std::int32_t SetProperty(std::int32_t, std::int32_t property, std::int32_t value,
                           std::int32_t flags) override {
    {
      // The inner block releases the mutex before Property locks it again; std::mutex is not
      // recursive, so holding it across that call would deadlock.
      std::lock_guard lock(script_.mutex);
      script_.propertyWrites.push_back({property, value, flags});
    }
    return Property(property);
  }
  // Writes 7 and 1 for every property, even when the scripted result is a failure.
  std::int32_t GetProperty(std::int32_t, std::int32_t property, std::int32_t* pValue,
                           std::int32_t* pFlags) override {
    *pValue = 7;
    *pFlags = 1;
    return Property(property);
  }
  std::int32_t GetPropertyRange(std::int32_t, std::int32_t property, std::int32_t*, std::int32_t*,
                                std::int32_t*, std::int32_t*, std::int32_t*) override {
    return Property(property);
  }
  std::int32_t ReservedProperty1() override { return 0; }
  std::int32_t ReservedProperty2() override { return 0; }

  std::int32_t GetDeviceCount() override { return script_.deviceCount; }
  // The caller owns the result and frees it with Delete. With the default count of 2, devices 0
  // and 1 get a list, while -1 and 2 get null.
  IMultipletCapabilities* GetDeviceCapabilities(std::int32_t device) override {
    if (device < 0 || device >= script_.deviceCount) return nullptr;
    return new FakeCapabilities(script_);
  }

  std::int32_t Reset(const char*) override { return 1; }
  std::int32_t MoveNext() override { return 1; }
  std::int32_t GetCurrent(char*, std::int32_t*, std::int32_t) override { return 1; }

  std::int32_t Device() const { return opening_.device; }
  capture::IVideoCallback* Sink() const { return sink_; }

  // One bottom-up 24-bit frame of the opened size from the grabber's stack.
  void Deliver(std::int64_t counter, std::int64_t frequency) {
    const auto width = static_cast<std::uint16_t>(opening_.width);
    const auto height = static_cast<std::uint16_t>(opening_.height);
    // Keeps the buffer between frames; resize fills only newly added bytes with 0x40.
    pixels_.resize(std::size_t{DibStride(width)} * height, 0x40);
    capture::FrameImageData frame;
    frame.SetTimestamp(counter);
    frame.SetFrequency(frequency);
    frame.SetSourceId({opening_.device, 0});
    frame.SetData(pixels_.data());
    // Only the reported size shrinks: with 4 missing bytes, a 24-byte buffer is announced as 20
    // while the format still describes the whole frame.
    frame.SetDataSize(static_cast<std::int32_t>(pixels_.size()) - script_.missingBytes);
    frame.SetFormat(DibFormat(width, height, true, 3937), 0);
    frame.SetFormatCount(1);
    // The frame lives on this stack, so the sink must not keep the pointer after it returns. A
    // sink must have been set by a successful open.
    sink_->OnFrame(&frame);
  }

 private:
  std::int32_t Opened(const GrabberOpening& opening, capture::IVideoCallback* sink) {
    std::lock_guard lock(script_.mutex);
    // Recorded before the result is looked at, so refused openings are listed too. A refused
    // grabber takes no sink and does not join the opened list.
    script_.openings.push_back(opening);
    if (script_.openResult < 0) return script_.openResult;
    opening_ = opening;
    sink_ = sink;
    script_.opened.push_back(this);
    return 0;
  }
  std::int32_t Property(std::int32_t property) {
    std::lock_guard lock(script_.mutex);
    script_.propertyCalls.push_back(property);
    return script_.propertyResult;
  }
  void Stream() {
    while (!stop_) {
      Sleep(script_.framePeriodMilliseconds);
      // Checked again after the sleep, so that a stop made during it does not let one more frame
      // out.
      if (!stop_) Deliver(capture::PerformanceCounter(), capture::PerformanceFrequency());
    }
  }
  // May be called repeatedly, as by Stop and then the destructor: after the first join the thread
  // is no longer joinable. It waits out the current sleep or delivery, so a sink must not call it
  // from the streaming thread.
  void StopStreaming() {
    stop_ = true;
    if (streaming_.joinable()) streaming_.join();
  }

  GrabberScript& script_;
  GrabberOpening opening_{-1, -1, -1, 0, 0, 0};
  capture::IVideoCallback* sink_ = nullptr;
  std::vector<std::uint8_t> pixels_;
  std::atomic<bool> stop_{true};
  std::thread streaming_;
};

// The argument must point to a GrabberScript, as the cast cannot check it. The caller ends the
// grabber with Release.
capture::IBCommonObj* GrabberScript::Make(void* script) {
  return new FakeGrabber(*static_cast<GrabberScript*>(script));
}

// The lock covers only the search, so that a sink called by Push can use the grabber's property
// calls, which take the same mutex. The caller must therefore keep the grabber alive while using
// it. If several are open on the device, the first opened is returned.
FakeGrabber* GrabberScript::OpenedOn(std::int32_t device) {
  std::lock_guard lock(mutex);
  for (FakeGrabber* grabber : opened) {
    if (grabber->Device() == device) return grabber;
  }
  return nullptr;
}

void GrabberScript::Push(std::int32_t device, std::int64_t counter, std::int64_t frequency) {
  if (FakeGrabber* grabber = OpenedOn(device)) grabber->Deliver(counter, frequency);
}

capture::IVideoCallback* GrabberScript::Sink(std::int32_t device) {
  FakeGrabber* grabber = OpenedOn(device);
  return grabber != nullptr ? grabber->Sink() : nullptr;
}

void GrabberScript::PushAged(std::int32_t device, std::int64_t ageMicroseconds) {
  // Ten ticks make a microsecond at Push's default frequency of 10,000,000 per second, so an age
  // of 1,000 microseconds takes 10,000 ticks off the counter.
  Push(device, capture::PerformanceCounter() - ageMicroseconds * 10);
}

}  // namespace capturetest
