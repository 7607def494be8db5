// Template extraction from a real photo: NleExtract per frame at each
// template size, and a stream of frames with the liveness check, reported as
// frames per second. No peer library extracts these templates; the figures
// stand on their own.
//
// Run: stream_extraction_bench --benchmark_repetitions=5
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "LiveFrames.h"
#include "NLExtractor.h"
#include "NParameters.h"
#include "NleExtraction.h"

namespace {

std::filesystem::path SharedDataPath(const char* relative) {
  const char* root = std::getenv("GLIMRA_SHARED_DATA");
  return std::filesystem::path(root != nullptr ? root : GLIMRA_SHARED_DATA_DIR) / relative;
}

const facetest::Photo& Astronaut() {
  static const facetest::Photo photo = facetest::LoadPhoto(SharedDataPath(facetest::kAstronautPhoto));
  return photo;
}

nle::OwnedObject MakeExtractor(NInt templateSize, NBool liveness) {
  HNLExtractor hExtractor = nullptr;
  if (NleCreate(&hExtractor) != N_OK) return nullptr;
  nle::OwnedObject extractor(hExtractor);
  NObjectSetParameterW(hExtractor, NLE_PARAMETER_TEMPLATE_SIZE, &templateSize);
  NObjectSetParameterW(hExtractor, NLE_PARAMETER_USE_LIVENESS_CHECK, &liveness);
  return extractor;
}

void BM_NleExtract(benchmark::State& state) {
  const facetest::Photo& photo = Astronaut();
  if (photo.pixels.empty()) return state.SkipWithError("the shared data's astronaut photo is missing");
  const nle::OwnedObject frame = facetest::MovedHead(photo, facetest::kAstronautHead, 0, 0, 1.0);
  const nle::OwnedObject extractor = MakeExtractor(static_cast<NInt>(state.range(0)), 0);
  for (auto _ : state) {
    NleDetectionDetails details{};
    NleExtractionStatus status = nleesNone;
    HNLTemplate hTemplate = nullptr;
    if (NleExtract(extractor.get(), frame.get(), &details, &status, &hTemplate) != N_OK ||
        status != nleesTemplateCreated) {
      return state.SkipWithError("no template from the photo");
    }
    NObjectFree(hTemplate);
  }
  state.SetLabel("512 x 512");
}
BENCHMARK(BM_NleExtract)->Arg(nletsSmall)->Arg(nletsLarge)->Arg(nletsVeryLarge)->Unit(benchmark::kMillisecond);

// One stream per iteration: each frame at the small size, then the liveness
// check and the chosen frames again at full size.
void BM_LiveStream(benchmark::State& state) {
  const facetest::Photo& photo = Astronaut();
  if (photo.pixels.empty()) return state.SkipWithError("the shared data's astronaut photo is missing");
  const std::vector<nle::OwnedObject> frames = facetest::LiveFrames(photo, facetest::kAstronautHead);
  const nle::OwnedObject extractor = MakeExtractor(nletsLarge, 1);
  for (auto _ : state) {
    NleExtractStart(extractor.get(), static_cast<NInt>(frames.size()));
    NleExtractionStatus status = nleesNone;
    HNLTemplate hTemplate = nullptr;
    for (const nle::OwnedObject& frame : frames) {
      NleDetectionDetails details{};
      if (NleExtractNext(extractor.get(), frame.get(), &details, &hTemplate, &status) != N_OK) {
        return state.SkipWithError("a frame failed");
      }
    }
    if (status != nleesTemplateCreated) return state.SkipWithError("the live stream made no template");
    NObjectFree(hTemplate);
  }
  state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations() * frames.size()),
                                                  benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LiveStream)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
