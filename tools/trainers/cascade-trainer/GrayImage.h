// Gray photographs as the trainer handles them: loaded through the imaging
// library, shrunk by area averaging and sampled between pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace cascadetrain {

struct GrayImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;

  std::uint8_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Any image file the library reads, converted to 8-bit gray; throws
// std::runtime_error when it cannot be read.
GrayImage LoadGrayImage(const std::string& path);

// The image shrunk to width x height (each at most the source's) by averaging
// the source area under each new pixel.
GrayImage ShrinkByArea(const GrayImage& source, int width, int height);

// The grey level at (x, y) between pixel centres; false outside the image.
bool SampleBilinear(const GrayImage& image, double x, double y, double& value);

}  // namespace cascadetrain
