// finger_road: the fingerprint road as a user runs it, on identity-labelled
// prints, beside the minutiae of a packaged peer on the same pixels.
//
//   finger_road --manifest ../shared/data/fingerprints/manifest.tsv [--plot DIR] [--generalize 3]
//   finger_road --set ../shared/data/formats/wsq --ppi 500
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "NFMatcher.h"
#include "NParameters.h"
#include "commandline/Failures.h"
#include "commandline/Options.h"
#include "commandline/PeerLog.h"
#include "commandline/Paths.h"
#include "commandline/Progress.h"
#include "commandline/ResultText.h"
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
  // Without minutiae there is no share to take; 0 avoids the division and counts as no agreement.
  if (from.empty()) return 0;
  std::size_t near = 0;
  for (const auto& a : from) {
    // Each point of the first list is judged alone, so several may lean on the same point of the
    // second. Swapping the lists can therefore change the share, which is why ReportSet measures
    // both directions.
    near += std::any_of(to.begin(), to.end(), [&](const auto& b) {
              const double dx = a.x - b.x, dy = a.y - b.y;
              return dx * dx + dy * dy <= radius * radius;
            }) ? 1 : 0;
  }
  return static_cast<double>(near) / static_cast<double>(from.size());
}

// An empty list gives 0, so a figure nothing was measured for prints as 0.0, not as nan.
double Mean(const std::vector<double>& values) {
  if (values.empty()) return 0;
  double sum = 0;
  for (const double v : values) sum += v;
  return sum / static_cast<double>(values.size());
}

// The prints of a set drawn with both extractors' minutiae.
constexpr std::size_t kPicturesPerSet = 3;

constexpr char kTool[] = "finger_road";

// A set as given on the command line: a manifest, or a folder with its
// resolution.
struct SetSource {
  // The fields are filled by position in main. The resolution stays 0 for a folder until its --ppi
  // is read, and for a manifest it is not used, as the manifest's sets bring their own.
  std::filesystem::path path;
  bool manifest;
  float ppi;
};

// Parsing fills everything but sets, which Run derives from sources once they have been checked.
struct Options {
  std::vector<SetSource> sources;
  std::vector<PrintSet> sets;
  std::string plotDir;  // empty: no pictures
  int generalize = 0;   // 0: no generalisation
};

// Both lists are empty when the set lacks one kind of pair; WritePictures then draws no plots.
struct SetScores {
  std::vector<double> genuine;
  std::vector<double> impostor;
};

