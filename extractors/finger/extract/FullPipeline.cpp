#include <algorithm>

#include "finger/binarisation/Binarize.h"
#include "finger/binarisation/EdgeShare.h"
#include "finger/binarisation/Majority.h"
#include "finger/binarisation/RidgeDensity.h"
#include "finger/binarisation/SteeredBinarization.h"
#include "finger/edges/EdgeTreatment.h"
#include "finger/edges/Whitening.h"
#include "finger/extract/Pipelines.h"
#include "finger/extract/WorkImages.h"
#include "finger/filtering/FilteringLevels.h"
#include "finger/filtering/OrientedFilter.h"
#include "finger/minutiae/MinutiaStage.h"
#include "finger/normalisation/BoxMeans.h"
#include "finger/normalisation/Normalize.h"
#include "finger/normalisation/WienerFilter.h"
#include "finger/orientation/BadArea.h"
#include "finger/orientation/PixelOrientations.h"
#include "finger/rows/RowOps.h"
#include "finger/singular/Grouping.h"
#include "finger/singular/SingularCandidates.h"
#include "finger/templates/InvertedPairing.h"

namespace nfe {
namespace {

constexpr NUInt kBlockSize = 16;

// The work images by the role they play: N normalised (later coherence, G
// and levels), O orientation, C coherence, G ridge density, U binary before
// filtering and O2 its orientation, F final binary, the two inverted ones,
// W ridge-count scratch.
enum Work : std::size_t { kN, kO, kC, kG, kU, kO2, kUInverted, kF, kFInverted, kW, kWorkCount };

// Scanner edges, denoising, the 3 x 3 mean and the
// normalised image in N.
NResult Normalise(const RowImage& p, const WorkImages<kWorkCount>& work, const NfeParams& params) {
  if (params.UareU4KTweaks != 0) {
    N_CHECK(NfeTreatScannerEdges(p, {params.UareU4KEdgesMinWhite, params.UareU4KEdgesWindow,
                                     params.UareU4KEdgesPercent, params.UareU4KEdgesSmoothWindow}));
  }
  if (params.WienerFirst != 0) N_CHECK(NfeWienerFilter(p, work[kN], work[kC]));
  N_CHECK(NfeBoxMean3InPlace(p));
  N_CHECK(NfeCopyRows(p, work[kN]));
  N_CHECK(NfeBoxMean(work[kN], params.NormalizationSmoothingWindow));
  N_CHECK(NfeNormalize(p, work[kN], params.NormalizationWindow));
  return NfeBoxMean3InPlace(work[kN]);
}

// Smoothing along the ridges, binarisation, and the
// filtering passes followed by a second binarisation.
NResult BinarizeAndFilter(const RowImage& p, const WorkImages<kWorkCount>& work, const NFRecord& record,
                          const NfeParams& params) {
  const RowImage& n = work[kN];
  const RowImage& o = work[kO];
  N_CHECK(NfeOrientedFilter(o, p, KernelSetKind::kLong));
  if (params.UseGImage != 0) {
    N_CHECK(NfeBinarizeTwoWindows(p, n, params.BinarizationWindow1, params.BinarizationWindow3));
    N_CHECK(NfeRidgeDensity(n, o, params.GImageWindow));
    N_CHECK(NfeBoxMean(n, params.GImageSmoothingWindow));
    N_CHECK(NfeCopyRows(n, work[kG]));
  }
  N_CHECK(NfeSteeredBinarize(p, n, params));
  N_CHECK(NfeCopyRows(p, work[kU]));
  N_CHECK(NfeCopyRows(o, work[kO2]));

  const NInt levelPasses = params.FilteringNecessaryIterations + params.FilteringAdditionalIterations;
  if (params.OrientFilteringIterations + levelPasses == 0) return N_OK;
  if (params.OrientFilteringIterations != 0) {
    N_CHECK(NfeIteratedOrientedFilter(p, params.OrientFilteringWindow, params.OrientFilteringIterations,
                                      params.UseOldOrients != 0, KernelSetKind::kLong));
  }
  if (levelPasses != 0) {
    // The levels go into the low bits of N, which the second binarisation
    // then reads as its G image.
    const FilteringLevelSettings levels{params.FilteringOrientsWindow,        params.FilteringMaxCoherence,
                                        params.FilteringMinCoherence,         params.FilteringNecessaryIterations,
                                        params.FilteringAdditionalIterations, params.BadAreaSPDistance,
                                        params.UseOldOrients != 0};
    N_CHECK(NfeFilteringLevels(p, o, n, record, levels));
    N_CHECK(NfeAdaptiveFilter(p, o, n));
  }
  return NfeSteeredBinarize(p, n, params);
}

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
  const WorkImages<kWorkCount>& work;
  NFRecord& record;
  const NfeParams& params;
  const PipelineArguments& arguments;

