/*
 * RunRoad makes one pass over the images, filling one Enrolment per file, and only then matches,
 * because matching pairs each image with all later ones. The library and the peer each have a
 * RoadTally that collects counts, times and scores. The genuine pairs in it hold indices into the
 * vector of enrolments, so that vector must keep its order until the overlays are written. Sorted
 * copies of the scores feed the reports, the plots and the choice of failing pairs.
 */
#include "iris-road/Road.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include <opencv2/core.hpp>

#include "iris-road/Enrolment.h"
#include "NEExtractor.h"
#include "NEMatcher.h"
#include "NERecord.h"
#include "NImage.h"
#include "NObject.h"
#include "NParameters.h"
#include "biorecords/NRecordLayouts.h"
#include "iris-road/RoadOverlays.h"
#include "iris-road/StageTimes.h"
#include "roadfigures/ErrorRates.h"
#include "roadfigures/Plots.h"
#include "commandline/Failures.h"
#include "commandline/Paths.h"
#include "commandline/Progress.h"
#include "commandline/ResultText.h"
#include "common/ObjectOwner.h"
#include "iris/instance/NEExtractorObject.h"
#include "iris/settings/ExtractorParameters.h"

namespace {

using Clock = std::chrono::steady_clock;

// The running totals of one method, either the library or the peer. Extraction time is summed over
// all images, including those that did not enrol, and matching time covers the whole matching
// loop.
struct RoadTally {
  int failedToEnrol = 0;
  // Failed NeeExtract calls; such an image is also counted in failedToEnrol when it leaves no
  // record.
  int errors = 0;
  double extractMs = 0;
  double matchMs = 0;
  long long matches = 0;
  // Genuine scores keep their image indices so that failing pairs can be drawn later; for
  // impostors the score alone is enough.
  std::vector<ScoredPair> genuine;
  std::vector<double> impostor;
};

// An absent box gives a default circle. Otherwise the width alone sets the radius: Left 100, Top
// 80, Width 60 gives radius 30, centre row 110 and centre column 130, in that order.
nee::NeeCircle CircleOf(NBool present, const NERecordBox& box) {
  if (!present) return {};
  const NInt r = box.Width / 2;
  return {r, box.Top + r, box.Left + r};
}

// NeeExtract as a user calls it; the stored record and, for the pictures,
// the boundaries it found.
void ExtractOurs(HNObject hExtractor, const eyesets::EyeImage& eye, Enrolment& enrolment,
                 RoadTally& tally) {
  HNImage hImage = nullptr;
  if (NFailed(NImageCreateWrapper(NPF_GRAY8, static_cast<NUInt>(eye.width),
                                  static_cast<NUInt>(eye.height), static_cast<NUInt>(eye.width),
                                  0, 0, const_cast<std::uint8_t*>(eye.pixels.data()), NFalse,
                                  &hImage))) {
    throw std::runtime_error("cannot wrap " + eye.path);
  }
  // The image wraps eye's pixels, so eye has to outlive this owner; it does, as the caller holds
  // it for the whole call.
  const nfeatures::ObjectOwner image(hImage);
  NInt status = 0;
  HNObject hRecord = nullptr;
  // The clock covers NeeExtract alone; wrapping the image and saving the record stay outside it.
  const auto start = Clock::now();
  const NResult result = NeeExtract(hExtractor, hImage, 0, nullptr, &status, &hRecord);
  tally.extractMs += Milliseconds(Clock::now() - start);
  const nfeatures::ObjectOwner owner(hRecord);
  if (NFailed(result)) tally.errors += 1;
  if (hRecord != nullptr) {
    NSizeType size = 0;
    // The first call has no buffer and asks for the size; the second fills the buffer resized to
    // it.
    NERecordSaveToMemory(hRecord, nullptr, 0, 0, &size);
    enrolment.record.resize(size);
    NERecordSaveToMemory(hRecord, enrolment.record.data(), enrolment.record.size(), 0, &size);
    // The boxes and contours are read straight from the record object, so this must happen before
    // owner goes out of scope.
    const auto* record = reinterpret_cast<const NERecord*>(hRecord);
    enrolment.circles = {CircleOf(record->FirstBoxPresent, record->FirstBox),
                         CircleOf(record->SecondBoxPresent, record->SecondBox)};
    if (record->ExtraBlockPresent) {
      enrolment.contours.emplace();
      std::copy_n(record->ExtraBlock, nee::kNeeContourModelSize, enrolment.contours->begin());
    }
  }
  // Enrolment is judged by the stored bytes and not by the result code, because an empty record is
  // also what MatchOurs skips.
  if (enrolment.record.empty()) tally.failedToEnrol += 1;
}

void Score(const std::vector<Enrolment>& eyes, std::size_t i, std::size_t j, double score,
           RoadTally& tally) {
  tally.matches += 1;
  // The eye is the folder path of the image, so two images are genuine exactly when they lie in
  // the same folder. Different folders count as impostors even under one parent folder.
  if (eyes[i].eye == eyes[j].eye) {
    tally.genuine.push_back({i, j, score});
  } else {
    tally.impostor.push_back(score);
  }
}

// Matches each unordered pair once, with the earlier image as the probe: four enrolled images give
// 3 + 2 + 1 = 6 matches. The time includes preparing each probe as well as the comparisons.
void MatchOurs(const std::vector<Enrolment>& eyes, RoadTally& tally) {
  HNEMatcher hMatcher = nullptr;
  if (NFailed(NemCreate(&hMatcher))) throw std::runtime_error("NemCreate failed");
  const nfeatures::ObjectOwner matcher(hMatcher);
  const auto start = Clock::now();
  for (std::size_t i = 0; i < eyes.size(); ++i) {
    if (eyes[i].record.empty()) continue;
    // The probe is set up once and then compared with all later records; NemIdentifyEnd closes it
    // before the next probe starts.
    NemIdentifyStart(hMatcher, eyes[i].record.data(), eyes[i].record.size(), nullptr);
    for (std::size_t j = i + 1; j < eyes.size(); ++j) {
      if (eyes[j].record.empty()) continue;
      NInt score = 0;
      NemIdentifyNext(hMatcher, eyes[j].record.data(), eyes[j].record.size(), nullptr, &score);
      Score(eyes, i, j, score, tally);
    }
    NemIdentifyEnd(hMatcher);
  }
  tally.matchMs = Milliseconds(Clock::now() - start);
}

void MatchPeer(const std::vector<Enrolment>& eyes, RoadTally& tally) {
  const auto start = Clock::now();
  for (std::size_t i = 0; i < eyes.size(); ++i) {
    if (!eyes[i].peer) continue;
    // Rotating the probe once per outer step spares the 17 shifted copies from being rebuilt for
    // each comparison. This cost is part of the peer's matching time.
    const std::vector<irispeer::PeerCode> rotations = irispeer::PeerRotations(eyes[i].code);
    for (std::size_t j = i + 1; j < eyes.size(); ++j) {
      if (!eyes[j].peer) continue;
      // The distance is turned into a similarity, 0.25 becoming 0.75, so that higher means more
      // alike for both methods and the same rate functions serve them.
      Score(eyes, i, j, 1 - irispeer::PeerDistance(rotations, eyes[j].code), tally);
    }
  }
  tally.matchMs = Milliseconds(Clock::now() - start);
}

// The scores lose their image indices here, so code that needs the images must go back to
// tally.genuine. Ascending order is what ThresholdAt relies on later.
roadfigures::RoadScores SortedScores(const char* road, const RoadTally& tally) {
  roadfigures::RoadScores scores{road, {}, tally.impostor, {}};
  for (const ScoredPair& pair : tally.genuine) scores.genuine.push_back(pair.score);
  std::sort(scores.genuine.begin(), scores.genuine.end());
  std::sort(scores.impostor.begin(), scores.impostor.end());
  return scores;
}

// Prints one line for a reader and one RESULT line of key=value fields. images must not be 0;
// RunRoad ensures that, since ListEyeFiles throws on an empty list.
void Report(const std::string& set, const roadfigures::RoadScores& scores, const RoadTally& tally,
            int images) {
  const roadfigures::ErrorRates rates =
      roadfigures::MeasureErrorRates(scores.genuine, scores.impostor);
  // Failures are divided by all images: 3 failures among 200 images give 0.0150.
  const double fte = static_cast<double>(tally.failedToEnrol) / images;
  const double msExtract = tally.extractMs / images;
  // With fewer than two enrolled images there are no matches, and the time per match is reported
  // as 0. The first line prints microseconds, so 0.0125 ms appears as 12.50 us.
  const double msMatch = tally.matches > 0 ? tally.matchMs / static_cast<double>(tally.matches) : 0;
  std::printf("%-4s fte %.4f (%d, %d errors)  genuine %zu  impostor %zu  EER %.4f in [%.4f, %.4f]  "
              "FNMR@1%% %.4f  FNMR@0.1%% %.4f  %.2f ms/extraction  %.2f us/match\n",
              scores.name.c_str(), fte, tally.failedToEnrol, tally.errors, scores.genuine.size(),
              scores.impostor.size(), rates.eer, rates.eerLow, rates.eerHigh, rates.fnmrAt1,
              rates.fnmrAt01, msExtract, 1000 * msMatch);
  std::printf("RESULT set=%s road=%s fte=%.4f eer=%.4f fnmr1=%.4f fnmr01=%.4f ms_extract=%.3f "
              "ms_match=%.5f eer_low=%.4f eer_high=%.4f\n",
              set.c_str(), scores.name.c_str(), fte, rates.eer, rates.fnmrAt1, rates.fnmrAt01,
              msExtract, msMatch, rates.eerLow, rates.eerHigh);
}

// What the matcher's default threshold stands for: the road matches with
// it, so the pairs it answers 0 are those below it.
void ReportMatcherThreshold(const roadfigures::RoadScores& scores) {
  NInt threshold = 0;
  // The value is read from the matcher type and not from an instance; it applies to this road
  // because MatchOurs sets no parameters on its matcher.
  NTypeGetParameterW(NEMatcherTypeOf(), nullptr, 0, NEM_PARAMETER_MATCHING_THRESHOLD, &threshold);
  const roadfigures::RatePoint rates =
      roadfigures::RatesAtMatcherThreshold(scores.genuine, scores.impostor, threshold);
  std::printf("%-4s at the matcher's threshold %d: FMR %.4f %% of %zu impostor pairs, FNMR %.2f %%\n",
              scores.name.c_str(), threshold, 100 * rates.fmr, scores.impostor.size(),
              100 * rates.fnmr);
}

// Stage times are divided by all images, not by those that reached the stage: 300 ms of contours
// over 200 images prints 1.50 even if only 150 got that far. This lets the stage averages be added
// up.
void ReportStages(const OurStageTimes& ours, const PeerStageTimes& peer, int images) {
  std::printf("ours stages, ms per image: circles %.2f  eye test %.3f  contours %.2f  "
              "normalisation %.2f  coding %.2f\n",
              ours.circles / images, ours.plausibility / images, ours.contours / images,
              ours.normalisation / images, ours.coding / images);
  std::printf("peer stages, ms per image: circles %.2f  unrolling and coding %.2f\n",
              peer.circles / images, peer.coding / images);
}

// The library's genuine pairs that a threshold at FMR 1 % rejects.
std::vector<ScoredPair> FailingGenuinePairs(const RoadTally& tally,
                                            const roadfigures::RoadScores& scores) {
  const double threshold = roadfigures::ThresholdAt(scores.impostor, 0.01);
  std::vector<ScoredPair> failing;
  for (const ScoredPair& pair : tally.genuine) {
    // A pair is accepted only above the threshold, so one that equals it is a failure too.
    if (pair.score <= threshold) failing.push_back(pair);
  }
  // The lowest score comes first, which makes pair 1 in the overlays the worst one.
  std::sort(failing.begin(), failing.end(),
            [](const ScoredPair& a, const ScoredPair& b) { return a.score < b.score; });
  return failing;
}

}  // namespace

