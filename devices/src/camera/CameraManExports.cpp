// The camera manager exports.
#include <mutex>

#include "Camera.h"
#include "nbase/NCheck.h"
#include "camera/CameraType.h"
#include "modules/DeviceLookup.h"

namespace {

// Handed to DeviceById so that the shared lookup can read the id of a camera from a plain object
// handle.
const NWChar* CameraId(HNObject camera) { return sensorhub::AsCamera(camera).id; }

}  // namespace

NResult CameraManInitialize(void) { return sensorhub::InitializeManager(sensorhub::CameraKind()); }

void CameraManUninitialize(void) { sensorhub::UninitializeManager(sensorhub::CameraKind()); }

NResult CameraManGetCameraCount(NInt* pValue) {
  NErrorReset();
  // Held across both the initialized check and the read of Count, so code taking the same lock
  // cannot change the manager between the two.
  std::lock_guard lock(sensorhub::CameraKind().lock);
  N_CHECK(sensorhub::CheckInitialized(sensorhub::CameraKind()));
  N_CHECK_NOT_NULL(pValue);
  *pValue = sensorhub::CameraKind().devices.Count;
  return N_OK;
}

NResult CameraManGetCamera(NInt index, HCamera* pHCamera) {
  NErrorReset();
  std::lock_guard lock(sensorhub::CameraKind().lock);
  N_CHECK(sensorhub::CheckInitialized(sensorhub::CameraKind()));
  N_CHECK_NOT_NULL(pHCamera);
  return sensorhub::DeviceAt(sensorhub::CameraKind(), index, pHCamera);
}

NResult CameraManGetCameraByIdW(const NWChar* szId, HCamera* pHCamera) {
  NErrorReset();
  std::lock_guard lock(sensorhub::CameraKind().lock);
  N_CHECK(sensorhub::CheckInitialized(sensorhub::CameraKind()));
  N_CHECK_NOT_NULL(pHCamera);
  return sensorhub::DeviceById(sensorhub::CameraKind(), szId, CameraId, pHCamera);
}

// Takes no lock and resets no error itself, because the wide export it forwards to does both. A
// lock taken here would still be held when that export locks again.
NResult CameraManGetCameraByIdA(const NAChar* szId, HCamera* pHCamera) {
  return sensorhub::ByNarrowId(
      szId, [pHCamera](const NWChar* wide) { return CameraManGetCameraByIdW(wide, pHCamera); });
}
