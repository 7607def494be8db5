// The providers in the order GLIMRA_CAPTURE_SOURCES names them.
#include <cstdlib>
#include <string_view>

#include "platform/CaptureSources.h"
#include "sources/CaptureSource.h"
#include "sources/synthetic/SyntheticCamera.h"
#include "sources/v4l2/V4l2Camera.h"

namespace platform::dshow::sources {

std::vector<std::shared_ptr<CaptureDevice>> ListCaptureDevices() {
  const char* setting = std::getenv(kCaptureSourcesVariable);
  std::string_view providers = setting != nullptr ? setting : "synthetic,v4l2";
  std::vector<std::shared_ptr<CaptureDevice>> devices;
  while (!providers.empty()) {
    const auto comma = providers.find(',');
    const std::string_view provider = providers.substr(0, comma);
    std::vector<std::shared_ptr<CaptureDevice>> found;
    if (provider == "synthetic") found = synthetic::ListSyntheticCameras();
    if (provider == "v4l2") found = v4l2::ListV4l2Cameras();
    devices.insert(devices.end(), found.begin(), found.end());
    providers = comma == std::string_view::npos ? std::string_view{} : providers.substr(comma + 1);
  }
  return devices;
}

}  // namespace platform::dshow::sources
