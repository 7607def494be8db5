/*
 * Enrols every image of a set twice, once with the library's extractor and once with
 * FindPeerCircles and the peer coder, then scores the enrolled images pair by pair within each
 * method. RunRoad fills one Enrolment per file; both match passes read that vector and add their
 * scores to a RoadTally of their own, which Report turns into rates and times. An image that fails
 * in one method still takes part in the other. Loading an image lies outside both clocks.
 */
#include "Road.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include <opencv2/core.hpp>

#include "NEExtractor.h"
#include "NEMatcher.h"
#include "NERecord.h"
#include "NImage.h"
#include "NObject.h"
#include "PeerCoder.h"
#include "Scores.h"
#include "iris/extractor/NEExtractorObject.h"

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration elapsed) {
  return std::chrono::duration<double, std::milli>(elapsed).count();
}

// One eye of the set: the folder SSS/E names the iris.
struct Enrolment {
  // The whole parent path, compared as text. The two eyes of one person lie in different folders,
  // so their pairs count as impostors.
  std::string eye;
  bool ours = false;
  bool peer = false;
  std::vector<NByte> record;
  PeerCode code;
};

// One method's counts. A failed NeeExtract raises both errors and failedToEnrol, an extraction
// without a record only the second; the peer's pass leaves errors at 0.
struct RoadTally {
  int failedToEnrol = 0;
  int errors = 0;
  double extractMs = 0;
  double matchMs = 0;
  long long matches = 0;
  std::vector<double> genuine;
  std::vector<double> impostor;
};

std::vector<NByte> Extract(HNObject hExtractor, const EyeImage& eye, RoadTally& tally) {
  HNImage hImage = nullptr;
  if (NFailed(NImageCreateWrapper(NPF_GRAY8, static_cast<NUInt>(eye.width),
                                  static_cast<NUInt>(eye.height), static_cast<NUInt>(eye.width),
                                  0, 0, const_cast<std::uint8_t*>(eye.pixels.data()), NFalse,
                                  &hImage))) {
    throw std::runtime_error("cannot wrap " + eye.path);
  }
  NInt status = 0;
  HNObject hRecord = nullptr;
  const auto start = Clock::now();
  // The clock spans this call alone, so wrapping the pixels and saving the record don't count as
  // extraction time.
  const NResult result = NeeExtract(hExtractor, hImage, 0, nullptr, &status, &hRecord);
  tally.extractMs += Milliseconds(Clock::now() - start);
  NObjectFree(hImage);
  std::vector<NByte> stored;
  if (NFailed(result)) {
    tally.errors += 1;
  } else if (hRecord != nullptr) {
    NSizeType size = 0;
    // Called without a buffer to learn the size, then again to fill a buffer of that size.
    NERecordSaveToMemory(hRecord, nullptr, 0, 0, &size);
    stored.resize(size);
    NERecordSaveToMemory(hRecord, stored.data(), stored.size(), 0, &size);
    NObjectFree(hRecord);
  }
  // One test covers a failed call, a missing record and a record of size 0. RunRoad also takes the
  // empty vector as the sign that the eye isn't enrolled.
  if (stored.empty()) tally.failedToEnrol += 1;
  return stored;
}

void MatchOurs(const std::vector<Enrolment>& eyes, RoadTally& tally) {
  HNEMatcher hMatcher = nullptr;
  if (NFailed(NemCreate(&hMatcher))) throw std::runtime_error("NemCreate failed");
  const auto start = Clock::now();
  for (std::size_t i = 0; i < eyes.size(); ++i) {
    if (!eyes[i].ours) continue;
    NemIdentifyStart(hMatcher, eyes[i].record.data(), eyes[i].record.size(), nullptr);
    // Starting at i + 1 scores each unordered pair once and no image against itself: 4 enrolled
    // images give 6 matches.
    for (std::size_t j = i + 1; j < eyes.size(); ++j) {
      if (!eyes[j].ours) continue;
      NInt score = 0;
      NemIdentifyNext(hMatcher, eyes[j].record.data(), eyes[j].record.size(), nullptr, &score);
      tally.matches += 1;
      (eyes[i].eye == eyes[j].eye ? tally.genuine : tally.impostor).push_back(score);
    }
    NemIdentifyEnd(hMatcher);
  }
  // The time includes NemIdentifyStart and NemIdentifyEnd, so their cost is spread over the
  // matches.
  tally.matchMs = Milliseconds(Clock::now() - start);
  NObjectFree(hMatcher);
}

