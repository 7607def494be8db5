// The iris boundary search as a user runs it with the default parameters: the
// edge map and the pupil and iris circle searches of one 320 x 280 developer
// eye and of a 640 x 480 interlaced synthetic eye, against OpenCV's
// cv::medianBlur and two cv::HoughCircles calls (pupil and limbus, in the
// same radius ranges) on the same pixels. Single thread on both sides; each
// side allocates its working images on every call.
#include <opencv2/core.hpp>

#include <cstdio>
#include <filesystem>

#include "iris/BenchEyes.h"
#include "iris-road/HoughPeer.h"
#include "iris/circles/CircleSearch.h"
#include "iris/edges/EdgeMap.h"
#include "iris/settings/ExtractorParameters.h"
#include "support/PeerComparison.h"

namespace {

NeeSegmentParams Defaults() {
  NEExtractor extractor{};
  nee::NeeSetDefaultParams(&extractor);
  return extractor.Segment;
}

nfeatures::GrayRaster RasterOf(EyeImage& eye) {
  return {static_cast<NUInt>(eye.width), static_cast<NUInt>(eye.height),
          static_cast<NUInt>(eye.width), eye.pixels.data()};
}

void OursSegment(benchmark::State& state, EyeImage eye) {
  const NeeSegmentParams parameters = Defaults();
  const nfeatures::GrayRaster raster = RasterOf(eye);
  for (auto _ : state) {
    nee::NeeEyeCircles circles;
    bench::Check(NSucceeded(nee::NeeFindEyeCircles(raster, parameters, &circles)), "NeeFindEyeCircles");
    benchmark::DoNotOptimize(circles);
  }
  bench::CountPixels(state, double(eye.width) * eye.height);
}

void OursEdgeMap(benchmark::State& state, EyeImage eye) {
  const nfeatures::GrayRaster raster = RasterOf(eye);
  for (auto _ : state) {
    nee::NeeEdgeMap map;
    bench::Check(NSucceeded(nee::NeeBuildEdgeMap(raster, true, &map)), "NeeBuildEdgeMap");
    benchmark::DoNotOptimize(map.edges.pixels);
  }
  bench::CountPixels(state, double(eye.width) * eye.height);
}

// The pupil's re-measurement on the input alone, started from the pupil the
// search reports: what the step adds to the search (its work does not depend
// on where it starts).
void OursPupilOnInput(benchmark::State& state, EyeImage eye) {
  const nfeatures::GrayRaster raster = RasterOf(eye);
  nee::NeeEyeCircles found;
  bench::Check(NSucceeded(nee::NeeFindEyeCircles(raster, Defaults(), &found)) && found.pupil.Found(),
               "NeeFindEyeCircles");
  for (auto _ : state) {
    nee::NeeCircle pupil;
    benchmark::DoNotOptimize(nee::NeeMeasurePupilOnInput(raster, found.pupil, &pupil));
    benchmark::DoNotOptimize(pupil);
  }
}

void PeerSegment(benchmark::State& state, EyeImage eye) {
  const NeeSegmentParams p = Defaults();
  for (auto _ : state) {
    const PeerEye circles = FindPeerCircles(eye, p.InnerBoundaryFrom, p.InnerBoundaryTo,
                                            p.OuterBoundaryFrom, p.OuterBoundaryTo);
    benchmark::DoNotOptimize(circles);
  }
  bench::CountPixels(state, double(eye.width) * eye.height);
}

void Register(const char* name, const EyeImage& eye, bench::PeerRatioReporter& reporter) {
  const std::string base = std::string("IrisSegment/") + name;
  benchmark::RegisterBenchmark((base + "/ours").c_str(), OursSegment, eye);
  benchmark::RegisterBenchmark((base + "/opencv").c_str(), PeerSegment, eye);
  benchmark::RegisterBenchmark((base + "/ours/edge_map_only").c_str(), OursEdgeMap, eye);
  benchmark::RegisterBenchmark((base + "/ours/pupil_on_input_only").c_str(), OursPupilOnInput,
                               eye);
  reporter.Compare({base + " (medianBlur + 2 HoughCircles)", base + "/ours", base + "/opencv"});
}

void RegisterBenchmarks(bench::PeerRatioReporter& reporter) {
  if (std::filesystem::exists(irisbench::kDeveloperEye)) {
    Register("developer_320x280", LoadEye(irisbench::kDeveloperEye), reporter);
  } else {
    std::fprintf(stderr, "%s not found: the developer eye is skipped\n",
                 irisbench::kDeveloperEye);
  }
  Register("synthetic_interlaced_640x480", irisbench::SyntheticInterlacedEye(), reporter);
}

}  // namespace

int main(int argc, char** argv) {
  cv::setNumThreads(1);
  return bench::RunComparisons(argc, argv, RegisterBenchmarks);
}
