// Compares the library's trained cascade bases with OpenCV's frontal face
// cascade on the held-out faces and photographs:
//   cascade_eval --landmarks LIST --negatives DIR [--peer XML] [--threads N]
//                [--faces N] [--seed S] [--time-frames N]
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <opencv2/core/utility.hpp>
#include <stdexcept>
#include <string>

#include "DriverDetector.h"
#include "commandline/Failures.h"
#include "commandline/Options.h"
#include "commandline/PeerLog.h"
#include "commandline/Paths.h"
#include "commandline/Progress.h"
#include "LibraryDetector.h"
#include "cascade-trainer/NegativeMining.h"
#include "cascade-trainer/Parallel.h"
#include "PeerDetector.h"
#include "Scenes.h"
#include "cascade-trainer/SeededRandom.h"
#include "TurnedCascadeBase.h"
#include "UprightCascadeBase.h"

namespace cascadeeval {

constexpr char kTool[] = "cascade_eval";

namespace {

using cascadetrain::GrayImage;

// The upright base's single windows, before merging, show how much the
// merge of near windows loses; the driver rows are the library's detection
// as a user calls it, with the cascades compiled into the library.
enum Detector {
  // The values index kDetectorNames, BoxesPerDetector, the negatives and the timings, so the names
  // must keep this order and kDetectorCount must stay last.
  kUpright,
  kUprightWindows,
  kTurned,
  kDriverUpright,
  kDriverPeerStep,
  kDriverRolls,
  kPeer,
  kDetectorCount
};
constexpr std::array<const char*, kDetectorCount> kDetectorNames = {
    "upright base",          "upright base windows",           "turned base",
    "NleDetectFaces, 0 deg", "NleDetectFaces, 0 deg, peer's step", "NleDetectFaces, 0 and +-30 deg",
    "OpenCV frontalface_alt"};
// The driver's smallest face: its scan starts at scale 1, as the plain
// scans here do.
constexpr NInt kDriverMinIod = 10;

struct Condition {
  const char* name;
  double contrast;
  double roll;
};
// Entry 0 must remain the plain upright scene, because FitFraming reads the results of index 0
// only. Each further entry adds a column to the table and one more scene per face.
constexpr std::array<Condition, 4> kConditions = {{{"upright faces", 1.0, 0},
                                                   {"upright, half contrast", 0.5, 0},
                                                   {"upright, 1.5x contrast", 1.5, 0},
                                                   {"rolled 30 deg clockwise", 1.0, 30}}};

// One full set of detectors. PerThread builds a set for each chunk and TimeFrames one of its own,
// so no detector is shared between threads. The members upright and uprightWindows use the same
// model and differ only in the last argument.
struct Detectors {
  LibraryDetector upright{ModelOf(nle::kUprightCascadeBase, 0), true};
  LibraryDetector uprightWindows{ModelOf(nle::kUprightCascadeBase, 0), false};
  LibraryDetector turned{ModelOf(nle::kTurnedCascadeBase, 30), true};
  DriverDetector driverUpright{kDriverMinIod, 15};
  DriverDetector driverPeerStep{kDriverMinIod, 15, float(PeerDetector::kScaleStep)};
  DriverDetector driverRolls{kDriverMinIod, 45};
  PeerDetector peer;

