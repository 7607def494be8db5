// A cascade evaluated window by window straight from the definition: every
// rectangle summed pixel by pixel over the padded image, every feature type
// from its written-out table, no integral image and no scaled tables.
#pragma once

#include <cstdint>
#include <vector>

#include "facetest/RandomCascade.h"

namespace facetest {

// An 8-bit image with bx zero columns left and right and by zero rows above
// and below; coordinates are those of its integral image.
struct PaddedImage {
  int64_t width;
  int64_t height;
  int64_t bx;
  int64_t by;
  std::vector<uint8_t> pixels;

  int64_t Sum(int64_t x, int64_t y, int64_t w, int64_t h) const;
};

// The sum of every stage of the model in the window at (x, y) at the scale,
// whether or not the stages before it pass.
std::vector<NUInt> BruteForceStageSums(const CascadeModelData& model, const PaddedImage& image,
                                       double scale, int64_t x, int64_t y);

// Scans one scale as NleCascadeClassifierEvaluate does, region and all.
void BruteForceEvaluate(const CascadeModelData& model, const PaddedImage& image,
                        const NleScaleInfo& scale, const NleRegion* region,
                        std::vector<NleDetection>& detected, NleDetection& best);

}  // namespace facetest
