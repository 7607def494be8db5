// The scripted camera and iris-camera modules of the device tests. One
// source built as several modules; the compile definition MODULE_BEHAVIOUR
// picks what Initialize does, MODULE_NAME names the module's script.
//   1 good: appends the scripted cameras
//   2 no Uninitialize export
//   3 Initialize fails before appending anything
//   4 Initialize appends the scripted cameras, then fails
//   5 cameras without callbacks but Destroy
//   6 iris cameras
#include <dlfcn.h>

#include <string>

#include "CameraRecord.h"
#include "IrisCameraRecord.h"
#include "ModuleInterface.h"
#include "nbase/NList.h"
#include "NMemory.h"
#include "NStrings.h"
#include "devices/plugins/ModuleScript.h"

// Acts as a camera or iris-camera plug-in whose conduct is set by a script in the test process.
// Initialize finds the host, logs itself, runs the script's hook, and has AppendDevices create and
// fill one device for each scripted camera. The callbacks placed in each record later log the call
// into the host's calls list and return the result the script holds at that moment. Destroy gives
// back what filling the record allocated.
#define SCRIPT_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr int kBehaviour = MODULE_BEHAVIOUR;
// Fixed at compile time, but both fill functions are still compiled into each variant, so a change
// to either record type affects all of them.
constexpr bool kIris = kBehaviour == 6;

// Finds the script host by symbol name at run time, so the module needs no link to the test
// program. The program must export that symbol dynamically; otherwise the result is null, which
// Log, Initialize, Uninitialize and Unloaded take as nothing to record.
devicetest::ScriptHost* Host() {
  using Find = devicetest::ScriptHost* (*)();
  const auto find = reinterpret_cast<Find>(dlsym(RTLD_DEFAULT, "SensorHubTestModuleScript"));
  return find != nullptr ? find() : nullptr;
}

// Needs a host: Initialize checks for one before the first use. The entry is looked up again on
// each call, so an edit made by a test takes effect at the next callback.
devicetest::ModuleScript& Script() { return Host()->modules[MODULE_NAME]; }

// Each device's module data: its script entry.
struct DeviceData {
  devicetest::CameraScript script;
};

// Writes "<what> <id>", for example "Destroy cam1". Each character is cast to a char, so an id
// outside the single-byte range does not survive intact. A null id leaves just the name and a
// space.
void Log(const std::string& what, const NWChar* id) {
  devicetest::ScriptHost* host = Host();
  if (host == nullptr) return;
  std::string text = what + " ";
  for (const NWChar* c = id; c != nullptr && *c != 0; ++c) text += static_cast<char>(*c);
  host->calls.push_back(text);
}

// Valid for cameras filled by FillCamera and until DestroyCamera deletes the data. Iris cameras
// have no module data set here.
DeviceData& DataOf(HNObject camera) {
  return *static_cast<DeviceData*>(reinterpret_cast<CameraRecord*>(camera)->moduleData);
}

// The call is logged before the scripted result is read, so a call that is told to fail still
// shows in the list.
NResult N_STDCALL Call(HNObject camera, const char* what) {
  Log(what, reinterpret_cast<CameraRecord*>(camera)->id);
  return Script().callbackResult;
}

NResult N_STDCALL StartCapturing(HNObject camera) { return Call(camera, "StartCapturing"); }
NResult N_STDCALL StopCapturing(HNObject camera) { return Call(camera, "StopCapturing"); }
NResult N_STDCALL GetVideoFormat(HNObject camera) { return Call(camera, "GetVideoFormat"); }
NResult N_STDCALL SetVideoFormat(HNObject camera) { return Call(camera, "SetVideoFormat"); }

NResult N_STDCALL GetCurrentFrame(HNObject camera, HNImage* pHImage,
                                  ImageCreateFromDataProc createImage) {
  const NResult result = Call(camera, "GetCurrentFrame");
  const devicetest::CameraScript& script = DataOf(camera).script;
  // A script without pixels returns success here with *pHImage untouched, so a caller cannot take
  // N_OK alone to mean that there is an image.
  if (NFailed(result) || script.frame.empty()) return result;
  constexpr NPixelFormat kGray8 = 0x301001;
  return createImage(kGray8, script.frameWidth, script.frameHeight, script.frameWidth, 500.0F,
                     500.0F, script.frameWidth, script.frame.data(), pHImage);
}

