/*
 * Turns a fingerprint image into the minutia sets of a record by way of normalisation,
 * orientation, binarisation and minutia extraction. P, the caller's image, is changed in place
 * along the way, and N is reused for one content after another, so steps cannot be reordered
 * without checking what N holds at that point. The stages hand their results on through the work
 * images and the record, and an error in one ends the run with both partly changed. An update
 * skips the search for singular points and works with those already in the record.
 */
#include "finger/extract/FullPipeline.h"

#include <algorithm>

#include "finger/binarisation/Binarize.h"
#include "finger/binarisation/EdgeShare.h"
#include "finger/binarisation/Majority.h"
#include "finger/binarisation/RidgeDensity.h"
#include "finger/binarisation/SteeredBinarization.h"
#include "finger/edges/EdgeTreatment.h"
#include "finger/edges/Whitening.h"
#include "finger/extract/Pipelines.h"
#include "finger/filtering/FilteringLevels.h"
#include "finger/minutiae/MinutiaStage.h"
#include "finger/normalisation/BoxMeans.h"
#include "finger/normalisation/Normalize.h"
#include "finger/normalisation/WienerFilter.h"
#include "finger/orientation/BadArea.h"
#include "finger/orientation/PixelOrientations.h"
#include "finger/rows/RowOps.h"
#include "finger/singular/Grouping.h"
#include "finger/templates/InvertedPairing.h"

namespace nfe {
namespace {

constexpr NUInt kBlockSize = 16;

// Lowers the counts and leaves the stored points as they are. A negative limit counts as 0: 5
// cores with a limit of 2 become 2, and with a limit of -1 they become 0.
void CutSingularPoints(NFRecord& record, const PipelineArguments& arguments) {
  const auto cut = [&](NInt& count, NInt limit) {
    count = arguments.extractSingularPoints ? std::min(count, std::max(limit, 0)) : 0;
  };
  cut(record.Cores.Count, arguments.maxCores);
  cut(record.Deltas.Count, arguments.maxDeltas);
  cut(record.DoubleCores.Count, arguments.maxDoubleCores);
}

// One minutia set from a binary image, and its pairing with the set found
// before it on the inverted image when types are settled by pairing.
struct SetRun {
  // The work images every set reads: coherence, ridge density (rows NULL
  // without the G image) and the ridge-count scratch.
  RowImage coherence;
  RowImage g;
  RowImage scratch;
  NFRecord& record;
  const NfeParams& params;
  const PipelineArguments& arguments;

  MinutiaStageOptions Options(bool invert) const {
    return {arguments.update, arguments.maxMinutiae, arguments.maxX, arguments.maxY, invert,
            arguments.extractMinutiaType == 0};
  }

  NResult Extract(const RowImage& binary, const RowImage& orientations, NFSubRecord& set, bool inverted) const {
    // An ending on the inverted image is a bifurcation of the ridges and the reverse, so the types
    // are swapped there unless the parameter forbids it.
    const bool invert = inverted && params.DoNotInvertInvertedMinutiaTypes == 0;
    return NfeMinutiaStage({binary, orientations, coherence, g, scratch}, record, set, params, Options(invert));
  }

