// The capture graph builder: finds a capture filter's pins and interfaces
// by pin category and media type, and builds streams from them.
#pragma once

#include "platform/StrmIf.h"

namespace platform::dshow {

HRESULT CreateCaptureGraphBuilder(REFIID interfaceId, void** object);

}  // namespace platform::dshow
