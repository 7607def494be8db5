// face_road: how well and how fast face recognition answers "is this the
// same person?" on identity-labelled face sets, for each road side by side:
//   face_road --set DIR [--eyes X1,Y1,X2,Y2] [--set DIR ...] [--enrol N] [--seed S]
//             [--min-iod PIXELS] [--people N] [--road NAME ...] [--plot DIR]
// Every person has N photographs (3) enrolled, drawn by the seed (2742); the
// others are probes, each compared with every person of the gallery. The
// tool prints failures to enrol and acquire, rank-1 identification, the
// genuine and impostor score distributions, the equal error rate, the
// false-reject rates at false-accept rates of 1% and 0.1%, and the time per
// enrolled person and per probe; --plot writes the ROC curves and score
// distributions with a gnuplot script. --eyes gives the eyes of every photo
// of the set before it (an aligned set): the located eyes are measured
// against them, and one more library road codes the faces at them. --min-iod
// sets the detector's smallest inter-eye distance for photos whose faces
// are smaller than its default looks for. --people keeps the first N people
// of each set; --road runs only the roads named (library, no-quality,
// located, labelled, lbph; all by default).
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "FaceSets.h"
#include "LbphRoad.h"
#include "LibraryRoad.h"
#include "NParameters.h"
#include "NlsMatcher.h"
#include "RocPlot.h"
#include "Split.h"
#include "commandline/Failures.h"
#include "commandline/Options.h"
#include "commandline/PeerLog.h"
#include "commandline/Paths.h"
#include "commandline/Progress.h"
#include "commandline/Values.h"
#include "roadfigures/ErrorRates.h"

