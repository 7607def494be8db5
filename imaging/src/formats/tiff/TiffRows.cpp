/*
 * Restores one decoded row at a time: byte swapping and the running sums work in place, while the
 * floating-point case also gathers each sample's bytes into a separate destination.
 */
#include "formats/tiff/TiffRows.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace nraster::tiff {
namespace {

template <typename T>
void AddLeft(std::span<NByte> row, NUInt samplesPerPixel) {
  const std::size_t count = row.size() / sizeof(T);
  NByte* bytes = row.data();
  // Going left to right, each sample adds a neighbour already restored: 8-bit 10, 5, 250 with one
  // sample per pixel becomes 10, 15, 9 (265 - 256).
  for (std::size_t i = samplesPerPixel; i < count; ++i) {
    T left;
    T sample;
    // Copying through memcpy lets the row start at any address, whatever T's alignment.
    std::memcpy(&left, bytes + (i - samplesPerPixel) * sizeof(T), sizeof(T));
    std::memcpy(&sample, bytes + i * sizeof(T), sizeof(T));
    sample = static_cast<T>(sample + left);
    std::memcpy(bytes + i * sizeof(T), &sample, sizeof(T));
  }
}

}  // namespace

void SwapSampleBytes(std::span<NByte> row, NUInt sampleSize) {
  for (std::size_t at = 0; at + sampleSize <= row.size(); at += sampleSize) {
    std::reverse(row.data() + at, row.data() + at + sampleSize);
  }
}

void AddLeftSamples(std::span<NByte> row, NUInt sampleSize, NUInt samplesPerPixel) {
  switch (sampleSize) {
    case 1: AddLeft<std::uint8_t>(row, samplesPerPixel); break;
    case 2: AddLeft<std::uint16_t>(row, samplesPerPixel); break;
    case 4: AddLeft<std::uint32_t>(row, samplesPerPixel); break;
    default: AddLeft<std::uint64_t>(row, samplesPerPixel); break;
  }
}

void UndoFloatingPointPrediction(std::span<NByte> row, NUInt sampleSize, NUInt samplesPerPixel,
                                 std::size_t copied, NByte* destination) {
  for (std::size_t i = samplesPerPixel; i < row.size(); ++i) {
    row[i] = static_cast<NByte>(row[i] + row[i - samplesPerPixel]);
  }
  const std::size_t values = row.size() / sampleSize;
  for (std::size_t j = 0; j < copied; ++j) {
    for (std::size_t b = 0; b < sampleSize; ++b) {
      // Plane b starts at b * values. With 10 values of 4 bytes, sample 3 takes row[3] into
      // destination[15] and row[33] into destination[12].
      destination[j * sampleSize + (sampleSize - 1 - b)] = row[b * values + j];
    }
  }
}

}  // namespace nraster::tiff