  explicit Detectors(const std::string& peerFile) : peer(peerFile) {}
  std::vector<FaceBox> Detect(Detector which, const GrayImage& image) {
    switch (which) {
      case kUpright:
        return upright.Detect(image);
      case kUprightWindows:
        return uprightWindows.Detect(image);
      case kTurned:
        return turned.Detect(image);
      case kDriverUpright:
        return driverUpright.Detect(image);
      case kDriverPeerStep:
        return driverPeerStep.Detect(image);
      case kDriverRolls:
        return driverRolls.Detect(image);
      // Takes kPeer, and gives the function a return value on every path.
      default:
        return peer.Detect(image);
    }
  }
};

struct Options {
  std::string landmarks;
  std::string negatives;
  std::string peer = "/usr/share/opencv4/haarcascades/haarcascade_frontalface_alt.xml";
  unsigned threads = 2;
  std::size_t faces = 0;
  std::uint64_t seed = 2703;
  std::size_t timeFrames = 30;
};

// Ties each switch to the address of a field, so the Options object has to stay in place until
// Parse has run. The fields' initial values are the defaults.
void DeclareOptions(commandline::Options& line, Options& options) {
  line.Text("--landmarks", "LIST", "the held-out faces' landmark list", &options.landmarks).Required();
  line.Text("--negatives", "DIR", "the held-out photographs without faces", &options.negatives).Required();
  line.Text("--peer", "XML", "OpenCV's cascade to compare with", &options.peer);
  line.Number("--threads", "N", "threads of the detection", &options.threads, 1u, 256u);
  line.Number<std::size_t>("--faces", "N", "uses only the first N faces (0: every face)", &options.faces, 0,
                           std::numeric_limits<std::size_t>::max());
  line.Number<std::uint64_t>("--seed", "S", "the seed of the scenes", &options.seed, 0,
                             std::numeric_limits<std::uint64_t>::max());
  line.Number<std::size_t>("--time-frames", "N",
                           "times each detector on the first N negatives as 640 x 480 frames (0: no timing)",
                           &options.timeFrames, 0, 1000);
}

// Work split into one chunk per thread, each with its own detectors.
template <typename Work>
void PerThread(const Options& options, std::size_t count, Work&& work) {
  cascadetrain::ParallelFor(options.threads, options.threads, [&](std::size_t t) {
    // The detectors are built inside the chunk because Detect isn't const and a set must serve one
    // thread only.
    Detectors detectors(options.peer);
    // Chunk t takes every threads-th item from t on: with 2 threads and 5 items, one gets 0, 2 and
    // 4, the other 1 and 3. Each index is visited once, so the work may write to its own slot of a
    // shared vector without a lock. A chunk whose t is not below count does nothing.
    for (std::size_t i = t; i < count; i += options.threads) work(detectors, i);
  });
}

// How a detector's box relates to the face box: the face box is
// (x + left w, y + top h, width w, width h).
struct Framing {
  // Shares of the detector's box, not pixels. The defaults leave a box as it is.
  double left = 0;
  double top = 0;
  double width = 1;