// Gathers the figures of each print, then scores all pairs, then prints. The indented lines are
// for reading, with rates in percent; the RESULT line gives the same rates as fractions under
// fixed keys. The scores go back to the caller for the plots.
SetScores ReportSet(HNFMatcher hMatcher, const PrintSet& set, const std::vector<PrintResult>& prints) {
  std::size_t failed = 0, peerFailed = 0;
  std::vector<double> ours, peers, ourAgreement, peerAgreement, msLoad, msExtract, msStore, msPeer;
  for (const PrintResult& p : prints) {
    msLoad.push_back(p.msLoad);
    msExtract.push_back(p.msExtract);
    msStore.push_back(p.msStore);
    msPeer.push_back(p.msPeer);
    // A print without a template counts as a failure to enrol and stays out of the mean minutia
    // count.
    if (p.stored.empty()) ++failed;
    else ours.push_back(static_cast<double>(p.ours.size()));
    // Agreement is measured only on prints where both sides gave a result. One the peer failed on
    // still counts in our own figures above.
    if (!p.peerOk) {
      ++peerFailed;
      continue;
    }
    peers.push_back(static_cast<double>(p.peer.size()));
    if (p.stored.empty()) continue;
    // The radius follows the resolution, so it covers the same distance on the finger: 8 pixels at
    // 500 ppi, 16 at 1000.
    const double radius = kAgreementRadius * p.ppi / 500.0;
    ourAgreement.push_back(ShareNear(p.ours, p.peer, radius));
    peerAgreement.push_back(ShareNear(p.peer, p.ours, radius));
  }

  // Every pair once; a print without a template scores 0 against anything,
  // so failures to enrol count as false non-matches.
  std::vector<double> genuine, impostor, msMatch;
  // Starting j after i leaves out a print against itself and the same pair in reverse: 4 prints
  // make 6 pairs.
  for (std::size_t i = 0; i < prints.size(); ++i) {
    for (std::size_t j = i + 1; j < prints.size(); ++j) {
      // Stays 0 when either template is missing, and the pair still enters its list below.
      NInt score = 0;
      if (!prints[i].stored.empty() && !prints[j].stored.empty()) {
        // The clock runs around the comparison alone, and only pairs with two templates add a
        // time, so the mean is not pulled down by pairs that were never matched.
        const auto start = std::chrono::steady_clock::now();
        NfmVerify(hMatcher, prints[i].stored.data(), prints[i].stored.size(), prints[j].stored.data(),
                  prints[j].stored.size(), nullptr, &score);
        msMatch.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
      }
      (prints[i].finger == prints[j].finger ? genuine : impostor).push_back(score);
    }
  }
  // The share of prints without a template: 2 of 50 give 0.04.
  const double fte = prints.empty() ? 0 : static_cast<double>(failed) / static_cast<double>(prints.size());
  std::printf("set %s: %zu prints, %zu failed to enrol, %zu the peer failed on\n", set.name.c_str(), prints.size(),
              failed, peerFailed);
  std::printf("  mean minutiae: ours %.1f, peer %.1f\n", Mean(ours), Mean(peers));
  std::printf("  agreement within %.0f px at 500 ppi: ours near the peer's %.1f %%, the peer's near ours %.1f %%\n",
              kAgreementRadius, 100 * Mean(ourAgreement), 100 * Mean(peerAgreement));
  std::printf("  ms per print: load %.1f, NfeExtract %.1f, store %.2f, peer %.1f; ms per match %.3f\n", Mean(msLoad),
              Mean(msExtract), Mean(msStore), Mean(msPeer), Mean(msMatch));
  // Error rates need both kinds of pair. The RESULT line is still printed with the same keys, nan
  // standing for the rates, so that whatever reads it finds every field.
  if (genuine.empty() || impostor.empty()) {
    std::printf("  (one impression per finger: no error rates)\n");
    std::printf("RESULT set=%s fte=%.4f eer=nan fnmr1=nan fnmr01=nan ms_extract=%.2f ms_match=%.4f eer_low=nan "
                "eer_high=nan\n",
                set.name.c_str(), fte, Mean(msExtract), Mean(msMatch));
    return {};
  }
  const roadfigures::ErrorRates rates = roadfigures::MeasureErrorRates(genuine, impostor);
  std::printf("  genuine scores (5%% / median / 95%%) %s, impostor %s\n", Spread(genuine).c_str(),
              Spread(impostor).c_str());
  std::printf("  EER %.2f %% (interval %.2f %% to %.2f %%), FNMR at FMR 1 %% %.1f %%, at FMR 0.1 %% %.1f %%\n",
              100 * rates.eer, 100 * rates.eerLow, 100 * rates.eerHigh, 100 * rates.fnmrAt1, 100 * rates.fnmrAt01);
  // What the matcher's own threshold stands for: the road matches with it,
  // so the pairs it answers 0 are those below it.
  NInt threshold = 0;
  // Asked of the matcher itself, so the reported threshold is the one the scores above were made
  // with.
  NObjectGetParameterW(hMatcher, NFM_PARAMETER_MATCHING_THRESHOLD, &threshold);
  const roadfigures::RatePoint atThreshold = roadfigures::RatesAtMatcherThreshold(genuine, impostor, threshold);
  std::printf("  at the matcher's threshold %d: FMR %.3f %% of %zu impostor pairs, FNMR %.1f %%\n", threshold,
              100 * atThreshold.fmr, impostor.size(), 100 * atThreshold.fnmr);
  std::printf("RESULT set=%s fte=%.4f eer=%.4f fnmr1=%.4f fnmr01=%.4f ms_extract=%.2f ms_match=%.4f eer_low=%.4f "
              "eer_high=%.4f\n",
              set.name.c_str(), fte, rates.eer, rates.fnmrAt1, rates.fnmrAt01, Mean(msExtract), Mean(msMatch),
              rates.eerLow, rates.eerHigh);
  // Handed back in the order the pairs were scored; WritePictures sorts its own copy.
  return {genuine, impostor};
}

