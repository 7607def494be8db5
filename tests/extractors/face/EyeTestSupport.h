// Builders shared by the eye location tests: images drawn from a function of
// their pixel positions, patterns turned about a point, the Eyes block of a
// new extractor, and real faces from the shared data.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "NImageFile.h"
#include "NImageOperations.h"
#include "extractors/face/ExtractionTestSupport.h"
#include "extractors/face/ExtractorTestSupport.h"
#include "support/SharedData.h"

namespace facetest {

// A width x height image whose pixel (x, y) is level(x, y).
template <typename Level>
ImagePtr DrawImage(NUInt width, NUInt height, Level level) {
  std::vector<uint8_t> pixels(std::size_t{width} * height);
  for (NUInt y = 0; y < height; ++y) {
    for (NUInt x = 0; x < width; ++x) pixels[std::size_t{y} * width + x] = level(x, y);
  }
  return MakeGrayImage(width, height, pixels);
}

// pattern(p, q) drawn turned clockwise (as displayed) by degrees about
// (cx, cy): pixel (x, y) shows the pattern at its position relative to the
// centre, turned back.
template <typename Pattern>
ImagePtr DrawTurned(NUInt width, NUInt height, double cx, double cy, double degrees,
                    Pattern pattern) {
  const double a = degrees * std::numbers::pi / 180.0;
  const double c = std::cos(a), s = std::sin(a);
  return DrawImage(width, height, [&](NUInt x, NUInt y) {
    const double dx = x - cx, dy = y - cy;
    return pattern(dx * c + dy * s, -dx * s + dy * c);
  });
}

// pixels (width x height, rows without padding) turned clockwise by degrees
// about (cx, cy), bilinear; positions outside read 0.
inline ImagePtr TurnPixels(const std::vector<uint8_t>& pixels, NUInt width, NUInt height,
                           double cx, double cy, double degrees) {
  const auto at = [&](long x, long y) -> double {
    if (x < 0 || y < 0 || x >= static_cast<long>(width) || y >= static_cast<long>(height)) return 0;
    return pixels[static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)];
  };
  const double a = degrees * std::numbers::pi / 180.0;
  const double c = std::cos(a), s = std::sin(a);
  return DrawImage(width, height, [&](NUInt x, NUInt y) {
    const double u = cx + (x - cx) * c + (y - cy) * s;
    const double v = cy - (x - cx) * s + (y - cy) * c;
    const double k = std::floor(u), l = std::floor(v), fx = u - k, fy = v - l;
    const auto i = static_cast<long>(k), j = static_cast<long>(l);
    const double top = at(i, j) + (at(i + 1, j) - at(i, j)) * fx;
    const double bottom = at(i, j + 1) + (at(i + 1, j + 1) - at(i, j + 1)) * fx;
    return static_cast<uint8_t>(std::lround(top + (bottom - top) * fy));
  });
}

// The Eyes block of a new extractor: the default settings and the
// frontal-face classifier, which lives as long as the extractor.
inline NleEyesParams EyesOf(const ExtractorPtr& extractor) { return FieldsOf(extractor).Eyes; }

// An image file of the shared data as 8-bit gray; null when it cannot be read.
inline ImagePtr LoadGrayImage(const std::string& relative) {
  const std::string path = testsupport::SharedDataPath(relative).string();
  HNImage hFile = nullptr;
  if (NImageCreateFromFileA(path.c_str(), nullptr, &hFile) != N_OK) return nullptr;
  const ImagePtr file(hFile);
  HNImage hGray = nullptr;
  if (NImageCreateFromImage(NPF_GRAY8, 0, hFile, &hGray) != N_OK) return nullptr;
  return ImagePtr(hGray);
}

}  // namespace facetest
