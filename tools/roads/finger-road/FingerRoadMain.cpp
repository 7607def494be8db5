// finger_road: the fingerprint road as a user runs it, on identity-labelled
// prints, beside the minutiae of a packaged peer on the same pixels.
//
//   finger_road --manifest ../shared/data/fingerprints/manifest.tsv [--plot DIR] [--generalize 3]
//   finger_road --set ../shared/data/formats/wsq --ppi 500
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "NFMatcher.h"
#include "common/ObjectOwner.h"
#include "finger-road/Generalization.h"
#include "finger-road/MinutiaOverlay.h"
#include "finger-road/PrintRoad.h"
#include "finger-road/ScoreSpread.h"
#include "printsets/PrintSet.h"
#include "roadfigures/ErrorRates.h"
#include "roadfigures/Plots.h"

namespace {

using printsets::ListPrints;
using printsets::PrintFile;
using printsets::PrintSet;
using printsets::ReadManifest;

// Within this many pixels at 500 pixels per inch two minutiae are taken as
// the same one.
constexpr double kAgreementRadius = 8.0;

// The share of the first positions with one of the second within radius.
double ShareNear(const std::vector<fprintpeer::PeerMinutia>& from,
                 const std::vector<fprintpeer::PeerMinutia>& to, double radius) {
  if (from.empty()) return 0;
  std::size_t near = 0;
  for (const auto& a : from) {
    near += std::any_of(to.begin(), to.end(), [&](const auto& b) {
              const double dx = a.x - b.x, dy = a.y - b.y;
              return dx * dx + dy * dy <= radius * radius;
            }) ? 1 : 0;
  }
  return static_cast<double>(near) / static_cast<double>(from.size());
}

double Mean(const std::vector<double>& values) {
  if (values.empty()) return 0;
  double sum = 0;
  for (const double v : values) sum += v;
  return sum / static_cast<double>(values.size());
}

// The prints of a set drawn with both extractors' minutiae.
constexpr std::size_t kPicturesPerSet = 3;

struct Options {
  std::vector<PrintSet> sets;
  std::string plotDir;  // empty: no pictures
  int generalize = 0;   // 0: no generalisation
};

struct SetScores {
  std::vector<double> genuine;
  std::vector<double> impostor;
};

SetScores ReportSet(HNFMatcher hMatcher, const PrintSet& set, const std::vector<PrintResult>& prints) {
  std::size_t failed = 0, peerFailed = 0;
  std::vector<double> ours, peers, ourAgreement, peerAgreement, msLoad, msExtract, msStore, msPeer;
  for (const PrintResult& p : prints) {
    msLoad.push_back(p.msLoad);
    msExtract.push_back(p.msExtract);
    msStore.push_back(p.msStore);
    msPeer.push_back(p.msPeer);
    if (p.stored.empty()) ++failed;
    else ours.push_back(static_cast<double>(p.ours.size()));
    if (!p.peerOk) {
      ++peerFailed;
      continue;
    }
    peers.push_back(static_cast<double>(p.peer.size()));
    if (p.stored.empty()) continue;
    const double radius = kAgreementRadius * p.ppi / 500.0;
    ourAgreement.push_back(ShareNear(p.ours, p.peer, radius));
    peerAgreement.push_back(ShareNear(p.peer, p.ours, radius));
  }

  // Every pair once; a print without a template scores 0 against anything,
  // so failures to enrol count as false non-matches.
  std::vector<double> genuine, impostor, msMatch;
  for (std::size_t i = 0; i < prints.size(); ++i) {
    for (std::size_t j = i + 1; j < prints.size(); ++j) {
      NInt score = 0;
      if (!prints[i].stored.empty() && !prints[j].stored.empty()) {
        const auto start = std::chrono::steady_clock::now();
        NfmVerify(hMatcher, prints[i].stored.data(), prints[i].stored.size(), prints[j].stored.data(),
                  prints[j].stored.size(), nullptr, &score);
        msMatch.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
      }
      (prints[i].finger == prints[j].finger ? genuine : impostor).push_back(score);
    }
  }
  const double fte = prints.empty() ? 0 : static_cast<double>(failed) / static_cast<double>(prints.size());
  std::printf("set %s: %zu prints, %zu failed to enrol, %zu the peer failed on\n", set.name.c_str(), prints.size(),
              failed, peerFailed);
  std::printf("  mean minutiae: ours %.1f, peer %.1f\n", Mean(ours), Mean(peers));
  std::printf("  agreement within %.0f px at 500 ppi: ours near the peer's %.1f %%, the peer's near ours %.1f %%\n",
              kAgreementRadius, 100 * Mean(ourAgreement), 100 * Mean(peerAgreement));
  std::printf("  ms per print: load %.1f, NfeExtract %.1f, store %.2f, peer %.1f; ms per match %.3f\n", Mean(msLoad),
              Mean(msExtract), Mean(msStore), Mean(msPeer), Mean(msMatch));
  if (genuine.empty() || impostor.empty()) {
    std::printf("  (one impression per finger: no error rates)\n");
    std::printf("RESULT set=%s fte=%.4f eer=nan fnmr1=nan fnmr01=nan ms_extract=%.2f ms_match=%.4f\n", set.name.c_str(),
                fte, Mean(msExtract), Mean(msMatch));
    return {};
  }
  const roadfigures::ErrorRates rates = roadfigures::MeasureErrorRates(genuine, impostor);
  std::printf("  genuine scores (5%% / median / 95%%) %s, impostor %s\n", Spread(genuine).c_str(),
              Spread(impostor).c_str());
  std::printf("  EER %.2f %% (interval %.2f %% to %.2f %%), FNMR at FMR 1 %% %.1f %%, at FMR 0.1 %% %.1f %%\n",
              100 * rates.eer, 100 * rates.eerLow, 100 * rates.eerHigh, 100 * rates.fnmrAt1, 100 * rates.fnmrAt01);
  std::printf("RESULT set=%s fte=%.4f eer=%.4f fnmr1=%.4f fnmr01=%.4f ms_extract=%.2f ms_match=%.4f eer_low=%.4f "
              "eer_high=%.4f\n",
              set.name.c_str(), fte, rates.eer, rates.fnmrAt1, rates.fnmrAt01, Mean(msExtract), Mean(msMatch),
              rates.eerLow, rates.eerHigh);
  return {genuine, impostor};
}

// ROC and score histograms of the set (when it has both kinds of pair) and
// the first prints' minutiae, under DIR/<set>/.
void WritePictures(const std::string& dir, const PrintSet& set, SetScores scores,
                   const std::vector<PrintResult>& prints) {
  const std::string folder = dir + "/" + set.name;
  std::filesystem::create_directories(folder);
  if (!scores.genuine.empty() && !scores.impostor.empty()) {
    std::sort(scores.genuine.begin(), scores.genuine.end());
    std::sort(scores.impostor.begin(), scores.impostor.end());
    roadfigures::WritePlots(folder,
                            {{"ours", std::move(scores.genuine), std::move(scores.impostor), {}}});
  }
  for (std::size_t i = 0; i < std::min(kPicturesPerSet, prints.size()); ++i) {
    const std::string path = folder + "/minutiae-" + prints[i].name + ".png";
    if (!WriteMinutiaOverlay(path, prints[i])) std::fprintf(stderr, "no minutia picture of %s: no pixels\n", prints[i].name.c_str());
  }
}

void RunSet(HNFExtractor hExtractor, HNFMatcher hMatcher, const PrintSet& set, const Options& options) {
  std::vector<PrintResult> prints;
  for (const PrintFile& file : ListPrints(set.folder)) {
    const bool keepPixels = !options.plotDir.empty() && prints.size() < kPicturesPerSet;
    prints.push_back(RunPrint(hExtractor, file, set.ppi, keepPixels));
  }
  SetScores scores = ReportSet(hMatcher, set, prints);
  if (!options.plotDir.empty()) WritePictures(options.plotDir, set, std::move(scores), prints);
  if (options.generalize > 0) ReportGeneralization(hExtractor, hMatcher, set.name, prints, options.generalize);
}

int Usage() {
  std::fprintf(stderr, "usage: finger_road (--manifest FILE | --set DIR --ppi N)... [--plot DIR] [--generalize N]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  std::vector<PrintSet>& sets = options.sets;
  for (int i = 1; i < argc; ++i) {
    const bool hasValue = i + 1 < argc;
    if (std::strcmp(argv[i], "--manifest") == 0 && hasValue) {
      for (const PrintSet& set : ReadManifest(argv[++i])) sets.push_back(set);
    } else if (std::strcmp(argv[i], "--set") == 0 && hasValue) {
      sets.push_back({std::filesystem::path(argv[i + 1]).filename().string(), argv[i + 1], 0});
      ++i;
    } else if (std::strcmp(argv[i], "--ppi") == 0 && hasValue && !sets.empty()) {
      sets.back().ppi = std::stof(argv[++i]);
    } else if (std::strcmp(argv[i], "--plot") == 0 && hasValue) {
      options.plotDir = argv[++i];
    } else if (std::strcmp(argv[i], "--generalize") == 0 && hasValue) {
      options.generalize = std::atoi(argv[++i]);
      if (options.generalize < 1) return Usage();
    } else {
      return Usage();
    }
  }
  if (sets.empty()) return Usage();
  HNFExtractor hExtractor = nullptr;
  HNFMatcher hMatcher = nullptr;
  if (NFailed(NfeCreate(&hExtractor)) || NFailed(NfmCreate(&hMatcher))) return 1;
  const nfeatures::ObjectOwner extractor(hExtractor);
  const nfeatures::ObjectOwner matcher(hMatcher);
  for (const PrintSet& set : sets) RunSet(hExtractor, hMatcher, set, options);
  return 0;
}