// ROC and score histograms of the set (when it has both kinds of pair) and
// the first prints' minutiae, under DIR/<set>/.
void WritePictures(const std::string& dir, const PrintSet& set, SetScores scores,
                   const std::vector<PrintResult>& prints) {
  // Each set has its own folder under its name, so two sets of the same name write to the same
  // place.
  const std::string folder = dir + "/" + set.name;
  std::filesystem::create_directories(folder);
  if (!scores.genuine.empty() && !scores.impostor.empty()) {
    // The scores came in by value, so sorting them and moving them on leaves the caller's data
    // alone.
    std::sort(scores.genuine.begin(), scores.genuine.end());
    std::sort(scores.impostor.begin(), scores.impostor.end());
    roadfigures::WritePlots(folder,
                            {{"ours", std::move(scores.genuine), std::move(scores.impostor), {}}});
  }
  // The minimum covers sets with fewer prints than pictures wanted. RunSet keeps pixels for just
  // these first prints, so the two must use the same limit.
  for (std::size_t i = 0; i < std::min(kPicturesPerSet, prints.size()); ++i) {
    const std::string path = folder + "/minutiae-" + prints[i].name + ".png";
    // A picture that cannot be drawn is only reported; the measurements of the set stand.
    if (!WriteMinutiaOverlay(path, prints[i])) std::fprintf(stderr, "no minutia picture of %s: no pixels\n", prints[i].name.c_str());
  }
}

// A set that gives no figure (no prints, or no template of any) is an
// error; false then.
bool RunSet(HNFExtractor hExtractor, HNFMatcher hMatcher, const PrintSet& set, const Options& options) {
  const std::vector<PrintFile> files = ListPrints(set.folder);
  std::vector<PrintResult> prints;
  commandline::Progress progress("set " + set.name + ": prints", files.size());
  for (const PrintFile& file : files) {
    // The size before the push is the index of the print about to run, so prints 0, 1 and 2 keep
    // their pixels. The others drop them, which keeps a large set from holding all its images in
    // memory.
    const bool keepPixels = !options.plotDir.empty() && prints.size() < kPicturesPerSet;
    prints.push_back(RunPrint(hExtractor, file, set.ppi, keepPixels));
    progress.Step();
  }
  // Also true for an empty list, so a set without prints ends here too.
  if (std::all_of(prints.begin(), prints.end(), [](const PrintResult& p) { return p.stored.empty(); })) {
    commandline::Complain(kTool, set.folder.string(), "no print of the set gave a template");
    return false;
  }
  SetScores scores = ReportSet(hMatcher, set, prints);
  // The scores are given away here, but prints is still needed by the generalisation below.
  if (!options.plotDir.empty()) WritePictures(options.plotDir, set, std::move(scores), prints);
  if (options.generalize > 0) ReportGeneralization(hExtractor, hMatcher, set.name, prints, options.generalize);
  return true;
}

// The sets as given, each checked before any is measured: a manifest that
// cannot be read, a folder that is missing or holds no prints end the run.
std::vector<PrintSet> CheckedSets(const std::vector<SetSource>& sources) {
  std::vector<PrintSet> sets;
  for (const SetSource& source : sources) {
    if (source.manifest) {
      // Checked before reading, so that a bad path is told apart from bad contents.
      commandline::CheckInputFile(source.path);
      std::vector<PrintSet> listed;
      try {
        listed = ReadManifest(source.path);
      } catch (const std::invalid_argument& wrong) {
        // Turns the reader's complaint into an input error that names the manifest.
        throw commandline::InputError(source.path.string(), wrong.what());
      }
      if (listed.empty()) {
        throw commandline::InputError(source.path.string(),
                                      "lists no set (folder, kind, sensor and ppi, tab-separated, under a header)");
      }
      sets.insert(sets.end(), listed.begin(), listed.end());
      continue;
    }
    // This can be checked only now: --ppi follows its --set, so while options are being parsed a
    // missing resolution may still come.
    if (source.ppi <= 0) throw commandline::UsageError("--set", source.path.string() + " needs --ppi N after it");
    // The set takes the last part of the path as its name: formats/wsq becomes "wsq".
    sets.push_back({source.path.filename().string(), source.path, source.ppi});
  }
  // Goes over the sets of both origins, so folders listed in a manifest are held to the same rule
  // as those given with --set.
  for (const PrintSet& set : sets) {
    commandline::CheckInputFolder(set.folder);
    if (ListPrints(set.folder).empty()) {
      throw commandline::InputError(set.folder.string(), "holds no prints (.tif, .wsq or .png files)");
    }
  }
  return sets;
}

