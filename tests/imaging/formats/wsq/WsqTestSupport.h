// Helpers of the WSQ tests: print-like images, their PSNR after a round
// trip, and the segments of a WSQ file, to look at or to edit.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "Wsq.h"
#include "imaging/formats/CodecTestSupport.h"
#include "formats/wsq/WsqFormat.h"
#include "imaging/RidgePattern.h"

namespace wsqtest {

using codectest::Bytes;
using codectest::Owned;

// A gray image of the given size and resolution whose pixels `pixel(x, y)`
// gives.
template <typename Pixel>
HNImage GrayImage(NUInt width, NUInt height, float ppi, Pixel pixel) {
  HNImage handle = nullptr;
  EXPECT_EQ(NImageCreate(NPF_GRAY8, width, height, 0, ppi, ppi, &handle), N_OK);
  const NImage& image = nraster::ImageOf(handle);
  for (NUInt y = 0; y < height; ++y) {
    NByte* row = nraster::RowOf(image, 0, y);
    for (NUInt x = 0; x < width; ++x) row[x] = static_cast<NByte>(pixel(x, y));
  }
  return handle;
}

// A print-like image at 500 ppi (RidgePattern.h).
inline HNImage RidgeImage(NUInt width, NUInt height, unsigned seed = 7) {
  const std::vector<std::uint8_t> samples = ridgepattern::RidgePattern(width, height, seed);
  return GrayImage(width, height, 500,
                   [&](NUInt x, NUInt y) { return samples[std::size_t{y} * width + x]; });
}

inline HNImage NoiseImage(NUInt width, NUInt height, unsigned seed = 11) {
  std::mt19937 random(seed);
  return GrayImage(width, height, 500, [&](NUInt, NUInt) { return random() & 0xFF; });
}

inline Bytes Encode(HNImage image, float bitRate) {
  codectest::FreedBlock buffer;
  NSizeType size = 0;
  EXPECT_EQ(WsqSaveImageToMemory(image, bitRate, &buffer.block, &size), N_OK);
  return codectest::BytesOf(buffer.block, size);
}

inline NResult Decode(const Bytes& file, Owned& image) {
  return WsqLoadImageFromMemory(file.data(), static_cast<NSizeType>(file.size()), image.Out());
}

// Peak signal-to-noise ratio in dB of b against a, images of one size.
inline double Psnr(const NImage& a, const NImage& b) {
  double squares = 0;
  for (NUInt y = 0; y < a.height; ++y) {
    const NByte* rowA = nraster::RowOf(a, 0, y);
    const NByte* rowB = nraster::RowOf(b, 0, y);
    for (NUInt x = 0; x < a.width; ++x) squares += std::pow(rowA[x] - rowB[x], 2);
  }
  const double meanSquare = squares / (static_cast<double>(a.width) * a.height);
  return meanSquare == 0 ? INFINITY : 10 * std::log10(255.0 * 255.0 / meanSquare);
}

// One segment of a file: its marker and its bytes, marker included; a
// block's bytes run on to the next marker.
struct Segment {
  std::uint16_t marker = 0;
  Bytes bytes;
};

inline std::vector<Segment> SegmentsOf(const Bytes& file) {
  std::vector<Segment> segments;
  std::size_t position = 0;
  while (position + 2 <= file.size()) {
    const std::uint16_t marker =
        static_cast<std::uint16_t>(file[position] << 8 | file[position + 1]);
    std::size_t end = position + 2;
    if (marker != nraster::kWsqStartOfImage && marker != nraster::kWsqEndOfImage) {
      if (end + 2 > file.size()) break;
      end = std::min(end + static_cast<std::size_t>(file[end] << 8 | file[end + 1]), file.size());
    }
    if (marker == nraster::kWsqStartOfBlock) {
      while (end + 1 < file.size() && !(file[end] == 0xFF && file[end + 1] != 0)) ++end;
    }
    segments.push_back({marker, Bytes(file.begin() + position, file.begin() + end)});
    position = end;
  }
  return segments;
}

inline Bytes Join(const std::vector<Segment>& segments) {
  Bytes file;
  for (const Segment& segment : segments) {
    file.insert(file.end(), segment.bytes.begin(), segment.bytes.end());
  }
  return file;
}

inline std::vector<std::uint16_t> MarkersOf(const Bytes& file) {
  std::vector<std::uint16_t> markers;
  for (const Segment& segment : SegmentsOf(file)) markers.push_back(segment.marker);
  return markers;
}

// A comment segment holding the text.
inline Segment CommentSegment(const std::string& text) {
  const std::size_t length = text.size() + 2;
  Segment segment{nraster::kWsqComment,
                  {0xFF, 0xA8, static_cast<NByte>(length >> 8), static_cast<NByte>(length)}};
  segment.bytes.insert(segment.bytes.end(), text.begin(), text.end());
  return segment;
}

}  // namespace wsqtest
