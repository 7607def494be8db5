/*
 * Turns image files into tightly packed 8-bit gray pixels and resamples them. Loading converts
 * through the imaging library and copies the rows out, so the result does not depend on the
 * library's handles. Shrinking works in two passes, columns then rows, both driven by the same
 * table of area weights, while point sampling blends the four pixels around a position.
 */
#include "cascade-trainer/GrayImage.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "NImage.h"
#include "NImageFile.h"
#include "NImageOperations.h"
#include "NObject.h"

namespace cascadetrain {

namespace {

struct ImageHandle {
  HNImage handle = nullptr;
  ~ImageHandle() { NObjectFree(handle); }
};

// Weights of the source columns (or rows) that one destination pixel covers:
// destination pixel d spans source [d f, (d + 1) f).
struct Span {
  int first;
  std::vector<double> weights;
};

// The weights of a span add up to one, up to rounding. Shrinking 5 pixels to 2 gives a factor of
// 2.5: the first span starts at 0 with weights 0.4, 0.4, 0.2, the second at 2 with 0.2, 0.4, 0.4,
// so pixel 2 is shared between them.
std::vector<Span> AreaSpans(int sourceSize, int destinationSize) {
  const double factor = static_cast<double>(sourceSize) / destinationSize;
  std::vector<Span> spans(destinationSize);
  for (int d = 0; d < destinationSize; ++d) {
    const double start = d * factor;
    // Rounding could push the last end slightly past the source, which would add a column or row
    // that does not exist.
    const double end = std::min<double>((d + 1) * factor, sourceSize);
    Span& span = spans[d];
    span.first = static_cast<int>(start);
    for (int s = span.first; s < end; ++s) {
      span.weights.push_back((std::min<double>(s + 1, end) - std::max<double>(s, start)) / factor);
    }
  }
  return spans;
}

}  // namespace

GrayImage LoadGrayImage(const std::string& path) {
  ImageHandle source;
  ImageHandle gray;
  if (NImageCreateFromFileA(path.c_str(), nullptr, &source.handle) < 0 ||
      NImageCreateFromImage(NPF_GRAY8, 0, source.handle, &gray.handle) < 0) {
    throw std::runtime_error("cannot read the image " + path);
  }
  NUInt width = 0;
  NUInt height = 0;
  NUInt stride = 0;
  void* pixels = nullptr;
  NImageGetWidth(gray.handle, &width);
  NImageGetHeight(gray.handle, &height);
  NImageGetStride(gray.handle, &stride);
  NImageGetPixels(gray.handle, &pixels);
  GrayImage image{static_cast<int>(width), static_cast<int>(height),
                  std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height)};
  const auto* rows = static_cast<const std::uint8_t*>(pixels);
  for (NUInt y = 0; y < height; ++y) {
    // Copied row by row because the library's stride may exceed the width, whereas GrayImage has
    // no gap between rows.
    std::copy_n(rows + static_cast<std::size_t>(y) * stride, width,
                image.pixels.begin() + static_cast<std::ptrdiff_t>(y) * width);
  }
  return image;
}

GrayImage ShrinkByArea(const GrayImage& source, int width, int height) {
  const std::vector<Span> columns = AreaSpans(source.width, width);
  const std::vector<Span> rows = AreaSpans(source.height, height);
  // Holds the new width but still the source height. Fractions are kept as doubles here, so
  // rounding to a grey level happens once, after the second pass.
  std::vector<double> narrowed(static_cast<std::size_t>(source.height) * width);
  for (int y = 0; y < source.height; ++y) {
    for (int x = 0; x < width; ++x) {
      double sum = 0.0;
      for (std::size_t k = 0; k < columns[x].weights.size(); ++k) {
        sum += columns[x].weights[k] * source.At(columns[x].first + static_cast<int>(k), y);
      }
      narrowed[static_cast<std::size_t>(y) * width + x] = sum;
    }
  }
  GrayImage shrunk{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height)};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      double sum = 0.0;
      for (std::size_t k = 0; k < rows[y].weights.size(); ++k) {
        sum += rows[y].weights[k] *
               narrowed[static_cast<std::size_t>(rows[y].first + static_cast<int>(k)) * width + x];
      }
      shrunk.pixels[static_cast<std::size_t>(y) * width + x] =
          static_cast<std::uint8_t>(std::clamp(std::lround(sum), 0L, 255L));
    }
  }
  return shrunk;
}

bool SampleBilinear(const GrayImage& image, double x, double y, double& value) {
  if (x < 0 || y < 0 || x > image.width - 1 || y > image.height - 1) return false;
  // Keeps a right-hand neighbour even on the last pixel centre: with width 24 and x = 23, x0 is
  // 22, x1 is 23 and fx is 1, which yields pixel 23 exactly. In an image one pixel wide both
  // indices are 0.
  const int x0 = std::min(static_cast<int>(x), image.width - 2 < 0 ? 0 : image.width - 2);
  const int y0 = std::min(static_cast<int>(y), image.height - 2 < 0 ? 0 : image.height - 2);
  const int x1 = std::min(x0 + 1, image.width - 1);
  const int y1 = std::min(y0 + 1, image.height - 1);
  const double fx = x - x0;
  const double fy = y - y0;
  const double top = image.At(x0, y0) + fx * (image.At(x1, y0) - image.At(x0, y0));
  const double bottom = image.At(x0, y1) + fx * (image.At(x1, y1) - image.At(x0, y1));
  value = top + fy * (bottom - top);
  return true;
}

}  // namespace cascadetrain
