/*
 * Reads a text file of KEY = VALUE lines into the description of a synthetic camera.
 * ReadCameraFile splits the lines and ParseLine sends each value to the parser for its key, which
 * writes straight into the description. Every value is answered with a Fault, where empty text
 * means it was taken. The first fault ends the reading and is reported with its line number, so
 * parsers may leave values half written: the caller gets a complete description or none.
 */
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

// A name's position is its property number and its index in camera.procAmp, from Brightness at 0
// to Gain at 9, as in DirectShow's own enumeration. The names must keep this order; the camera
// control names below follow the same rule.
constexpr std::string_view kProcAmpNames[kProcAmpProperties] = {
    "Brightness", "Contrast", "Hue", "Saturation", "Sharpness",
    "Gamma", "ColorEnable", "WhiteBalance", "BacklightCompensation", "Gain"};
constexpr std::string_view kCameraControlNames[kCameraControlProperties] = {
    "Pan", "Tilt", "Roll", "Zoom", "Exposure", "Iris", "Focus"};

struct SubtypeName {
  std::string_view name;
  Subtype subtype;
};
// Matched exactly, so "rgb24" in lower case is refused.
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

// Also refuses "nan" and "inf", which from_chars reads as valid doubles: NaN fails both
// comparisons and infinity the upper one.
bool IsRate(double rate) { return rate >= kMinRate && rate <= kMaxRate; }

// Why a line's value is refused, for the camera file's reader to say;
// empty when the value is taken.
using Fault = std::string_view;
// Default-constructed and so empty. A real fault must have text, or it would pass for success, and
// it must point at a string that outlives the call, as the literals here do.
constexpr Fault kTaken;
constexpr Fault kFrames = "expected a number of frames above 0";
constexpr Fault kCount = "expected a count from 0 up";

Fault Taken(bool taken, Fault expected) { return taken ? kTaken : expected; }

// Strips '\r' too, so files with Windows line ends read the same. The result is a view into the
// caller's text, not a copy.
std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  // Trimming before each word means a run of blanks never yields an empty word.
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
  // The whole text must be the number: "12px" is refused, as are "+5" and a value too large for
  // the type. `value` may already hold the 12 when this returns false.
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
  // In "640x480@30" the 'x' is at 3 and the '@' at 7, so the height is the 3 characters from
  // position 4. Blanks inside the size are refused earlier, as they would make more than two
  // words.
  if (times == std::string_view::npos || at == std::string_view::npos || at < times) return false;
  if (!ParseNumber(size.substr(0, times), format.width) ||
      !ParseNumber(size.substr(times + 1, at - times - 1), format.height) ||
      !ParseNumber(size.substr(at + 1), format.rate)) {
    return false;
  }
  format.subtype = subtype->subtype;
  const bool sized = format.width > 0 && format.width <= kMaxFrameSide && format.height > 0 &&
                     format.height <= kMaxFrameSide;
  // YUY2 stores pixels in pairs that share their colour values, so an odd width would leave half a
  // pair.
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
  // Keeps minimum <= default <= maximum and a positive step: "Brightness 0 255 1 300 1" fails
  // because 300 is above 255. The default need not fall on a step.
  if (range.minimum > range.maximum || range.step <= 0 || range.defaultValue < range.minimum ||
      range.defaultValue > range.maximum ||
      (range.capsFlags & ~(kPropertyFlagsAuto | kPropertyFlagsManual)) != 0) {
    return false;
  }
  for (LONG index = 0; index < kProcAmpProperties; ++index) {
    // The comma operator stores the range first and then returns true.
    if (words[0] == kProcAmpNames[index]) return camera.procAmp[index] = range, true;
  }
  // Giving a range here does not set hasCameraControl; the CameraControl key does that.
  for (LONG index = 0; index < kCameraControlProperties; ++index) {
    if (words[0] == kCameraControlNames[index]) return camera.cameraControl[index] = range, true;
  }
  return false;
}

