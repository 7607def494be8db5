// The IrisCamera object type and the create callback that iris-camera
// modules call.
#pragma once

#include "IrisCameraRecord.h"
#include "modules/DeviceKind.h"

namespace sensorhub {

inline IrisCameraRecord& AsIrisCamera(HNObject hIrisCamera) {
  return *reinterpret_cast<IrisCameraRecord*>(hIrisCamera);
}

const NType& IrisCameraType();

// The iris-camera kind's manager state.
DeviceKind& IrisCameraKind();

}  // namespace sensorhub

// Handed to iris-camera modules: a new iris camera, owned by itself, with
// RasterLib's image creation in its record.
NResult N_STDCALL IrisCameraManCreateCamera(HNObject* ppIrisCamera);
