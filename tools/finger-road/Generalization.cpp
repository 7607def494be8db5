/*
 * Measures whether merging several impressions of a finger verifies better than using its first
 * one alone. The prints are split per finger into enrolment and probes, each finger is enrolled
 * both ways, and every probe is scored against every finger. Scores of the same finger are
 * genuine, the others impostor, and the error rates of both ways are printed side by side. The
 * order of the prints decides which ones enrol.
 */
#include "finger-road/Generalization.h"

#include <cstdio>
#include <map>

#include "NFRecord.h"
#include "common/ObjectOwner.h"
#include "finger-road/ScoreSpread.h"
#include "iris-road/Scores.h"

namespace {

using Bytes = std::vector<NByte>;

// One finger: its enrolment impressions (the first that gave templates,
// as an enrolling user presents the finger again when an impression
// fails) and the ones after them to verify with.
struct Finger {
  std::vector<const PrintResult*> enrolment;
  // May hold prints without a template; these score 0 against every finger, so failed extractions
  // count against the verification rate.
  std::vector<const PrintResult*> probes;
};

// The stored form of the record NfeGeneralize merges from the stored
// enrolment prints; empty when the merge gives no record (the finger then
// fails every comparison).
Bytes Generalized(HNFExtractor hExtractor, const std::vector<const PrintResult*>& enrolment) {
  // Each record gets its owner as soon as it exists, so the early returns need no cleanup, and the
  // owners outlast the merge that uses the raw handles.
  std::vector<nle::ObjectOwner> owners;
  std::vector<HNObject> records;
  for (const PrintResult* print : enrolment) {
    HNFRecord hRecord = nullptr;
    if (NFailed(NFRecordCreateFromMemory(print->stored.data(), print->stored.size(), 0, nullptr, &hRecord)))
      return {};
    owners.emplace_back(hRecord);
    records.push_back(hRecord);
  }
  HNObject hGeneralized = nullptr;
  NInt base = -1;
  if (NFailed(NfeGeneralize(hExtractor, static_cast<NInt>(records.size()), records.data(), &hGeneralized, &base)) ||
      hGeneralized == nullptr)
    return {};
  const nle::ObjectOwner generalized(hGeneralized);
  NSizeType size = 0;
  if (NFailed(NFRecordGetSize(hGeneralized, 0, &size))) return {};
  Bytes stored(size);
  if (NFailed(NFRecordSaveToMemory(hGeneralized, stored.data(), size, 0, &size))) return {};
  return stored;
}

double Score(HNFMatcher hMatcher, const Bytes& enrolled, const Bytes& probe) {
  // A missing template on either side counts as a score of 0 rather than dropping out of the
  // statistics.
  if (enrolled.empty() || probe.empty()) return 0;
  NInt score = 0;
  NfmVerify(hMatcher, probe.data(), probe.size(), enrolled.data(), enrolled.size(), nullptr, &score);
  return score;
}

void Report(const char* enrolment, const std::vector<double>& genuine, const std::vector<double>& impostor) {
  const ErrorRates rates = MeasureErrorRates(genuine, impostor);
  std::printf("  %s: genuine (5%% / median / 95%%) %s, impostor %s, verification rate at FMR 1 %% %.1f %%\n",
              enrolment, Spread(genuine).c_str(), Spread(impostor).c_str(), 100 * (1 - rates.fnmrAt1));
}

}  // namespace

void ReportGeneralization(HNFExtractor hExtractor, HNFMatcher hMatcher, const std::string& setName,
                          const std::vector<PrintResult>& prints, int enrolCount) {
  // The fingers point into prints. With enrolCount 3 and templates from impressions 1, 3, 4 and 6
  // but not 2 and 5, the finger enrols 1, 3 and 4, impression 2 counts as retried, and 5 and 6
  // become probes.
  std::map<std::string, Finger> fingers;
  std::size_t retried = 0;
  for (const PrintResult& print : prints) {
    Finger& finger = fingers[print.finger];
    if (static_cast<int>(finger.enrolment.size()) == enrolCount) {
      finger.probes.push_back(&print);
    } else if (print.stored.empty()) {
      ++retried;
    } else {
      finger.enrolment.push_back(&print);
    }
  }
  std::vector<Bytes> generalized, first;
  std::vector<const Finger*> used;
  std::size_t failedMerges = 0;
  for (const auto& [name, finger] : fingers) {
    // Probes start only once enrolment is full, so this drops unfilled fingers too. With
    // enrolCount at least 1, it also guarantees that front() below has an element.
    if (finger.probes.empty()) continue;  // too few templates, or none left to verify with
    used.push_back(&finger);
    generalized.push_back(Generalized(hExtractor, finger.enrolment));
    failedMerges += generalized.back().empty() ? 1 : 0;
    first.push_back(finger.enrolment.front()->stored);
  }
  if (used.empty()) {
    std::printf("generalisation %s: no finger has more than %d impressions\n", setName.c_str(), enrolCount);
    return;
  }
  // Index 0 holds the scores of the merged records, index 1 those of the first impressions.
  std::vector<double> genuine[2], impostor[2];
  for (std::size_t f = 0; f < used.size(); ++f) {
    // Both ways meet the same probes, which keeps them comparable: 10 fingers with 5 probes each
    // give 50 genuine and 450 impostor scores per way.
    for (std::size_t g = 0; g < used.size(); ++g) {
      for (const PrintResult* probe : used[g]->probes) {
        (f == g ? genuine : impostor)[0].push_back(Score(hMatcher, generalized[f], probe->stored));
        (f == g ? genuine : impostor)[1].push_back(Score(hMatcher, first[f], probe->stored));
      }
    }
  }
  std::printf(
      "generalisation %s: %zu fingers, first %d templates merged (%zu impressions without one passed over, %zu merges "
      "gave no record), %zu probes\n",
      setName.c_str(), used.size(), enrolCount, retried, failedMerges, genuine[0].size());
  Report("generalised", genuine[0], impostor[0]);
  Report("first impression", genuine[1], impostor[1]);
  const ErrorRates merged = MeasureErrorRates(genuine[0], impostor[0]);
  const ErrorRates single = MeasureErrorRates(genuine[1], impostor[1]);
  std::printf("RESULT generalize set=%s vr_generalized=%.4f vr_first=%.4f eer_generalized=%.4f eer_first=%.4f\n",
              setName.c_str(), 1 - merged.fnmrAt1, 1 - single.fnmrAt1, merged.eer, single.eer);
}
