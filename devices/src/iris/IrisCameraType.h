// The IrisCamera object type and the create callback that iris-camera
// modules call.
#pragma once

#include <atomic>

#include "IrisCameraRecord.h"
#include "modules/DeviceKind.h"

namespace sensorhub {

inline IrisCameraRecord& AsIrisCamera(HNObject hIrisCamera) {
  return *reinterpret_cast<IrisCameraRecord*>(hIrisCamera);
}

// The record's capturing flag, read and written atomically: the module's
// thread may ask from within the irises-acquired callback (a stop) while
// the thread that started the capture sets it.
inline std::atomic_ref<NBool> Capturing(HNObject hIrisCamera) {
  return std::atomic_ref<NBool>(AsIrisCamera(hIrisCamera).capturing);
}

const NType& IrisCameraType();

// The iris-camera kind's manager state.
DeviceKind& IrisCameraKind();

}  // namespace sensorhub

// Handed to iris-camera modules: a new iris camera, owned by itself, with
// RasterLib's image creation in its record.
NResult N_STDCALL IrisCameraManCreateCamera(HNObject* ppIrisCamera);
