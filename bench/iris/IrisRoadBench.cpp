// The whole iris extraction as a user runs it: NeeExtract of one 320 x 280
// developer eye and of a 640 x 480 interlaced synthetic eye, with the
// default parameters and with UseSnakes off, against the peer road's
// extraction (HoughCircles with the limbus around the pupil, remap, two
// Gabor filters) of the same pixels. Single thread on both sides.
#include <opencv2/core.hpp>

#include <cstdio>
#include <filesystem>
#include <string>

#include "iris/BenchEyes.h"
#include "NEExtractor.h"
#include "iris-road/PeerCoder.h"
#include "support/PeerComparison.h"

namespace {

void OursExtract(benchmark::State& state, EyeImage eye, bool useSnakes) {
  const nfeatures::ObjectOwner image = irisbench::WrapEye(eye);
  const nfeatures::ObjectOwner extractor = irisbench::Extractor(useSnakes);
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
    benchmark::DoNotOptimize(EncodePeerEye(eye, irisbench::PeerIrisCircles(eye), &code));
    benchmark::DoNotOptimize(code);
  }
  bench::CountPixels(state, double(eye.width) * eye.height);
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
  if (std::filesystem::exists(irisbench::kDeveloperEye)) {
    RegisterExtraction("developer_320x280", LoadEye(irisbench::kDeveloperEye), reporter);
  } else {
    std::fprintf(stderr, "%s not found: the developer eye is skipped\n", irisbench::kDeveloperEye);
  }
  RegisterExtraction("synthetic_interlaced_640x480", irisbench::SyntheticInterlacedEye(),
                     reporter);
}

}  // namespace

int main(int argc, char** argv) {
  cv::setNumThreads(1);
  return bench::RunComparisons(argc, argv, RegisterBenchmarks);
}
