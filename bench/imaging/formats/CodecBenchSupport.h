// What the codec benchmarks share: a 1920 x 1080 photo-like RGB image, the
// files our exports make of it, and our side of each comparison, a load from
// memory or a save to memory.
#pragma once

#include <benchmark/benchmark.h>

#include <vector>

#include "rasterlib/ImageLayout.h"
#include "NImage.h"

namespace codecbench {

inline constexpr NUInt kWidth = 1920;
inline constexpr NUInt kHeight = 1080;
inline constexpr double kPixels = double{kWidth} * kHeight;

using Bytes = std::vector<unsigned char>;

// Smooth shading with edges and a little sensor noise, like a photograph.
class PhotoImage {
 public:
  PhotoImage();
  PhotoImage(const PhotoImage&) = delete;
  PhotoImage& operator=(const PhotoImage&) = delete;
  ~PhotoImage() { NObjectFree(handle_); }

  HNImage handle() const { return handle_; }
  const NImage& image() const { return nraster::ImageOf(handle_); }

 private:
  HNImage handle_ = nullptr;
};

// The photo of the run, made on first use.
const PhotoImage& Photo();

// The photo as one of our exports saves it to memory with the option.
Bytes Saved(NResult (*save)(HNImage, NInt, void**, NSizeType*), NInt option);

// Our side: a load of the file from memory, or a save to memory.
void OursLoad(benchmark::State& state, NResult (*load)(const void*, NSizeType, HNImage*),
              const Bytes& (*file)());
void OursSave(benchmark::State& state, NResult (*save)(HNImage, NInt, void**, NSizeType*),
              NInt option);

}  // namespace codecbench
