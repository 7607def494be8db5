/*
 * Turns a folder of small text files into key-and-value maps, one for each file that could be
 * read, so that a caller looks up the keys it knows and a missing folder simply gives an empty
 * list.
 */
#include "simulated-devices/DeviceFiles.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/PlatformRoot.h"

namespace simdevices {
namespace {

// A device's few keys fit in far less; anything larger is not one of ours.
constexpr std::uintmax_t kMaxFileSize = 4096;

std::optional<DeviceFile> ReadDeviceFile(const std::filesystem::path& path) {
  std::error_code error;
  // The error_code form of file_size reports a failure through error, so a file that vanished
  // since the listing is passed over too.
  if (std::filesystem::file_size(path, error) > kMaxFileSize || error) return std::nullopt;
  std::ifstream stream(path);
  DeviceFile file;
  std::string line;
  while (std::getline(stream, line)) {
    const std::size_t equals = line.find('=');
    // Only the first equals sign splits, so "a=b=c" gives key "a" and value "b=c"; a repeated key
    // keeps its last value.
    if (equals != std::string::npos) file[line.substr(0, equals)] = line.substr(equals + 1);
  }
  return file;
}

}  // namespace

std::vector<DeviceFile> ReadDeviceFiles(std::string_view kind, std::string_view extension) {
  const std::filesystem::path folder =
      std::filesystem::path(platform::PlatformRoot()) / "devices" / kind;
  std::vector<std::filesystem::path> paths;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (entry.path().extension() == extension && entry.is_regular_file()) {
      paths.push_back(entry.path());
    }
  }
  // Directory iteration has no defined order; sorting keeps the devices' order stable.
  std::sort(paths.begin(), paths.end());
  std::vector<DeviceFile> files;
  for (const auto& path : paths) {
    if (std::optional<DeviceFile> file = ReadDeviceFile(path)) files.push_back(std::move(*file));
  }
  return files;
}

}  // namespace simdevices