// Undoes FillCamera piece by piece: the DeviceData from new, the id from NStrCloneW and the list
// from ListInit. Anything further that FillCamera allocates has to be released here too.
NResult N_STDCALL DestroyCamera(HNObject camera) {
  auto& record = *reinterpret_cast<CameraRecord*>(camera);
  // Must come first, because it reads the id that is freed below.
  Log("Destroy", record.id);
  delete &DataOf(camera);
  NFree(record.id);
  nbase::ListFree(record.VideoFormats);
  return N_OK;
}

using S = devicetest::CameraScript;

// The parameter a setting stands for, as the calls list names it.
constexpr const char* FieldName(NInt S::*field) {
  // Pointers to members cannot be used in a switch, hence the chain of comparisons. The last name
  // is the fallback, so a new setting without its own line would be logged as ExposureMax.
  if (field == &S::automaticSettings) return "AutomaticSettings";
  if (field == &S::gain) return "Gain";
  if (field == &S::gainMin) return "GainMin";
  if (field == &S::gainMax) return "GainMax";
  if (field == &S::exposure) return "Exposure";
  if (field == &S::exposureMin) return "ExposureMin";
  return "ExposureMax";
}

// A parameter callback reading or writing one of the script's settings.
template <NInt S::*kField, bool kWrite>
NResult N_STDCALL Setting(void* moduleData, NInt* pValue) {
  // Parameter callbacks receive the module data instead of the camera handle, so the cast goes
  // straight to DeviceData and the logged id comes from the script copy.
  S& script = static_cast<DeviceData*>(moduleData)->script;
  Log(std::string(kWrite ? "Set" : "Get") + FieldName(kField), script.id.c_str());
  // A write changes this device's own copy and leaves the host's cameras as they were. It happens
  // before the scripted result is returned, so a set that reports failure has still stored its
  // value.
  if (kWrite) {
    script.*kField = *pValue;
  } else {
    *pValue = script.*kField;
  }
  return Script().callbackResult;
}

CameraCallbacks ScriptedCallbacks() {
  // Destroy only, which frees what the module gave the camera.
  if (kBehaviour == 5) {
    // The empty braces make all other callbacks null, which is what this variant offers its
    // caller.
    CameraCallbacks destroyOnly{};
    destroyOnly.Destroy = DestroyCamera;
    return destroyOnly;
  }
  // Filled by position, so the order must match the declaration of CameraCallbacks. Several
  // entries have the same type, and swapping two of those would still compile. The minimum and
  // maximum settings have getters but no setters.
  return {StartCapturing,
          StopCapturing,
          GetCurrentFrame,
          DestroyCamera,
          GetVideoFormat,
          SetVideoFormat,
          Setting<&S::automaticSettings, false>,
          Setting<&S::automaticSettings, true>,
          Setting<&S::gain, false>,
          Setting<&S::gain, true>,
          Setting<&S::gainMin, false>,
          Setting<&S::gainMax, false>,
          Setting<&S::exposure, false>,
          Setting<&S::exposure, true>,
          Setting<&S::exposureMin, false>,
          Setting<&S::exposureMax, false>};
}

NResult FillCamera(HNObject device, const devicetest::CameraScript& script) {
  auto& record = *reinterpret_cast<CameraRecord*>(device);
  N_CHECK(NStrCloneW(script.id.c_str(), &record.id));
  N_CHECK(nbase::ListInit(record.VideoFormats));
  for (const VideoFormat& format : script.formats) N_CHECK(N_LIST_ADD(record.VideoFormats, format));
  record.currentFormat = script.current;
  // Copies the script, so the camera does not depend on the host's vector staying in place. The
  // camera owns the copy until DestroyCamera.
  record.moduleData = new DeviceData{script};
  record.callbacks = ScriptedCallbacks();
  return N_OK;
}

// The iris module's callbacks.
IrisCameraRecord& Iris(HNObject camera) { return *reinterpret_cast<IrisCameraRecord*>(camera); }

