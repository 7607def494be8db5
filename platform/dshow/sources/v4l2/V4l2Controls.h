// The V4L2 controls behind the two property interfaces: proc-amp 0-9 and
// camera-control 0-6, each with the auto control that gives its automatic
// mode, where V4L2 has one.
#pragma once

#include <cstdint>

#include "sources/CaptureSource.h"
#include "sources/v4l2/V4l2Node.h"

namespace platform::dshow::sources::v4l2 {

HRESULT GetControlRange(const V4l2Node& node, PropertyGroup group, LONG property, PropertyRange& range);
HRESULT GetControl(const V4l2Node& node, PropertyGroup group, LONG property, LONG& value, LONG& flags);
HRESULT SetControl(const V4l2Node& node, PropertyGroup group, LONG property, LONG value, LONG flags);

}  // namespace platform::dshow::sources::v4l2
