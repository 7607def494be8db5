#include "sources/synthetic/CameraFile.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

#include "platform/PlatformRoot.h"
#include "platform/WinText.h"
#include "src/filters/RgbConverter.h"

namespace platform::dshow::sources::synthetic {

namespace {

constexpr std::string_view kProcAmpNames[kProcAmpProperties] = {
    "Brightness", "Contrast", "Hue", "Saturation", "Sharpness",
    "Gamma", "ColorEnable", "WhiteBalance", "BacklightCompensation", "Gain"};
constexpr std::string_view kCameraControlNames[kCameraControlProperties] = {
    "Pan", "Tilt", "Roll", "Zoom", "Exposure", "Iris", "Focus"};

struct SubtypeName {
  std::string_view name;
  Subtype subtype;
};
constexpr SubtypeName kSubtypes[] = {
    {"RGB24", Subtype::kRgb24}, {"RGB24-TOPDOWN", Subtype::kRgb24TopDown},
    {"RGB32", Subtype::kRgb32}, {"YUY2", Subtype::kYuy2},
    {"MJPG", Subtype::kMjpg},   {"MPEG2-TS", Subtype::kMpeg2Transport}};

// Frames a second. No video camera streams slower than a frame every ten
// seconds (the slowest rates webcams list are around one a second), and the
// floor keeps a frame's period, in nanoseconds and in the media type's
// 100-nanosecond units, far inside 64 bits.
constexpr double kMinRate = 0.1;
constexpr double kMaxRate = 1000;

bool IsRate(double rate) { return rate >= kMinRate && rate <= kMaxRate; }

std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  while (!(text = Trim(text)).empty()) {
    const auto end = text.find_first_of(" \t");
    words.push_back(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end);
  }
  return words;
}

template <typename Number>
bool ParseNumber(std::string_view text, Number& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc{} && end == text.data() + text.size();
}

// "SUBTYPE WxH@RATE"
bool ParseFormat(std::string_view text, CaptureFormat& format) {
  const std::vector<std::string_view> words = Words(text);
  if (words.size() != 2) return false;
  const auto subtype = std::find_if(std::begin(kSubtypes), std::end(kSubtypes),
                                    [&](const SubtypeName& entry) { return entry.name == words[0]; });
  if (subtype == std::end(kSubtypes)) return false;
  const std::string_view size = words[1];
  const auto times = size.find('x');
  const auto at = size.find('@');
  if (times == std::string_view::npos || at == std::string_view::npos || at < times) return false;
  if (!ParseNumber(size.substr(0, times), format.width) ||
      !ParseNumber(size.substr(times + 1, at - times - 1), format.height) ||
      !ParseNumber(size.substr(at + 1), format.rate)) {
    return false;
  }
  format.subtype = subtype->subtype;
  const bool sized = format.width > 0 && format.width <= kMaxFrameSide && format.height > 0 &&
                     format.height <= kMaxFrameSide;
  const bool paired = format.subtype != Subtype::kYuy2 || format.width % 2 == 0;
  return sized && paired && IsRate(format.rate);
}

bool ParseProperty(std::string_view text, CameraDescription& camera) {
  const std::vector<std::string_view> words = Words(text);
  if (words.size() != 6) return false;
  PropertyRange range{};
  if (!ParseNumber(words[1], range.minimum) || !ParseNumber(words[2], range.maximum) ||
      !ParseNumber(words[3], range.step) || !ParseNumber(words[4], range.defaultValue) ||
      !ParseNumber(words[5], range.capsFlags)) {
    return false;
  }
  if (range.minimum > range.maximum || range.step <= 0 || range.defaultValue < range.minimum ||
      range.defaultValue > range.maximum ||
      (range.capsFlags & ~(kPropertyFlagsAuto | kPropertyFlagsManual)) != 0) {
    return false;
  }
  for (LONG index = 0; index < kProcAmpProperties; ++index) {
    if (words[0] == kProcAmpNames[index]) return camera.procAmp[index] = range, true;
  }
  for (LONG index = 0; index < kCameraControlProperties; ++index) {
    if (words[0] == kCameraControlNames[index]) return camera.cameraControl[index] = range, true;
  }
  return false;
}

std::optional<std::wstring> Widen(std::string_view text) {
  if (text.size() > 4096) return std::nullopt;
  const int size = static_cast<int>(text.size());
  const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size,
                                         static_cast<LPWSTR>(nullptr), 0);
  if (length <= 0) return std::nullopt;
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, wide.data(), length);
  return wide;
}

