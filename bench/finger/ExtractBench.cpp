// NfeExtract against libfprint's minutia detector (fp_image_detect_minutiae)
// on the same pixels in the same process, one thread on both sides, wall
// time:
// - each shared FVC set, one iteration extracting the eight impressions of
//   its first finger, and the 804 x 752 WSQ print, with the default
//   parameters, without UseQuality, and with TemplateSize 0 against 256
//   (UseQuality off, so the size is the one asked for);
// - images of 1 x 1 to 4 x 4 times the first print of fvc2002 DB1_B
//   (388 x 374), 0.15 to 2.3 million pixels, filled with the part of the
//   print inside its blank margins mirrored about its sides, so that no
//   size has margins for the extractor to crop, with the default
//   parameters: the time per pixel of each size against the smallest's,
//   ours and the peer's, says whether a side's cost grows faster than its
//   pixels.
//
//   finger_extract_bench --benchmark_repetitions=5
//                        --benchmark_enable_random_interleaving=true
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "rasterlib/ImageLayout.h"
#include "NFExtractor.h"
#include "NImageFile.h"
#include "NImageOperations.h"
#include "NParameters.h"
#include "NPixelFormat.h"
#include "common/ObjectOwner.h"
#include "finger/framing/MarginCrop.h"
#include "fprintpeer/FprintPeer.h"
#include "support/PeerComparison.h"

namespace {

// The extractor's default CropMaxVariance: lines this flat are blank margin.
constexpr NInt kCropMaxVariance = 50;

struct Print {
  nfeatures::ObjectOwner image;
  std::vector<std::uint8_t> pixels;  // the untouched grey pixels, row by row
  int width = 0;
  int height = 0;
};

// The prints one iteration extracts.
using Prints = std::vector<std::shared_ptr<Print>>;

std::shared_ptr<Print> PrintOf(std::vector<std::uint8_t> pixels, int width, int height, float ppi) {
  auto print = std::make_shared<Print>();
  HNImage hImage = nullptr;
  bench::Check(NSucceeded(NImageCreate(NPF_GRAY8, static_cast<NUInt>(width), static_cast<NUInt>(height), 0, ppi,
                                       ppi, &hImage)),
               "NImageCreate");
  print->image.reset(hImage);
  print->pixels = std::move(pixels);
  print->width = width;
  print->height = height;
  return print;
}

std::shared_ptr<Print> LoadPrint(const std::string& path, float ppi) {
  HNImage hSource = nullptr;
  bench::Check(NSucceeded(NImageCreateFromFileA(path.c_str(), nullptr, &hSource)), "NImageCreateFromFileA");
  const nfeatures::ObjectOwner source(hSource);
  HNImage hGray = nullptr;
  bench::Check(NSucceeded(NImageCreateFromImage(NPF_GRAY8, 0, hSource, &hGray)), "NImageCreateFromImage");
  const nfeatures::ObjectOwner gray(hGray);
  const NImage& image = nraster::ImageOf(hGray);
  std::vector<std::uint8_t> pixels;
  for (NUInt y = 0; y < image.height; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(image.planes[0]) + std::size_t{y} * image.stride;
    pixels.insert(pixels.end(), row, row + image.width);
  }
  return PrintOf(std::move(pixels), static_cast<int>(image.width), static_cast<int>(image.height), ppi);
}

// An image of tiles x tiles times the print's size, filled with the part of
// the print inside the margins the extractor crops, tiled and mirrored at
// every other tile so that ridges run on across the seams.
std::shared_ptr<Print> TiledPrint(const Print& print, int tiles, float ppi) {
  const nfe::FrameBox box = nfe::NfeCropMargins(print.width, print.height,
                                                {print.pixels.data(), static_cast<NSizeType>(print.width)},
                                                kCropMaxVariance);
  const int width = tiles * print.width, height = tiles * print.height;
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height);
  const auto mirrored = [](int at, int first, int side) {
    const int tile = at / side, offset = at % side;
    return first + (tile % 2 == 0 ? offset : side - 1 - offset);
  };
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row =
        print.pixels.data() + static_cast<std::size_t>(mirrored(y, box.y, box.height)) * print.width;
    for (int x = 0; x < width; ++x)
      pixels[static_cast<std::size_t>(y) * width + x] = row[mirrored(x, box.x, box.width)];
  }
  return PrintOf(std::move(pixels), width, height, ppi);
}

double PixelsOf(const Prints& prints) {
  double pixels = 0;
  for (const auto& print : prints) pixels += static_cast<double>(print->pixels.size());
  return pixels;
}

struct Settings {
  NInt useQuality;
  NInt templateSize;
};

constexpr Settings kDefaults{1, 256};

void Ours(benchmark::State& state, const Prints& prints, Settings settings) {
  HNFExtractor hExtractor = nullptr;
  bench::Check(NSucceeded(NfeCreate(&hExtractor)), "NfeCreate");
  const nfeatures::ObjectOwner extractor(hExtractor);
  NBool useQuality = settings.useQuality;
  bench::Check(NSucceeded(NObjectSetParameterW(hExtractor, NFE_PARAMETER_USE_QUALITY, &useQuality)), "UseQuality");
  bench::Check(NSucceeded(NObjectSetParameterW(hExtractor, NFE_PARAMETER_TEMPLATE_SIZE, &settings.templateSize)),
               "TemplateSize");
  for (auto _ : state) {
    for (const auto& print : prints) {
      // Extraction writes its returned image into the caller's pixels;
      // each iteration starts from the same print.
      state.PauseTiming();
      NImage& image = nraster::ImageOf(print->image.get());
      for (int y = 0; y < print->height; ++y) {
        std::copy_n(print->pixels.data() + static_cast<std::size_t>(y) * print->width, print->width,
                    static_cast<std::uint8_t*>(image.planes[0]) + static_cast<std::size_t>(y) * image.stride);
      }
      state.ResumeTiming();
      NfeExtractionStatus status{};
      HNObject hRecord = nullptr;
      bench::Check(NSucceeded(NfeExtract(hExtractor, print->image.get(), 0, 0, &status, &hRecord)), "NfeExtract");
      NObjectFree(hRecord);
    }
  }
  bench::CountPixels(state, PixelsOf(prints));
}

