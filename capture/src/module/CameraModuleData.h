// What the camera module keeps for each camera it makes, and the callbacks
// it puts in the camera's table.
#pragma once

#include "CameraRecord.h"
#include "capture/ICapturer2.h"

namespace capture::module {

// The record the camera's module-data field points to: zero-filled from the
// core's heap when the camera is made, freed by its Destroy callback.
struct CameraModuleData {
  NInt deviceIndex;
  IBCommonObj* capturerObject;
  ICapturer2* capturer;
  HNObject camera;
  NInt automaticSettings;
};

inline CameraRecord& RecordOf(HNObject camera) { return *reinterpret_cast<CameraRecord*>(camera); }
inline CameraModuleData* ModuleDataOf(HNObject camera) {
  return static_cast<CameraModuleData*>(RecordOf(camera).moduleData);
}

NResult N_STDCALL CameraStartCapturingCallback(HNObject camera);
NResult N_STDCALL CameraStopCapturingCallback(HNObject camera);
NResult N_STDCALL CameraGetCurrentFrameCallback(HNObject camera, HNImage* pHImage,
                                                ImageCreateFromDataProc createImage);
NResult N_STDCALL CameraDestroyCallback(HNObject camera);
NResult N_STDCALL CameraGetAutomaticSettingsCallback(void* moduleData, NInt* pValue);
NResult N_STDCALL CameraSetAutomaticSettingsCallback(void* moduleData, NInt* pValue);
NResult N_STDCALL CameraGetGainCallback(void* moduleData, NInt* pValue);
NResult N_STDCALL CameraSetGainCallback(void* moduleData, NInt* pValue);
NResult N_STDCALL CameraGetGainMinCallback(void* moduleData, NInt* pValue);
NResult N_STDCALL CameraGetGainMaxCallback(void* moduleData, NInt* pValue);
NResult N_STDCALL CameraGetExposureCallback(void* moduleData, NInt* pValue);
NResult N_STDCALL CameraSetExposureCallback(void* moduleData, NInt* pValue);
NResult N_STDCALL CameraGetExposureMinCallback(void* moduleData, NInt* pValue);
NResult N_STDCALL CameraGetExposureMaxCallback(void* moduleData, NInt* pValue);

// Writes the quality properties (gain, brightness, exposure, white balance)
// back with the automatic flag when the switch is non-zero, else manual.
NResult ApplyQualityProperties(CameraModuleData* data, const NInt* pValue);

}  // namespace capture::module
