// The whole iris road as a user runs it: NeeExtract of one 320 x 280
// developer eye and of a 640 x 480 interlaced synthetic eye, with the default
// parameters and with UseSnakes off, against the peer coder (HoughCircles,
// remap, two Gabor filters) on the same pixels; and identification of one
// probe against a gallery of stored records through NEMatcher, against the
// peer's shifted Hamming distance over the same number of codes. Single
// thread on both sides.
#include <opencv2/core.hpp>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "EyeSet.h"
#include "HoughPeer.h"
#include "NEExtractor.h"
#include "NEMatcher.h"
#include "NERecord.h"
#include "NImage.h"
#include "NParameters.h"
#include "PeerCoder.h"
#include "common/ObjectOwner.h"
#include "iris/extractor/NEExtractorObject.h"
#include "iristest/SyntheticEye.h"
#include "support/PeerComparison.h"

namespace {

const char kDeveloperEye[] = GLIMRA_SHARED_DATA_DIR "/iris/casia-interval/001/L/S1001L02.jpg";
constexpr int kGallerySize = 1000;

EyeImage SyntheticInterlacedEye() {
  iristest::EyeShape shape;
  shape.width = 640;
  shape.height = 480;
  shape.pupil = {318, 242, 56};
  shape.iris = {322, 238, 140};
  shape.interlaceShift = 4;
  return {"synthetic", shape.width, shape.height, iristest::DrawEye(shape)};
}

nle::ObjectOwner Wrap(EyeImage& eye) {
  HNImage hImage = nullptr;
  bench::Check(NSucceeded(NImageCreateWrapper(NPF_GRAY8, static_cast<NUInt>(eye.width),
                                              static_cast<NUInt>(eye.height),
                                              static_cast<NUInt>(eye.width), 0, 0,
                                              eye.pixels.data(), NFalse, &hImage)),
               "NImageCreateWrapper");
  return nle::ObjectOwner(hImage);
}

nle::ObjectOwner Extractor(bool useSnakes) {
  HNEExtractor hExtractor = nullptr;
  bench::Check(NSucceeded(NeeCreate(&hExtractor)), "NeeCreate");
  const NBool value = useSnakes ? NTrue : NFalse;
  bench::Check(NSucceeded(NObjectSetParameterW(hExtractor, NEE_PARAMETER_USE_SNAKES, &value)),
               "UseSnakes");
  return nle::ObjectOwner(hExtractor);
}

std::vector<NByte> StoredRecord(EyeImage eye) {
  const nle::ObjectOwner image = Wrap(eye);
  const nle::ObjectOwner extractor = Extractor(true);
  NInt status = 0;
  HNObject hRecord = nullptr;
  bench::Check(NSucceeded(NeeExtract(extractor.get(), image.get(), 0, nullptr, &status, &hRecord)) &&
                   hRecord != nullptr,
               "NeeExtract");
  const nle::ObjectOwner record(hRecord);
  NSizeType size = 0;
  NERecordSaveToMemory(hRecord, nullptr, 0, 0, &size);
  std::vector<NByte> stored(size);
  NERecordSaveToMemory(hRecord, stored.data(), stored.size(), 0, &size);
  return stored;
}

PeerEye PeerCircles(const EyeImage& eye) {
  NEExtractor defaults{};
  NeeSetDefaultParams(&defaults);
  const NeeSegmentParams& p = defaults.Segment;
  return FindPeerCircles(eye, p.InnerBoundaryFrom, p.InnerBoundaryTo, p.OuterBoundaryFrom,
                         p.OuterBoundaryTo);
}

void OursExtract(benchmark::State& state, EyeImage eye, bool useSnakes) {
  const nle::ObjectOwner image = Wrap(eye);
  const nle::ObjectOwner extractor = Extractor(useSnakes);
  for (auto _ : state) {
    NInt status = 0;
    HNObject hRecord = nullptr;
    bench::Check(NSucceeded(NeeExtract(extractor.get(), image.get(), 0, nullptr, &status,
                                       &hRecord)),
                 "NeeExtract");
    NObjectFree(hRecord);
  }
  bench::CountPixels(state, double(eye.width) * eye.height);
}

void PeerExtract(benchmark::State& state, EyeImage eye) {
  for (auto _ : state) {
    PeerCode code;
    benchmark::DoNotOptimize(EncodePeerEye(eye, PeerCircles(eye), &code));
    benchmark::DoNotOptimize(code);
  }
  bench::CountPixels(state, double(eye.width) * eye.height);
}

void OursIdentify(benchmark::State& state, std::vector<NByte> stored) {
  HNEMatcher hMatcher = nullptr;
  bench::Check(NSucceeded(NemCreate(&hMatcher)), "NemCreate");
  const nle::ObjectOwner matcher(hMatcher);
  for (auto _ : state) {
    NemIdentifyStart(hMatcher, stored.data(), stored.size(), nullptr);
    for (int i = 0; i < kGallerySize; ++i) {
      NInt score = 0;
      NemIdentifyNext(hMatcher, stored.data(), stored.size(), nullptr, &score);
      benchmark::DoNotOptimize(score);
    }
    NemIdentifyEnd(hMatcher);
  }
  state.SetItemsProcessed(state.iterations() * kGallerySize);
}

void PeerIdentify(benchmark::State& state, EyeImage eye) {
  PeerCode code;
  bench::Check(EncodePeerEye(eye, PeerCircles(eye), &code), "EncodePeerEye");
  const std::vector<PeerCode> gallery(kGallerySize, code);
  for (auto _ : state) {
    const std::vector<PeerCode> rotations = PeerRotations(code);
    for (const PeerCode& entry : gallery) benchmark::DoNotOptimize(PeerDistance(rotations, entry));
  }
  state.SetItemsProcessed(state.iterations() * kGallerySize);
}

void RegisterExtraction(const char* name, const EyeImage& eye,
                        bench::PeerRatioReporter& reporter) {
  const std::string base = std::string("IrisExtract/") + name;
  benchmark::RegisterBenchmark((base + "/ours").c_str(), OursExtract, eye, true);
  benchmark::RegisterBenchmark((base + "/ours_circles").c_str(), OursExtract, eye, false);
  benchmark::RegisterBenchmark((base + "/opencv").c_str(), PeerExtract, eye);
  reporter.Compare({base + " (contours)", base + "/ours", base + "/opencv"});
  reporter.Compare({base + " (circles)", base + "/ours_circles", base + "/opencv"});
}

void RegisterBenchmarks(bench::PeerRatioReporter& reporter) {
  const EyeImage synthetic = SyntheticInterlacedEye();
  if (std::filesystem::exists(kDeveloperEye)) {
    const EyeImage developer = LoadEye(kDeveloperEye);
    RegisterExtraction("developer_320x280", developer, reporter);
    benchmark::RegisterBenchmark("IrisIdentify/ours", OursIdentify, StoredRecord(developer));
    benchmark::RegisterBenchmark("IrisIdentify/opencv", PeerIdentify, developer);
    reporter.Compare({"IrisIdentify (1000 records, 17 shifts)", "IrisIdentify/ours",
                      "IrisIdentify/opencv"});
  } else {
    std::fprintf(stderr, "%s not found: the developer eye is skipped\n", kDeveloperEye);
  }
  RegisterExtraction("synthetic_interlaced_640x480", synthetic, reporter);
}

}  // namespace

int main(int argc, char** argv) {
  cv::setNumThreads(1);
  return bench::RunComparisons(argc, argv, RegisterBenchmarks);
}
