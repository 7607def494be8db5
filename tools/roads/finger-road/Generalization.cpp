/*
 * Compares two ways of enrolling a finger on prints already extracted: from several templates
 * merged into one, and from the first template alone. Each finger's impressions are split in order
 * into enrolment and probes, each probe is scored against both enrolments of every finger used,
 * and the rates are printed for all fingers and again for those whose merge worked. The split
 * holds pointers into the caller's prints, which must stay in place until the report is done.
 */
#include "finger-road/Generalization.h"

#include <cstdio>
#include <map>

#include "NFRecord.h"
#include "common/ObjectOwner.h"
#include "finger-road/ScoreSpread.h"
#include "finger-road/StatusText.h"
#include "roadfigures/ErrorRates.h"

namespace {

using Bytes = std::vector<NByte>;

// One finger: its enrolment impressions (the first that gave templates,
// as an enrolling user presents the finger again when an impression
// fails) and the ones after them to verify with.
struct Finger {
  // Holds only prints with a template, at most enrolCount of them. The probes may include prints
  // without one, which score 0.
  std::vector<const PrintResult*> enrolment;
  std::vector<const PrintResult*> probes;
};

// The stored form of the record NfeGeneralize merges from the stored
// enrolment prints; empty when the merge gives no record (the finger then
// fails every comparison), with the status it gave.
Bytes Generalized(HNFExtractor hExtractor, const std::vector<const PrintResult*>& enrolment,
                  NfeExtractionStatus* pStatus) {
  *pStatus = NfeExtractionStatus{};
  // The merge takes an array of bare handles, so the owners are kept beside it. They release the
  // records on every way out, the early returns included.
  std::vector<nfeatures::ObjectOwner> owners;
  std::vector<HNObject> records;
  for (const PrintResult* print : enrolment) {
    HNFRecord hRecord = nullptr;
    // One template that cannot be loaded gives up the whole merge, with the status still as
    // cleared above.
    if (NFailed(NFRecordCreateFromMemory(print->stored.data(), print->stored.size(), 0, nullptr, &hRecord)))
      return {};
    owners.emplace_back(hRecord);
    records.push_back(hRecord);
  }
  HNObject hGeneralized = nullptr;
  NInt base = -1;
  // Both the result code and the handle are tested, since a call that succeeds may still leave no
  // record.
  if (NFailed(NfeGeneralizeEx(hExtractor, static_cast<NInt>(records.size()), records.data(), pStatus, &base,
                              &hGeneralized)) ||
      hGeneralized == nullptr)
    return {};
  const nfeatures::ObjectOwner generalized(hGeneralized);
  NSizeType size = 0;
  // The size is asked for first so that the buffer can be allocated before the record is saved
  // into it.
  if (NFailed(NFRecordGetSize(hGeneralized, 0, &size))) return {};
  Bytes stored(size);
  if (NFailed(NFRecordSaveToMemory(hGeneralized, stored.data(), size, 0, &size))) return {};
  return stored;
}

double Score(HNFMatcher hMatcher, const Bytes& enrolled, const Bytes& probe) {
  // A missing template on either side scores 0, as in the set's own report, so failed merges and
  // failed probes count against the finger.
  if (enrolled.empty() || probe.empty()) return 0;
  NInt score = 0;
  NfmVerify(hMatcher, probe.data(), probe.size(), enrolled.data(), enrolled.size(), nullptr, &score);
  return score;
}

// Genuine and impostor scores of both enrolments: [0] generalised, [1]
// first template.
struct Comparisons {
  std::vector<double> genuine[2];
  std::vector<double> impostor[2];
};

void Report(const char* enrolment, const std::vector<double>& genuine, const std::vector<double>& impostor) {
  const roadfigures::ErrorRates rates = roadfigures::MeasureErrorRates(genuine, impostor);
  std::printf("  %s: genuine (5%% / median / 95%%) %s, impostor %s, verification rate at FMR 1 %% %.1f %%\n",
              enrolment, Spread(genuine).c_str(), Spread(impostor).c_str(), 100 * (1 - rates.fnmrAt1));
}

// The share of genuine probes accepted at FMR 1 %: an FNMR of 0.08 gives 0.92.
double VerificationRate(const Comparisons& c, int enrolment) {
  return 1 - roadfigures::MeasureErrorRates(c.genuine[enrolment], c.impostor[enrolment]).fnmrAt1;
}

}  // namespace

