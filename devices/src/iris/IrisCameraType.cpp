/*
 * Defines the iris camera as an object type: its single read-only parameter, the hooks for
 * resetting, modifying and copying parameters, and its disposal. The hooks share the record's
 * capturing flag, which decides whether a capture must be stopped or a change refused. Modules get
 * cameras through IrisCameraManCreateCamera, which IrisCameraKind hands to the manager as the
 * kind's create callback. A camera then owns itself until the manager clears that owner and frees
 * it, which leads to IrisCameraDispose.
 */
#include "iris/IrisCameraType.h"

#include "IrisCamera.h"
#include "nbase/NCheck.h"
#include "NImageOperations.h"
#include "NParameters.h"
#include "NStrings.h"
#include "camera/CameraType.h"
#include "info/Texts.h"

namespace sensorhub {
namespace {

// The one parameter's constant value, kept outside the object.
NResult GetDummy(void*, void* pValue) { return NStrCloneW(u"Dummy", static_cast<NWChar**>(pValue)); }

constexpr NParameterDescriptor kIrisCameraParameters[] = {
    {.id = IRIS_CAMERA_PARAMETER_DUMMY,
     .valueType = N_VALUE_TYPE_STRING,
     .isReadOnly = NTrue,
     .name = u"Dummy",
     .getter = GetDummy},
};
// childCount must equal the number of entries in kIrisCameraParameters.
constexpr NParameterDescriptor kIrisCameraRoot = {.childCount = 1,
                                                  .children = kIrisCameraParameters};

// A null or idle camera counts as already reset, so only a running capture is stopped.
NResult IrisCameraReset(HNObject hIrisCamera) {
  if (hIrisCamera == nullptr || !Capturing(hIrisCamera)) return N_OK;
  return IrisCameraStopCapturing(hIrisCamera);
}

NResult IrisCameraCanModify(HNObject hIrisCamera, NInt, NInt) {
  if (hIrisCamera != nullptr && Capturing(hIrisCamera)) {
    return nbase::Fail(N_E_INVALID_OPERATION, text::kIrisSetWhileCapturing);
  }
  return N_OK;
}

// Copies nothing, since the one parameter is a constant; only a capturing destination is refused.
NResult IrisCameraCopyParameters(HNObject hDestination, HNObject) {
  if (Capturing(hDestination)) {
    return nbase::Fail(N_E_INVALID_OPERATION, text::kIrisCopyWhileCapturing);
  }
  return N_OK;
}

// Stops a running capture before Destroy, and frees the instance last because both callbacks are
// read from the record inside it. Either callback may be null.
void IrisCameraDispose(HNObject hIrisCamera) {
  const IrisCameraRecord& camera = AsIrisCamera(hIrisCamera);
  if (Capturing(hIrisCamera) && camera.StopCapturing != nullptr) camera.StopCapturing(hIrisCamera);
  if (camera.Destroy != nullptr) camera.Destroy(hIrisCamera);
  NObjectFreeInstance(hIrisCamera);
}

constexpr NParameterSet kIrisCameraParameterSet = {.root = &kIrisCameraRoot,
                                                   .reset = IrisCameraReset,
                                                   .canModify = IrisCameraCanModify,
                                                   .copyParameters = IrisCameraCopyParameters};

constexpr NType kIrisCameraType = {.name = u"IrisCamera",
                                   .parentTypeOf = NObjectTypeOf,
                                   .instanceSize = sizeof(IrisCameraRecord),
                                   .dispose = IrisCameraDispose,
                                   .parameters = &kIrisCameraParameterSet};

}  // namespace

const NType& IrisCameraType() { return kIrisCameraType; }

DeviceKind& IrisCameraKind() {
  static DeviceKind kind = {.folderName = L"ICmm",
                            .create = IrisCameraManCreateCamera,
                            .notInitializedText = text::kIrisCameraManNotInitialized};
  return kind;
}

}  // namespace sensorhub

NResult N_STDCALL IrisCameraManCreateCamera(HNObject* ppIrisCamera) {
  if (ppIrisCamera == nullptr) {
    return sensorhub::ModuleFailed(
        nbase::Fail(N_E_ARGUMENT_NULL, u"ppIrisCamera is NULL", u"ppIrisCamera"));
  }
  *ppIrisCamera = nullptr;
  HNObject camera = nullptr;
  const NResult result = NObjectCreate(&sensorhub::IrisCameraType(), &camera);
  if (NFailed(result)) return sensorhub::ModuleFailed(result);
  // Self-ownership keeps a plain free from disposing the camera; FreeDevice clears it first.
  camera->owner = camera;
  sensorhub::AsIrisCamera(camera).createImage = NImageCreateFromData;
  *ppIrisCamera = camera;
  return N_OK;
}
