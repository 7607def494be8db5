// The tool's command line, shared by the whole road and the segmentation
// report.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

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
