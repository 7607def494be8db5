// Pictures for a person to judge: each eye with the library's circles
// (green) and, from the whole road, its fitted contours (cyan), the peer's
// circles (red), and contact sheets of 20 of them.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "iris-road/EyeSet.h"
#include "iris-road/HoughPeer.h"
#include "iris/circles/CircleSearch.h"
#include "iris/contours/ContourModel.h"

struct JudgedEye {
  EyeImage eye;
  nee::NeeEyeCircles ours;
  PeerEye peer;
  // The contour model in input pixels, when the road fitted one.
  std::optional<std::array<float, nee::kNeeContourModelSize>> contours;
  // Written in the picture's corner after its index; the file name when empty.
  std::string caption;
};

// <dir>/<index>-<file>.png for each eye, <dir>/sheet-NN.png for every 20,
// and <dir>/circles.tsv with both methods' circles per eye.
void WriteOverlays(const std::string& dir, const std::vector<JudgedEye>& eyes);

// sample indices of 0..count-1 drawn with the seed (all of them, shuffled,
// when sample >= count).
std::vector<std::size_t> SeededSample(std::size_t count, int sample, unsigned seed);