// Bad input ends the run here, before an extractor is created; callers may rely on a list with at
// least one file.
std::vector<std::string> ListEyeFiles(const RoadOptions& options) {
  commandline::CheckInputFolder(options.set);
  std::vector<std::string> files = eyesets::ListEyeFiles(options.set, options.subjects);
  if (files.empty()) throw commandline::InputError(options.set, "holds no eye images (SSS/E/*.jpg)");
  return files;
}

int RunRoad(const RoadOptions& options) {
  // One OpenCV thread keeps the peer's remap and filter times from being spread over several
  // cores.
  cv::setNumThreads(1);
  const std::vector<std::string> files = ListEyeFiles(options);
  HNEExtractor hExtractor = nullptr;
  const NResult created = NeeCreate(&hExtractor);
  if (NFailed(created)) throw std::runtime_error("NeeCreate failed: " + commandline::ResultText(created));
  const nfeatures::ObjectOwner extractor(hExtractor);
  NEExtractor defaults{};
  // These parameters drive the separate stage timing and give the peer its circle ranges; they are
  // not passed to hExtractor.
  nee::NeeSetDefaultParams(&defaults);

  RoadTally ours;
  RoadTally peer;
  OurStageTimes ourStages;
  PeerStageTimes peerStages;
  std::vector<Enrolment> eyes(files.size());
  const std::string name = std::filesystem::path(options.set).filename().string();
  commandline::Progress progress("set " + name + ": images", files.size());
  for (std::size_t i = 0; i < files.size(); ++i) {
    const eyesets::EyeImage eye = eyesets::LoadEye(files[i]);
    eyes[i].file = files[i];
    eyes[i].eye = std::filesystem::path(files[i]).parent_path().string();
    ExtractOurs(hExtractor, eye, eyes[i], ours);
    // This runs the library's stages a second time, purely to time them; nothing from it reaches
    // the enrolment or ours.extractMs.
    TimeOurStages(defaults, eye, ourStages);
    // The stage totals run over all images, so this image's share is a difference: 120 ms before
    // and 131.5 ms after add 11.5 ms.
    const double before = peerStages.circles + peerStages.coding;
    eyes[i].peer = TimePeerStages(defaults, eye, &eyes[i].peerCircles, &eyes[i].code, peerStages);
    peer.extractMs += peerStages.circles + peerStages.coding - before;
    if (!eyes[i].peer) peer.failedToEnrol += 1;
    progress.Step();
  }
  // Some images may fail, but without a single library record there is nothing to match. The
  // peer's results play no part in this check.
  if (std::all_of(eyes.begin(), eyes.end(), [](const Enrolment& eye) { return eye.record.empty(); })) {
    throw commandline::InputError(options.set, "no eye image of the set gave a template");
  }
  MatchOurs(eyes, ours);
  MatchPeer(eyes, peer);
  const int images = static_cast<int>(files.size());
  const roadfigures::RoadScores ourScores = SortedScores("ours", ours);
  const roadfigures::RoadScores peerScores = SortedScores("peer", peer);
  std::printf("set %s: %d images\n", name.c_str(), images);
  Report(name, ourScores, ours, images);
  ReportMatcherThreshold(ourScores);
  Report(name, peerScores, peer, images);
  ReportStages(ourStages, peerStages, images);
  if (!options.plot.empty()) {
    roadfigures::WritePlots(options.plot, {ourScores, peerScores});
    std::printf("plots in %s\n", options.plot.c_str());
  }
  if (!options.overlays.empty()) {
    // The failing pairs are the library's alone; the peer's circles are still drawn because each
    // Enrolment carries them.
    WriteRoadOverlays(options, eyes, FailingGenuinePairs(ours, ourScores));
  }
  return 0;
}