void ReportGeneralization(HNFExtractor hExtractor, HNFMatcher hMatcher, const std::string& setName,
                          const std::vector<PrintResult>& prints, int enrolCount) {
  std::map<std::string, Finger> fingers;
  std::size_t retried = 0;
  for (const PrintResult& print : prints) {
    Finger& finger = fingers[print.finger];
    // This test must come first. Once the enrolment is full, every further impression is a probe,
    // even one without a template. With enrolCount 3 and impressions good, failed, good, good,
    // failed, good, the enrolment is 1, 3 and 4, one is passed over, and 5 and 6 are probes.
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
    if (finger.probes.empty()) continue;  // too few templates, or none left to verify with
    // used, generalized and first grow together, so one index means the same finger in all three.
    // A failed merge therefore keeps its empty entry.
    used.push_back(&finger);
    NfeExtractionStatus status{};
    generalized.push_back(Generalized(hExtractor, finger.enrolment, &status));
    if (generalized.back().empty()) {
      ++failedMerges;
      std::printf("  finger %s: the merge gave no record (%s)\n", name.c_str(), ExtractionStatusText(status).c_str());
    }
    // The enrolment cannot be empty here, as probes are taken only once it has reached enrolCount,
    // which the caller keeps above 0.
    first.push_back(finger.enrolment.front()->stored);
  }
  if (used.empty()) {
    std::printf("generalisation %s: no finger has more than %d templates\n", setName.c_str(), enrolCount);
    return;
  }
  // All fingers, and those whose merge gave a record: the difference is
  // what the merges that failed cost.
  Comparisons all, merged;
  // f is the enrolled finger and g the one presented. With 3 fingers of 2 probes each, every
  // enrolment gets 6 genuine and 12 impostor scores.
  for (std::size_t f = 0; f < used.size(); ++f) {
    for (std::size_t g = 0; g < used.size(); ++g) {
      for (const PrintResult* probe : used[g]->probes) {
        for (Comparisons* c : {&all, &merged}) {
          // Only the enrolled finger decides. Probes of a finger whose merge failed still serve as
          // impostors against the others.
          if (c == &merged && generalized[f].empty()) continue;
          (f == g ? c->genuine : c->impostor)[0].push_back(Score(hMatcher, generalized[f], probe->stored));
          (f == g ? c->genuine : c->impostor)[1].push_back(Score(hMatcher, first[f], probe->stored));
        }
      }
    }
  }
  // Each probe meets its own finger once, so the number of genuine scores is the number of probes.
  std::printf(
      "generalisation %s: %zu fingers, first %d templates merged (%zu impressions without one passed over, %zu merges "
      "gave no record), %zu probes\n",
      setName.c_str(), used.size(), enrolCount, retried, failedMerges, all.genuine[0].size());
  Report("generalised", all.genuine[0], all.impostor[0]);
  Report("first template", all.genuine[1], all.impostor[1]);
  // Both rates rest on the same fingers and probes, so their difference comes from the enrolment
  // alone.
  std::printf("  on the fingers whose merge gave a record: verification rate generalised %.1f %%, first template %.1f %%\n",
              100 * VerificationRate(merged, 0), 100 * VerificationRate(merged, 1));
  std::printf("RESULT generalize set=%s vr_generalized=%.4f vr_first=%.4f vr_merged_generalized=%.4f "
              "vr_merged_first=%.4f\n",
              setName.c_str(), VerificationRate(all, 0), VerificationRate(all, 1), VerificationRate(merged, 0),
              VerificationRate(merged, 1));
}
