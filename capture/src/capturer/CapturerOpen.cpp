// Opening and closing the capturer: the slots' arrays, queues and grabbers.
#include <algorithm>

#include "capture/CaptureObjects.h"
#include "capturer/Capturer2.h"
#include "model/NoThrow.h"
#include "platform/WinHandle.h"
#include "platform/WinSynch.h"

namespace capture {
namespace {

IBCommonObj* MakeVideoGrabber(void*) { return CreateCaptureObject("VideoGrabber2"); }

}  // namespace

Capturer2::Capturer2() : factory_(MakeVideoGrabber) {
  // Manual reset: a frame that arrives before CollectFrameSet waits keeps the event set, so the
  // wait does not miss it.
  frameArrived_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (frameArrived_ == nullptr) throw static_cast<int>(kStatusFailure);
}

Capturer2::~Capturer2() {
  // A gathering thread waits on frameArrived_, so Close has to see its end before the handle goes.
  Close();
  CloseHandle(frameArrived_);
}

// Never returns, so callers need no return after it. The status is set after Close, which would
// overwrite it with kStatusOk.
void Capturer2::FailOpen() {
  Close();
  lastStatus_ = kStatusFailure;
  throw static_cast<int>(kStatusFailure);
}

void Capturer2::StoreSlots(std::int32_t count, const std::int32_t* devices,
                           const std::int32_t* widths, const std::int32_t* heights) {
  // A capturer opened again lets go of its earlier grabbers first.
  Close();
  slotCount_ = count;
  // A count of 0 passes with null arrays, and the ranges copied below are then empty. On a
  // refusal, FailOpen's Close sets slotCount_ back to 0.
  if (count < 0 || count > kMaxDevices || (count > 0 && devices == nullptr) ||
      (count > 0 && (widths == nullptr || heights == nullptr))) {
    FailOpen();
  }
  if (!RunWithoutThrowing([&] {
        devices_.assign(devices, devices + count);
        widths_.assign(widths, widths + count);
        heights_.assign(heights, heights + count);
      })) {
    FailOpen();
  }
}

// Gives an empty Grabber when the factory returns null or an object without the two interfaces, so
// callers test a pointer of the result. An exception of the factory passes through to them.
Capturer2::Grabber Capturer2::MakeGrabber() {
  Grabber grabber;
  grabber.object = factory_(factoryArgument_);
  if (grabber.object == nullptr) return grabber;
  // The model's own grabbers answer both; anything else is not one.
  if (grabber.object->GetInterface("Enumerator") == nullptr ||
      (grabber.video = static_cast<IVideoGrabber2*>(
           grabber.object->GetInterface("IVideoGrabber2"))) == nullptr) {
    ReleaseGrabber(grabber);
  }
  return grabber;
}

void Capturer2::ReleaseGrabber(Grabber& grabber) {
  if (grabber.object != nullptr) grabber.object->Release();
  grabber = {};
}

template <typename OpenGrabber>
bool Capturer2::OpenSlot(std::int32_t slot, OpenGrabber& openGrabber) {
  const auto at = static_cast<std::size_t>(slot);
  if (!RunWithoutThrowing([&] {
        queues_[at] = std::make_unique<FrameQueue>();
        // The queue owns this handle; matchEvents_ lines the handles up for
        // WaitForMultipleObjects.
        matchEvents_[at] = queues_[at]->MatchEvent();
      })) {
    return false;
  }
  const std::int32_t device = devices_[at];
  // A device index outside the map fails its slot rather than writing past it.
  if (device < 0 || device >= kMaxDevices) return false;
  Grabber grabber;
  if (!RunWithoutThrowing([&] { grabber = MakeGrabber(); }) || grabber.video == nullptr) {
    return false;
  }
  // OnFrame finds the slot through this map: devices {3, 1} give deviceMap_[3] = 0 and
  // deviceMap_[1] = 1. A device listed twice keeps the later slot.
  deviceMap_[static_cast<std::size_t>(device)] = slot;
  std::int32_t result = -1;
  if (!RunWithoutThrowing([&] { result = openGrabber(*grabber.video, slot); }) || result < 0) {
    ReleaseGrabber(grabber);
    return false;
  }
  grabbers_[at] = grabber;
  return true;
}

template <typename OpenGrabber>
void Capturer2::OpenSlots(OpenGrabber&& openGrabber) {
  rateUnits_ = RateUnits(rate_);
  // A rate with no usable h would divide every wait by zero.
  if (rateUnits_ == 0) FailOpen();
  const auto count = static_cast<std::size_t>(slotCount_);
  if (!RunWithoutThrowing([&] {
        queues_.resize(count);
        matchEvents_.assign(count, nullptr);
        grabbers_.assign(count, Grabber{});
        heldSet_.assign(count, nullptr);
      })) {
    FailOpen();
  }
  deviceMap_.fill(-1);
  openedCount_ = 0;
  // Every slot is tried even after one has failed, but a single failure undoes the whole opening:
  // FailOpen closes the slots that did open.
  for (std::int32_t slot = 0; slot < slotCount_; ++slot) {
    if (OpenSlot(slot, openGrabber)) ++openedCount_;
  }
  if (openedCount_ != slotCount_) FailOpen();
  lastStatus_ = kStatusOk;
}

void Capturer2::Open(std::int32_t count, const std::int32_t* devices, float rate,
                     const std::int32_t* widths, const std::int32_t* heights,
                     ICameraFrameProcessor* const* processors) {
  StoreSlots(count, devices, widths, heights);
  rate_ = rate;
  // Has to follow StoreSlots, whose Close empties processors_.
  SetFrameProcessors(count, processors);
  OpenSlots([this](IVideoGrabber2& grabber, std::int32_t slot) {
    const auto at = static_cast<std::size_t>(slot);
    return grabber.Open(devices_[at], 0, rate_, widths_[at], heights_[at], this);
  });
}

void Capturer2::Open(std::int32_t count, const std::int32_t* devices, float rate,
                     const std::int32_t* widths, const std::int32_t* heights) {
  Open(count, devices, rate, widths, heights, nullptr);
}

void Capturer2::Open(std::int32_t count, const std::int32_t* devices, float rate,
                     std::int32_t width, std::int32_t height) {
  // StoreSlots refuses a count beyond the arrays before it reads them.
  std::array<std::int32_t, kMaxDevices> widths;
  // StoreSlots copies the sizes, so these local arrays need not outlive the call.
  std::array<std::int32_t, kMaxDevices> heights;
  widths.fill(width);
  heights.fill(height);
  Open(count, devices, rate, widths.data(), heights.data(), nullptr);
}

void Capturer2::Open(std::int32_t count, float rate, std::int32_t width, std::int32_t height) {
  std::array<std::int32_t, kMaxDevices> devices;
  for (std::int32_t i = 0; i < kMaxDevices; ++i) devices[static_cast<std::size_t>(i)] = i;
  Open(count, devices.data(), rate, width, height);
}

void Capturer2::Open(std::int32_t count) { Open(count, 1.0f, 320, 240); }

void Capturer2::OpenByCapabilities(std::int32_t count, const std::int32_t* devices,
                                   const std::int32_t* rows, const std::int32_t* capabilities,
                                   ICameraFrameProcessor* const* processors) {
  // Placeholders that get past StoreSlots' null checks; GetCapabilitySize writes the real sizes
  // into widths_ and heights_.
  std::array<std::int32_t, kMaxDevices> widths{};
  std::array<std::int32_t, kMaxDevices> heights{};
  // A count of -1 makes StoreSlots refuse, so missing arrays fail like its other bad arguments.
  if (count > 0 && (rows == nullptr || capabilities == nullptr)) count = -1;
  StoreSlots(count, devices, widths.data(), heights.data());
  // An upper limit that the loop lowers to the slowest chosen capability: rates 30 and 10 give
  // min(15, 30) = 15, then min(15, 10) = 10.
  rate_ = 15.0f;
  for (std::int32_t slot = 0; slot < count; ++slot) {
    const auto at = static_cast<std::size_t>(slot);
    IMultipletCapabilities* description = GetDeviceCapabilities(devices_[at]);
    if (description == nullptr) FailOpen();
    const std::int32_t row = rows[at];
    const std::int32_t capability = capabilities[at];
    float rate = 0;
    // The index checks come first and && stops at the first failure, so the description is not
    // asked for a row or capability outside its counts.
    const bool listed =
        row >= 0 && row < description->GetRowCount() && capability >= 0 &&
        capability < description->GetCapabilityCount(row) &&
        description->GetCapabilitySize(row, capability, &widths_[at], &heights_[at]) == 0 &&
        description->GetCapabilityRate(row, capability, &rate) == 0;
    // Deleted before the test, because FailOpen throws and the description would be left behind.
    description->Delete();
    if (!listed) FailOpen();
    rate_ = std::min(rate_, rate);
  }
  SetFrameProcessors(count, processors);
  OpenSlots([this, rows, capabilities](IVideoGrabber2& grabber, std::int32_t slot) {
    const auto at = static_cast<std::size_t>(slot);
    return grabber.OpenByCapability(devices_[at], rows[at], capabilities[at], rate_, widths_[at],
                                    heights_[at], this);
  });
}

// Also runs on a capturer that was never opened or has no thread: StopThread and Stop then refuse,
// and the last line replaces their status.
void Capturer2::Close() {
  StopThread();
  Stop();
  // A gathering thread that StopThread stopped waiting for still reads the
  // queues; nothing is freed under it. Its waits are bounded by the rate.
  EndGatheringThread();
  GiveBackHeldSet();
  // Grabbers go before the queues, since OnFrame pushes their frames there.
  for (Grabber& grabber : grabbers_) ReleaseGrabber(grabber);
  grabbers_.clear();
  queues_.clear();
  matchEvents_.clear();
  heldSet_.clear();
  ReleaseGrabber(cachedGrabber_);
  callbacks_.clear();
  callbackData_.clear();
  processors_.clear();
  devices_.clear();
  widths_.clear();
  heights_.clear();
  openedCount_ = 0;
  slotCount_ = 0;
  lastStatus_ = kStatusOk;
}

}  // namespace capture
