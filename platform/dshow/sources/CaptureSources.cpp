// The providers in the order GLIMRA_CAPTURE_SOURCES names them.
#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "platform/CaptureSources.h"
#include "sources/CaptureSource.h"
#include "sources/synthetic/SyntheticCamera.h"
#include "sources/v4l2/V4l2Camera.h"

namespace platform::dshow::sources {

namespace {

constexpr std::string_view kSynthetic = "synthetic";

// The providers GLIMRA_CAPTURE_SOURCES names, in its order.
std::vector<std::string_view> Providers() {
  const char* setting = std::getenv(kCaptureSourcesVariable);
  // An unset variable gives the default list; one set to nothing gives no providers at all.
  std::string_view providers = setting != nullptr ? setting : "synthetic,v4l2";
  std::vector<std::string_view> names;
  // Cuts at each comma: "synthetic,v4l2" gives two names. Blanks are not trimmed, so " v4l2" with
  // a leading space matches no provider. The names are views into the environment's own string and
  // hold only while that variable is left unchanged.
  while (!providers.empty()) {
    const auto comma = providers.find(',');
    names.push_back(providers.substr(0, comma));
    providers = comma == std::string_view::npos ? std::string_view{} : providers.substr(comma + 1);
  }
  return names;
}

}  // namespace

std::vector<std::shared_ptr<CaptureDevice>> ListCaptureDevices() {
  std::vector<std::shared_ptr<CaptureDevice>> devices;
  for (const std::string_view provider : Providers()) {
    std::vector<std::shared_ptr<CaptureDevice>> found;
    // An unknown name leaves `found` empty and is passed over without an error.
    if (provider == kSynthetic) found = synthetic::ListSyntheticCameras();
    if (provider == "v4l2") found = v4l2::ListV4l2Cameras();
    devices.insert(devices.end(), found.begin(), found.end());
  }
  return devices;
}

}  // namespace platform::dshow::sources

namespace platform::dshow {

std::vector<UnusableCaptureSource> ListUnusableCaptureSources() {
  const std::vector<std::string_view> providers = sources::Providers();
  // Camera files matter only to the synthetic provider, so none is reported as unusable when the
  // setting leaves that provider out.
  const bool synthetic =
      std::find(providers.begin(), providers.end(), sources::kSynthetic) != providers.end();
  return synthetic ? sources::synthetic::ListUnusableCameraFiles()
                   : std::vector<UnusableCaptureSource>{};
}

}  // namespace platform::dshow
