/*
 * Wraps one capture device as a filter with a single output pin and moves the device's frames into
 * samples for the connected peer. Run opens a stream in the pin's current format and starts a
 * thread that loops over buffer, frame and delivery. Pause, Stop and destruction all pass through
 * EndStreaming, which wakes the thread, joins it and then frees the stream. The state changes hold
 * a lock shared with the pin, so the format cannot change under a starting stream. Property calls
 * bypass the stream and go straight to the device.
 */
#include "sources/CaptureSourceFilter.h"

#include <thread>

#include "src/base/MakeObject.h"
#include "sources/CapturePin.h"

namespace platform::dshow::sources {

namespace {

constexpr CLSID kCaptureSourceClass = {
    0x3C1E52B0, 0x7D0B, 0x4E6A, {0x9B, 0x41, 0x6E, 0x21, 0x0A, 0x77, 0x5C, 0x01}};

// One of the device's two property interfaces, a part of the filter that
// counts its references with the filter's.
template <typename Interface, PropertyGroup kGroup>
class DeviceProperties final : public Interface {
 public:
  DeviceProperties(IUnknown* owner, CaptureDevice& device) : owner_(owner), device_(device) {}

  HRESULT QueryInterface(REFIID interfaceId, void** object) override {
    return owner_->QueryInterface(interfaceId, object);
  }
  ULONG AddRef() override { return owner_->AddRef(); }
  ULONG Release() override { return owner_->Release(); }

  HRESULT GetRange(LONG property, LONG* minimum, LONG* maximum, LONG* step, LONG* defaultValue,
                   LONG* capsFlags) override {
    if (!minimum || !maximum || !step || !defaultValue || !capsFlags) return E_POINTER;
    PropertyRange range{};
    const HRESULT result = device_.GetPropertyRange(kGroup, property, range);
    // The caller's values are written only once the device has answered, so a failure leaves them
    // untouched.
    if (FAILED(result)) return result;
    *minimum = range.minimum;
    *maximum = range.maximum;
    *step = range.step;
    *defaultValue = range.defaultValue;
    *capsFlags = range.capsFlags;
    return S_OK;
  }
  HRESULT Set(LONG property, LONG value, LONG flags) override {
    return device_.SetProperty(kGroup, property, value, flags);
  }
  HRESULT Get(LONG property, LONG* value, LONG* flags) override {
    if (value == nullptr || flags == nullptr) return E_POINTER;
    return device_.GetProperty(kGroup, property, *value, *flags);
  }

 private:
  // Held without a reference: the filter contains this object, and counting its own owner would
  // keep the filter alive forever.
  IUnknown* owner_;
  // Stays valid because the filter's device_ holds the device and is destroyed after this part.
  CaptureDevice& device_;
};

class CaptureSourceFilter final : public CBaseFilter {
 public:
  explicit CaptureSourceFilter(std::shared_ptr<CaptureDevice> device)
      : CBaseFilter(L"capture source", nullptr, &lock_, kCaptureSourceClass),
        device_(std::move(device)),
        pin_(this, &lock_, device_),
        procAmp_(GetOwner(), *device_),
        cameraControl_(GetOwner(), *device_) {}

  // The thread uses the filter's members, and destroying a std::thread that is still joinable ends
  // the process, so it must be joined first.
  ~CaptureSourceFilter() override { EndStreaming(); }

  HRESULT NonDelegatingQueryInterface(REFIID interfaceId, void** object) override {
    // A property interface is offered only when the device has that group; otherwise the query
    // falls through to the base class like one for an unknown interface.
    if (interfaceId == IID_IAMVideoProcAmp && device_->HasPropertyGroup(PropertyGroup::kProcAmp)) {
      return GetInterface(&procAmp_, object);
    }
    if (interfaceId == IID_IAMCameraControl &&
        device_->HasPropertyGroup(PropertyGroup::kCameraControl)) {
      return GetInterface(&cameraControl_, object);
    }
    return CBaseFilter::NonDelegatingQueryInterface(interfaceId, object);
  }

  int GetPinCount() override { return 1; }
  CBasePin* GetPin(int position) override { return position == 0 ? &pin_ : nullptr; }

