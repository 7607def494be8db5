// The tool's command line, shared by the whole road and the segmentation
// report.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct RoadOptions {
  std::string set;
  // Empty: no pictures.
  std::string overlays;
  std::string plot;
  // The seeded sample drawn for the overlays.
  int sample = 100;
  unsigned seed = 2026;
  // Only the first subject folders, for a quick run; all by default.
  std::size_t subjects = SIZE_MAX;
  bool segmentOnly = false;
};

// The eye images of the set (SSS/E/*.jpg); throws commandline::InputError
// when the folder is missing or holds none.
std::vector<std::string> ListEyeFiles(const RoadOptions& options);
