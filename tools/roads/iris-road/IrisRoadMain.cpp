// iris_road: the whole iris road against the peer's (Road.h), or with
// --segment-only the share of eye images in which both circles are found and
// the time per image, for the library's segmentation and for OpenCV's
// HoughCircles on the same pixels, with overlays of a seeded sample.
#include <chrono>
#include <cstdio>
#include <limits>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <opencv2/core.hpp>

#include "commandline/Failures.h"
#include "commandline/Options.h"
#include "commandline/Paths.h"
#include "commandline/PeerLog.h"
#include "commandline/Progress.h"
#include "commandline/ResultText.h"
#include "eyesets/EyeSet.h"
#include "irispeer/HoughPeer.h"
#include "iris-road/Overlays.h"
#include "iris-road/Options.h"
#include "iris-road/Road.h"
#include "iris-road/StageTimes.h"
#include "iris/circles/CircleSearch.h"
#include "iris/instance/NEExtractorObject.h"
#include "iris/settings/ExtractorParameters.h"

namespace {

constexpr char kTool[] = "iris_road";

// Binds each switch to a field of options, which must therefore outlive the parse; a switch not
// given leaves the field's default.
void DeclareOptions(commandline::Options& line, RoadOptions& options) {
  line.Text("--set", "DIR", "the eye images, as SSS/E/*.jpg", &options.set).Required();
  line.Flag("--segment-only", "measures only the circle search, ours and the peer's", &options.segmentOnly);
  line.Text("--plot", "DIR", "receives the ROC curves and score histograms (whole road only)", &options.plot);
  line.Text("--overlays", "DIR", "receives overlays of a seeded sample of the images", &options.overlays);
  line.Number("--sample", "N", "the size of the overlays' sample", &options.sample, 0, 1000000);
  line.Number("--seed", "S", "the seed of the overlays' sample", &options.seed, 0u,
              std::numeric_limits<unsigned>::max());
  line.Custom("--subjects", "N", "reads only the first N subject folders (N at least 1)", "all",
              [&](const std::string& value) {
                // The upper bound stops one short of SIZE_MAX, the default that stands for all
                // subjects, so a typed number never coincides with it.
                options.subjects = commandline::ParseNumber<std::size_t>(value, 1, SIZE_MAX - 1);
              });
}

// Running totals of one side, ours or the peer's, over the set. The caller passes both as true
// only when the pupil was found too, so both never exceeds pupils.
struct Tally {
  int pupils = 0;
  int both = 0;
  double milliseconds = 0;