  NResult Pair(NFSubRecord& set, NFSubRecord& inverted, const RowImage& orientations) const {
    if (arguments.extractMinutiaType == 0) return N_OK;
    return NfePairInvertedSets(set, inverted, arguments.extractMinutiaType, orientations, false,
                               NfeBadMinutiaeSettings(params, record, Options(false)), arguments.maxMinutiae);
  }
};

}  // namespace

FullPipeline::FullPipeline(const RowImage& image, NFRecord& record, const NfeParams& params,
                           const PipelineArguments& arguments, KernelSetKind kernels)
    : image_(image), record_(record), params_(params), arguments_(arguments), kernels_(kernels) {}

NResult FullPipeline::Allocate() {
  N_CHECK(work_.Allocate(image_.width, image_.height));
  if (!arguments_.update) N_CHECK(candidates_.Create());
  return N_OK;
}

NResult FullPipeline::Normalise() {
  const RowImage& p = image_;
  const RowImage& n = work_[kN];
  if (params_.UareU4KTweaks != 0) {
    N_CHECK(NfeTreatScannerEdges(p, {params_.UareU4KEdgesMinWhite, params_.UareU4KEdgesWindow,
                                     params_.UareU4KEdgesPercent, params_.UareU4KEdgesSmoothWindow}));
  }
  // N is overwritten by the copy below, so only what the filter leaves in P is carried on. C is
  // free for use here too, until Orient fills it.
  if (params_.WienerFirst != 0) N_CHECK(NfeWienerFilter(p, n, work_[kC]));
  N_CHECK(NfeBoxMean3InPlace(p));
  N_CHECK(NfeCopyRows(p, n));
  N_CHECK(NfeBoxMean(n, params_.NormalizationSmoothingWindow));
  N_CHECK(NfeNormalize(p, n, params_.NormalizationWindow));
  return NfeBoxMean3InPlace(n);
}

NResult FullPipeline::Orient() {
  const RowImage& n = work_[kN];
  const RowImage& o = work_[kO];
  const OrientationSettings orientation{params_.OrientsMinModule, params_.UseOldOrients != 0};
  if (!arguments_.update) {
    // Has to run while N still holds the normalised image, which the pixel orientations below
    // replace with coherences.
    N_CHECK(NfeLocateSingularCandidates(n, kBlockSize, orientation, params_.BadAreaMinCoherence, &candidates_));
  }
  // The coherence is written over N; C keeps it for the later stages.
  N_CHECK(NfePixelOrientations(n, o, params_.OrientsWindow, orientation));
  N_CHECK(NfeCopyRows(n, work_[kC]));
  if (!arguments_.update) {
    const SingularPointSettings singular{static_cast<NInt>(kBlockSize), params_.SPCurvatureWindow,
                                         params_.SPDirectionRadius, arguments_.maxX, arguments_.maxY};
    // Grouping reads O before the mask sets bit 7 in it, and the mask in turn takes the points
    // found here from the record.
    N_CHECK(NfeGroupSingularPoints(o, candidates_.Features(), &record_, singular));
  }
  return NfeBadAreaMask(o, work_[kC], record_,
                        {params_.BadAreaWindow, params_.BadAreaMinCoherence, params_.BadAreaSPDistance},
                        &record_.Quality);
}

NResult FullPipeline::Binarize() {
  const RowImage& p = image_;
  const RowImage& n = work_[kN];
  N_CHECK(SmoothAndFilter());
  N_CHECK(NfeMajority3(work_[kU]));
  // Inverted after the majority smoothing, so that the two images are opposites pixel by pixel.
  N_CHECK(NfeInvertRows(work_[kU], work_[kUInverted]));
  N_CHECK(NfeMajority3(p));
  N_CHECK(NfeCopyRows(p, n));
  N_CHECK(NfeEdgeShare(n, work_[kO], &record_.G));
  N_CHECK(NfeCopyRows(n, work_[kF]));
  N_CHECK(NfeInvertRows(n, work_[kFInverted]));
  // Cut no earlier, because the usable-area mask and the filtering levels are given the record
  // with its full set of points.
  if (!arguments_.update) CutSingularPoints(record_, arguments_);
  return N_OK;
}

NResult FullPipeline::SmoothAndFilter() {
  const RowImage& p = image_;
  const RowImage& n = work_[kN];
  const RowImage& o = work_[kO];
  N_CHECK(NfeOrientedFilter(o, p, kernels_));
  if (params_.UseGImage != 0) {
    N_CHECK(NfeBinarizeTwoWindows(p, n, params_.BinarizationWindow1, params_.BinarizationWindow3));
    N_CHECK(NfeRidgeDensity(n, o, params_.GImageWindow));
    N_CHECK(NfeBoxMean(n, params_.GImageSmoothingWindow));
    // N is needed again for the filtering levels, so the density is saved in G for the minutia
    // stage.
    N_CHECK(NfeCopyRows(n, work_[kG]));
  }
  N_CHECK(NfeSteeredBinarize(p, n, params_));
  // U and O2 are saved as a pair ahead of the filtering passes, so the auxiliary sets are read
  // against the field their image was made with, whatever the passes leave in P and O.
  N_CHECK(NfeCopyRows(p, work_[kU]));
  N_CHECK(NfeCopyRows(o, work_[kO2]));

  // With 2 necessary and 3 additional iterations the long kernels give 5 level passes, any other
  // kernel set 0.
  const NInt levelPasses = kernels_ == KernelSetKind::kLong
                               ? params_.FilteringNecessaryIterations + params_.FilteringAdditionalIterations
                               : 0;
  // Without passes P still equals U, so the main and the auxiliary sets come from the same binary
  // image.
  if (params_.OrientFilteringIterations + levelPasses == 0) return N_OK;
  if (params_.OrientFilteringIterations != 0) {
    N_CHECK(NfeIteratedOrientedFilter(p, params_.OrientFilteringWindow, params_.OrientFilteringIterations,
                                      params_.UseOldOrients != 0, kernels_));
  }
  if (levelPasses != 0) {
    // The levels go into the low bits of N, which the second binarisation
    // then reads as its G image.
    const FilteringLevelSettings levels{params_.FilteringOrientsWindow,        params_.FilteringMaxCoherence,
                                        params_.FilteringMinCoherence,         params_.FilteringNecessaryIterations,
                                        params_.FilteringAdditionalIterations, params_.BadAreaSPDistance,
                                        params_.UseOldOrients != 0};
    N_CHECK(NfeFilteringLevels(p, o, n, record_, levels));
    N_CHECK(NfeAdaptiveFilter(p, o, n));
  }
  return NfeSteeredBinarize(p, n, params_);
}

NResult FullPipeline::FindMinutiae() {
  const RowImage& p = image_;
  const RowImage& o = work_[kO];
  const RowImage g = params_.UseGImage != 0 ? work_[kG] : RowImage{0, 0, nullptr};
  const SetRun run{work_[kC], g, work_[kW], record_, params_, arguments_};
  // Runs first because it thins F in place; only then can the copy below give the caller a
  // skeleton. Without returnSkeleton P keeps the binary image from Binarize.
  N_CHECK(run.Extract(work_[kF], o, record_.SubRecord, false));
  if (arguments_.returnSkeleton) N_CHECK(NfeCopyRows(work_[kF], p));
  N_CHECK(NfeWhitenBackground(p, o));
  // The main set is extracted whatever the mask holds. Value 1 adds the inverted set, 2 the
  // auxiliary and 4 the auxiliary inverted one, so a mask of 3 gives three sets.
  if ((record_.SubRecordMask & 1) != 0) {
    N_CHECK(run.Extract(work_[kFInverted], o, record_.InvertedSubRecord, true));
    N_CHECK(run.Pair(record_.SubRecord, record_.InvertedSubRecord, o));
  }
  if ((record_.SubRecordMask & 2) != 0) {
    N_CHECK(run.Extract(work_[kU], work_[kO2], record_.AuxSubRecord, false));
  }
  if ((record_.SubRecordMask & 4) != 0) {
    N_CHECK(run.Extract(work_[kUInverted], work_[kO2], record_.AuxInvertedSubRecord, true));
    N_CHECK(run.Pair(record_.AuxSubRecord, record_.AuxInvertedSubRecord, work_[kO2]));
  }
  return N_OK;
}

NResult NfeExtractFeatures(const RowImage& image, NFRecord& record, const NfeParams& params,
                           const PipelineArguments& arguments) {
  FullPipeline pipeline(image, record, params, arguments);
  N_CHECK(pipeline.Allocate());
  N_CHECK(pipeline.Normalise());
  N_CHECK(pipeline.Orient());
  N_CHECK(pipeline.Binarize());
  return pipeline.FindMinutiae();
}

}  // namespace nfe