void Peer(benchmark::State& state, const Prints& prints) {
  std::vector<fprintpeer::PeerMinutia> minutiae;
  for (auto _ : state) {
    for (const auto& print : prints) {
      bench::Check(fprintpeer::PeerMinutiae(print->pixels.data(), print->width, print->height, &minutiae),
                   "fp_image_detect_minutiae");
    }
  }
  bench::CountPixels(state, PixelsOf(prints));
}

// Wall time on both sides: the peer detects on a worker thread of its own
// while the caller waits, so its calling thread's CPU time says nothing.
std::string RegisterOurs(const std::string& name, const Prints& prints, Settings settings) {
  benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& state) { Ours(state, prints, settings); })
      ->UseRealTime();
  return name + "/real_time";
}

std::string RegisterPeer(const std::string& name, const Prints& prints) {
  benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& state) { Peer(state, prints); })->UseRealTime();
  return name + "/real_time";
}

struct PrintSource {
  const char* name;
  std::vector<std::string> files;  // below the shared data folder
  float ppi;
};

std::vector<std::string> FirstFinger(const std::string& folder) {
  std::vector<std::string> files;
  for (int k = 1; k <= 8; ++k) files.push_back("fingerprints/" + folder + "/101_" + std::to_string(k) + ".tif");
  return files;
}

// Prints of a source, none when a file is missing.
Prints Load(const PrintSource& source) {
  Prints prints;
  for (const std::string& file : source.files) {
    const std::string path = std::string(GLIMRA_SHARED_DATA_DIR "/") + file;
    if (!std::filesystem::exists(path)) {
      std::fprintf(stderr, "%s not found: %s skipped\n", path.c_str(), source.name);
      return {};
    }
    prints.push_back(LoadPrint(path, source.ppi));
  }
  return prints;
}

void RegisterSources(bench::PeerRatioReporter& reporter) {
  const PrintSource sources[] = {{"db1b2002", FirstFinger("fvc2002/DB1_B"), 500},
                                 {"db3b2002", FirstFinger("fvc2002/DB3_B"), 500},
                                 {"db4b2002", FirstFinger("fvc2002/DB4_B"), 500},
                                 {"db2b2004", FirstFinger("fvc2004/DB2_B"), 512},
                                 {"fp1", {"formats/wsq/fp-1.wsq"}, 500}};
  const Settings variants[] = {kDefaults, {0, 256}, {0, 0}};
  const char* variantNames[] = {"default", "noquality", "size0"};
  for (const PrintSource& source : sources) {
    const Prints prints = Load(source);
    if (prints.empty()) continue;
    const std::string base = std::string("Extract/") + source.name + "/";
    const std::string peer = RegisterPeer(base + "libfprint", prints);
    for (int v = 0; v < 3; ++v) {
      const std::string ours = RegisterOurs(base + variantNames[v], prints, variants[v]);
      reporter.Compare({std::string("NfeExtract ") + variantNames[v] + " on " + source.name, ours, peer,
                        "ours: the whole record (both pipelines unless size 0, ridge counts, self-matching when "
                        "default); peer: minutia positions only"});
    }
  }
}

void RegisterTiles(bench::PeerRatioReporter& reporter) {
  const PrintSource source{"tiled", {"fingerprints/fvc2002/DB1_B/101_1.tif"}, 500};
  const Prints prints = Load(source);
  if (prints.empty()) return;
  std::string smallestOurs, smallestPeer;
  for (int tiles = 1; tiles <= 4; ++tiles) {
    const Prints tiled{TiledPrint(*prints.front(), tiles, source.ppi)};
    char size[32];
    std::snprintf(size, sizeof size, "%.2fMpx", PixelsOf(tiled) / 1e6);
    const std::string base = std::string("Tiled/") + size + "/";
    const std::string ours = RegisterOurs(base + "default", tiled, kDefaults);
    const std::string peer = RegisterPeer(base + "libfprint", tiled);
    reporter.Compare({std::string("NfeExtract default on ") + size, ours, peer});
    if (tiles == 1) {
      smallestOurs = ours;
      smallestPeer = peer;
      continue;
    }
    // Rates are per pixel, so these ratios are times per pixel.
    reporter.Compare({std::string("per pixel, ours at ") + size + " / at the smallest", ours, smallestOurs});
    reporter.Compare({std::string("per pixel, peer at ") + size + " / at the smallest", peer, smallestPeer});
  }
}

void RegisterBenchmarks(bench::PeerRatioReporter& reporter) {
  RegisterSources(reporter);
  RegisterTiles(reporter);
}

}  // namespace

int main(int argc, char** argv) { return bench::RunComparisons(argc, argv, RegisterBenchmarks); }
