// The input of the extraction benchmarks: a 151 x 151 crop of the detection
// frame, the size of a normalised face, in an image whose rows have no
// padding.
#pragma once

#include <cstdint>
#include <vector>

#include "DetectionFrame.h"

namespace facebench {

inline constexpr int kFaceSide = 151;

inline std::vector<uint8_t> MakeFacePixels(std::uint32_t seed) {
  const std::vector<uint8_t> frame = MakeFramePixels(seed);
  std::vector<uint8_t> face(kFaceSide * kFaceSide);
  for (int y = 0; y < kFaceSide; ++y) {
    std::copy_n(frame.begin() + (160 + y) * kFrameWidth + 240, kFaceSide,
                face.begin() + y * kFaceSide);
  }
  return face;
}

inline FrameImage MakeFaceImage(const std::vector<uint8_t>& pixels) {
  HNImage hImage = nullptr;
  NImageCreate(NPF_GRAY8, kFaceSide, kFaceSide, kFaceSide, 0, 0, &hImage);
  void* first = nullptr;
  NImageGetPixels(hImage, &first);
  std::copy(pixels.begin(), pixels.end(), static_cast<uint8_t*>(first));
  return FrameImage(hImage);
}

}  // namespace facebench