void MatchPeer(const std::vector<Enrolment>& eyes, RoadTally& tally) {
  const auto start = Clock::now();
  for (std::size_t i = 0; i < eyes.size(); ++i) {
    if (!eyes[i].peer) continue;
    // Built once for each i and reused for all later j; its cost is part of the match time.
    const std::vector<PeerCode> rotations = PeerRotations(eyes[i].code);
    for (std::size_t j = i + 1; j < eyes.size(); ++j) {
      if (!eyes[j].peer) continue;
      // A distance falls as codes grow alike, while MeasureErrorRates expects higher scores for
      // likeness: a distance of 0.3 becomes 0.7.
      const double similarity = 1 - PeerDistance(rotations, eyes[j].code);
      tally.matches += 1;
      (eyes[i].eye == eyes[j].eye ? tally.genuine : tally.impostor).push_back(similarity);
    }
  }
  tally.matchMs = Milliseconds(Clock::now() - start);
}

void Report(const char* road, const std::string& set, RoadTally& tally, int images) {
  const ErrorRates rates = MeasureErrorRates(tally.genuine, tally.impostor);
  const double fte = static_cast<double>(tally.failedToEnrol) / images;
  const double msExtract = tally.extractMs / images;
  // With fewer than two enrolled images there are no matches, and the guard avoids a division by
  // zero.
  const double msMatch = tally.matches > 0 ? tally.matchMs / static_cast<double>(tally.matches) : 0;
  std::printf("%-4s fte %.4f (%d, %d errors)  genuine %zu  impostor %zu  EER %.4f  "
              "FNMR@1%% %.4f  FNMR@0.1%% %.4f  %.2f ms/extraction  %.2f us/match\n",
              road, fte, tally.failedToEnrol, tally.errors, tally.genuine.size(),
              tally.impostor.size(), rates.eer, rates.fnmrAt1, rates.fnmrAt01, msExtract,
              1000 * msMatch);
  // The same figures as key=value fields for a script to pick up. Match time stays in milliseconds
  // here, while the line above shows microseconds.
  std::printf("RESULT set=%s road=%s fte=%.4f eer=%.4f fnmr1=%.4f fnmr01=%.4f ms_extract=%.3f "
              "ms_match=%.5f\n",
              set.c_str(), road, fte, rates.eer, rates.fnmrAt1, rates.fnmrAt01, msExtract, msMatch);
}

}  // namespace

int RunRoad(const std::string& set) {
  // Keeps OpenCV on one thread, so the peer's times aren't shortened by extra cores.
  cv::setNumThreads(1);
  const std::vector<std::string> files = ListEyeFiles(set);
  if (files.empty()) throw std::runtime_error("no SSS/E/*.jpg images under " + set);
  HNEExtractor hExtractor = nullptr;
  if (NFailed(NeeCreate(&hExtractor))) throw std::runtime_error("NeeCreate failed");
  // Read only for the radius ranges handed to the peer.
  NEExtractor defaults{};
  NeeSetDefaultParams(&defaults);
  const NeeSegmentParams& segment = defaults.Segment;

  RoadTally ours;
  RoadTally peer;
  std::vector<Enrolment> eyes(files.size());
  for (std::size_t i = 0; i < files.size(); ++i) {
    const EyeImage eye = LoadEye(files[i]);
    eyes[i].eye = std::filesystem::path(files[i]).parent_path().string();
    eyes[i].record = Extract(hExtractor, eye, ours);
    eyes[i].ours = !eyes[i].record.empty();
    const auto start = Clock::now();
    const PeerEye circles = FindPeerCircles(eye, segment.InnerBoundaryFrom, segment.InnerBoundaryTo,
                                            segment.OuterBoundaryFrom, segment.OuterBoundaryTo);
    eyes[i].peer = EncodePeerEye(eye, circles, &eyes[i].code);
    peer.extractMs += Milliseconds(Clock::now() - start);
    if (!eyes[i].peer) peer.failedToEnrol += 1;
  }
  NObjectFree(hExtractor);
  MatchOurs(eyes, ours);
  MatchPeer(eyes, peer);
  const std::string name = std::filesystem::path(set).filename().string();
  const int images = static_cast<int>(files.size());
  std::printf("set %s: %d images\n", name.c_str(), images);
  Report("ours", name, ours, images);
  Report("peer", name, peer, images);
  return 0;
}
