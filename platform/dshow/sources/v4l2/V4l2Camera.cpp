#include "sources/v4l2/V4l2Camera.h"

namespace platform::dshow::sources::v4l2 {

std::vector<std::shared_ptr<CaptureDevice>> ListV4l2Cameras() { return {}; }

}  // namespace platform::dshow::sources::v4l2