  HRESULT Run(REFERENCE_TIME start) override {
    CAutoLock lock(&lock_);
    // A second Run must not get as far as the thread assignment below: assigning over a joinable
    // std::thread terminates the process.
    if (m_State == State_Running) return S_OK;
    if (!device_->Present()) return VFW_E_NO_CAPTURE_HARDWARE;
    HRESULT result = CBaseFilter::Run(start);
    // An unconnected filter still runs, but with no stream and no thread.
    if (FAILED(result) || !pin_.IsConnected()) return result;
    result = device_->Open(pin_.CurrentFormat(), stream_);
    if (FAILED(result)) {
      // The base class already counts as running here, so it is taken back to stopped; no thread
      // has started that would need ending.
      CBaseFilter::Stop();
      return result;
    }
    streaming_ = std::thread(&CaptureSourceFilter::Stream, this);
    return S_OK;
  }
  HRESULT Pause() override {
    CAutoLock lock(&lock_);
    // The stream is closed, not suspended. The next Run opens a new one, whose frame times count
    // from its own start.
    EndStreaming();
    return CBaseFilter::Pause();
  }
  HRESULT Stop() override {
    CAutoLock lock(&lock_);
    EndStreaming();
    return CBaseFilter::Stop();
  }

 private:
  // The streaming thread: a buffer, the next frame into it, delivery;
  // until the stream ends, the device goes or the allocator is
  // decommitted.
  void Stream() {
    const VIDEOINFOHEADER* info = VideoInfoOf(pin_.CurrentMediaType());
    // Zero for a transport stream, which has no video header; its samples then end at the time
    // they start.
    const REFERENCE_TIME frameTime = info != nullptr ? info->AvgTimePerFrame : 0;
    for (;;) {
      ComRef<IMediaSample> sample;
      if (FAILED(pin_.GetDeliveryBuffer(sample.Put(), nullptr, nullptr, 0))) return;
      BYTE* buffer = nullptr;
      sample->GetPointer(&buffer);
      LONG length = 0;
      REFERENCE_TIME start = 0;
      const FrameStatus status =
          stream_->NextFrame({buffer, static_cast<std::size_t>(sample->GetSize())}, length, start);
      if (status != FrameStatus::kFrame) {
        sample.Reset();
        // The device's filter is parameter 1 without a reference: the
        // graph that gets the event holds the filter.
        if (status == FrameStatus::kLost) {
          NotifyEvent(EC_DEVICE_LOST, reinterpret_cast<LONG_PTR>(static_cast<IBaseFilter*>(this)), 0);
        }
        return;
      }
      // At 30 frames a second frameTime is 333333 units, so a frame at 666666 ends at 999999.
      REFERENCE_TIME end = start + frameTime;
      sample->SetActualDataLength(length);
      sample->SetTime(&start, &end);
      sample->SetSyncPoint(TRUE);
      pin_.Deliver(sample.Get());
    }
  }

  // The order matters: Interrupt ends a waiting NextFrame, without which join could block, and the
  // stream is freed only after the thread has let go of it. With nothing streaming it does
  // nothing, so it may be called in any state, but never from the streaming thread, which cannot
  // join itself.
  void EndStreaming() {
    if (stream_ != nullptr) stream_->Interrupt();
    if (streaming_.joinable()) streaming_.join();
    stream_.reset();
  }

  CCritSec lock_;
  // Declared before the pin and the property parts because they are built from it; the
  // constructor's parameter is empty after the move.
  std::shared_ptr<CaptureDevice> device_;
  CapturePin pin_;
  DeviceProperties<IAMVideoProcAmp, PropertyGroup::kProcAmp> procAmp_;
  DeviceProperties<IAMCameraControl, PropertyGroup::kCameraControl> cameraControl_;
  // Set before the thread starts and reset after it is joined, which is why the thread can use it
  // without the lock.
  std::unique_ptr<CaptureStream> stream_;
  std::thread streaming_;
};

}  // namespace

HRESULT CreateCaptureSourceFilter(std::shared_ptr<CaptureDevice> device, REFIID interfaceId,
                                  void** object) {
  return MakeObject<CaptureSourceFilter>(interfaceId, object, std::move(device));
}

}  // namespace platform::dshow::sources
