// The camera record that the library allocates and a camera module fills,
// with its callback table: an interface between separately built modules.
//
// The fields keep the order of the 32-bit layout (offsets 0, 4, 8, 12, 36,
// 40, 44, 56, 60, 64-80, 84, 88; 152 bytes); pointers are pointer-sized.
#pragma once

#include <cstddef>

#include "NImage.h"
#include "nbase/NList.h"
#include "NObject.h"
#include "SensorHubDefs.h"

// The image-creation function a module calls with a frame (RasterLib's
// NImageCreateFromData), so that the new image belongs to the caller.
typedef NResult(N_STDCALL* ImageCreateFromDataProc)(NPixelFormat pixelFormat, NUInt width,
                                                    NUInt height, NUInt stride,
                                                    float horzResolution, float vertResolution,
                                                    NUInt srcStride, const void* pSrcPixels,
                                                    HNImage* pHImage);

typedef NResult(N_STDCALL* CameraProc)(HNObject hCamera);
typedef NResult(N_STDCALL* CameraGetFrameProc)(HNObject hCamera, HNImage* pHImage,
                                               ImageCreateFromDataProc createImage);
// Parameter callbacks get the module data and the value to read or take.
typedef NResult(N_STDCALL* CameraValueProc)(void* pModuleData, NInt* pValue);

// NULL entries are not supported by the module.
struct CameraCallbacks {
  CameraProc StartCapturing;
  CameraProc StopCapturing;
  CameraGetFrameProc GetCurrentFrame;
  CameraProc Destroy;
  CameraProc GetVideoFormat;
  CameraProc SetVideoFormat;
  CameraValueProc GetAutomaticSettings;
  CameraValueProc SetAutomaticSettings;
  CameraValueProc GetGain;
  CameraValueProc SetGain;
  CameraValueProc GetGainMin;
  CameraValueProc GetGainMax;
  CameraValueProc GetExposure;
  CameraValueProc SetExposure;
  CameraValueProc GetExposureMin;
  CameraValueProc GetExposureMax;
};

struct CameraRecord {
  NObject header;
  // Allocated by the module with the core's memory, freed by its Destroy.
  NWChar* id;
  NList<VideoFormat> VideoFormats;
  void* moduleData;
  NBool capturing;
  VideoFormat currentFormat;
  NBool MirrorHorizontal;
  NBool MirrorVertical;
  NWChar* IP_UserName;
  NWChar* IP_Password;
  NWChar* IP_ChannelId;
  NWChar* IP_ChannelName;
  NWChar* Video_FileName;
  NBool Video_DropFrames;
  CameraCallbacks callbacks;
};

static_assert(sizeof(VideoFormat) == 12);
static_assert(offsetof(CameraRecord, id) == 2 * sizeof(void*));
static_assert(offsetof(CameraRecord, VideoFormats) == 3 * sizeof(void*));
static_assert(offsetof(CameraRecord, capturing) ==
              offsetof(CameraRecord, moduleData) + sizeof(void*));
static_assert(offsetof(CameraRecord, MirrorHorizontal) ==
              offsetof(CameraRecord, currentFormat) + sizeof(VideoFormat));
static_assert(sizeof(CameraCallbacks) == 16 * sizeof(void*));
