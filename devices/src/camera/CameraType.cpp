/*
 * Defines the camera object type: how a camera is created, reset, configured and disposed of, and
 * the state of its manager. The type record points to a parameter set, which joins the parameter
 * table with the functions for reset, permission to modify and copying. A parameter lives either
 * in CameraRecord, found by its offset, or in the module, reached through a pair of callbacks and
 * moduleData. Modules obtain new cameras from CameraManCreateCamera, which resets them before
 * handing them out. The capturing flag, shared with the exports, decides which changes are
 * allowed.
 */
#include "camera/CameraType.h"

#include <cstddef>

#include "Camera.h"
#include "nbase/NCheck.h"
#include "NMemory.h"
#include "NParameters.h"
#include "info/Texts.h"

namespace sensorhub {
namespace {

// The parameter callbacks of the module: a getter and a setter of one value
// in the module, found by their place in the callback table.
template <CameraValueProc CameraCallbacks::*kCallback>
NResult ModuleValue(void* groupBase, NInt* pValue) {
  NErrorReset();
  const CameraValueProc callback = AsCamera(static_cast<HNObject>(groupBase)).callbacks.*kCallback;
  if (callback == nullptr) return nbase::Fail(N_E_NOT_IMPLEMENTED);
  const NResult result = callback(AsCamera(static_cast<HNObject>(groupBase)).moduleData, pValue);
  return NFailed(result) ? ModuleFailed(result) : N_OK;
}

// The callback is a template argument, so each instantiation is an ordinary function whose address
// fits a descriptor's getter. GetModuleValue<&C::GetGain>, for example, calls callbacks.GetGain of
// whichever camera groupBase points to.
template <CameraValueProc CameraCallbacks::*kCallback>
NResult GetModuleValue(void* groupBase, void* pValue) {
  return ModuleValue<kCallback>(groupBase, static_cast<NInt*>(pValue));
}

template <CameraValueProc CameraCallbacks::*kCallback>
NResult SetModuleValue(void* groupBase, const void* pValue) {
  // Getters and setters share one callback type, which takes a non-const pointer. The copy keeps
  // the caller's const value unchanged even if the module writes through it.
  NInt value = *static_cast<const NInt*>(pValue);
  return ModuleValue<kCallback>(groupBase, &value);
}

// Describes a value kept in CameraRecord itself. The place is a byte offset from the start of the
// record, so moving a field is harmless as long as the table uses offsetof.
constexpr NParameterDescriptor Record(NInt id, NUInt valueType, const NWChar* name,
                                      std::size_t place) {
  return {.id = id, .valueType = valueType, .name = name, .place = static_cast<NUInt>(place)};
}

template <CameraValueProc CameraCallbacks::*kGet, CameraValueProc CameraCallbacks::*kSet>
constexpr NParameterDescriptor InModule(NInt id, NUInt valueType, const NWChar* name) {
  return {.id = id,
          .valueType = valueType,
          .name = name,
          .getter = GetModuleValue<kGet>,
          .setter = SetModuleValue<kSet>};
}

// Leaves the setter null and marks the entry read-only; the limits of gain and exposure use this
// form.
template <CameraValueProc CameraCallbacks::*kGet>
constexpr NParameterDescriptor ReadOnlyInModule(NInt id, const NWChar* name) {
  return {.id = id,
          .valueType = N_VALUE_TYPE_UINT32,
          .isReadOnly = NTrue,
          .name = name,
          .getter = GetModuleValue<kGet>};
}

using C = CameraCallbacks;

constexpr NParameterDescriptor kParameters[] = {
    Record(CAMERA_PARAMETER_MIRROR_HORIZONTAL, N_VALUE_TYPE_BOOL, u"MirrorHorizontal",
           offsetof(CameraRecord, MirrorHorizontal)),
    Record(CAMERA_PARAMETER_MIRROR_VERTICAL, N_VALUE_TYPE_BOOL, u"MirrorVertical",
           offsetof(CameraRecord, MirrorVertical)),
    InModule<&C::GetAutomaticSettings, &C::SetAutomaticSettings>(
        CAMERA_PARAMETER_AUTOMATIC_SETTINGS, N_VALUE_TYPE_BOOL, u"AutomaticSettings"),
    InModule<&C::GetGain, &C::SetGain>(CAMERA_PARAMETER_GAIN, N_VALUE_TYPE_UINT32, u"Gain"),
    ReadOnlyInModule<&C::GetGainMin>(CAMERA_PARAMETER_GAIN_MIN, u"GainMin"),
    ReadOnlyInModule<&C::GetGainMax>(CAMERA_PARAMETER_GAIN_MAX, u"GainMax"),
    InModule<&C::GetExposure, &C::SetExposure>(CAMERA_PARAMETER_EXPOSURE, N_VALUE_TYPE_UINT32,
                                               u"Exposure"),
    ReadOnlyInModule<&C::GetExposureMin>(CAMERA_PARAMETER_EXPOSURE_MIN, u"ExposureMin"),
    ReadOnlyInModule<&C::GetExposureMax>(CAMERA_PARAMETER_EXPOSURE_MAX, u"ExposureMax"),
    Record(CAMERA_PARAMETER_IP_USER_NAME, N_VALUE_TYPE_STRING, u"IP_UserName",
           offsetof(CameraRecord, IP_UserName)),
    Record(CAMERA_PARAMETER_IP_PASSWORD, N_VALUE_TYPE_STRING, u"IP_Password",
           offsetof(CameraRecord, IP_Password)),
    Record(CAMERA_PARAMETER_IP_CHANNEL_ID, N_VALUE_TYPE_STRING, u"IP_ChannelId",
           offsetof(CameraRecord, IP_ChannelId)),
    Record(CAMERA_PARAMETER_IP_CHANNEL_NAME, N_VALUE_TYPE_STRING, u"IP_ChannelName",
           offsetof(CameraRecord, IP_ChannelName)),
    Record(CAMERA_PARAMETER_VIDEO_FILE_NAME, N_VALUE_TYPE_STRING, u"Video_FileName",
           offsetof(CameraRecord, Video_FileName)),
    Record(CAMERA_PARAMETER_VIDEO_DROP_FRAMES, N_VALUE_TYPE_BOOL, u"Video_DropFrames",
           offsetof(CameraRecord, Video_DropFrames)),
};
constexpr NParameterDescriptor kRoot = {.childCount = std::size(kParameters),
                                        .children = kParameters};

// Without a camera, or with an idle one, everything may be changed. During capture only the listed
// ids pass: CAMERA_PARAMETER_GAIN is accepted, CAMERA_PARAMETER_IP_USER_NAME is refused. A
// parameter added to the table is refused during capture until it is listed here too.
NResult CameraCanModify(HNObject hCamera, NInt, NInt parameterId) {
  if (hCamera == nullptr || !AsCamera(hCamera).capturing) return N_OK;
  switch (parameterId) {
    case CAMERA_PARAMETER_MIRROR_HORIZONTAL:
    case CAMERA_PARAMETER_MIRROR_VERTICAL:
    case CAMERA_PARAMETER_AUTOMATIC_SETTINGS:
    case CAMERA_PARAMETER_GAIN:
    case CAMERA_PARAMETER_EXPOSURE:
      return N_OK;
    default:
      return nbase::Fail(N_E_INVALID_OPERATION, text::kCameraSetWhileCapturing);
  }
}

// One module value from the source's getter to the destination's setter.
NResult CopyModuleValue(CameraRecord& destination, const CameraRecord& source,
                        CameraValueProc CameraCallbacks::*get,
                        CameraValueProc CameraCallbacks::*set) {
  const CameraValueProc getter = source.callbacks.*get;
  const CameraValueProc setter = destination.callbacks.*set;
  // Both ends are checked before either is called, so a missing callback leaves the destination
  // untouched.
  if (getter == nullptr || setter == nullptr) return nbase::Fail(N_E_NOT_IMPLEMENTED);
  NInt value = 0;
  NResult result = getter(source.moduleData, &value);
  // Runs only after a successful read, so the initial 0 is not written to the destination when the
  // getter fails.
  if (NSucceeded(result)) result = setter(destination.moduleData, &value);
  return NFailed(result) ? ModuleFailed(result) : N_OK;
}

// Transfers the module values one at a time and stops at the first failure, without undoing
// earlier ones. If the gain callbacks are missing, the automatic setting has already been written
// and exposure is not reached. Only the destination must be idle; the source may be capturing.
NResult CameraCopyParameters(HNObject hDestination, HNObject hSource) {
  CameraRecord& destination = AsCamera(hDestination);
  const CameraRecord& source = AsCamera(hSource);
  if (destination.capturing) {
    return nbase::Fail(N_E_INVALID_OPERATION, text::kCameraCopyWhileCapturing);
  }
  N_CHECK(CopyModuleValue(destination, source, &C::GetAutomaticSettings,
                          &C::SetAutomaticSettings));
  N_CHECK(CopyModuleValue(destination, source, &C::GetGain, &C::SetGain));
  N_CHECK(CopyModuleValue(destination, source, &C::GetExposure, &C::SetExposure));
  return N_OK;
}

void CameraDispose(HNObject hCamera) {
  const CameraProc destroy = AsCamera(hCamera).callbacks.Destroy;
  // The module goes first because it is given the handle and needs the record intact; the instance
  // is freed afterwards. The result is dropped, as disposal cannot report one.
  if (destroy != nullptr) destroy(hCamera);
  NObjectFreeInstance(hCamera);
}

constexpr NParameterSet kParameterSet = {.root = &kRoot,
                                         .reset = CameraReset,
                                         .canModify = CameraCanModify,
                                         .copyParameters = CameraCopyParameters};

constexpr NType kCameraType = {.name = u"Camera",
                               .parentTypeOf = NObjectTypeOf,
                               .instanceSize = sizeof(CameraRecord),
                               .dispose = CameraDispose,
                               .parameters = &kParameterSet};

}  // namespace

const NType& CameraType() { return kCameraType; }

DeviceKind& CameraKind() {
  // Built on the first call and shared by all later ones, so every export locks and reads the same
  // manager state. C++ makes this first construction thread-safe.
  static DeviceKind kind = {.folderName = L"Cmm",
                            .create = CameraManCreateCamera,
                            .notInitializedText = text::kCameraManNotInitialized};
  return kind;
}

NResult CameraReset(HNObject hCamera) {
  if (hCamera == nullptr) return N_OK;
  CameraRecord& camera = AsCamera(hCamera);
  // Comes before any field changes, so a failed stop ends the reset with mirrors and strings as
  // they were. CameraStopCapturing clears the flag before it calls the module, so after a module
  // failure a second reset skips the stop and completes.
  if (camera.capturing) N_CHECK(CameraStopCapturing(hCamera));
  camera.MirrorHorizontal = NFalse;
  camera.MirrorVertical = NFalse;
  // The loop goes over the addresses of the fields, because each pointer must be set to null after
  // it is freed. Otherwise a second reset would free the same text twice.
  for (NWChar** text : {&camera.IP_UserName, &camera.IP_Password, &camera.IP_ChannelId,
                        &camera.IP_ChannelName, &camera.Video_FileName}) {
    NFree(*text);
    *text = nullptr;
  }
  camera.Video_DropFrames = NTrue;
  return N_OK;
}

}  // namespace sensorhub

NResult N_STDCALL CameraManCreateCamera(HNObject* ppCamera) {
  if (ppCamera == nullptr) {
    return sensorhub::ModuleFailed(
        nbase::Fail(N_E_ARGUMENT_NULL, u"ppCamera is NULL", u"ppCamera"));
  }
  *ppCamera = nullptr;
  HNObject camera = nullptr;
  NResult result = NObjectCreate(&sensorhub::CameraType(), &camera);
  if (NSucceeded(result)) result = sensorhub::CameraReset(camera);
  // Covers a failure of either the creation or the reset. The caller's pointer was set to null
  // above and is filled only at the end, so a module never receives a half-prepared camera.
  if (NFailed(result)) {
    NObjectFree(camera);
    return sensorhub::ModuleFailed(result);
  }
  camera->owner = camera;
  *ppCamera = camera;
  return N_OK;
}
