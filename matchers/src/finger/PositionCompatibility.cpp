#include "finger/PositionCompatibility.h"

#include <array>
#include <cstdint>
#include <utility>

namespace nmatch {

namespace {

constexpr NInt kUnknownPalm = 20;
constexpr NInt kFirstPalmArea = 21;
constexpr NInt kLastPalmArea = 36;
constexpr NInt kPalmAreaCount = kLastPalmArea - kFirstPalmArea + 1;

// The pairs of different palm areas that share ground, each listed once.
constexpr std::pair<NInt, NInt> kOverlappingAreas[] = {
    {21, 25}, {21, 26}, {21, 29}, {21, 31}, {21, 32}, {21, 33}, {23, 27},
    {23, 28}, {23, 30}, {23, 34}, {23, 35}, {23, 36}, {25, 32}, {25, 33},
    {26, 31}, {26, 33}, {27, 35}, {27, 36}, {28, 34}, {28, 36},
};

// Bit b of row a: area 21 + a is compatible with area 21 + b; symmetric,
// and every area with itself.
constexpr std::array<std::uint32_t, kPalmAreaCount> kCompatibleAreas = [] {
  std::array<std::uint32_t, kPalmAreaCount> rows{};
  for (NInt a = 0; a < kPalmAreaCount; ++a) rows[a] |= 1u << a;
  for (const auto& [first, second] : kOverlappingAreas) {
    rows[first - kFirstPalmArea] |= 1u << (second - kFirstPalmArea);
    rows[second - kFirstPalmArea] |= 1u << (first - kFirstPalmArea);
  }
  return rows;
}();

constexpr bool IsPalmPosition(NInt position) {
  return position >= kUnknownPalm && position <= kLastPalmArea;
}

}  // namespace

bool FingerPositionsCompatible(NInt probePosition, NInt galleryPosition) {
  return probePosition == 0 || galleryPosition == 0 || probePosition == galleryPosition;
}

bool PalmPositionsCompatible(NInt probePosition, NInt galleryPosition) {
  if (!IsPalmPosition(probePosition) || !IsPalmPosition(galleryPosition)) return false;
  if (probePosition == kUnknownPalm || galleryPosition == kUnknownPalm) return true;
  return (kCompatibleAreas[probePosition - kFirstPalmArea] >>
          (galleryPosition - kFirstPalmArea)) & 1u;
}

}  // namespace nmatch
