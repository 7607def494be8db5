// Prints declared at a low resolution, which extraction resamples to its
// processing resolution (500 ppi by default), given to NfeExtract as 8-bit
// gray images, finger position unknown, impression 0, with the time and
// peak heap of each extraction (support/BoundedWork.h):
// - the hostile 256 x 256 crop of a real print at 50 and 100 ppi, by the
//   finger extractor (refused: it would cover more than a finger) and the
//   palm extractor (extracted: 2560 x 2560 and 1280 x 1280 pixels are
//   within a palm), and by the palm extractor at other resolutions, which
//   shows how its time follows the resampled area (the counter
//   "resampled", in pixels);
// - the synthetic ridge pattern at other sizes and resolutions, on either
//   side of the largest finger (1.6 x 1.6 in) and palm (5.5 x 8 in).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "rasterlib/ImageLayout.h"
#include "NErrors.h"
#include "NFExtractor.h"
#include "NImage.h"
#include "NPixelFormat.h"
#include "common/ObjectOwner.h"
#include "imaging/RidgePattern.h"
#include "libraryfaces/PgmFile.h"
#include "support/BoundedWork.h"

namespace {

constexpr char kHostilePrint[] = "hostile/print-256x256-declared-50ppi.pgm";
// The extractor's default processing resolution.
constexpr double kProcessingPpi = 500;
// Where the print comes from and how it was taken: an unknown finger, or an
// unknown palm, and the first impression type of each.
constexpr NInt kUnknownFinger = 0;
constexpr NInt kUnknownPalm = 20;
constexpr NInt kFingerImpression = 0;
constexpr NInt kPalmImpression = 10;

struct PrintCase {
  bool palm;
  // The side of a square ridge pattern; 0 for the shared hostile print.
  unsigned side;
  float ppi;
  bool extracted;
};

const PrintCase kPrints[] = {
    // The hostile print as a finger: more than a finger covers.
    {false, 0, 50, false},
    {false, 0, 100, false},
    // The hostile print as a palm, at resolutions from a tenth of the
    // processing one to half of it.
    {true, 0, 50, true},
    {true, 0, 62.5f, true},
    {true, 0, 75, true},
    {true, 0, 100, true},
    {true, 0, 125, true},
    {true, 0, 250, true},
    // Ridge patterns as fingers: resampled to the largest finger and past
    // it, the largest finger as it is, and prints of common sizes.
    {false, 160, 100, true},
    {false, 200, 100, false},
    {false, 800, 500, true},
    {false, 256, 250, true},
    {false, 400, 500, true},
    // Ridge patterns as palms: the hostile print's area, the largest palm
    // and past it.
    {true, 256, 50, true},
    {true, 331, 50, true},
    {true, 400, 50, false},
};

std::string PrintName(const PrintCase& c) {
  std::string ppi = std::to_string(c.ppi);
  ppi.erase(ppi.find_last_not_of('0') + 1);
  if (ppi.back() == '.') ppi.pop_back();
  const std::string print =
      c.side == 0 ? "hostile-256x256" : "ridges-" + std::to_string(c.side) + "x" + std::to_string(c.side);
  return std::string("NfeExtract/") + (c.palm ? "palm/" : "finger/") + print + "@" + ppi + "ppi";
}

// The print's gray pixels, rows without gaps; empty, with the run skipped,
// when the shared print is missing.
faceroad::GrayPixels PixelsOf(benchmark::State& state, const PrintCase& c) {
  if (c.side != 0) return {c.side, c.side, ridgepattern::RidgePattern(c.side, c.side, 7)};
  const std::vector<std::uint8_t> file = bench::SharedFileOrSkip(state, kHostilePrint);
  return file.empty() ? faceroad::GrayPixels{} : faceroad::ParsePgm(file);
}

void CopyInto(const faceroad::GrayPixels& print, NImage& image) {
  for (std::uint32_t y = 0; y < print.height; ++y) {
    std::copy_n(print.pixels.data() + std::size_t{y} * print.width, print.width,
                static_cast<std::uint8_t*>(image.planes[0]) + std::size_t{y} * image.stride);
  }
}

void Extract(benchmark::State& state, const PrintCase& c) {
  const faceroad::GrayPixels print = PixelsOf(state, c);
  if (print.pixels.empty()) return;
  HNFExtractor hExtractor = nullptr;
  HNImage hImage = nullptr;
  if (NFailed(NfeCreateEx(c.palm ? NTrue : NFalse, &hExtractor)) ||
      NFailed(NImageCreate(NPF_GRAY8, print.width, print.height, 0, c.ppi, c.ppi, &hImage))) {
    return state.SkipWithError("no extractor or image");
  }
  const nfeatures::ObjectOwner extractor(hExtractor);
  const nfeatures::ObjectOwner image(hImage);

  const bench::HeapPeak peak;
  for (auto _ : state) {
    // Extraction may leave its returned image in the caller's pixels.
    state.PauseTiming();
    CopyInto(print, nraster::ImageOf(hImage));
    state.ResumeTiming();
    NfeExtractionStatus status{};
    HNObject hRecord = nullptr;
    const NResult result = NfeExtract(hExtractor, hImage, c.palm ? kUnknownPalm : kUnknownFinger,
                                      c.palm ? kPalmImpression : kFingerImpression, &status, &hRecord);
    NObjectFree(hRecord);
    if (result != (c.extracted ? N_OK : N_E_ARGUMENT_OUT_OF_RANGE)) {
      const std::string judged = "the print was judged otherwise: NfeExtract returned " + std::to_string(result);
      return state.SkipWithError(judged.c_str());
    }
  }
  peak.Report(state);
  state.counters["resampled"] = std::round(print.width * kProcessingPpi / c.ppi) *
                                std::round(print.height * kProcessingPpi / c.ppi);
}

}  // namespace

int main(int argc, char** argv) {
  return bench::RunBoundedWork(argc, argv, [] {
    for (const PrintCase& c : kPrints) {
      bench::AddCase(PrintName(c), [&c](benchmark::State& state) { Extract(state, c); });
    }
  });
}