std::optional<std::wstring> Widen(std::string_view text) {
  // The limit also keeps the size well inside the int that MultiByteToWideChar takes.
  if (text.size() > 4096) return std::nullopt;
  const int size = static_cast<int>(text.size());
  // The first call only measures, the second one writes. Invalid UTF-8 and empty text both give
  // length 0, so neither is accepted as a name.
  const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size,
                                         static_cast<LPWSTR>(nullptr), 0);
  if (length <= 0) return std::nullopt;
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, wide.data(), length);
  return wide;
}

// A photos folder as written (a Windows-form path below the platform root,
// or a host path); it must be a folder that can be read.
Fault ParseScene(std::string_view text, Scene& scene) {
  const std::vector<std::string_view> words = Words(text);
  if (words.size() == 1 && words[0] == "pattern") {
    scene.kind = Scene::Kind::kPattern;
    return kTaken;
  }
  if (words.size() < 2 || words[0] != "photos") return "expected pattern, or photos FOLDER";
  // The folder is cut from the text, not from the words, so blanks in it survive: "photos C:\My
  // Pictures" gives "C:\My Pictures".
  const std::string_view written = Trim(Trim(text).substr(words[0].size()));
  const std::optional<std::string> folder = platform::HostPath(written);
  std::error_code error;
  if (!folder || !std::filesystem::is_directory(*folder, error)) {
    return "the photos folder does not exist";
  }
  // Opening the folder once shows whether it can be read; the listing itself is not used. The
  // error_code forms report failure without throwing, and the scene is changed only after these
  // checks.
  std::filesystem::directory_iterator listing(*folder, error);
  if (error) return "the photos folder cannot be read";
  scene.kind = Scene::Kind::kPhotos;
  scene.folder = *folder;
  return kTaken;
}

// "SIDEWAYS [UPDOWN]": how far a photo moves each way, a pixel a frame.
bool ParseMotion(std::string_view text, Scene& scene) {
  const std::vector<std::string_view> words = Words(text);
  if (words.empty() || words.size() > 2) return false;
  // Reset first, so a line with one number means no vertical movement even after an earlier Motion
  // line that set some.
  scene.lift = 0;
  return ParseNumber(words[0], scene.motion) && scene.motion <= kMaxFrameSide &&
         (words.size() == 1 || (ParseNumber(words[1], scene.lift) && scene.lift <= kMaxFrameSide));
}

Fault ParseFormats(std::string_view value, std::vector<CaptureFormat>& formats) {
  // Ordered, comma-separated; the key may come again to add more.
  while (!value.empty()) {
    const auto comma = value.find(',');
    CaptureFormat format{};
    // An empty item between two commas is refused, while a comma at the very end is accepted
    // because nothing is left to read. An empty value adds no format and is not a fault here.
    if (!ParseFormat(value.substr(0, comma), format)) {
      return "expected SUBTYPE WIDTHxHEIGHT@RATE, ... (RGB24, RGB24-TOPDOWN, RGB32, YUY2, MJPG or "
             "MPEG2-TS; sides of 1 to 8192 pixels, an even width in YUY2; 0.1 to 1000 frames a "
             "second)";
    }
    formats.push_back(format);
    value = comma == std::string_view::npos ? std::string_view{} : value.substr(comma + 1);
  }
  return kTaken;
}

Fault ParseStall(std::string_view value, Stall& stall) {
  const std::vector<std::string_view> words = Words(value);
  return Taken(words.size() == 2 && ParseNumber(words[0], stall.frame) &&
                   ParseNumber(words[1], stall.milliseconds) && stall.milliseconds <= 600'000,
               "expected FRAME MILLISECONDS (at most 600000 milliseconds)");
}

