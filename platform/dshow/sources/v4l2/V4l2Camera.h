// The V4L2 cameras: capture nodes /dev/videoN in number order.
#pragma once

#include <memory>
#include <vector>

#include "sources/CaptureSource.h"

namespace platform::dshow::sources::v4l2 {

std::vector<std::shared_ptr<CaptureDevice>> ListV4l2Cameras();

}  // namespace platform::dshow::sources::v4l2
