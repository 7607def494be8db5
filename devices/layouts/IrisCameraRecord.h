// The iris-camera record that the library allocates and an iris-camera
// module fills: an interface between separately built modules.
//
// The fields keep the order of the 32-bit layout (60 bytes; the caller's
// irises-acquired callback at 52 and its data at 56); pointers and the
// module's reserved words are pointer-sized.
#pragma once

#include <cstddef>

#include "CameraRecord.h"

typedef NResult(N_STDCALL* IrisCameraProc)(HNObject hIrisCamera);
typedef NResult(N_STDCALL* IrisCameraGetImagesProc)(HNObject hIrisCamera, void* pFirst,
                                                    void* pSecond);
// The module keeps callback and data in the record's fields, where the
// library reads and, during IrisCameraGetImages, clears them.
typedef NResult(N_STDCALL* IrisCameraSetCallbackProc)(HNObject hIrisCamera, void* pCallback,
                                                      void* pParam);

struct IrisCameraRecord {
  NObject header;
  void* moduleReserved1;
  ImageCreateFromDataProc createImage;
  IrisCameraProc StartCapturing;
  IrisCameraProc StopCapturing;
  IrisCameraGetImagesProc GetImages;
  IrisCameraSetCallbackProc SetIrisesAcquiredCallback;
  IrisCameraProc Destroy;
  void* moduleReserved2;
  void* moduleReserved3;
  NWChar* id;
  NBool capturing;
  void* irisesAcquiredCallback;
  void* irisesAcquiredParam;
};

static_assert(offsetof(IrisCameraRecord, createImage) == 3 * sizeof(void*));
static_assert(offsetof(IrisCameraRecord, id) == 11 * sizeof(void*));
static_assert(offsetof(IrisCameraRecord, capturing) == 12 * sizeof(void*));
