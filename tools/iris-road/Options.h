// The tool's command line, shared by the whole road and the segmentation
// report.
#pragma once

#include <string>

struct RoadOptions {
  std::string set;
  // Empty: no pictures.
  std::string overlays;
  std::string plot;
  // The seeded sample drawn for the overlays.
  int sample = 100;
  unsigned seed = 2026;
  bool segmentOnly = false;
};
