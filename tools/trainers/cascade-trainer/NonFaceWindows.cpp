/*
 * Turns each training file of a folder into two negatives, the picture resampled to the detection
 * window and its left-right mirror. The files are loaded in parallel, but file i writes only slots
 * 2i and 2i + 1 of a vector sized beforehand, so the result keeps the listing's order whatever the
 * thread count.
 */
#include "cascade-trainer/NonFaceWindows.h"

#include <algorithm>
#include <cmath>

#include "cascade-trainer/GrayImage.h"
#include "cascade-trainer/NegativeMining.h"
#include "cascade-trainer/Parallel.h"

namespace cascadetrain {

namespace {

// The image stretched (or shrunk) to the window by bilinear sampling, pixel
// centres mapped onto pixel centres; mirrored left-right when asked.
Patch Stretched(const GrayImage& image, bool mirrored) {
  Patch patch{};
  const double stepX = static_cast<double>(image.width) / kWindowSize;
  const double stepY = static_cast<double>(image.height) / kWindowSize;
  for (int v = 0; v < kWindowSize; ++v) {
    // The half-pixel terms align centres: an image twice the window's height has stepY 2, so row 0
    // samples y = 0.5, between the first two rows. At half the height it would be -0.25, which the
    // clamp moves to 0.
    const double y = std::clamp((v + 0.5) * stepY - 0.5, 0.0, image.height - 1.0);
    for (int u = 0; u < kWindowSize; ++u) {
      const int column = mirrored ? kWindowSize - 1 - u : u;
      const double x = std::clamp((column + 0.5) * stepX - 0.5, 0.0, image.width - 1.0);
      double value = 0;
      SampleBilinear(image, x, y, value);
      patch[v * kWindowSize + u] = static_cast<std::uint8_t>(std::lround(value));
    }
  }
  return patch;
}

}  // namespace

std::vector<TrainingWindow> NonFaceWindows(const std::string& folder, unsigned threads) {
  const std::vector<std::string> files = ListPhotographs(folder, false);
  std::vector<TrainingWindow> windows(2 * files.size());
  ParallelFor(threads, files.size(), [&](std::size_t i) {
    const GrayImage image = LoadGrayImage(files[i]);
    windows[2 * i] = MakeTrainingWindow(Stretched(image, false));
    windows[2 * i + 1] = MakeTrainingWindow(Stretched(image, true));
  });
  return windows;
}

}  // namespace cascadetrain
