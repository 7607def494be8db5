/*
 * Lists the eye images of a folder tree in a repeatable order and loads one of them as tightly
 * packed grey pixels. Listing only looks at names, so an unreadable image shows up later, when
 * LoadEye throws for it.
 */
#include "iris-road/EyeSet.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "NImageFile.h"
#include "NImageOperations.h"
#include "NImage.h"
#include "NPixelFormat.h"
#include "common/ObjectOwner.h"

std::vector<std::string> ListEyeFiles(const std::string& root, std::size_t subjects) {
  namespace fs = std::filesystem;
  std::vector<fs::path> subjectFolders;
  for (const fs::directory_entry& subject : fs::directory_iterator(root)) {
    if (subject.is_directory()) subjectFolders.push_back(subject.path());
  }
  // Directory iteration has no fixed order, so the folders are sorted before the cut; otherwise
  // "the first" subjects could differ between runs.
  std::sort(subjectFolders.begin(), subjectFolders.end());
  // The minimum keeps resize from growing the list with empty paths when fewer subjects exist than
  // were asked for.
  subjectFolders.resize(std::min(subjectFolders.size(), subjects));
  std::vector<std::string> files;
  for (const fs::path& subject : subjectFolders) {
    for (const fs::directory_entry& eye : fs::directory_iterator(subject)) {
      if (!eye.is_directory()) continue;
      for (const fs::directory_entry& file : fs::directory_iterator(eye.path())) {
        // The match is exact, case included: a file ending in .JPG is passed over.
        if (file.path().extension() == ".jpg") files.push_back(file.path().string());
      }
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

EyeImage LoadEye(const std::string& path) {
  HNImage hSource = nullptr;
  if (NFailed(NImageCreateFromFileA(path.c_str(), nullptr, &hSource))) {
    throw std::runtime_error("cannot read " + path);
  }
  const nfeatures::ObjectOwner source(hSource);
  HNImage hGray = nullptr;
  if (NFailed(NImageCreateFromImage(NPF_GRAY8, 0, hSource, &hGray))) {
    throw std::runtime_error("cannot convert " + path + " to gray");
  }
  const nfeatures::ObjectOwner gray(hGray);
  NUInt width = 0, height = 0, stride = 0;
  void* pixels = nullptr;
  NImageGetWidth(hGray, &width);
  NImageGetHeight(hGray, &height);
  NImageGetStride(hGray, &stride);
  NImageGetPixels(hGray, &pixels);
  // The result holds its own pixel vector, so it does not depend on the library image after the
  // return.
  EyeImage eye{path, static_cast<int>(width), static_cast<int>(height), {}};
  eye.pixels.resize(static_cast<std::size_t>(width) * height);
  for (NUInt y = 0; y < height; ++y) {
    // Steps by stride in the source but by width in the copy, which drops any padding at the row
    // ends.
    const auto* row = static_cast<const std::uint8_t*>(pixels) + std::size_t{y} * stride;
    std::copy(row, row + width, eye.pixels.begin() + static_cast<std::ptrdiff_t>(y * width));
  }
  return eye;
}
