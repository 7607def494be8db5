/*
 * Collects the .iris files in devices/iris under the platform root and reads an id and a seed from
 * the lines of each. Paths are gathered and sorted first and parsed afterwards, and files that
 * yield no id are left out of the result.
 */
#include "IrisFiles.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string_view>

#include "platform/PlatformRoot.h"

namespace simdevices {
namespace {

// An id and a seed fit in far less; anything larger is not one of ours.
constexpr std::uintmax_t kMaxFileSize = 4096;

std::optional<IrisFile> ReadIrisFile(const std::filesystem::path& path) {
  std::error_code error;
  // On failure file_size returns the largest uintmax_t, so a file that cannot be measured is
  // turned away here too.
  if (std::filesystem::file_size(path, error) > kMaxFileSize || error) return std::nullopt;
  std::ifstream stream(path);
  IrisFile file;
  std::string line;
  while (std::getline(stream, line)) {
    const std::string_view text(line);
    if (text.starts_with("id=")) file.id = text.substr(3);
    if (text.starts_with("seed=")) {
      // from_chars leaves the seed as it was when no number follows the equals sign.
      std::from_chars(text.data() + 5, text.data() + text.size(), file.seed);
    }
  }
  if (file.id.empty()) return std::nullopt;
  return file;
}

}  // namespace

std::vector<IrisFile> FindIrisFiles() {
  const std::filesystem::path folder =
      std::filesystem::path(platform::PlatformRoot()) / "devices" / "iris";
  std::vector<std::filesystem::path> paths;
  std::error_code error;
  // With the error code, a folder that cannot be opened gives an empty loop instead of an
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (entry.path().extension() == ".iris" && entry.is_regular_file()) {
      paths.push_back(entry.path());
    }
  }
  // Directory order is unspecified; sorting keeps the result order repeatable.
  std::sort(paths.begin(), paths.end());
  std::vector<IrisFile> files;
  for (const auto& path : paths) {
    if (std::optional<IrisFile> file = ReadIrisFile(path)) files.push_back(*file);
  }
  return files;
}

}  // namespace simdevices
