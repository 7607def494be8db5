// iris_road: the whole iris road against the peer's (Road.h), or with
// --segment-only the share of eye images in which both circles are found and
// the time per image, for the library's segmentation and for OpenCV's
// HoughCircles on the same pixels, with overlays of a seeded sample.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <opencv2/core.hpp>

#include "iris-road/EyeSet.h"
#include "iris-road/HoughPeer.h"
#include "iris-road/Overlays.h"
#include "iris-road/Options.h"
#include "iris-road/Road.h"
#include "iris/circles/CircleSearch.h"
#include "iris/instance/NEExtractorObject.h"
#include "iris/settings/ExtractorParameters.h"

namespace {

[[noreturn]] void Usage() {
  std::fprintf(stderr,
               "usage: iris_road --set DIR [--segment-only] [--plot DIR] [--overlays DIR "
               "[--sample N] [--seed S]] [--subjects N]\n"
               "  --set DIR holds eye images as SSS/E/*.jpg\n"
               "  --subjects N reads only the first N subject folders\n"
               "  --plot DIR (whole road only) receives the ROC curves and score histograms\n");
  std::exit(2);
}

RoadOptions ParseOptions(int argc, char** argv) {
  RoadOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string name = argv[i];
    if (name == "--segment-only") {
      options.segmentOnly = true;
      continue;
    }
    if (i + 1 >= argc) Usage();
    const std::string value = argv[++i];
    if (name == "--set") {
      options.set = value;
    } else if (name == "--plot") {
      options.plot = value;
    } else if (name == "--overlays") {
      options.overlays = value;
    } else if (name == "--sample") {
      options.sample = std::stoi(value);
    } else if (name == "--subjects") {
      options.subjects = std::stoul(value);
    } else if (name == "--seed") {
      options.seed = static_cast<unsigned>(std::stoul(value));
    } else {
      Usage();
    }
  }
  if (options.set.empty() || options.sample < 0) Usage();
  return options;
}

double Milliseconds(std::chrono::steady_clock::duration elapsed) {
  return std::chrono::duration<double, std::milli>(elapsed).count();
}

struct Tally {
  int pupils = 0;
  int both = 0;
  double milliseconds = 0;

  void Count(bool pupil, bool both, double ms) {
    pupils += pupil ? 1 : 0;
    this->both += both ? 1 : 0;
    milliseconds += ms;
  }
};

void Report(const char* road, const Tally& tally, int images) {
  std::printf("%-6s both circles %5d of %d (%.4f), pupil %5d (%.4f), %.2f ms per image\n", road,
              tally.both, images, static_cast<double>(tally.both) / images, tally.pupils,
              static_cast<double>(tally.pupils) / images, tally.milliseconds / images);
}

int RunSegmentOnly(const RoadOptions& options) {
  // One thread on both sides: the library's search runs on the caller's.
  cv::setNumThreads(1);
  NEExtractor extractor{};
  nee::NeeSetDefaultParams(&extractor);
  const NeeSegmentParams& segment = extractor.Segment;

  const std::vector<std::string> files = ListEyeFiles(options.set, options.subjects);
  if (files.empty()) throw std::runtime_error("no SSS/E/*.jpg images under " + options.set);
  std::vector<nee::NeeEyeCircles> ours(files.size());
  std::vector<PeerEye> peers(files.size());
  Tally ourTally;
  Tally peerTally;
  for (std::size_t i = 0; i < files.size(); ++i) {
    EyeImage eye = LoadEye(files[i]);
    const nfeatures::GrayRaster raster{static_cast<NUInt>(eye.width), static_cast<NUInt>(eye.height),
                                 static_cast<NUInt>(eye.width), eye.pixels.data()};
    const auto start = std::chrono::steady_clock::now();
    if (NFailed(nee::NeeFindEyeCircles(raster, segment, &ours[i]))) {
      throw std::runtime_error("the segmentation failed on " + files[i]);
    }
    const auto middle = std::chrono::steady_clock::now();
    peers[i] = FindPeerCircles(eye, segment.InnerBoundaryFrom, segment.InnerBoundaryTo,
                               segment.OuterBoundaryFrom, segment.OuterBoundaryTo);
    const auto end = std::chrono::steady_clock::now();
    ourTally.Count(ours[i].pupil.Found(), ours[i].pupil.Found() && ours[i].iris.Found(),
                   Milliseconds(middle - start));
    peerTally.Count(peers[i].pupil.Found(), peers[i].pupil.Found() && peers[i].limbus.Found(),
                    Milliseconds(end - middle));
  }
  const int images = static_cast<int>(files.size());
  const std::string name = std::filesystem::path(options.set).filename().string();
  std::printf("set %s: %d images\n", name.c_str(), images);
  Report("ours", ourTally, images);
  Report("peer", peerTally, images);
  std::printf("RESULT set=%s images=%d both=%.4f peer_both=%.4f ms_segment=%.3f ms_peer=%.3f\n",
              name.c_str(), images, static_cast<double>(ourTally.both) / images,
              static_cast<double>(peerTally.both) / images, ourTally.milliseconds / images,
              peerTally.milliseconds / images);

  if (options.overlays.empty()) return 0;
  std::vector<JudgedEye> judged;
  for (const std::size_t i : SeededSample(files.size(), options.sample, options.seed)) {
    judged.push_back({LoadEye(files[i]), ours[i], peers[i], {}, {}});
  }
  WriteOverlays(options.overlays, judged);
  std::printf("overlays of %zu images in %s\n", judged.size(), options.overlays.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const RoadOptions options = ParseOptions(argc, argv);
    return options.segmentOnly ? RunSegmentOnly(options) : RunRoad(options);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "iris_road: %s\n", error.what());
    return 1;
  }
}