// The order matters: input is checked first, then the output folder is made, then the extractor
// and matcher, which all sets share.
int Run(Options& options) {
  options.sets = CheckedSets(options.sources);
  // After the checks, so that a run refused for its input leaves no new folder behind.
  if (!options.plotDir.empty()) commandline::MakeOutputFolder(options.plotDir);
  HNFExtractor hExtractor = nullptr;
  HNFMatcher hMatcher = nullptr;
  NResult result = NfeCreate(&hExtractor);
  if (NFailed(result)) throw std::runtime_error("NfeCreate failed: " + commandline::ResultText(result));
  // Takes charge of the extractor before the matcher is made, so that a throw further down still
  // releases it.
  const nfeatures::ObjectOwner extractor(hExtractor);
  result = NfmCreate(&hMatcher);
  if (NFailed(result)) throw std::runtime_error("NfmCreate failed: " + commandline::ResultText(result));
  const nfeatures::ObjectOwner matcher(hMatcher);
  bool allMeasured = true;
  // RunSet stands on the left of && on purpose: the other way round, the first set that failed
  // would keep all later sets from running.
  for (const PrintSet& set : options.sets) allMeasured = RunSet(hExtractor, hMatcher, set, options) && allMeasured;
  return allMeasured ? commandline::kExitDone : commandline::kExitFailed;
}

}  // namespace

int main(int argc, char** argv) {
  commandline::QuietPeerLog();
  Options options;
  commandline::Options line(kTool,
                            "The fingerprint road on identity-labelled prints (files NNN_K: finger NNN,\n"
                            "impression K), beside the minutiae of a packaged peer on the same pixels.\n"
                            "Give the sets with --manifest, or with --set and --ppi, or both.");
  // Options may be repeated and mixed; each adds a source, and the sets are measured in the order
  // given.
  line.Custom("--manifest", "FILE", "the sets of a manifest.tsv (folder, kind, sensor, ppi, ...)", "none",
              [&](const std::string& value) { options.sources.push_back({value, true, 0}); });
  // The 0 marks a resolution not given yet; CheckedSets refuses the set if it is still there.
  line.Custom("--set", "DIR", "one set: the prints of a folder; --ppi N must follow", "none",
              [&](const std::string& value) { options.sources.push_back({value, false, 0}); });
  line.Custom("--ppi", "N", "the resolution of the --set before it, where its files carry none (a number above 0)",
              "none", [&](const std::string& value) {
                // The resolution belongs to the latest source, which must be a folder. In "--set a
                // --ppi 500 --set b --ppi 1000" each folder gets its own.
                if (options.sources.empty() || options.sources.back().manifest) {
                  throw std::invalid_argument("comes after the --set DIR it describes");
                }
                options.sources.back().ppi = commandline::ParseNumber<float>(value, 1, 100000);
              });
  line.Text("--plot", "DIR", "writes the ROC, the score histograms and minutiae pictures under DIR/<set>/",
            &options.plotDir);
  line.Custom("--generalize", "N", "also enrols each finger from its first N templates merged (N from 1 to 100)",
              "off", [&](const std::string& value) {
                options.generalize = commandline::ParseNumber<int>(value, 1, 100);
              });
  if (const auto exit = line.Parse(argc, argv)) return *exit;
  // Both options may be left out as far as parsing goes, so the need for at least one is checked
  // here.
  if (options.sources.empty()) {
    commandline::Complain(kTool, "--manifest or --set", "no set given (see --help)");
    return commandline::kExitWrongUse;
  }
  return commandline::Run(kTool, [&] { return Run(options); });
}
