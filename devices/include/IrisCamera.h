// Iris cameras: the objects that iris-camera modules serve, and their
// manager, which lists them like the camera manager (Camera.h).
//
// An iris camera delivers pairs of eye images, either to the irises-acquired
// callback while it captures or on request through IrisCameraGetImages. What
// the two outputs and the callback's arguments are is the module's affair:
// the library passes them through unchanged. So is the thread the callback
// runs on: a module whose stop joins that thread refuses a stop from within
// the callback (IrisCameraStopCapturing then fails and the camera captures
// on), as the simulated iris camera does.
#pragma once

#include "SensorHubDefs.h"

typedef HNObject HIrisCamera;

// The one parameter: a read-only string.
#define IRIS_CAMERA_PARAMETER_DUMMY 1  // string, read only: "Dummy"

NSH_API HNType N_STDCALL IrisCameraTypeOf(void);
// As CameraGetIdW/A: query the length with a NULL buffer first.
NSH_API NInt N_STDCALL IrisCameraGetIdW(HIrisCamera hIrisCamera, NWChar* szValue);
NSH_API NInt N_STDCALL IrisCameraGetIdA(HIrisCamera hIrisCamera, NAChar* szValue);
NSH_API NResult N_STDCALL IrisCameraIsCapturing(HIrisCamera hIrisCamera, NBool* pValue);
NSH_API NResult N_STDCALL IrisCameraSetIrisesAcquiredCallback(HIrisCamera hIrisCamera,
                                                              void* pCallback, void* pParam);
NSH_API NResult N_STDCALL IrisCameraStartCapturing(HIrisCamera hIrisCamera);
NSH_API NResult N_STDCALL IrisCameraStopCapturing(HIrisCamera hIrisCamera);
// Refused while capturing; both outputs NULL does nothing.
NSH_API NResult N_STDCALL IrisCameraGetImages(HIrisCamera hIrisCamera, void* pFirst,
                                              void* pSecond);

NSH_API NResult N_STDCALL IrisCameraManInitialize(void);
NSH_API void N_STDCALL IrisCameraManUninitialize(void);
NSH_API NResult N_STDCALL IrisCameraManGetCameraCount(NInt* pValue);
NSH_API NResult N_STDCALL IrisCameraManGetCamera(NInt index, HIrisCamera* pHIrisCamera);
NSH_API NResult N_STDCALL IrisCameraManGetCameraByIdW(const NWChar* szId,
                                                      HIrisCamera* pHIrisCamera);
NSH_API NResult N_STDCALL IrisCameraManGetCameraByIdA(const NAChar* szId,
                                                      HIrisCamera* pHIrisCamera);
