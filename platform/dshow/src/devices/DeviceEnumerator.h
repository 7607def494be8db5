// The system device enumerator: the video input category holds one moniker
// per capture device; each binds to the device's source filter or to its
// property bag.
#pragma once

#include "platform/StrmIf.h"

namespace platform::dshow {

HRESULT CreateDeviceEnumerator(REFIID interfaceId, void** object);

}  // namespace platform::dshow
