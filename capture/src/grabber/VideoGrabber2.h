// The capture library's DirectShow side: one capture device opened at a
// stream format, behind a private graph from the device through the
// pass-through filter to a null renderer, handing every 24-bit frame that
// reaches the filter to its sink.
#pragma once

#include <array>
#include <cstdint>

#include "capture/IVideoGrabber2.h"
#include "grabber/CaptureDeviceList.h"
#include "model/CoreHeap.h"
#include "model/SimpleEnumerator.h"
#include "platform/ComRef.h"
#include "platform/StrmIf.h"
#include "proxy/ProxyTransform.h"

namespace capture::grabber {

// The names the grabber's enumerator lists. GetInterface compares against its own literals, so a
// name added here needs a branch there as well. The enumerator keeps only a span over this array,
// which therefore has to have static storage.
inline constexpr std::array<const char*, 4> kGrabberInterfaces{
    "IVideoGrabber2", "IVideoGrabber2Properties", "IVideoGrabber2Capabilities",
    "IVideoGrabber2Utilities"};

// One grabber serves one device at a time. Create makes it and counts it in the shared device
// list, Open or OpenByCapability ties it to a device entry and builds the graph, and Release
// destroys it. Frames arrive through OnProxySample on the streaming thread, while the other calls
// run on the caller's thread, so sink and grabber must stay alive as long as frames can come.
class VideoGrabber2 final : public IVideoGrabber2,
                            public IBCommonObj,
                            public IVideoGrabber2Utilities,
                            public IVideoGrabber2Properties,
                            public IVideoGrabber2Capabilities,
                            public CoreAllocated {
 public:
  // Null when the device list cannot be built.
  static VideoGrabber2* Create();
  ~VideoGrabber2() override;

  const char* GetName() override { return "IVideoGrabber2"; }
  const char* GetVersion() override { return "2.0"; }
  // The grabber keeps no status: whatever the code, the text is the same and the last status is 0.
  const char* GetStatusText(std::int32_t) override { return kNoDescription; }
  const char* GetLastStatusText() override { return kNoDescription; }
  std::int32_t GetLastStatus() override { return 0; }

  void* GetInterface(const char* name) override;
  std::int32_t Release() override;

  // `row` is ignored. `capability` is an index into the device's own format list, and the size and
  // rate are checked against the format in force.
  std::int32_t OpenByCapability(std::int32_t device, std::int32_t row, std::int32_t capability,
                                float rate, std::int32_t width, std::int32_t height,
                                IVideoCallback* sink) override;
  std::int32_t Open(std::int32_t device, std::int32_t reserved, float rate, std::int32_t width,
                    std::int32_t height, IVideoCallback* sink) override;
  std::int32_t Run() override;
  std::int32_t Stop() override;
  std::int32_t Pause() override;
  std::int32_t Resume() override;

  std::int64_t GetCounter() override;
  std::int64_t GetFrequency() override;
  IFrameImageData* CreateFrameImageData() override;
  std::int32_t ComInitialize(std::int32_t flag) override;
  std::int32_t ComUninitialize(std::int32_t flag) override;

  // In the three property calls the first argument is ignored. They act on the interfaces held in
  // videoProcAmp_ and cameraControl_ and give -1 while either is null.
  std::int32_t SetProperty(std::int32_t reserved, std::int32_t property, std::int32_t value,
                           std::int32_t flags) override;
  std::int32_t GetProperty(std::int32_t reserved, std::int32_t property, std::int32_t* pValue,
                           std::int32_t* pFlags) override;
  std::int32_t GetPropertyRange(std::int32_t reserved, std::int32_t property, std::int32_t* pMin,
                                std::int32_t* pMax, std::int32_t* pStep, std::int32_t* pDefault,
                                std::int32_t* pCapsFlags) override;
  std::int32_t ReservedProperty1() override { return 0; }
  std::int32_t ReservedProperty2() override { return 0; }

  std::int32_t GetDeviceCount() override;
  IMultipletCapabilities* GetDeviceCapabilities(std::int32_t device) override;

  // The filter's frame hook, on the streaming thread; `hookData` is the
  // opening grabber.
  static void OnProxySample(const proxy::ProxySample* sample, LONG_PTR hookData);

 private:
  static constexpr const char* kNoDescription = "Err on retreiving err description";

  // Private, so that Create is the way to a grabber and its device list is built before anyone
  // uses it.
  VideoGrabber2();

  // How the stream format is chosen: by size and rate, or by index.
  struct FormatRequest {
    std::int32_t capability;  // -1: by size and rate
  };
  std::int32_t OpenDevice(std::int32_t device, float rate, std::int32_t width, std::int32_t height,
                          IVideoCallback* sink, FormatRequest request);
  // Needs openDevice_, builder_ and the size and rate in the device's entry set beforehand;
  // OpenDevice sees to that order.
  void SelectStreamFormat(FormatRequest request);
  std::int32_t BuildCaptureGraph();
  std::int32_t BuildMpeg2Branch(platform::ComRef<IPin>& videoPin);
  void FindPropertyInterfaces();
  void ReleasePropertyInterfaces();
  void Close();
  void RemoveDownstream(IBaseFilter* filter);
  platform::ComRef<IPin> CapturePin(const GUID* type);

  // Index into the shared device list, -1 before the first open. SelectStreamFormat finds its
  // filter and entry through it.
  std::int32_t openDevice_ = -1;
  platform::ComRef<IBaseFilter> demultiplexer_;
  platform::ComRef<IAMVideoProcAmp> videoProcAmp_;
  platform::ComRef<IAMCameraControl> cameraControl_;
  platform::ComRef<proxy::ProxyTransform> proxy_;
  // Made by the first open and used again by a later one while still set.
  platform::ComRef<IGraphBuilder> graph_;
  platform::ComRef<ICaptureGraphBuilder2> builder_;
  // Queried from graph_, so it controls that graph and no other.
  platform::ComRef<IMediaControl> control_;
  platform::ComRef<IVideoWindow> videoWindow_;
  // Stored as the caller passed it, as a plain pointer without a reference of its own.
  IVideoCallback* sink_ = nullptr;
  LONG_PTR reserved_ = 0;
  FrameSourceId sourceId_{-1, 0};
  // Handed out by address as "Enumerator", so callers must not delete it.
  BSimpleEnumerator enumerator_;
};

}  // namespace capture::grabber
