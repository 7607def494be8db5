/*
 * Reads a two-level folder tree into memory, where the position of a name in people is the person
 * index its photos carry. Folders and files are visited in sorted order, so the same tree gives
 * the same indices each time. All pixels are decoded up front, and the first undecodable image
 * abandons the load with an exception.
 */
#include "FaceSets.h"

#include <algorithm>
#include <filesystem>
#include <opencv2/imgcodecs.hpp>

#include "commandline/Failures.h"
#include "commandline/Paths.h"

namespace faceroad {

namespace {

namespace fs = std::filesystem;

// Lists one level only, either the folders or the regular files, so images nested deeper than a
// person's own folder are not found.
std::vector<fs::path> SortedEntries(const fs::path& folder, bool directories) {
  std::vector<fs::path> entries;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (directories ? entry.is_directory() : entry.is_regular_file()) {
      entries.push_back(entry.path());
    }
  }
  std::sort(entries.begin(), entries.end());
  return entries;
}

bool IsImageFile(const fs::path& path) {
  std::string extension = path.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const char* known : {".pgm", ".png", ".jpg", ".jpeg", ".bmp"}) {
    if (extension == known) return true;
  }
  return false;
}

}  // namespace

FaceSet LoadFaceSet(const std::string& folder) {
  FaceSet set;
  set.name = fs::path(folder).filename().string();
  for (const fs::path& personFolder : SortedEntries(folder, true)) {
    // The index is the place this person will take in people if a photograph turns up. A folder
    // without images adds no name, so the next folder gets the same index and the numbering has no
    // gaps.
    const int person = static_cast<int>(set.people.size());
    bool any = false;
    for (const fs::path& file : SortedEntries(personFolder, false)) {
      if (!IsImageFile(file)) continue;
      cv::Mat pixels = cv::imread(file.string(), cv::IMREAD_GRAYSCALE);
      if (pixels.empty()) {
        const std::string why = commandline::WhyUnreadable(file);
        throw commandline::InputError(file.string(), why.empty() ? "is not an image that can be decoded" : why);
      }
      set.photos.push_back({file.string(), person, std::move(pixels)});
      any = true;
    }
    if (any) set.people.push_back(personFolder.filename().string());
  }
  if (set.people.empty()) throw commandline::InputError(folder, "holds no person folders with photographs");
  return set;
}

}  // namespace faceroad