  // Width and height are scaled by the same factor, so a square box stays square. With left 0.1
  // and width 0.8, a box at x 100 that is 50 wide moves to 105 and becomes 40 wide. Roll, support
  // and score pass through unchanged, so selection by score gives the same result before or after.
  FaceBox Apply(const FaceBox& box) const {
    return {box.x + left * box.width,
            box.y + top * box.height,
            width * box.width,
            width * box.height,
            box.roll,
            box.support,
            box.score};
  }
};

// One row of the tables: a detector, the score a box must exceed (the face
// exports' default confidence threshold keeps boxes above 50% of the largest
// score), and whether its boxes are reframed by the framing fitted to the
// faces.
struct Variant {
  // Rows that share a detector reuse its stored boxes and differ only in how these are selected
  // and framed, so a further row needs no further detection.
  const char* name;
  Detector detector;
  // The comparison is strict, so 0 keeps each box with a positive score. kAtPeerRate is no score
  // but a marker that Run replaces before selecting.
  double minScore;
  bool fitted;
};
constexpr double kDefaultConfidence = 50;
// The score that leaves no more false detections per megapixel than the
// peer has, found on the negatives.
constexpr double kAtPeerRate = -1;
constexpr std::array<Variant, 13> kVariants = {
    {{"upright, single windows", kUprightWindows, 0, false},
     {"upright base, every box", kUpright, 0, false},
     {"upright base", kUpright, kDefaultConfidence, false},
     {"turned base, every box", kTurned, 0, false},
     {"turned base", kTurned, kDefaultConfidence, false},
     {"upright base, peer's rate", kUpright, kAtPeerRate, false},
     {"NleDetectFaces, 0 deg", kDriverUpright, 0, false},
     {"NleDetect 0, peer's rate", kDriverUpright, kAtPeerRate, false},
     {"NleDetect 0, step 1.1", kDriverPeerStep, 0, false},
     {"step 1.1, peer's rate", kDriverPeerStep, kAtPeerRate, false},
     {"NleDetectFaces, +-30 deg", kDriverRolls, 0, false},
     {"OpenCV alt", kPeer, 0, false},
     {"OpenCV alt, fitted box", kPeer, 0, true}}};

using BoxesPerDetector = std::array<std::vector<FaceBox>, kDetectorCount>;

// All results of one face, with the condition as the first index and, for the boxes, the detector
// as the second. The true eyes are kept per condition because the face is placed and turned anew
// in each scene.
struct FaceResult {
  std::array<EyePair, kConditions.size()> eyes;
  std::array<BoxesPerDetector, kConditions.size()> boxes;
};

std::vector<FaceResult> DetectFaces(const Options& options,
                                    const std::vector<cascadetrain::LabelledFace>& faces,
                                    const std::vector<GrayImage>& backgrounds) {
  std::vector<FaceResult> results(faces.size());
  commandline::Progress progress("faces in scenes", faces.size());
  PerThread(options, faces.size(), [&](Detectors& detectors, std::size_t f) {
    const GrayImage crop = cascadetrain::LoadGrayImage(faces[f].path);
    // Seeded from the face's index, not from the thread, so the scenes are the same for any number
    // of threads and any order of work.
    cascadetrain::SeededRandom random(options.seed, 1, f);
    for (std::size_t c = 0; c < kConditions.size(); ++c) {
      SceneSettings settings;
      settings.contrast = kConditions[c].contrast;
      settings.rollDegrees = kConditions[c].roll;
      // The enlarged crop, turned, stays inside the scene.
      const double reach = settings.scale * crop.width * 0.71;
      // For a square crop, reach is just over half the diagonal: an enlarged side of 100 gives 71
      // against 70.7, so the corners stay inside at any roll. The braces fix the order of the two
      // draws, x before y, which keeps a seed's scenes repeatable.
      const Point centre{random.Uniform(reach, settings.width - reach),
                         random.Uniform(reach, settings.height - reach)};
      // The photographs are reused in turn when there are more faces than photographs: with 10 of
      // them, face 12 stands on number 2.
      const Scene scene =
          MakeScene(crop, faces[f], backgrounds[f % backgrounds.size()], settings, centre);
      results[f].eyes[c] = scene.eyes;
      // All detectors see the same scene, so differences between their rows come from the
      // detectors and not from the placing.
      for (int d = 0; d < kDetectorCount; ++d) {
        results[f].boxes[c][d] = detectors.Detect(Detector(d), scene.image);
      }
    }
    progress.Step();
  });
  return results;
}

// A detector's framing fitted to the mean labelled eyes in its boxes that
// cover upright faces.
Framing FitFraming(const std::vector<FaceResult>& results, Detector detector) {
  double lx = 0, rx = 0, y = 0, count = 0;
  for (const FaceResult& result : results) {
    const EyePair& eyes = result.eyes[0];
    for (const FaceBox& box : result.boxes[0][detector]) {
      // Boxes away from the face would pull the mean off. When several boxes cover one face, each
      // of them counts.
      if (!CoversFace(box, eyes)) continue;
      // Positions are taken as shares of the box before they are averaged, so large and small
      // faces weigh the same.
      lx += (eyes.left.x - box.x) / box.width;
      rx += (eyes.right.x - box.x) / box.width;
      y += (eyes.left.y + eyes.right.y - 2 * box.y) / (2 * box.height);
      count += 1;
    }
  }
  // With no covering box there is nothing to fit, and the default framing leaves boxes unchanged.
  if (count == 0) return {};
  lx /= count;
  rx /= count;
  y /= count;
  // Puts the mean eyes at a quarter and three quarters of the new width and a quarter of the way
  // down. Eyes at 0.3 and 0.7 across and 0.4 down give width 0.8, left 0.1 and top 0.2; a quarter
  // of 0.8 added to left and top leads back to 0.3 and 0.4.
  const double width = 2 * (rx - lx);
  return {(lx + rx) / 2 - width / 2, y - width / 4, width};
}

std::vector<FaceBox> Selected(const std::vector<FaceBox>& boxes, const Variant& variant,
                              const Framing& framing) {
  std::vector<FaceBox> selected;
  for (const FaceBox& box : boxes) {
    // The score is tested on the detector's own box; the framing changes only place and size.
    if (box.score > variant.minScore) selected.push_back(variant.fitted ? framing.Apply(box) : box);
  }
  return selected;
}

// The lowest score above which at most count of the boxes lie.
double ScoreLeaving(const std::vector<std::vector<FaceBox>>& boxes, std::size_t count) {
  std::vector<double> scores;
  for (const std::vector<FaceBox>& photo : boxes) {
    for (const FaceBox& box : photo) scores.push_back(box.score);
  }
  // With no more boxes than allowed nothing has to be cut, and 0 keeps all those with positive
  // scores. It also keeps scores[count] below within range.
  if (scores.size() <= count) return 0;
  // Sorting only as far as needed, in falling order, puts the score with count others before it at
  // that index. Scores 90, 70, 60 and 40 with a count of 2 give 60, and since Selected wants more
  // than that, 90 and 70 remain. Equal scores at the cut can leave fewer than count.
  std::nth_element(scores.begin(), scores.begin() + count, scores.end(), std::greater<double>());
  return scores[count];
}

std::vector<std::vector<FaceBox>> DetectNegatives(const Options& options,
                                                  const std::vector<GrayImage>& photos,
                                                  Detector which) {
  std::vector<std::vector<FaceBox>> boxes(photos.size());
  commandline::Progress progress(std::string(kDetectorNames[which]) + ": negatives", photos.size());
  PerThread(options, photos.size(), [&](Detectors& detectors, std::size_t p) {
    // Each photograph has its own slot, so the threads don't need a lock around the results.
    boxes[p] = detectors.Detect(which, photos[p]);
    progress.Step();
  });
  return boxes;
}

// Milliseconds per 640 x 480 frame on one thread; none without frames to
// time.
std::optional<std::array<double, kDetectorCount>> TimeFrames(const Options& options,
                                                             const std::vector<GrayImage>& photos) {
  // Run prints a dash in the time column when there is no value.
  if (options.timeFrames == 0) return std::nullopt;
  std::vector<GrayImage> frames;
  for (std::size_t i = 0; i < std::min(options.timeFrames, photos.size()); ++i) {
    // All frames get the same size whatever the photograph's shape, so the mean time is per frame
    // of equal pixel count.
    frames.push_back(Resample(photos[i], 640, 480));
  }
  // A single set, used on the calling thread. It is built before the clock starts, so loading the
  // cascades isn't timed.
  Detectors detectors(options.peer);
  std::array<double, kDetectorCount> milliseconds{};
  commandline::Progress progress("frames timed", kDetectorCount * frames.size());
  for (int d = 0; d < kDetectorCount; ++d) {
    const auto start = std::chrono::steady_clock::now();
    for (const GrayImage& frame : frames) {
      detectors.Detect(Detector(d), frame);
      progress.Step();
    }
    const std::chrono::duration<double, std::milli> spent =
        std::chrono::steady_clock::now() - start;
    // Dividing is possible because Run has refused an empty list of photographs and timeFrames is
    // above 0 here.
    milliseconds[d] = spent.count() / frames.size();
  }
  return milliseconds;
}

int Run(const Options& options) {
  // The paths are checked first, so that a mistyped one is reported before the long work begins.
  commandline::CheckInputFile(options.landmarks);
  commandline::CheckInputFolder(options.negatives);
  commandline::CheckInputFile(options.peer);
  // OpenCV's own threads would compete with those of PerThread and would make the peer's time more
  // than one thread's.
  cv::setNumThreads(1);
  std::vector<cascadetrain::LabelledFace> faces =
      cascadetrain::ReadLandmarks(options.landmarks, true);
  if (faces.empty()) throw commandline::InputError(options.landmarks, "lists no held-out face");
  // Keeps the first faces of the list, not a random sample; 0 keeps them all.
  if (options.faces > 0 && faces.size() > options.faces) faces.resize(options.faces);
  // The held-out photographs, no larger than the trainer scans them.
  const std::vector<std::string> paths = cascadetrain::ListPhotographs(options.negatives, true);
  if (paths.empty()) throw commandline::InputError(options.negatives, "holds no held-out photograph");
  std::vector<GrayImage> photos;
  commandline::Progress loading("negatives read", paths.size());
  for (const std::string& path : paths) {
    GrayImage photo = cascadetrain::LoadGrayImage(path);
    // Brings the longer side down to 800 and never enlarges: 1600 x 1200 gives a shrink of 2 and
    // becomes 800 x 600, while 640 x 480 gives 1 and is left alone.
    const double shrink = std::max(1.0, std::max(photo.width, photo.height) / 800.0);
    if (shrink > 1) {
      photo =
          cascadetrain::ShrinkByArea(photo, int(photo.width / shrink), int(photo.height / shrink));
    }
    photos.push_back(std::move(photo));
    loading.Step();
  }
  // Timed before the threaded passes start, with no detection running beside it.
  const std::optional<std::array<double, kDetectorCount>> milliseconds = TimeFrames(options, photos);
  std::array<std::vector<std::vector<FaceBox>>, kDetectorCount> negatives;
  double megapixels = 0;
  // Counted after shrinking, on the pixels the detectors really scan, as this is the divisor of
  // the false detections per megapixel.
  for (const GrayImage& photo : photos) megapixels += photo.width * double(photo.height) / 1e6;
  // All detectors run on the negatives before any row is printed, because the rows at the peer's
  // rate need the peer's total as well as their own boxes.
  for (int d = 0; d < kDetectorCount; ++d)
    negatives[d] = DetectNegatives(options, photos, Detector(d));
  const std::vector<FaceResult> results = DetectFaces(options, faces, photos);
  // Only the peer's framing goes into the table, for the row marked as fitted; the fits in the
  // loop below are just printed.
  const Framing framing = FitFraming(results, kPeer);
  for (const Detector detector : {kUpright, kDriverUpright, kDriverPeerStep, kPeer}) {
    const Framing fitted = FitFraming(results, detector);
    std::printf(
        "%s: the labelled eyes frame a face box at left %.3f, top %.3f, width %.3f of its box\n",
        kDetectorNames[detector], fitted.left, fitted.top, fitted.width);
  }

  std::printf("\nfaces found (default eyes within 0.25 IED) / covered (box holds both eyes)\n");
  std::printf("%-26s", "detector");
  for (const Condition& condition : kConditions) std::printf(" | %-23s", condition.name);
  std::printf(" | %9s | %8s\n", "false/MP", "ms/frame");
  // The number of boxes a row at the peer's rate may leave on the same photographs. Equal area
  // makes an equal count an equal rate.
  std::size_t peerFalse = 0;
  for (const std::vector<FaceBox>& boxes : negatives[kPeer]) peerFalse += boxes.size();
  // Taken by copy, since minScore is overwritten below and kVariants is constant.
  for (Variant variant : kVariants) {
    if (variant.minScore == kAtPeerRate) {
      // Replaces the marker by a real score. Solving the relation described below for v gives 4
      // times the score less 150: a score of 50 prints a threshold of 50.0, and 45 prints 30.0.
      variant.minScore = ScoreLeaving(negatives[variant.detector], peerFalse);
      // A box counts when twice its score's excess over 25 is above the
      // stored threshold 25 + v / 2.
      std::printf("%s: boxes scoring above %.2f%%, ConfidenceThreshold %.1f\n", variant.name,
                  variant.minScore, 4 * variant.minScore - 150);
    }
    std::printf("%-26s", variant.name);
    for (std::size_t c = 0; c < kConditions.size(); ++c) {
      std::size_t found = 0;
      std::size_t covered = 0;
      for (const FaceResult& result : results) {
        const std::vector<FaceBox> boxes =
            Selected(result.boxes[c][variant.detector], variant, framing);
        const EyePair& eyes = result.eyes[c];
        // any_of adds 0 or 1, so a face counts once however many boxes hit it, and the shares
        // can't exceed 100%.
        found += std::any_of(boxes.begin(), boxes.end(),
                             [&](const FaceBox& b) { return FindsFace(b, eyes); });
        covered += std::any_of(boxes.begin(), boxes.end(),
                               [&](const FaceBox& b) { return CoversFace(b, eyes); });
      }
      std::printf(" | %5.1f%% found %5.1f%% cov", 100.0 * found / faces.size(),
                  100.0 * covered / faces.size());
    }
    std::size_t falseDetections = 0;
    for (const std::vector<FaceBox>& boxes : negatives[variant.detector]) {
      // These photographs hold no faces, so every selected box is a false detection and no
      // comparison with eyes is needed.
      falseDetections += Selected(boxes, variant, framing).size();
    }
    std::printf(" | %9.3f", falseDetections / megapixels);
    // Times belong to the detector, so rows that share one show the same figure.
    if (milliseconds) {
      std::printf(" | %8.1f\n", (*milliseconds)[variant.detector]);
    } else {
      std::printf(" | %8s\n", "-");
    }
  }
  std::printf("negatives: %zu photographs, %.1f megapixels; time on one thread\n", photos.size(),
              megapixels);
  return 0;
}

}  // namespace
}  // namespace cascadeeval

int main(int argc, char** argv) {
  commandline::QuietPeerLog();
  cascadeeval::Options options;
  commandline::Options line(cascadeeval::kTool,
                            "Compares the library's trained cascade bases with OpenCV's frontal face\n"
                            "cascade on the held-out faces and photographs.");
  cascadeeval::DeclareOptions(line, options);
  // Parse returns an exit code when the program should stop here, and nothing when it should go
  // on.
  if (const auto exit = line.Parse(argc, argv)) return *exit;
  return commandline::Run(cascadeeval::kTool, [&] { return cascadeeval::Run(options); });
}
