// Template extraction from real photos: NleExtract per frame at each
// template size, and a live stream of frames with the liveness check,
// reported as frames per second. No peer library extracts these templates;
// the figures stand on their own.
//
// Run: stream_extraction_bench --benchmark_repetitions=5
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "NLExtractor.h"
#include "NParameters.h"
#include "NleExtraction.h"
#include "NleTemplateSize.h"
#include "facetest/LiveFrames.h"

namespace {

// The lit-face photos of the shared data, taken out of their archive into a
// folder of their own for the run.
class LitFaces {
 public:
  LitFaces() {
    const char* dataRoot = std::getenv("GLIMRA_SHARED_DATA");
    const std::filesystem::path archive =
        std::filesystem::path(dataRoot != nullptr ? dataRoot : GLIMRA_SHARED_DATA_DIR) /
        facetest::kLitFacesArchive;
    std::string pattern = (std::filesystem::temp_directory_path() / "glimra-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return;
    folder_ = pattern;
    photos_ = facetest::UnpackLitFaces(archive, folder_);
  }
  ~LitFaces() {
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
  }
  LitFaces(const LitFaces&) = delete;
  LitFaces& operator=(const LitFaces&) = delete;

  const std::vector<facetest::Photo>& Photos() const { return photos_; }

 private:
  std::filesystem::path folder_;
  std::vector<facetest::Photo> photos_;
};

const std::vector<facetest::Photo>& Photos() {
  static const LitFaces faces;
  return faces.Photos();
}

nfeatures::ObjectOwner MakeExtractor(NInt templateSize, NBool liveness) {
  HNLExtractor hExtractor = nullptr;
  if (NleCreate(&hExtractor) != N_OK) return nullptr;
  nfeatures::ObjectOwner extractor(hExtractor);
  NObjectSetParameterW(hExtractor, NLE_PARAMETER_TEMPLATE_SIZE, &templateSize);
  NObjectSetParameterW(hExtractor, NLE_PARAMETER_USE_LIVENESS_CHECK, &liveness);
  if (liveness) {
    const double threshold = facetest::kLiveFramesLivenessThreshold;
    NObjectSetParameterW(hExtractor, NLE_PARAMETER_LIVENESS_THRESHOLD, &threshold);
  }
  return extractor;
}

// One 400 x 320 frame with a face of about 75 pixels between the eyes.
void BM_NleExtract(benchmark::State& state) {
  if (Photos().empty()) return state.SkipWithError("the shared data's lit faces are missing");
  const nfeatures::ObjectOwner frame = facetest::FaceOnScene(Photos()[0], 0, 0);
  const nfeatures::ObjectOwner extractor = MakeExtractor(static_cast<NInt>(state.range(0)), 0);
  for (auto _ : state) {
    NleDetectionDetails details{};
    NleExtractionStatus status = nleesNone;
    HNLTemplate hTemplate = nullptr;
    if (NleExtract(extractor.get(), frame.get(), &details, &status, &hTemplate) != N_OK ||
        status != nleesTemplateCreated) {
      return state.SkipWithError("no template from the frame");
    }
    NObjectFree(hTemplate);
  }
}
BENCHMARK(BM_NleExtract)
    ->ArgName("TemplateSize")
    ->Arg(nletsSmall)
    ->Arg(nletsLarge)
    ->Arg(nletsVeryLarge)
    ->Unit(benchmark::kMillisecond);

// One stream of twelve frames per iteration: each frame at the small size,
// then the liveness check (at the threshold these frames pass, as the face
// road's stream test runs them) and the chosen frames again at full size.
void BM_LiveStream(benchmark::State& state) {
  if (Photos().empty()) return state.SkipWithError("the shared data's lit faces are missing");
  const std::vector<nfeatures::ObjectOwner> frames = facetest::LiveFrames(Photos());
  const nfeatures::ObjectOwner extractor = MakeExtractor(nletsLarge, 1);
  for (auto _ : state) {
    NleExtractStart(extractor.get(), static_cast<NInt>(frames.size()));
    NleExtractionStatus status = nleesNone;
    HNLTemplate hTemplate = nullptr;
    for (const nfeatures::ObjectOwner& frame : frames) {
      NleDetectionDetails details{};
      if (NleExtractNext(extractor.get(), frame.get(), &details, &hTemplate, &status) != N_OK) {
        return state.SkipWithError("a frame failed");
      }
    }
    if (status != nleesTemplateCreated) {
      const std::string reason =
          "the live stream made no template (status " + std::to_string(status) + ")";
      return state.SkipWithError(reason.c_str());
    }
    NObjectFree(hTemplate);
  }
  state.counters["frames/s"] = benchmark::Counter(
      static_cast<double>(state.iterations() * frames.size()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LiveStream)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
