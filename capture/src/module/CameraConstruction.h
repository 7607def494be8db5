// Making one camera from one device's capabilities.
#pragma once

#include "ModuleInterface.h"
#include "capture/IVideoGrabber2.h"

namespace capture::module {

// On success *pHCamera is the finished camera; on failure it is null and
// the half-made camera is freed through its Destroy callback.
NResult CameraInitializeDevice(NInt position, NInt device, IMultipletCapabilities* capabilities,
                               DeviceCreateProc createCamera, HNObject* pHCamera);

}  // namespace capture::module
