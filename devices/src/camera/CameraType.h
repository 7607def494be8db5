// The Camera object type: its type record with the parameter table, and the
// create callback that camera modules call.
#pragma once

#include "CameraRecord.h"
#include "modules/DeviceKind.h"

namespace sensorhub {

inline CameraRecord& AsCamera(HNObject hCamera) {
  return *reinterpret_cast<CameraRecord*>(hCamera);
}

const NType& CameraType();

// The camera kind's manager state.
DeviceKind& CameraKind();

// Stops a capturing camera, clears the mirrors and the string parameters and
// sets Video_DropFrames; the format and the module's settings stay.
NResult CameraReset(HNObject hCamera);

// A module callback's failure, returned with a frame appended. A module
// that recorded nothing still leaves its code in the record, so that the
// caller never finds a failure without one.
inline NResult ModuleFailed(NResult code) {
  if (NErrorGetLast() == nullptr) NErrorSet(code, nullptr, nullptr, nullptr, nullptr, 0, NFalse);
  NErrorAppend(nullptr, nullptr, 0);
  return code;
}

}  // namespace sensorhub

// Handed to camera modules: a new camera, reset and owned by itself.
NResult N_STDCALL CameraManCreateCamera(HNObject* ppCamera);
