// NfeExtract on three real prints (388 x 374 at 500 ppi, 328 x 364 at 512
// ppi, 804 x 752 at 500 ppi) with the default parameters, without
// UseQuality, and with TemplateSize 0 against 256 (UseQuality off, so the
// size is the one asked for), against libfprint's minutia detector
// (fp_image_detect_minutiae) on the same pixels in the same process, one
// thread on both sides.
//
//   finger_extract_bench --benchmark_repetitions=5
//                        --benchmark_enable_random_interleaving=true
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ImageLayout.h"
#include "NFExtractor.h"
#include "NImageFile.h"
#include "NImageOperations.h"
#include "NParameters.h"
#include "NPixelFormat.h"
#include "common/ObjectOwner.h"
#include "fprintpeer/FprintPeer.h"
#include "support/PeerComparison.h"

namespace {

struct Print {
  nfeatures::ObjectOwner image;
  std::vector<std::uint8_t> pixels;  // the untouched grey pixels, row by row
  int width = 0;
  int height = 0;
};

std::shared_ptr<Print> LoadPrint(const std::string& path, float ppi) {
  auto print = std::make_shared<Print>();
  HNImage hSource = nullptr;
  bench::Check(NSucceeded(NImageCreateFromFileA(path.c_str(), nullptr, &hSource)), "NImageCreateFromFileA");
  const nfeatures::ObjectOwner source(hSource);
  HNImage hGray = nullptr;
  bench::Check(NSucceeded(NImageCreateFromImage(NPF_GRAY8, 0, hSource, &hGray)), "NImageCreateFromImage");
  print->image.reset(hGray);
  NImage& image = nraster::ImageOf(hGray);
  image.horzResolution = image.vertResolution = ppi;
  print->width = static_cast<int>(image.width);
  print->height = static_cast<int>(image.height);
  for (NUInt y = 0; y < image.height; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(image.planes[0]) + std::size_t{y} * image.stride;
    print->pixels.insert(print->pixels.end(), row, row + image.width);
  }
  return print;
}

struct Settings {
  NInt useQuality;
  NInt templateSize;
};

void Ours(benchmark::State& state, const std::shared_ptr<Print>& print, Settings settings) {
  HNFExtractor hExtractor = nullptr;
  bench::Check(NSucceeded(NfeCreate(&hExtractor)), "NfeCreate");
  const nfeatures::ObjectOwner extractor(hExtractor);
  NBool useQuality = settings.useQuality;
  bench::Check(NSucceeded(NObjectSetParameterW(hExtractor, NFE_PARAMETER_USE_QUALITY, &useQuality)), "UseQuality");
  bench::Check(NSucceeded(NObjectSetParameterW(hExtractor, NFE_PARAMETER_TEMPLATE_SIZE, &settings.templateSize)),
               "TemplateSize");
  // Extraction writes its returned image into the caller's pixels; each
  // iteration starts from the same print.
  HNImage hWork = nullptr;
  bench::Check(NSucceeded(NImageClone(print->image.get(), &hWork)), "NImageClone");
  const nfeatures::ObjectOwner work(hWork);
  NImage& image = nraster::ImageOf(hWork);
  for (auto _ : state) {
    state.PauseTiming();
    for (int y = 0; y < print->height; ++y) {
      std::copy_n(print->pixels.data() + static_cast<std::size_t>(y) * print->width, print->width,
                  static_cast<std::uint8_t*>(image.planes[0]) + static_cast<std::size_t>(y) * image.stride);
    }
    state.ResumeTiming();
    NfeExtractionStatus status{};
    HNObject hRecord = nullptr;
    bench::Check(NSucceeded(NfeExtract(hExtractor, hWork, 0, 0, &status, &hRecord)), "NfeExtract");
    NObjectFree(hRecord);
  }
  bench::CountPixels(state, static_cast<double>(print->pixels.size()));
}

void Peer(benchmark::State& state, const std::shared_ptr<Print>& print) {
  std::vector<fprintpeer::PeerMinutia> minutiae;
  for (auto _ : state) {
    bench::Check(fprintpeer::PeerMinutiae(print->pixels.data(), print->width, print->height, &minutiae),
                 "fp_image_detect_minutiae");
  }
  bench::CountPixels(state, static_cast<double>(print->pixels.size()));
}

void RegisterBenchmarks(bench::PeerRatioReporter& reporter) {
  struct File {
    const char* name;
    const char* path;
    float ppi;
  };
  const File files[] = {{"db1b", "fingerprints/fvc2002/DB1_B/101_1.tif", 500},
                        {"db2b2004", "fingerprints/fvc2004/DB2_B/101_1.tif", 512},
                        {"fp1", "formats/wsq/fp-1.wsq", 500}};
  const Settings variants[] = {{1, 256}, {0, 256}, {0, 0}};
  const char* variantNames[] = {"default", "noquality", "size0"};
  for (const File& file : files) {
    const std::string path = std::string(GLIMRA_SHARED_DATA_DIR "/") + file.path;
    if (!std::filesystem::exists(path)) {
      std::fprintf(stderr, "%s not found: skipped\n", path.c_str());
      continue;
    }
    const std::shared_ptr<Print> print = LoadPrint(path, file.ppi);
    const std::string peer = std::string("Extract/") + file.name + "/libfprint";
    benchmark::RegisterBenchmark(peer.c_str(), [=](benchmark::State& state) { Peer(state, print); })->UseRealTime();
    for (int v = 0; v < 3; ++v) {
      const std::string ours = std::string("Extract/") + file.name + "/" + variantNames[v];
      const Settings settings = variants[v];
      benchmark::RegisterBenchmark(ours.c_str(), [=](benchmark::State& state) { Ours(state, print, settings); })
          ->UseRealTime();
      // Wall time on both sides: the peer detects on a worker thread of its
      // own while the caller waits, so its calling thread's CPU time says
      // nothing. The reporter knows the runs by their full names.
      reporter.Compare({std::string("NfeExtract ") + variantNames[v] + " on " + file.name, ours + "/real_time",
                        peer + "/real_time",
                        "ours: the whole record (both pipelines unless size 0, ridge counts, self-matching when "
                        "default); peer: minutia positions only"});
    }
  }
}

}  // namespace

int main(int argc, char** argv) { return bench::RunComparisons(argc, argv, RegisterBenchmarks); }