  MinutiaStageOptions Options(bool invert) const {
    return {arguments.update, arguments.maxMinutiae, arguments.maxX, arguments.maxY, invert,
            arguments.extractMinutiaType == 0};
  }

  NResult Extract(const RowImage& binary, const RowImage& orientations, NFSubRecord& set, bool inverted) const {
    const bool invert = inverted && params.DoNotInvertInvertedMinutiaTypes == 0;
    const RowImage g = params.UseGImage != 0 ? work[kG] : RowImage{0, 0, nullptr};
    return NfeMinutiaStage({binary, orientations, work[kC], g, work[kW]}, record, set, params, Options(invert));
  }

  NResult Pair(NFSubRecord& set, NFSubRecord& inverted, const RowImage& orientations) const {
    if (arguments.extractMinutiaType == 0) return N_OK;
    return NfePairInvertedSets(set, inverted, arguments.extractMinutiaType, orientations, false,
                               NfeBadMinutiaeSettings(params, record, Options(false)), arguments.maxMinutiae);
  }
};

}  // namespace

NResult NfeExtractFeatures(const RowImage& image, NFRecord& record, const NfeParams& params,
                           const PipelineArguments& arguments) {
  WorkImages<kWorkCount> work;
  N_CHECK(work.Allocate(image.width, image.height));
  const RowImage& p = image;
  const RowImage& n = work[kN];
  const RowImage& o = work[kO];
  CandidateList candidates;
  if (!arguments.update) N_CHECK(candidates.Create());

  N_CHECK(Normalise(p, work, params));
  const OrientationSettings orientation{params.OrientsMinModule, params.UseOldOrients != 0};
  if (!arguments.update) {
    N_CHECK(NfeLocateSingularCandidates(n, kBlockSize, orientation, params.BadAreaMinCoherence, &candidates));
  }
  N_CHECK(NfePixelOrientations(n, o, params.OrientsWindow, orientation));
  N_CHECK(NfeCopyRows(n, work[kC]));
  if (!arguments.update) {
    const SingularPointSettings singular{static_cast<NInt>(kBlockSize), params.SPCurvatureWindow,
                                         params.SPDirectionRadius, arguments.maxX, arguments.maxY};
    N_CHECK(NfeGroupSingularPoints(o, candidates.Features(), &record, singular));
  }
  N_CHECK(NfeBadAreaMask(o, work[kC], record,
                         {params.BadAreaWindow, params.BadAreaMinCoherence, params.BadAreaSPDistance},
                         &record.Quality));
  N_CHECK(BinarizeAndFilter(p, work, record, params));

  N_CHECK(NfeMajority3(work[kU]));
  N_CHECK(NfeInvertRows(work[kU], work[kUInverted]));
  N_CHECK(NfeMajority3(p));
  N_CHECK(NfeCopyRows(p, n));
  N_CHECK(NfeEdgeShare(n, o, &record.G));
  N_CHECK(NfeCopyRows(n, work[kF]));
  N_CHECK(NfeInvertRows(n, work[kFInverted]));
  if (!arguments.update) CutSingularPoints(record, arguments);

  const SetRun run{work, record, params, arguments};
  N_CHECK(run.Extract(work[kF], o, record.SubRecord, false));
  if (arguments.returnSkeleton) N_CHECK(NfeCopyRows(work[kF], p));
  N_CHECK(NfeWhitenBackground(p, o));
  if ((record.SubRecordMask & 1) != 0) {
    N_CHECK(run.Extract(work[kFInverted], o, record.InvertedSubRecord, true));
    N_CHECK(run.Pair(record.SubRecord, record.InvertedSubRecord, o));
  }
  if ((record.SubRecordMask & 2) != 0) N_CHECK(run.Extract(work[kU], work[kO2], record.AuxSubRecord, false));
  if ((record.SubRecordMask & 4) != 0) {
    N_CHECK(run.Extract(work[kUInverted], work[kO2], record.AuxInvertedSubRecord, true));
    N_CHECK(run.Pair(record.AuxSubRecord, record.AuxInvertedSubRecord, work[kO2]));
  }
  return N_OK;
}

}  // namespace nfe