NResult N_STDCALL IrisCall(HNObject camera, const char* what) {
  Log(what, Iris(camera).id);
  return Script().callbackResult;
}
NResult N_STDCALL IrisStart(HNObject camera) { return IrisCall(camera, "StartCapturing"); }
NResult N_STDCALL IrisStop(HNObject camera) { return IrisCall(camera, "StopCapturing"); }
// Records whether the caller's callback was visible during the request.
NResult N_STDCALL IrisGetImages(HNObject camera, void* first, void* second) {
  const IrisCameraRecord& record = Iris(camera);
  // Either value being non-null counts as a visible callback. With a callback set and just the
  // first pointer given, the log reads "GetImages+callback+first <id>".
  const bool callbackSeen =
      record.irisesAcquiredCallback != nullptr || record.irisesAcquiredParam != nullptr;
  Log(std::string("GetImages") + (callbackSeen ? "+callback" : "") +
          (first != nullptr ? "+first" : "") + (second != nullptr ? "+second" : ""),
      record.id);
  return Script().callbackResult;
}
NResult N_STDCALL IrisSetCallback(HNObject camera, void* callback, void* param) {
  // Both values are stored before the result is fetched, so they stay set even when the script
  // makes this call report failure.
  Iris(camera).irisesAcquiredCallback = callback;
  Iris(camera).irisesAcquiredParam = param;
  return IrisCall(camera, "SetIrisesAcquiredCallback");
}
NResult N_STDCALL IrisDestroy(HNObject camera) {
  Log("Destroy", Iris(camera).id);
  // The id is the one thing FillIrisCamera allocates, so nothing else needs freeing.
  NFree(Iris(camera).id);
  return N_OK;
}

NResult FillIrisCamera(HNObject device, const devicetest::CameraScript& script) {
  IrisCameraRecord& record = Iris(device);
  N_CHECK(NStrCloneW(script.id.c_str(), &record.id));
  record.StartCapturing = IrisStart;
  record.StopCapturing = IrisStop;
  record.GetImages = IrisGetImages;
  record.SetIrisesAcquiredCallback = IrisSetCallback;
  record.Destroy = IrisDestroy;
  return N_OK;
}

NResult AppendDevices(NList<HNObject>* pDevices, DeviceCreateProc createDevice) {
  for (const devicetest::CameraScript& script : Script().cameras) {
    HNObject device = nullptr;
    N_CHECK(createDevice(&device));
    const NResult filled = kIris ? FillIrisCamera(device, script) : FillCamera(device, script);
    // Carries the fill error on when filling failed, so the single check below covers both a
    // failed fill and a failed append.
    const NResult added = NSucceeded(filled) ? N_LIST_ADD(*pDevices, device) : filled;
    // Frees just the device that did not reach the list. Devices appended in earlier rounds stay
    // in pDevices, so the caller has to deal with a partly filled list after a failure.
    if (NFailed(added)) {
      device->owner = nullptr;
      NObjectFree(device);
      return added;
    }
  }
  return N_OK;
}

// Reports the module's unloading, which no entry point sees.
__attribute__((destructor)) void Unloaded() {
  // Runs when the library is unloaded or the process exits, so the host is looked up afresh and
  // may be absent by then.
  if (devicetest::ScriptHost* host = Host()) host->calls.push_back("unload " MODULE_NAME);
}

}  // namespace

SCRIPT_EXPORT NResult N_STDCALL Initialize(NList<HNObject>* pDevices,
                                           DeviceCreateProc createDevice) {
  // Without a host the module loads successfully and offers no devices.
  if (Host() == nullptr) return N_OK;
  Host()->calls.push_back("Initialize " MODULE_NAME);
  // Runs before the cameras are read, so the hook can still change what gets appended. It also
  // runs in the variant that fails on the next line.
  if (Script().duringInitialize) Script().duringInitialize();
  if (kBehaviour == 3) return N_E_FAILED;
  N_CHECK(AppendDevices(pDevices, createDevice));
  // Variant 4 fails with its devices already in the list, which leaves their release to the
  // caller.
  return kBehaviour == 4 ? N_E_FAILED : N_OK;
}

#if MODULE_BEHAVIOUR != 2
SCRIPT_EXPORT NResult N_STDCALL Uninitialize() {
  if (Host() != nullptr) Host()->calls.push_back("Uninitialize " MODULE_NAME);
  return N_OK;
}
#endif