Fault ParseLine(std::string_view key, std::string_view value, CameraDescription& camera) {
  Faults& faults = camera.faults;
  Scene& scene = camera.scene;
  if (key == "FriendlyName") {
    // Stores the name and tests it in one step; a failed conversion leaves it without a value,
    // which is the fault.
    return Taken((camera.friendlyName = Widen(value)).has_value(),
                 "expected UTF-8 text of 1 to 4096 bytes");
  }
  if (key == "Formats") return ParseFormats(value, camera.formats);
  if (key == "Scene") return ParseScene(value, scene);
  if (key == "Hold") return Taken(ParseNumber(value, scene.hold) && scene.hold > 0, kFrames);
  if (key == "Motion") return Taken(ParseMotion(value, scene), "expected SIDEWAYS [UPDOWN] pixels");
  if (key == "PhotoSize") {
    const bool percentage =
        ParseNumber(value, scene.photoSize) && scene.photoSize > 0 && scene.photoSize <= 100;
    return Taken(percentage, "expected a percentage from 1 to 100");
  }
  if (key == "EmptyFrames") return Taken(ParseNumber(value, scene.emptyFrames), kCount);
  if (key == "Ground") {
    if (value != "dark" && value != "wall") return "expected dark or wall";
    scene.ground = value == "wall" ? Scene::Ground::kWall : Scene::Ground::kDark;
    return kTaken;
  }
  if (key == "Properties") {
    return Taken(ParseProperty(value, camera), "expected NAME MIN MAX STEP DEFAULT FLAGS");
  }
  if (key == "CameraControl") {
    if (value != "none" && value != "present") return "expected none or present";
    camera.hasCameraControl = value == "present";
    return kTaken;
  }
  // emplace() makes the optional hold a number for ParseNumber to fill. Zero is a valid count
  // here, unlike for Corrupt below.
  if (key == "UnplugAfter") return Taken(ParseNumber(value, faults.unplugAfter.emplace()), kCount);
  if (key == "Stall") return ParseStall(value, faults.stall.emplace());
  if (key == "Corrupt") {
    return Taken(ParseNumber(value, faults.corruptEvery.emplace()) && *faults.corruptEvery > 0,
                 kFrames);
  }
  if (key == "ActualRate") {
    double& rate = faults.actualRate.emplace();
    return Taken(ParseNumber(value, rate) && IsRate(rate), "expected 0.1 to 1000 frames a second");
  }
  if (key == "BindFails") {
    // The bare key, "true" and "1" all switch it on. "false" is a fault, not a way to switch it
    // off; for that the line is left out.
    faults.bindFails = value.empty() || value == "true" || value == "1";
    return Taken(faults.bindFails, "expected nothing, true or 1");
  }
  // An unknown key is refused, so a misspelt one is reported and not silently ignored.
  return "no such key";
}

}  // namespace

std::optional<CameraDescription> ReadCameraFile(const std::string& path,
                                                CameraFileProblem& problem) {
  std::ifstream file(path);
  if (!file) {
    problem = {0, "the file cannot be read"};
    return std::nullopt;
  }
  CameraDescription camera;
  // The file name without folder and extension: "cams/front.txt" gives "front".
  camera.name = std::filesystem::path(path).stem().string();
  std::string line;
  // Blank and comment lines are counted too, so the reported number is the one an editor shows.
  for (int number = 1; std::getline(file, line); ++number) {
    const std::string_view text = Trim(line);
    // '#' starts a comment only as the first character of a line; further on it belongs to the
    // value.
    if (text.empty() || text.front() == '#') continue;
    // Splits at the first '='; any later one stays in the value.
    const auto equals = text.find('=');
    // "BindFails" stands alone; every other key has a value.
    const std::string_view key = Trim(text.substr(0, equals));
    const std::string_view value =
        equals == std::string_view::npos ? std::string_view{} : Trim(text.substr(equals + 1));
    // A missing '=' is caught before the key is looked up, so an unknown word standing alone is
    // also told that it has no value.
    const Fault fault = equals == std::string_view::npos && key != "BindFails"
                            ? "no value: expected KEY = VALUE"
                            : ParseLine(key, value, camera);
    if (!fault.empty()) {
      std::ostringstream what;
      // Builds texts such as "Hold = 0: expected a number of frames above 0".
      what << key;
      if (equals != std::string_view::npos) what << " = " << value;
      what << ": " << fault;
      problem = {number, what.str()};
      return std::nullopt;
    }
  }
  // Checked after the last line because Formats may stand anywhere in the file. A capture pin
  // starts at the first format of its device, so a camera needs at least one.
  if (camera.formats.empty()) {
    problem = {0, "no Formats line"};
    return std::nullopt;
  }
  return camera;
}

}  // namespace platform::dshow::sources::synthetic