  void Count(bool pupil, bool both, double ms) {
    pupils += pupil ? 1 : 0;
    // The parameter hides the member of the same name, hence this->.
    this->both += both ? 1 : 0;
    milliseconds += ms;
  }
};

// The shares and the mean time divide by images, which must not be 0; ListEyeFiles throws for an
// empty set before this is reached. 3 of 4 prints as 0.7500.
void Report(const char* road, const Tally& tally, int images) {
  std::printf("%-6s both circles %5d of %d (%.4f), pupil %5d (%.4f), %.2f ms per image\n", road,
              tally.both, images, static_cast<double>(tally.both) / images, tally.pupils,
              static_cast<double>(tally.pupils) / images, tally.milliseconds / images);
}

// Runs both circle searches on each image, adds up two tallies, prints them and, if asked, draws a
// sample. The circles of all images are kept by file index, while the pixels are dropped after
// each turn, so a large set does not fill the memory.
int RunSegmentOnly(const RoadOptions& options) {
  // One thread on both sides: the library's search runs on the caller's.
  cv::setNumThreads(1);
  NEExtractor extractor{};
  nee::NeeSetDefaultParams(&extractor);
  // The peer is given the radius ranges from these same parameters, so both sides look for circles
  // of the same sizes.
  const NeeSegmentParams& segment = extractor.Segment;

  const std::vector<std::string> files = ListEyeFiles(options);
  std::vector<nee::NeeEyeCircles> ours(files.size());
  std::vector<irispeer::PeerEye> peers(files.size());
  Tally ourTally;
  Tally peerTally;
  commandline::Progress progress("set " + std::filesystem::path(options.set).filename().string() + ": images",
                                 files.size());
  for (std::size_t i = 0; i < files.size(); ++i) {
    eyesets::EyeImage eye = eyesets::LoadEye(files[i]);
    // The raster points into eye.pixels without a copy, so eye has to stay alive and unresized
    // during the search. Width serves as the stride because LoadEye leaves no gap between rows.
    const nfeatures::GrayRaster raster{static_cast<NUInt>(eye.width), static_cast<NUInt>(eye.height),
                                 static_cast<NUInt>(eye.width), eye.pixels.data()};
    // The image is loaded before the first clock reading, so disk and decoding time count for
    // neither side. The middle reading ends our span and starts the peer's.
    const auto start = std::chrono::steady_clock::now();
    const NResult found = nee::NeeFindEyeCircles(raster, segment, &ours[i]);
    // A failed call stops the whole run, whereas a circle that was merely not found goes into the
    // tally as a miss.
    if (NFailed(found)) {
      throw commandline::InputError(files[i], "the segmentation failed: " + commandline::ResultText(found));
    }
    const auto middle = std::chrono::steady_clock::now();
    peers[i] = irispeer::FindPeerCircles(eye, segment.InnerBoundaryFrom, segment.InnerBoundaryTo,
                                         segment.OuterBoundaryFrom, segment.OuterBoundaryTo);
    const auto end = std::chrono::steady_clock::now();
    // An outer circle without a pupil does not count as both, on either side.
    ourTally.Count(ours[i].pupil.Found(), ours[i].pupil.Found() && ours[i].iris.Found(),
                   Milliseconds(middle - start));
    peerTally.Count(peers[i].pupil.Found(), peers[i].pupil.Found() && peers[i].limbus.Found(),
                    Milliseconds(end - middle));
    progress.Step();
  }
  const int images = static_cast<int>(files.size());
  const std::string name = std::filesystem::path(options.set).filename().string();
  std::printf("set %s: %d images\n", name.c_str(), images);
  Report("ours", ourTally, images);
  Report("peer", peerTally, images);
  // Repeats the figures as key=value pairs on one line, for a script to pick up. The shares and
  // times are means over the images, not totals.
  std::printf("RESULT set=%s images=%d both=%.4f peer_both=%.4f ms_segment=%.3f ms_peer=%.3f\n",
              name.c_str(), images, static_cast<double>(ourTally.both) / images,
              static_cast<double>(peerTally.both) / images, ourTally.milliseconds / images,
              peerTally.milliseconds / images);

  if (options.overlays.empty()) return 0;
  std::vector<JudgedEye> judged;
  // The drawn images are read again from disk; ours and peers are still indexed as files is, so
  // the same i fits all three. The two empty members mean no contours and no caption, and the
  // overlay then shows the file's stem.
  for (const std::size_t i : SeededSample(files.size(), options.sample, options.seed)) {
    judged.push_back({eyesets::LoadEye(files[i]), ours[i], peers[i], {}, {}});
  }
  WriteOverlays(options.overlays, judged);
  std::printf("overlays of %zu images in %s\n", judged.size(), options.overlays.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  commandline::QuietPeerLog();
  RoadOptions options;
  commandline::Options line(kTool,
                            "The whole iris road against the peer's (extraction, matching, error rates), or\n"
                            "with --segment-only the share of eye images in which both circles are found.");
  DeclareOptions(line, options);
  // A value from Parse means that the program ends here with that exit code; without one the
  // options are filled in.
  if (const auto exit = line.Parse(argc, argv)) return *exit;
  return commandline::Run(kTool, [&] {
    // The segmentation report makes no curves, so --plot is refused rather than silently ignored.
    // --overlays works with --segment-only as well.
    if (options.segmentOnly && !options.plot.empty()) {
      throw commandline::UsageError("--plot", "is for the whole road, not --segment-only");
    }
    // Before the road, which takes many minutes, rather than after it.
    if (!options.plot.empty()) commandline::MakeOutputFolder(options.plot);
    return options.segmentOnly ? RunSegmentOnly(options) : RunRoad(options);
  });
}
