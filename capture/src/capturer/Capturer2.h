// The capturer object ("Capturer2"): its grabbers, one per slot, feed frame
// queues on their streaming threads through OnFrame; WaitForFrameSet or the
// gathering thread takes one frame per slot, each the closest to a common
// moment, as a frame set.
//
// Open, Start, Stop and Close run on the caller's thread and not while frames
// are gathered from another. The grabbers call OnFrame only between their
// Run and Stop, so the slot arrays never change under a streaming thread.
#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <vector>

#include "capture/BStatus.h"
#include "capture/ICapturer2.h"
#include "capturer/FrameQueue.h"
#include "capturer/FrameSetTiming.h"
#include "model/CoreHeap.h"
#include "model/Descriptions.h"
#include "model/SimpleEnumerator.h"
#include "platform/WinTypes.h"

namespace capture {

class Capturer2 final : public ICapturer2,
                        public IVideoCallback,
                        public ICameraFrameProcessor,
                        public IBCommonObj,
                        public ICapturer2Utilities,
                        public CoreAllocated {
 public:
  // Device indices index a map of this size.
  static constexpr std::int32_t kMaxDevices = 64;

  // Throws when its frame-arrived event cannot be made.
  Capturer2();
  ~Capturer2() override;
  Capturer2(const Capturer2&) = delete;
  Capturer2& operator=(const Capturer2&) = delete;

  // IBCommon, for every interface of the object.
  const char* GetName() override { return kCapturerName; }
  const char* GetVersion() override { return kLibraryVersion; }
  const char* GetStatusText(std::int32_t code) override { return StatusText(code); }
  const char* GetLastStatusText() override { return StatusText(lastStatus_); }
  std::int32_t GetLastStatus() override { return lastStatus_; }

  // IBCommonObj.
  void* GetInterface(const char* name) override;
  std::int32_t Release() override;

  // ICapturer2.
  void OpenByCapabilities(std::int32_t count, const std::int32_t* devices, const std::int32_t* rows,
                          const std::int32_t* capabilities,
                          ICameraFrameProcessor* const* processors) override;
  void Open(std::int32_t count, const std::int32_t* devices, float rate, const std::int32_t* widths,
            const std::int32_t* heights, ICameraFrameProcessor* const* processors) override;
  void Open(std::int32_t count, const std::int32_t* devices, float rate, const std::int32_t* widths,
            const std::int32_t* heights) override;
  void Open(std::int32_t count, const std::int32_t* devices, float rate, std::int32_t width,
            std::int32_t height) override;
  void Open(std::int32_t count, float rate, std::int32_t width, std::int32_t height) override;
  void Open(std::int32_t count) override;
  void Close() override;
  void SetGrabberFactory(GrabberFactory factory, void* argument) override;
  bool SetFrameCallbacks(std::int32_t count, const FrameCallback* callbacks,
                         void* const* data) override;
  bool SetFrameProcessors(std::int32_t count, ICameraFrameProcessor* const* processors) override;
  std::int32_t SetProperty(std::int32_t slot, std::int32_t reserved, std::int32_t property,
                           std::int32_t value, std::int32_t flags) override;
  std::int32_t GetProperty(std::int32_t slot, std::int32_t reserved, std::int32_t property,
                           std::int32_t* pValue, std::int32_t* pFlags) override;
  std::int32_t GetPropertyRange(std::int32_t slot, std::int32_t reserved, std::int32_t property,
                                std::int32_t* pMin, std::int32_t* pMax, std::int32_t* pStep,
                                std::int32_t* pDefault, std::int32_t* pCapsFlags) override;
  std::int32_t GetGrabberCount() override { return slotCount_; }
  std::int32_t GetDeviceCount() override;
  IMultipletCapabilities* GetDeviceCapabilities(std::int32_t device) override;
  FrameFormat* GetFrameFormat(std::int32_t slot, std::int32_t index) override;
  void* GetFramePlane(std::int32_t slot, std::int32_t plane) override;
  HNImage GetFrameImage(std::int32_t slot, std::int32_t plane) override;
  bool WaitForFrameSet() override;
  bool ReleaseFrameSet() override;
  bool Start() override;
  bool Stop() override;
  bool Reserved1() override { return Fail(kStatusNotImplemented); }
  bool Reserved2() override { return Fail(kStatusNotImplemented); }
  bool StartWithHandler(FrameSetHandler* handler) override;
  bool StartWithCallback(FrameSetCallback callback, void* userData) override;
  bool StopThread() override;
  std::int32_t ComInitialize() override;
  std::int32_t ComUninitialize() override;
  void ReleaseHeldFrameSet() override;

  // IVideoCallback, on a grabber's streaming thread.
  void OnFrame(IFrameImageData* frame) override;

  // ICameraFrameProcessor: the capturer's own processor.
  bool ProcessFrame(IFrameImageData* destination, IFrameImageData* source) override;
  bool BeginCapture(std::int32_t, std::int32_t) override { return false; }
  bool EndCapture() override { return false; }

  // ICapturer2Utilities.
  std::int64_t GetCounter() override;
  std::int64_t GetFrequency() override;

 private:
  template <typename T>
  using Array = std::vector<T, CoreAllocator<T>>;

  // A grabber object and its main interface.
  struct Grabber {
    IBCommonObj* object = nullptr;
    IVideoGrabber2* video = nullptr;
  };

  // What the gathering thread runs on, and its kernel objects. The handles
  // stay until the thread has ended, even when StopThread stopped waiting.
  struct GatheringThread {
    void* userData = nullptr;
    FrameSetCallback callback = nullptr;
    FrameSetHandler* handler = nullptr;
    HANDLE thread = nullptr;
    HANDLE startEvent = nullptr;
    HANDLE stopEvent = nullptr;
    HANDLE stoppedEvent = nullptr;
    DWORD threadId = 0;
    std::atomic<bool> active{false};
  };

  bool Fail(BStatus status) {
    lastStatus_ = status;
    return true;
  }
  bool Succeed() {
    lastStatus_ = kStatusOk;
    return false;
  }
  // Closes the capturer, records -1 and throws, as a failed Open does.
  [[noreturn]] void FailOpen();

  // Opening (CapturerOpen.cpp).
  void StoreSlots(std::int32_t count, const std::int32_t* devices, const std::int32_t* widths,
                  const std::int32_t* heights);
  // openGrabber(grabber, slot) opens a slot's grabber: 0, or negative.
  template <typename OpenGrabber>
  void OpenSlots(OpenGrabber&& openGrabber);
  template <typename OpenGrabber>
  bool OpenSlot(std::int32_t slot, OpenGrabber& openGrabber);
  // A grabber from the factory (which may throw), or none when what it made
  // does not answer as a grabber.
  Grabber MakeGrabber();
  static void ReleaseGrabber(Grabber& grabber);

  // Frame sets (CapturerFrameSets.cpp).
  BStatus CollectFrameSet(const FrameSetTiming& timing);
  bool GatherFrameSet();
  void GiveBackHeldSet();
  IFrameImageData* HeldFrame(std::int32_t slot);
  void* FrameData(std::int32_t slot, std::int32_t plane, bool image);

  // The gathering thread (CapturerThread.cpp). It lives from StartWith...
  // until its end was seen, which may be after StopThread gave up waiting;
  // while it lives, the held set is its own.
  bool GatheringThreadLives() const { return gathering_.thread != nullptr; }
  static DWORD GatheringMain(void* parameter);
  bool StartGathering(FrameSetCallback callback, FrameSetHandler* handler, void* userData);
  bool MakeGatheringThread();
  void EndGatheringThread();

  // Devices and properties (CapturerDevices.cpp).
  IBCommonObj* CachedGrabber(bool& failed);
  template <typename Interface>
  Interface* CachedInterface(const char* name, bool& failed);
  // ask(interface) of the kept grabber; 0 when the factory threw, -1 when
  // what it made is no grabber.
  template <typename Interface, typename Ask>
  std::int32_t AskCachedGrabber(const char* name, Ask&& ask);
  IVideoGrabber2Properties* SlotProperties(std::int32_t slot, std::int32_t& refusal);

  std::int32_t slotCount_ = 0;
  std::int32_t openedCount_ = 0;
  std::array<std::int32_t, kMaxDevices> deviceMap_{};
  Array<std::int32_t> devices_;
  Array<std::int32_t> widths_;
  Array<std::int32_t> heights_;
  float rate_ = 1.0f;
  std::uint32_t rateUnits_ = 0;
  Array<std::unique_ptr<FrameQueue>> queues_;
  // The queues' match events, waited on together.
  Array<HANDLE> matchEvents_;
  Array<Grabber> grabbers_;
  Array<ICameraFrameProcessor*> processors_;
  Array<FrameCallback> callbacks_;
  Array<void*> callbackData_;
  // One place per slot, reserved at Open so that taking a set allocates
  // nothing; a set is held while holdingSet_ is true.
  Array<IFrameImageData*> heldSet_;
  bool holdingSet_ = false;
  HANDLE frameArrived_ = nullptr;
  std::atomic<bool> running_{false};
  GatheringThread gathering_;
  GrabberFactory factory_;
  void* factoryArgument_ = nullptr;
  Grabber cachedGrabber_;
  std::int32_t lastStatus_ = kStatusOk;
  BSimpleEnumerator enumerator_{kCapturerName, kLibraryVersion, kCapturerInterfaces};
};

}  // namespace capture
