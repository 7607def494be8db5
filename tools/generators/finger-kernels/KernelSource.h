// Writes a kernel set as C++ source for extractors/finger/models
// and the manifest that tells how the tables were made.
#pragma once

#include <string>
#include <vector>

#include "KernelConstruction.h"

namespace finger_kernels {

inline constexpr int kGeneratorVersion = 1;

// A set's rows with, per listed row, how far the construction lies from it.
struct GeneratedSet {
  const SetSettings* settings;
  std::vector<Row> rows;                          // all 128
  std::vector<std::pair<int, int>> deviations;    // (orientation, largest weight difference)
  int deviationBound;                             // -1 when none is stated for the set
};

std::string TableSource(const GeneratedSet& set);
std::string Manifest(const std::vector<GeneratedSet>& sets);

}  // namespace finger_kernels
