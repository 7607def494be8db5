/*
 * Offers each readable camera file as a capture device with properties, formats and streams.
 * Listing parses the files and builds a SyntheticCamera from each; Open then checks the format,
 * makes the scene and hands it to a SyntheticStream. Two process-wide tables keyed by camera name,
 * each under its own lock, outlive the camera objects: one holds the presence flags, the other the
 * record of frames made by the latest stream. The functions at the end reach cameras and streams
 * through these tables alone.
 */
#include "sources/synthetic/SyntheticCamera.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>

#include "platform/CaptureSources.h"
#include "platform/DiagnosticSink.h"
#include "platform/PlatformRoot.h"
#include "sources/synthetic/SyntheticStream.h"

namespace platform::dshow::sources::synthetic {

namespace {

struct PresenceTable {
  std::mutex lock;
  // The transparent comparator lets a string_view be looked up without building a string.
  std::map<std::string, std::shared_ptr<std::atomic<bool>>, std::less<>> cameras;
};

PresenceTable& Presences() {
  static PresenceTable* table = new PresenceTable;  // used until the process ends
  return *table;
}

// What each camera's latest stream made, by camera name.
struct FramesMadeTable {
  std::mutex lock;
  std::map<std::string, std::shared_ptr<FramesMadeRecord>, std::less<>> cameras;
};

FramesMadeTable& FramesMade() {
  static FramesMadeTable* table = new FramesMadeTable;  // used until the process ends
  return *table;
}

}  // namespace

// The first request for a name creates its flag as present, and later ones share that same flag. A
// camera marked absent therefore stays absent when a new listing builds a new object for it.
std::shared_ptr<std::atomic<bool>> PresenceOf(std::string_view name) {
  PresenceTable& table = Presences();
  std::lock_guard guard(table.lock);
  auto found = table.cameras.find(name);
  if (found == table.cameras.end()) {
    found = table.cameras.emplace(std::string(name), std::make_shared<std::atomic<bool>>(true)).first;
  }
  return found->second;
}

SyntheticCamera::SyntheticCamera(CameraDescription description)
    : description_(std::move(description)), present_(PresenceOf(description_.name)) {
  // One entry is pushed for each property, supported or not, so that a property number indexes the
  // settings as it does the ranges. The zeros of an unsupported one are never handed out, since
  // SettingOf returns nullptr for it.
  for (const auto& range : description_.procAmp) {
    procAmp_.push_back({range ? range->defaultValue : 0, range ? range->capsFlags : 0});
  }
  for (const auto& range : description_.cameraControl) {
    cameraControl_.push_back({range ? range->defaultValue : 0, range ? range->capsFlags : 0});
  }
}

// Built from the file name alone, so a camera keeps its path from one listing to the next.
std::wstring SyntheticCamera::DevicePath() const {
  return L"synthetic:" + std::wstring(description_.name.begin(), description_.name.end());
}

bool SyntheticCamera::HasPropertyGroup(PropertyGroup group) const {
  return group == PropertyGroup::kProcAmp || description_.hasCameraControl;
}

// There are two kinds of no: nullptr for a group the camera lacks or a number out of bounds, and a
// pointer to an empty optional for a known property this camera does not support. Callers have to
// test both.
const std::optional<PropertyRange>* SyntheticCamera::Range(PropertyGroup group, LONG property) const {
  if (!HasPropertyGroup(group) || property < 0) return nullptr;
  if (group == PropertyGroup::kProcAmp) {
    return property < kProcAmpProperties ? &description_.procAmp[property] : nullptr;
  }
  return property < kCameraControlProperties ? &description_.cameraControl[property] : nullptr;
}

// Takes no lock itself. The caller must hold settingsLock_ for as long as it uses the returned
// pointer.
SyntheticCamera::Setting* SyntheticCamera::SettingOf(PropertyGroup group, LONG property) {
  const std::optional<PropertyRange>* range = Range(group, property);
  if (range == nullptr || !range->has_value()) return nullptr;
  return group == PropertyGroup::kProcAmp ? &procAmp_[property] : &cameraControl_[property];
}

HRESULT SyntheticCamera::GetPropertyRange(PropertyGroup group, LONG property, PropertyRange& range) {
  const std::optional<PropertyRange>* found = Range(group, property);
  if (found == nullptr || !found->has_value()) return E_PROP_ID_UNSUPPORTED;
  range = **found;
  return S_OK;
}

HRESULT SyntheticCamera::GetProperty(PropertyGroup group, LONG property, LONG& value, LONG& flags) {
  std::lock_guard guard(settingsLock_);
  const Setting* setting = SettingOf(group, property);
  if (setting == nullptr) return E_PROP_ID_UNSUPPORTED;
  value = setting->value;
  flags = setting->flags;
  return S_OK;
}

HRESULT SyntheticCamera::SetProperty(PropertyGroup group, LONG property, LONG value, LONG flags) {
  std::lock_guard guard(settingsLock_);
  Setting* setting = SettingOf(group, property);
  if (setting == nullptr) return E_PROP_ID_UNSUPPORTED;
  // Both dereferences hold because SettingOf has already found this range present.
  const PropertyRange& range = **Range(group, property);
  // A value off the range or its steps, or a mode the property lacks, is
  // refused as a driver refuses it.
  const bool onStep = (static_cast<std::int64_t>(value) - range.minimum) % range.step == 0;
  if (value < range.minimum || value > range.maximum || !onStep ||
      (flags & ~range.capsFlags) != 0 || flags == 0) {
    return E_INVALIDARG;
  }
  *setting = {value, flags};
  return S_OK;
}

HRESULT SyntheticCamera::Open(const CaptureFormat& format, std::unique_ptr<CaptureStream>& stream) {
  if (!Present()) return VFW_E_NO_CAPTURE_HARDWARE;
  // The format has to equal one of the camera's listed formats; no nearest match is sought.
  if (std::find(description_.formats.begin(), description_.formats.end(), format) ==
      description_.formats.end()) {
    return VFW_E_INVALIDMEDIATYPE;
  }
  std::string error;
  std::unique_ptr<SceneRenderer> scene =
      description_.scene.kind == Scene::Kind::kPattern
          ? MakePatternScene(format.width, format.height)
          : MakePhotoScene(description_.scene, format.width, format.height, error);
  // Of the two scenes only the photo scene can fail, and it has then filled in the error text.
  if (scene == nullptr) {
    platform::WriteDebugOutput(description_.name + ": " + error + "\n");
    return E_FAIL;
  }
  // Each successful Open gets a fresh record that replaces the camera's earlier one in the table.
  // An older stream keeps counting into its own record, which it still owns. Registering after the
  // scene is made means a failed Open leaves the previous record in place.
  auto made = std::make_shared<FramesMadeRecord>();
  {
    FramesMadeTable& table = FramesMade();
    std::lock_guard guard(table.lock);
    table.cameras.insert_or_assign(description_.name, made);
  }
  stream = std::make_unique<SyntheticStream>(format, description_.faults, present_,
                                             std::move(scene), std::move(made));
  return S_OK;
}

namespace {

// The camera files below the platform root, in file-name order.
std::vector<std::string> CameraFiles() {
  const std::filesystem::path folder =
      std::filesystem::path(platform::PlatformRoot()) / "devices" / "cameras";
  std::error_code error;
  std::vector<std::string> files;
  // A missing folder sets the error and yields an empty list; an error midway ends the walk with
  // the files found so far.
  for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    if (entry->path().extension() == ".camera") files.push_back(entry->path().string());
  }
  // Directory iteration has no defined order, so sorting is what keeps the listing stable.
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

std::vector<std::shared_ptr<CaptureDevice>> ListSyntheticCameras() {
  std::vector<std::shared_ptr<CaptureDevice>> cameras;
  for (const std::string& file : CameraFiles()) {
    CameraFileProblem problem;
    std::optional<CameraDescription> description = ReadCameraFile(file, problem);
    if (!description) {
      const std::string where = problem.line != 0 ? ":" + std::to_string(problem.line) : "";
      platform::WriteDebugOutput("synthetic camera left out: " + file + where + ": " +
                                 problem.what + "\n");
      continue;
    }
    auto camera = std::make_shared<SyntheticCamera>(std::move(*description));
    // The camera is built before its presence is tested, and building it registers its flag. An
    // absent camera thus stays known to SetCapturePresent and can be brought back.
    if (camera->Present()) cameras.push_back(std::move(camera));
  }
  return cameras;
}

// Parses the files again instead of relying on an earlier listing, so the result reflects the
// files as they are at this call.
std::vector<UnusableCaptureSource> ListUnusableCameraFiles() {
  std::vector<UnusableCaptureSource> unusable;
  for (const std::string& file : CameraFiles()) {
    CameraFileProblem problem;
    if (ReadCameraFile(file, problem)) continue;
    const std::string where =
        problem.line != 0 ? "line " + std::to_string(problem.line) + ": " : "";
    unusable.push_back({file, where + problem.what});
  }
  return unusable;
}

}  // namespace platform::dshow::sources::synthetic

namespace platform::dshow {

// The flag is shared, so the change reaches existing camera objects and the streams opened from
// them. A name for which no flag has been created yet returns false and is not added.
bool SetCapturePresent(std::string_view name, bool present) {
  auto& table = sources::synthetic::Presences();
  std::lock_guard guard(table.lock);
  const auto found = table.cameras.find(name);
  if (found == table.cameras.end()) return false;
  *found->second = present;
  return true;
}

// Returns false until a stream has been opened for the name. The counts stay readable after that
// stream is gone, as the table shares ownership of the record.
bool ReadCaptureFramesMade(std::string_view name, CaptureFramesMade& frames) {
  std::shared_ptr<sources::synthetic::FramesMadeRecord> record;
  {
    auto& table = sources::synthetic::FramesMade();
    std::lock_guard guard(table.lock);
    const auto found = table.cameras.find(name);
    if (found == table.cameras.end()) return false;
    // Copying the pointer keeps the record alive if an Open replaces it meanwhile. The table's
    // lock is released before the record's is taken, so the two are never held together here.
    record = found->second;
  }
  std::lock_guard guard(record->lock);
  frames = record->frames;
  return true;
}

}  // namespace platform::dshow