// A photos folder as written (a Windows-form path below the platform root,
// or a host path); it must be a folder that can be read.
bool ParseScene(std::string_view text, Scene& scene) {
  const std::vector<std::string_view> words = Words(text);
  if (words.size() == 1 && words[0] == "pattern") {
    scene.kind = Scene::Kind::kPattern;
    return true;
  }
  if (words.size() < 2 || words[0] != "photos") return false;
  const std::string_view written = Trim(Trim(text).substr(words[0].size()));
  const std::optional<std::string> folder = platform::HostPath(written);
  std::error_code error;
  if (!folder || !std::filesystem::is_directory(*folder, error)) return false;
  std::filesystem::directory_iterator listing(*folder, error);
  if (error) return false;
  scene.kind = Scene::Kind::kPhotos;
  scene.folder = *folder;
  return true;
}

bool ParseLine(std::string_view key, std::string_view value, CameraDescription& camera) {
  Faults& faults = camera.faults;
  if (key == "FriendlyName") return (camera.friendlyName = Widen(value)).has_value();
  if (key == "Formats") {
    // Ordered, comma-separated; the key may come again to add more.
    while (!value.empty()) {
      const auto comma = value.find(',');
      CaptureFormat format{};
      if (!ParseFormat(value.substr(0, comma), format)) return false;
      camera.formats.push_back(format);
      value = comma == std::string_view::npos ? std::string_view{} : value.substr(comma + 1);
    }
    return true;
  }
  if (key == "Scene") return ParseScene(value, camera.scene);
  if (key == "Hold") return ParseNumber(value, camera.scene.hold) && camera.scene.hold > 0;
  if (key == "Motion") return ParseNumber(value, camera.scene.motion) && camera.scene.motion <= kMaxFrameSide;
  if (key == "Properties") return ParseProperty(value, camera);
  if (key == "CameraControl") {
    if (value != "none" && value != "present") return false;
    camera.hasCameraControl = value == "present";
    return true;
  }
  if (key == "UnplugAfter") return ParseNumber(value, faults.unplugAfter.emplace());
  if (key == "Stall") {
    const std::vector<std::string_view> words = Words(value);
    Stall& stall = faults.stall.emplace();
    return words.size() == 2 && ParseNumber(words[0], stall.frame) &&
           ParseNumber(words[1], stall.milliseconds) && stall.milliseconds <= 600'000;
  }
  if (key == "Corrupt") return ParseNumber(value, faults.corruptEvery.emplace()) && *faults.corruptEvery > 0;
  if (key == "ActualRate") {
    double& rate = faults.actualRate.emplace();
    return ParseNumber(value, rate) && IsRate(rate);
  }
  if (key == "BindFails") {
    faults.bindFails = value.empty() || value == "true" || value == "1";
    return faults.bindFails;
  }
  return false;
}

}  // namespace

std::optional<CameraDescription> ReadCameraFile(const std::string& path, std::string& error) {
  std::ifstream file(path);
  if (!file) {
    error = path + ": cannot be read";
    return std::nullopt;
  }
  CameraDescription camera;
  camera.name = std::filesystem::path(path).stem().string();
  std::string line;
  for (int number = 1; std::getline(file, line); ++number) {
    const std::string_view text = Trim(line);
    if (text.empty() || text.front() == '#') continue;
    const auto equals = text.find('=');
    // "BindFails" stands alone; every other key has a value.
    const std::string_view key = Trim(text.substr(0, equals));
    const std::string_view value = equals == std::string_view::npos ? std::string_view{} : Trim(text.substr(equals + 1));
    if ((equals == std::string_view::npos && key != "BindFails") || !ParseLine(key, value, camera)) {
      std::ostringstream message;
      message << path << ":" << number << ": " << (equals == std::string_view::npos ? "no value" : "bad line")
              << " \"" << text << "\"";
      error = message.str();
      return std::nullopt;
    }
  }
  if (camera.formats.empty()) {
    error = path + ": no Formats";
    return std::nullopt;
  }
  return camera;
}

}  // namespace platform::dshow::sources::synthetic
