// Throughput of the pixel conversion engine, single-threaded, on whole
// frames: the fast path (RGB24 to GRAY8), the general path (GRAY16 to GRAY8,
// RGBA to RGB) and the palette search (RGB24 to INDEXED8). RGB24 to GRAY8 is
// also run through OpenCV on the same buffers, and the ratio is printed.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <string>
#include <vector>

#include "PeerComparison.h"
#include "PixelFormatFields.h"
#include "pixels/DefaultPalettes.h"
#include "pixels/PixelConversion.h"

namespace {

struct FrameSize {
  int width;
  int height;
};

constexpr FrameSize kFrameSizes[] = {{640, 480}, {1920, 1080}};

// A frame of the format filled with a fixed pattern, rows padded to 4 bytes.
struct Frame {
  // Both sides of a comparison get identical source bytes because each frame starts from the same
  // seed. The byte is taken from bits 16 to 23 of the state, since the low bits of a generator
  // modulo a power of two repeat after short periods.
  Frame(NPixelFormat format, FrameSize size)
      : pixelFormat(format),
        width(size.width),
        height(size.height),
        stride(nraster::PixelFormatFields::Of(format).DefaultStride(size.width)),
        pixels(stride * size.height) {
    std::uint32_t state = 12345;
    for (NByte& byte : pixels) {
      state = state * 1103515245u + 12345u;
      byte = static_cast<NByte>(state >> 16);
    }
  }
  NPixelFormat pixelFormat;
  int width;
  int height;
  // Must stay declared before pixels: members initialise in declaration order, and the buffer's
  // size is computed from the stride.
  std::size_t stride;
  std::vector<NByte> pixels;
};

// Sets up one conversion, runs it once per source row and frees it. No row number is passed to the
// run, so the conversion itself has to step through the rows by the strides given at set-up. Both
// frames must have the same width and height, because only the source's are used to bound the
// work.
void ConvertFrame(Frame& dst, const Frame& src, const void* dstPalette, NUInt dstPaletteLength) {
  void* dstPlanes[1] = {dst.pixels.data()};
  const void* srcPlanes[1] = {src.pixels.data()};
  NPixelConversion* conversion = nullptr;
  if (NFailed(NPixelConversionCreate(
          dst.pixelFormat, nullptr, nullptr, dstPalette, dstPaletteLength, dstPlanes,
          static_cast<NLong>(dst.stride), src.pixelFormat, nullptr, nullptr, nullptr, 0, srcPlanes,
          static_cast<NLong>(src.stride), static_cast<NUInt>(src.width), NFalse, &conversion))) {
    std::fprintf(stderr, "conversion set-up failed\n");
    std::abort();
  }
  for (int row = 0; row < src.height; ++row) NPixelConversionRun(conversion);
  NPixelConversionFree(conversion);
}

void CountPixels(benchmark::State& state, FrameSize size) {
  bench::CountPixels(state, static_cast<double>(size.width) * size.height);
}

// Shared body of the conversion runs; the format pair selects the path through the engine.
// ConvertFrame is called inside the loop, so setting up and freeing the conversion counts towards
// the time of each frame.
void OursConversion(benchmark::State& state, NPixelFormat dstFormat, NPixelFormat srcFormat,
                    FrameSize size, bool withDefaultPalette) {
  const Frame src(srcFormat, size);
  Frame dst(dstFormat, size);
  // Made before the loop to keep its cost out of the timing. Runs without the palette pass null
  // and length 0 instead.
  const nraster::DefaultPalette palette = nraster::DefaultPaletteFor(8, false);
  for (auto _ : state) {
    ConvertFrame(dst, src, withDefaultPalette ? palette.entries : nullptr,
                 withDefaultPalette ? palette.length : 0);
    benchmark::DoNotOptimize(dst.pixels.data());
  }
  CountPixels(state, size);
}

// The matrices wrap the frames' own buffers without copying. As dstMat already has the size and
// type that cvtColor produces, OpenCV writes into dst.pixels; with another type it would allocate
// a new buffer on the first call.
void PeerRgbToGray(benchmark::State& state, FrameSize size) {
  Frame src(NPF_RGB24, size);
  Frame dst(NPF_GRAY8, size);
  const cv::Mat srcMat(size.height, size.width, CV_8UC3, src.pixels.data(), src.stride);
  cv::Mat dstMat(size.height, size.width, CV_8UC1, dst.pixels.data(), dst.stride);
  for (auto _ : state) {
    cv::cvtColor(srcMat, dstMat, cv::COLOR_RGB2GRAY);
    benchmark::DoNotOptimize(dst.pixels.data());
  }
  CountPixels(state, size);
}

std::string SizeName(FrameSize size) {
  return std::to_string(size.width) + "x" + std::to_string(size.height);
}

// The names given to Compare must equal the registered ones letter for letter, such as
// Rgb24ToGray8/ours/640x480, because the summary silently leaves out a pair when it finds no rate
// for either name. The other conversions have no peer and appear only in the list of rates.
void RegisterBenchmarks(bench::PeerRatioReporter& reporter) {
  for (const FrameSize& size : kFrameSizes) {
    const std::string suffix = "/" + SizeName(size);
    reporter.Compare({"RGB24 to GRAY8 " + SizeName(size) + " (cv::cvtColor)",
                      "Rgb24ToGray8/ours" + suffix, "Rgb24ToGray8/opencv" + suffix});
    benchmark::RegisterBenchmark(("Rgb24ToGray8/ours" + suffix).c_str(), OursConversion, NPF_GRAY8,
                                 NPF_RGB24, size, false);
    benchmark::RegisterBenchmark(("Rgb24ToGray8/opencv" + suffix).c_str(), PeerRgbToGray, size);
    benchmark::RegisterBenchmark(("Gray16ToGray8/general" + suffix).c_str(), OursConversion,
                                 NPF_GRAY8, 0x00401001u, size, false);
    benchmark::RegisterBenchmark(("RgbaToRgb/general" + suffix).c_str(), OursConversion, NPF_RGB24,
                                 NPF_RGB32_ALPHA, size, false);
    benchmark::RegisterBenchmark(("Rgb24ToIndexed8/search" + suffix).c_str(), OursConversion,
                                 NPF_INDEXED8, NPF_RGB24, size, true);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Keeps OpenCV to one thread, so that its rate compares with our single-threaded rows.
  cv::setNumThreads(1);
  return bench::RunComparisons(argc, argv, RegisterBenchmarks);
}
