// The iris-camera manager exports.
#include <mutex>

#include "IrisCamera.h"
#include "nbase/NCheck.h"
#include "iris/IrisCameraType.h"
#include "modules/DeviceLookup.h"

namespace {

// Gives DeviceById the id of an iris camera; the lookup itself handles only plain object handles.
const NWChar* IrisCameraId(HNObject camera) { return sensorhub::AsIrisCamera(camera).id; }

}  // namespace

NResult IrisCameraManInitialize(void) {
  return sensorhub::InitializeManager(sensorhub::IrisCameraKind());
}

void IrisCameraManUninitialize(void) {
  sensorhub::UninitializeManager(sensorhub::IrisCameraKind());
}

NResult IrisCameraManGetCameraCount(NInt* pValue) {
  NErrorReset();
  std::lock_guard lock(sensorhub::IrisCameraKind().lock);
  // Comes after the lock and before the pointer check: the state cannot change under the same lock
  // while the count is read, and an uninitialized manager is reported even when pValue is null.
  N_CHECK(sensorhub::CheckInitialized(sensorhub::IrisCameraKind()));
  N_CHECK_NOT_NULL(pValue);
  *pValue = sensorhub::IrisCameraKind().devices.Count;
  return N_OK;
}

NResult IrisCameraManGetCamera(NInt index, HIrisCamera* pHIrisCamera) {
  NErrorReset();
  std::lock_guard lock(sensorhub::IrisCameraKind().lock);
  N_CHECK(sensorhub::CheckInitialized(sensorhub::IrisCameraKind()));
  N_CHECK_NOT_NULL(pHIrisCamera);
  return sensorhub::DeviceAt(sensorhub::IrisCameraKind(), index, pHIrisCamera);
}

NResult IrisCameraManGetCameraByIdW(const NWChar* szId, HIrisCamera* pHIrisCamera) {
  NErrorReset();
  std::lock_guard lock(sensorhub::IrisCameraKind().lock);
  N_CHECK(sensorhub::CheckInitialized(sensorhub::IrisCameraKind()));
  N_CHECK_NOT_NULL(pHIrisCamera);
  // Still runs under the lock taken above, so the device list stays put for the whole search
  // against others using that lock.
  return sensorhub::DeviceById(sensorhub::IrisCameraKind(), szId, IrisCameraId, pHIrisCamera);
}

// Only converts the id. Error reset, locking and the checks happen in the wide export, which the
// lambda calls with the converted text.
NResult IrisCameraManGetCameraByIdA(const NAChar* szId, HIrisCamera* pHIrisCamera) {
  return sensorhub::ByNarrowId(szId, [pHIrisCamera](const NWChar* wide) {
    return IrisCameraManGetCameraByIdW(wide, pHIrisCamera);
  });
}
