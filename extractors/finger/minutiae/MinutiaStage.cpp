/*
 * Runs the steps from binary image to finished minutia set for both the full and the light
 * pipeline. An overload of SettingsOf first copies either parameter group into one StageSettings,
 * and RunStage then works from that alone. The order in RunStage matters: the binary image is
 * thinned and cleaned in place, and detection and ridge counting both read the result. A set found
 * on an inverted image holds the skeleton's own types while it is processed and the exchanged ones
 * when the stage succeeds.
 */
#include "finger/minutiae/MinutiaStage.h"

#include "finger/elimination/BadMinutiae.h"
#include "finger/elimination/EyesElimination.h"
#include "finger/elimination/LinesElimination.h"
#include "finger/minutiae/Detection.h"
#include "finger/minutiae/MinutiaLists.h"
#include "finger/ridgecounts/RidgeCounts.h"
#include "finger/rows/ImageChecks.h"
#include "finger/skeleton/Thinning.h"

namespace nfe {

namespace {

// The merged settings of both parameter groups. The rules that only one group has stay 0 for the
// other.
struct StageSettings {
  NInt thinningIterations;
  LinesSettings lines;
  EyesSettings eyes;
  DetectionSettings detection;
  BadMinutiaeSettings bad;
  bool light;
  RidgeCountSettings ridgeCounts;
};

// What both parameter groups name alike.
template <typename Params>
StageSettings CommonSettings(const Params& p, const NFRecord& record, const MinutiaStageOptions& options) {
  const bool correct = p.TraceCorrectLength != 0;
  const bool oldDir = p.UseOldDirCompute != 0;
  // Value initialisation matters here: it leaves light false and zeroes the distances that only
  // one of the SettingsOf overloads fills in.
  StageSettings s{};
  s.thinningIterations = p.SkeletonizationMaxIterations;
  s.lines = {p.LinesEliminationTraceLength, p.LinesEliminationMinLength, correct, oldDir, p.LinesEliminationWindow,
             p.LinesEliminationDirDiff};
  s.eyes = {p.EyesEliminationTraceLength,
            oldDir,
            {p.EyesEliminationDir1, p.EyesEliminationDir2, p.EyesEliminationDir3, p.EyesEliminationDir4,
             p.EyesEliminationDir5},
            p.EyesEliminationLength1,
            p.EyesEliminationLength2,
            p.EyesEliminationLength3,
            p.EyesEliminationLengthT,
            p.EyesEliminationDirDiff};
  const bool curvatures = (record.MinutiaFormat & NFMF_HAS_CURVATURE) != 0;
  // These are positional initialisers and must follow the field order of DetectionSettings. A
  // record format without curvature passes -1, which turns that measurement off.
  s.detection = {p.LineTraceLength,      p.EndMinLength, p.BranchMinLength, correct, oldDir, p.UseBranchHeuristics != 0,
                 p.MinutiaQualityWindow, curvatures ? p.MinutiaCurvatureWindow : -1};
  s.bad.distance = p.BadMinutiaeDistance;
  s.bad.count = p.BadMinutiaeCount;
  s.bad.edgeDistance = p.BadMinutiaeEdgeDistance;
  s.bad.maxX = options.maxX;
  s.bad.maxY = options.maxY;
  s.ridgeCounts = {p.RidgeCountsPWA != 0, p.RidgeCountsWindow, p.RidgeCountsEdge};
  return s;
}

StageSettings SettingsOf(const NfeParams& p, const NFRecord& record, const MinutiaStageOptions& options) {
  StageSettings s = CommonSettings(p, record, options);
  s.bad.endsDistance = p.BadMinutiaeEndsDistance;
  s.bad.bifurcationsDistance = p.BadMinutiaeBifurcationsDistance;
  s.bad.dirDiff = p.BadMinutiaeDirDiff;
  return s;
}

// Sets light as well, which RunStage hands to the bad-minutiae elimination along with the rules.
StageSettings SettingsOf(const NfeLightParams& p, const NFRecord& record, const MinutiaStageOptions& options) {
  StageSettings s = CommonSettings(p, record, options);
  s.bad.twoDistance = p.BadMinutiaeTwoDistance;
  s.light = true;
  return s;
}

NResult RunStage(const MinutiaStageImages& images, NFRecord& record, NFSubRecord& set, const StageSettings& s,
                 const MinutiaStageOptions& options) {
  // Only another name for images.binary: from NfeThin on, the caller's image is changed too.
  const RowImage& skeleton = images.binary;
  N_CHECK(CheckSameSize(skeleton, images.orientations));
  // Null rows mark an image the pipeline did not make, so its size is compared only when it is
  // present.
  if (images.coherence.rows != nullptr) N_CHECK(CheckSameSize(skeleton, images.coherence));
  if (images.g.rows != nullptr) N_CHECK(CheckSameSize(skeleton, images.g));
  N_CHECK(CheckSameSize(skeleton, images.work));
  // Thinning and both eliminations also run when detection is skipped, because ridge counting
  // needs the cleaned skeleton in either case.
  N_CHECK(NfeThin(skeleton, s.thinningIterations));
  N_CHECK(NfeEliminateLines(skeleton, images.orientations, s.lines));
  NfeEliminateEyes(skeleton, images.orientations, s.eyes);
  if (!options.skipDetection) {
    // A quality is measured only if the record format stores it and the pipeline has a source for
    // it; G below follows the same rule.
    const bool qualities = (record.MinutiaFormat & NFMF_HAS_QUALITY) != 0 && images.coherence.rows != nullptr;
    const bool gs = (record.MinutiaFormat & NFMF_HAS_G) != 0 && images.g.rows != nullptr;
    N_CHECK(NfeDetectMinutiae(skeleton, qualities ? &images.coherence : nullptr, images.orientations,
                              gs ? &images.g : nullptr, &set, s.detection));
    // Without eliminateHere the set leaves with all detected minutiae, and the caller has to apply
    // the rules from NfeBadMinutiaeSettings itself.
    if (options.eliminateHere) {
      N_CHECK(NfeEliminateBadMinutiae(set, images.orientations, s.light, s.bad));
      // Truncation comes after elimination so that rejected minutiae do not use up the limit. A
      // negative maxMinutiae keeps them all.
      TruncateMinutiae(set, options.maxMinutiae);
    }
  } else if (options.invertTypes) {
    // The stored types are exchanged; ridge counting needs the skeleton's own.
    ExchangeMinutiaTypes(set);
  }
  if (record.RidgeCountsType != 0)
    N_CHECK(NfeRidgeCounts(set, record, skeleton, images.orientations, images.work, s.ridgeCounts));
  // Types are exchanged for storage only after counting. A freshly detected set is exchanged once,
  // here; a set that came in with stored types was exchanged above and returns to them.
  if (options.invertTypes) ExchangeMinutiaTypes(set);
  return N_OK;
}

}  // namespace

void ExchangeMinutiaTypes(NFSubRecord& set) {
  for (NInt i = 0; i < set.Minutiae.Count; ++i) {
    NInt& type = set.Minutiae.Items[i].Type;
    // 3 - type maps 1 to 2 and 2 to 1. Other types are left alone, so a second call restores the
    // set.
    if (type == 1 || type == 2) type = 3 - type;
  }
}

// Goes through the same SettingsOf as the stage, so the two places cannot drift apart in the rules
// they apply.
BadMinutiaeSettings NfeBadMinutiaeSettings(const NfeParams& params, const NFRecord& record,
                                           const MinutiaStageOptions& options) {
  return SettingsOf(params, record, options).bad;
}

BadMinutiaeSettings NfeBadMinutiaeSettings(const NfeLightParams& params, const NFRecord& record,
                                           const MinutiaStageOptions& options) {
  return SettingsOf(params, record, options).bad;
}

NResult NfeMinutiaStage(const MinutiaStageImages& images, NFRecord& record, NFSubRecord& set,
                        const NfeParams& params, const MinutiaStageOptions& options) {
  return RunStage(images, record, set, SettingsOf(params, record, options), options);
}

NResult NfeLightMinutiaStage(const MinutiaStageImages& images, NFRecord& record, NFSubRecord& set,
                             const NfeLightParams& params, const MinutiaStageOptions& options) {
  return RunStage(images, record, set, SettingsOf(params, record, options), options);
}

}  // namespace nfe