namespace faceroad {

constexpr char kTool[] = "face_road";

namespace {

struct Options {
  std::vector<std::string> sets;
  // Labelled eyes by set index.
  std::vector<std::optional<EyePair>> eyes;
  std::int32_t minIod = 0;
  // 0 for every person.
  std::size_t people = 0;
  // Empty for every road.
  std::vector<std::string> roads;
  std::size_t enrol = 3;
  std::uint64_t seed = 2742;
  std::string plot;
};

// Pixel places within the largest photo there can be.
EyePair ParseEyes(const std::string& text) {
  const std::vector<double> places =
      commandline::ParseNumberList(text, 0.0, double{kMaxPhotoSide}, 4, "X1,Y1,X2,Y2");
  return EyePair{places[0], places[1], places[2], places[3]};
}

void DeclareOptions(commandline::Options& line, Options& options) {
  line.Custom("--set", "DIR", "a face set: one folder of photographs per person; may be given more than once",
              "none", [&](const std::string& value) {
                options.sets.push_back(value);
                options.eyes.emplace_back();
              });
  line.Custom("--eyes", "X1,Y1,X2,Y2",
              "the eyes of every photo of the --set before it (an aligned set): located eyes are\n"
              "measured against them, and one more library road codes the faces at them",
              "none", [&](const std::string& value) {
                if (options.sets.empty()) throw std::invalid_argument("comes after the --set DIR it describes");
                options.eyes.back() = ParseEyes(value);
              });
  line.Number<std::size_t>("--enrol", "N", "photographs enrolled per person, drawn by the seed", &options.enrol, 1,
                           1000);
  line.Number<std::uint64_t>("--seed", "S", "the seed of the draw", &options.seed, 0,
                             std::numeric_limits<std::uint64_t>::max());
  line.Number<std::int32_t>("--min-iod", "PIXELS",
                            "the detector's smallest inter-eye distance, for faces smaller than its\n"
                            "default looks for (0: the default)",
                            &options.minIod, 0, 100000);
  line.Number<std::size_t>("--people", "N", "keeps the first N people of each set (0: every person)",
                           &options.people, 0, std::numeric_limits<std::size_t>::max());
  line.Choices("--road", "runs only the roads named", &options.roads,
               {"library", "no-quality", "located", "labelled", "lbph"});
  line.Text("--plot", "DIR", "writes the ROC curves and score distributions with a gnuplot script",
            &options.plot);
}

struct RoadResult {
  roadfigures::RoadScores scores;
  roadfigures::ErrorRates rates;
  std::size_t failedToEnrol = 0;
  std::size_t failedToAcquire = 0;
  std::size_t rankOne = 0;
  double enrolMilliseconds = 0;
  double probeMilliseconds = 0;
};

// The probe's comparison with every person: a person who failed to enrol
// gave no score, counted apart so that it stays out of the score
// statistics and densities (the rates still count it as rejected).
void AddComparisons(const std::vector<double>& similarity, int probePerson,
                    const std::vector<bool>& enrolled, roadfigures::RoadScores& scores) {
  for (std::size_t person = 0; person < similarity.size(); ++person) {
    const bool genuine = static_cast<int>(person) == probePerson;
    if (!enrolled[person]) {
      ++(genuine ? scores.unscored.genuine : scores.unscored.impostor);
    } else {
      (genuine ? scores.genuine : scores.impostor).push_back(similarity[person]);
    }
  }
}

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

RoadResult Measure(FaceRoad& road, const Split& split, const std::string& setName) {
  RoadResult result;
  result.scores.name = road.Name();
  auto start = std::chrono::steady_clock::now();
  const std::vector<bool> enrolled = road.Enrol(split.gallery);
  result.enrolMilliseconds = MillisecondsSince(start) / split.gallery.size();
  result.failedToEnrol = std::count(enrolled.begin(), enrolled.end(), false);
  start = std::chrono::steady_clock::now();
  commandline::Progress progress(setName + ", " + road.Name() + ": probes", split.probes.size());
  for (const FacePhoto* probe : split.probes) {
    const std::vector<double> similarity = road.Score(*probe);
    progress.Step();
    if (similarity.empty()) {
      // Nothing to compare: the probe's person is missed, and no comparison counts.
      ++result.failedToAcquire;
      continue;
    }
    AddComparisons(similarity, probe->person, enrolled, result.scores);
    const auto best = std::max_element(similarity.begin(), similarity.end()) - similarity.begin();
    result.rankOne += best == probe->person;
  }
  result.probeMilliseconds = MillisecondsSince(start) / split.probes.size();
  result.rates = roadfigures::MeasureErrorRates(result.scores.genuine, result.scores.impostor,
                                                result.scores.unscored);
  return result;
}

double Quantile(std::vector<double> values, double share) {
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(share * (values.size() - 1))];
}

// What the face template matcher's default threshold stands for on a
// library road, which keeps every score, the thresholds that lower
// false accepts to 1 % and 0.1 %, and how many comparisons reach the score
// of 1, where the normalisation stops and candidates tie.
void PrintMatcherThreshold(const RoadResult& result) {
  double threshold = 0;
  NTypeGetParameterW(NlsMatcherTypeOf(), nullptr, 0, NLSM_PARAMETER_MATCHING_THRESHOLD, &threshold);
  const roadfigures::RoadScores& scores = result.scores;
  const roadfigures::RatePoint rates =
      roadfigures::RatesAtMatcherThreshold(scores.genuine, scores.impostor, threshold, scores.unscored);
  const auto atOne = [](const std::vector<double>& s) {
    return s.empty() ? 0.0 : 100.0 * std::count(s.begin(), s.end(), 1.0) / s.size();
  };
  std::vector<double> sortedImpostor = scores.impostor;
  std::sort(sortedImpostor.begin(), sortedImpostor.end());
  const auto thresholdFor = [&](double far) {
    return roadfigures::ThresholdAt(sortedImpostor, far, scores.unscored.impostor);
  };
  std::printf("%s: at the matcher's default threshold %.3f: FAR %.3f%% of %zu impostor comparisons, FRR %.2f%%; "
              "FAR 1%% and 0.1%% need thresholds above %.4f and %.4f; scores of 1: genuine %.1f%%, impostor "
              "%.2f%%\n",
              scores.name.c_str(), threshold, 100 * rates.fmr, scores.impostor.size() + scores.unscored.impostor,
              100 * rates.fnmr, thresholdFor(0.01), thresholdFor(0.001), atOne(scores.genuine),
              atOne(scores.impostor));
}

void Print(const FaceSet& set, const Split& split, const std::vector<RoadResult>& results) {
  std::printf("\n%s: %zu people, %zu photographs; %zu probes, each against %zu enrolled people\n",
              set.name.c_str(), set.people.size(), set.photos.size(), split.probes.size(),
              split.gallery.size());
  std::printf("%-14s | %5s | %5s | %7s | %7s | %13s | %9s | %10s | %-30s | %-30s | %11s | %8s | "
              "%8s\n",
              "road", "FTE", "FTA", "rank-1", "EER", "EER interval", "FRR@FAR1%", "FRR@FAR.1%",
              "genuine scores 5% / 50% / 95%", "impostor scores 5% / 50% / 95%", "no score g/i",
              "ms/enrol", "ms/probe");
  for (const RoadResult& r : results) {
    const roadfigures::ErrorRates& rates = r.rates;
    const auto share = [&](std::size_t count, std::size_t of) { return 100.0 * count / of; };
    const auto spread = [](const std::vector<double>& s) {
      if (s.empty()) return std::string("none");
      char text[64];
      std::snprintf(text, sizeof text, "%.4g / %.4g / %.4g", Quantile(s, 0.05), Quantile(s, 0.5),
                    Quantile(s, 0.95));
      return std::string(text);
    };
    char interval[32];
    std::snprintf(interval, sizeof interval, "%.2f-%.2f%%", 100 * rates.eerLow,
                  100 * rates.eerHigh);
    char unscored[32];
    std::snprintf(unscored, sizeof unscored, "%zu/%zu", r.scores.unscored.genuine,
                  r.scores.unscored.impostor);
    std::printf(
        "%-14s | %4.1f%% | %4.1f%% | %6.2f%% | %6.2f%% | %13s | %8.2f%% | %9.2f%% | %-30s | %-30s "
        "| %11s | %8.2f | %8.2f\n",
        r.scores.name.c_str(), share(r.failedToEnrol, split.gallery.size()),
        share(r.failedToAcquire, split.probes.size()), share(r.rankOne, split.probes.size()),
        100 * rates.eer, interval, 100 * rates.fnmrAt1, 100 * rates.fnmrAt01,
        spread(r.scores.genuine).c_str(), spread(r.scores.impostor).c_str(), unscored,
        r.enrolMilliseconds, r.probeMilliseconds);
  }
}

// The library's road as a user runs it, then one step changed at a time:
// without the quality check, then also with the eyes that eye location found
// instead of those placed in the detected box, and where labels exist with
// the labelled eyes instead of detection and eye location. The differences
// show what each step costs.
bool Wanted(const Options& options, const std::string& road) {
  return options.roads.empty() ||
         std::find(options.roads.begin(), options.roads.end(), road) != options.roads.end();
}

std::vector<std::unique_ptr<LibraryRoad>> MakeLibraryRoads(const Options& options,
                                                           const std::optional<EyePair>& labels) {
  LibrarySettings settings;
  settings.minIod = options.minIod;
  std::vector<std::unique_ptr<LibraryRoad>> roads;
  const auto add = [&](const char* road, const char* name, const std::optional<EyePair>& eyes) {
    if (Wanted(options, road)) roads.push_back(std::make_unique<LibraryRoad>(name, settings, eyes));
  };
  add("library", "library", labels);
  settings.checkFaceQuality = false;
  add("no-quality", "lib no quality", labels);
  settings.useLocatedEyes = true;
  add("located", "lib located", labels);
  if (labels) {
    settings.useLocatedEyes = false;
    settings.givenEyes = labels;
    add("labelled", "lib labelled", std::nullopt);
  }
  return roads;
}

// The set with only its first count people (every person for 0).
FaceSet FirstPeople(FaceSet set, std::size_t count) {
  if (count == 0 || count >= set.people.size()) return set;
  set.people.resize(count);
  std::erase_if(set.photos, [&](const FacePhoto& photo) {
    return static_cast<std::size_t>(photo.person) >= count;
  });
  return set;
}

int Run(const Options& options) {
  for (const std::string& folder : options.sets) commandline::CheckInputFolder(folder);
  // Before the measurement, which takes minutes, rather than after it.
  if (!options.plot.empty()) commandline::MakeOutputFolder(options.plot);
  for (std::size_t s = 0; s < options.sets.size(); ++s) {
    const FaceSet set = FirstPeople(LoadFaceSet(options.sets[s]), options.people);
    const Split split = SplitByPerson(set, options.enrol, options.seed);
    if (split.probes.empty()) {
      throw commandline::InputError(options.sets[s], "leaves no probe with " + std::to_string(options.enrol) +
                                                         " photographs enrolled per person");
    }
    std::vector<std::unique_ptr<FaceRoad>> roads;
    std::vector<const LibraryRoad*> libraryRoads;
    for (std::unique_ptr<LibraryRoad>& road : MakeLibraryRoads(options, options.eyes[s])) {
      libraryRoads.push_back(road.get());
      roads.push_back(std::move(road));
    }
    if (Wanted(options, "lbph")) roads.push_back(std::make_unique<LbphRoad>());
    if (roads.empty()) throw commandline::UsageError("--road", "labelled needs --eyes after the --set");
    std::vector<RoadResult> results;
    for (const auto& road : roads) results.push_back(Measure(*road, split, set.name));
    Print(set, split, results);
    // The library roads come first.
    for (std::size_t r = 0; r < libraryRoads.size(); ++r) PrintMatcherThreshold(results[r]);
    for (const LibraryRoad* road : libraryRoads) std::printf("%s\n", road->Summary().c_str());
    if (!options.plot.empty()) {
      std::vector<roadfigures::RoadScores> scores;
      for (const RoadResult& result : results) scores.push_back(result.scores);
      std::printf("plot: gnuplot %s\n", WritePlot(options.plot, set.name, scores).c_str());
    }
  }
  return 0;
}

}  // namespace
}  // namespace faceroad

int main(int argc, char** argv) {
  commandline::QuietPeerLog();
  faceroad::Options options;
  commandline::Options line(faceroad::kTool,
                            "How well and how fast face recognition answers \"is this the same person?\" on\n"
                            "identity-labelled face sets, for each road side by side.");
  faceroad::DeclareOptions(line, options);
  if (const auto exit = line.Parse(argc, argv)) return *exit;
  if (options.sets.empty()) {
    commandline::Complain(faceroad::kTool, "--set", "no face set given (see --help)");
    return commandline::kExitWrongUse;
  }
  return commandline::Run(faceroad::kTool, [&] { return faceroad::Run(options); });
}
