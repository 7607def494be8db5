// The IrisCamera exports.
#include <utility>

#include "IrisCamera.h"
#include "nbase/NCheck.h"
#include "nbase/NObjectHelpers.h"
#include "NStrings.h"
#include "camera/CameraType.h"
#include "info/Texts.h"
#include "iris/IrisCameraType.h"

using sensorhub::AsIrisCamera;
using sensorhub::ModuleFailed;

HNType IrisCameraTypeOf(void) { return &sensorhub::IrisCameraType(); }

NInt IrisCameraGetIdW(HIrisCamera hIrisCamera, NWChar* szValue) {
  NErrorReset();
  N_CHECK_HANDLE(hIrisCamera, IrisCameraTypeOf());
  return NStrCopyW(AsIrisCamera(hIrisCamera).id, szValue);
}

NInt IrisCameraGetIdA(HIrisCamera hIrisCamera, NAChar* szValue) {
  NErrorReset();
  N_CHECK_HANDLE(hIrisCamera, IrisCameraTypeOf());
  return NStrW2ADst(AsIrisCamera(hIrisCamera).id, szValue);
}

NResult IrisCameraIsCapturing(HIrisCamera hIrisCamera, NBool* pValue) {
  NErrorReset();
  N_CHECK_HANDLE(hIrisCamera, IrisCameraTypeOf());
  N_CHECK_NOT_NULL(pValue);
  *pValue = sensorhub::Capturing(hIrisCamera) != 0 ? NTrue : NFalse;
  return N_OK;
}

NResult IrisCameraSetIrisesAcquiredCallback(HIrisCamera hIrisCamera, void* pCallback,
                                            void* pParam) {
  NErrorReset();
  N_CHECK_HANDLE(hIrisCamera, IrisCameraTypeOf());
  // The export does not store the callback itself but hands it to the module's function along with
  // the camera. IrisCameraStartCapturing later looks at irisesAcquiredCallback in the record, so
  // that field has to be filled by then.
  const IrisCameraSetCallbackProc set = AsIrisCamera(hIrisCamera).SetIrisesAcquiredCallback;
  if (set == nullptr) return nbase::Fail(N_E_NOT_IMPLEMENTED);
  const NResult result = set(hIrisCamera, pCallback, pParam);
  return NFailed(result) ? ModuleFailed(result) : N_OK;
}

NResult IrisCameraStartCapturing(HIrisCamera hIrisCamera) {
  NErrorReset();
  N_CHECK_HANDLE(hIrisCamera, IrisCameraTypeOf());
  IrisCameraRecord& camera = AsIrisCamera(hIrisCamera);
  if (camera.irisesAcquiredCallback == nullptr) {
    return nbase::Fail(N_E_INVALID_OPERATION, sensorhub::text::kCallbackNotSet);
  }
  if (sensorhub::Capturing(hIrisCamera)) {
    return nbase::Fail(N_E_INVALID_OPERATION, sensorhub::text::kDeviceAlreadyCapturing);
  }
  if (camera.StartCapturing == nullptr) return nbase::Fail(N_E_NOT_IMPLEMENTED);
  // Set first: the module's thread may call back, and a stop from there
  // must find the camera capturing.
  sensorhub::Capturing(hIrisCamera) = NTrue;
  const NResult result = camera.StartCapturing(hIrisCamera);
  if (NFailed(result)) {
    // Takes back the early setting, so that a failed start does not leave the camera marked as
    // capturing and block the next attempt.
    sensorhub::Capturing(hIrisCamera) = NFalse;
    return ModuleFailed(result);
  }
  return N_OK;
}

NResult IrisCameraStopCapturing(HIrisCamera hIrisCamera) {
  NErrorReset();
  N_CHECK_HANDLE(hIrisCamera, IrisCameraTypeOf());
  IrisCameraRecord& camera = AsIrisCamera(hIrisCamera);
  if (camera.StopCapturing == nullptr) return nbase::Fail(N_E_NOT_IMPLEMENTED);
  // Stopping an idle camera succeeds without reaching the module, so repeated stops do no harm. A
  // missing callback is reported before this, even for an idle camera.
  if (!sensorhub::Capturing(hIrisCamera)) return N_OK;
  const NResult result = camera.StopCapturing(hIrisCamera);
  if (NFailed(result)) return ModuleFailed(result);
  // Cleared only once the module has stopped. After a failure the camera still counts as capturing
  // and the stop can be tried again, unlike CameraStopCapturing, which clears its flag first.
  sensorhub::Capturing(hIrisCamera) = NFalse;
  return N_OK;
}

NResult IrisCameraGetImages(HIrisCamera hIrisCamera, void* pFirst, void* pSecond) {
  NErrorReset();
  N_CHECK_HANDLE(hIrisCamera, IrisCameraTypeOf());
  // With no image requested there is nothing to do, so this succeeds even during capture or
  // without a GetImages callback.
  if (pFirst == nullptr && pSecond == nullptr) return N_OK;
  IrisCameraRecord& camera = AsIrisCamera(hIrisCamera);
  if (sensorhub::Capturing(hIrisCamera)) {
    return nbase::Fail(N_E_INVALID_OPERATION, sensorhub::text::kIrisCameraAlreadyCapturing);
  }
  if (camera.GetImages == nullptr) return nbase::Fail(N_E_NOT_IMPLEMENTED);
  // A synchronous request is not delivered to the caller's callback too.
  void* const callback = std::exchange(camera.irisesAcquiredCallback, nullptr);
  void* const param = std::exchange(camera.irisesAcquiredParam, nullptr);
  const NResult result = camera.GetImages(hIrisCamera, pFirst, pSecond);
  // Both fields are put back before the result is examined, so they return on failure as well. A
  // return placed between the exchange and this point would lose the caller's callback, and the
  // next IrisCameraStartCapturing would fail with kCallbackNotSet.
  camera.irisesAcquiredCallback = callback;
  camera.irisesAcquiredParam = param;
  return NFailed(result) ? ModuleFailed(result) : N_OK;
}
