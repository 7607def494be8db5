/*
 * Gives a record its light minutia sets, using the short filter kernels and few work images. One
 * function runs normalisation, orientation, the usable-area mask, binarisation and minutia
 * extraction in a fixed order, with a helper for the two binarisations. Work images are
 * overwritten once their content has been used, so a step relies on what the ones before it left
 * there. The caller's image is changed in place and comes back as a cleaned binary image, whitened
 * by the orientation field's mask.
 */
#include "NErrors.h"
#include "finger/binarisation/Binarize.h"
#include "finger/binarisation/EdgeShare.h"
#include "finger/binarisation/Majority.h"
#include "finger/binarisation/RidgeDensity.h"
#include "finger/binarisation/SteeredBinarization.h"
#include "finger/edges/EdgeTreatment.h"
#include "finger/edges/Whitening.h"
#include "finger/extract/Pipelines.h"
#include "finger/extract/WorkImages.h"
#include "finger/filtering/OrientedFilter.h"
#include "finger/minutiae/MinutiaStage.h"
#include "finger/normalisation/BoxMeans.h"
#include "finger/normalisation/LightSmooth.h"
#include "finger/normalisation/Normalize.h"
#include "finger/orientation/BadArea.h"
#include "finger/orientation/PixelOrientations.h"
#include "finger/rows/RowOps.h"
#include "finger/singular/Grouping.h"
#include "finger/singular/SingularCandidates.h"
#include "finger/skeleton/Thinning.h"
#include "finger/templates/InvertedPairing.h"

namespace nfe {
namespace {

constexpr NUInt kBlockSize = 8;

// N normalised, then orientation; R smoothed, then coherence; A the final
// binary, B its inverse; G ridge density; W ridge-count scratch.
enum Work : std::size_t { kN, kR, kA, kB, kG, kW, kWorkCount };

// Smoothing along the ridges, the binarisation, and the
// filtering passes followed by a second binarisation.
NResult BinarizeAndFilter(const RowImage& p, const WorkImages<kWorkCount>& work, const NfeLightParams& params) {
  const RowImage& g = work[kG];
  N_CHECK(NfeOrientedFilter(work[kN], p, KernelSetKind::kShort));
  if (params.UseGImage != 0) {
    N_CHECK(NfeBinarizeTwoWindows(p, g, params.BinarizationWindow1, params.BinarizationWindow3));
    N_CHECK(NfeLightRidgeDensity(g, work[kN], params.GImageWindow));
    // The setting is halved by integer division, so 9 smooths with a window of 4.
    N_CHECK(NfeBoxMean(g, params.GImageSmoothingWindow / 2));
  }
  N_CHECK(NfeSteeredBinarize(p, g, params));
  // With no iterations the first binarisation is the result. Otherwise the second one reads the
  // same G again, as the filter in between is not given it.
  if (params.OrientFilteringIterations == 0) return N_OK;
  N_CHECK(NfeIteratedOrientedFilter(p, params.OrientFilteringWindow, params.OrientFilteringIterations,
                                    params.UseOldOrients != 0, KernelSetKind::kShort));
  return NfeSteeredBinarize(p, g, params);
}

}  // namespace

NResult NfeExtractLightFeatures(const RowImage& image, NFRecord& record, const NfeLightParams& params,
                                const PipelineArguments& arguments) {
  WorkImages<kWorkCount> work;
  N_CHECK(work.Allocate(image.width, image.height));
  const RowImage& p = image;
  const RowImage& n = work[kN];
  const RowImage& r = work[kR];
  CandidateList candidates;
  if (!arguments.update) N_CHECK(candidates.Create());

  if (params.UareU4KTweaks != 0) {
    // A frame the treatment cannot read costs nothing but its error record:
    // the light sets are still worth having.
    const NResult edges = NfeTreatScannerEdges(p, {params.UareU4KEdgesMinWhite, params.UareU4KEdgesWindow,
                                                   params.UareU4KEdgesPercent, params.UareU4KEdgesSmoothWindow});
    (void)edges;
  }
  N_CHECK(NfeCopyRows(p, n));
  N_CHECK(NfeBoxMean(n, params.NormalizationSmoothingWindow));
  N_CHECK(NfeNormalize(p, n, params.NormalizationWindow));
  N_CHECK(NfeLightSmooth(n, r));
  const OrientationSettings orientation{params.OrientsMinModule, params.UseOldOrients != 0};
  if (!arguments.update) {
    // Must come before the pixel orientations, which replace both images: R then holds coherences
    // and N orientations.
    N_CHECK(NfeLocateSingularCandidates(r, kBlockSize, orientation, params.BadAreaMinCoherence, &candidates));
  }
  N_CHECK(NfePixelOrientations(r, n, params.OrientsWindow, orientation));
  if (!arguments.update) {
    // The light record keeps no singular points; they only spare the usable
    // area around them from the mask.
    const SingularPointSettings singular{static_cast<NInt>(kBlockSize), params.SPCurvatureWindow,
                                         params.SPDirectionRadius, arguments.maxX, arguments.maxY};
    N_CHECK(NfeGroupSingularPoints(n, candidates.Features(), &record, singular));
  }
  // The mask also reports a mean coherence; it goes into a local so that this call does not write
  // record.Quality.
  NByte meanCoherence = 0;
  // The result is held back until the counts are cleared, so a failing mask leaves no points in a
  // new light record. An update keeps the points it came with.
  const NResult mask = NfeBadAreaMask(
      n, r, record, {params.BadAreaWindow, params.BadAreaMinCoherence, params.BadAreaSPDistance}, &meanCoherence);
  if (!arguments.update) {
    record.Cores.Count = 0;
    record.Deltas.Count = 0;
    record.DoubleCores.Count = 0;
  }
  N_CHECK(mask);
  // A record format without minutia quality gets no coherence, which is passed on as an image with
  // NULL rows.
  const RowImage coherence = (record.MinutiaFormat & NFMF_HAS_QUALITY) != 0 ? r : RowImage{0, 0, nullptr};

  N_CHECK(BinarizeAndFilter(p, work, params));
  const RowImage& a = work[kA];
  const RowImage& b = work[kB];
  N_CHECK(NfeLightMajority(p, a));
  // Inverted before the cleanup, which then treats each image on its own, so afterwards the two
  // need not be exact opposites.
  N_CHECK(NfeInvertRows(a, b));
  N_CHECK(NfeLightCleanup(a));
  N_CHECK(NfeLightCleanup(b));
  // P takes the binary image before the minutia stage works on A, and is what the caller gets
  // back; returnSkeleton is not consulted here.
  N_CHECK(NfeCopyRows(a, p));
  N_CHECK(NfeLightEdgeShare(p, n, &record.G));

  const RowImage g = params.UseGImage != 0 ? work[kG] : RowImage{0, 0, nullptr};
  const auto options = [&](bool invert) {
    return MinutiaStageOptions{arguments.update, arguments.maxMinutiae, arguments.maxX, arguments.maxY, invert,
                               arguments.extractMinutiaType == 0};
  };
  N_CHECK(NfeLightMinutiaStage({a, n, coherence, g, work[kW]}, record, record.SubRecord, params, options(false)));
  // Only bit 0 of the mask is read; the bits that ask the full pipeline for auxiliary sets have no
  // effect here.
  if ((record.SubRecordMask & 1) != 0) {
    const bool invert = params.DoNotInvertInvertedMinutiaTypes == 0;
    N_CHECK(NfeLightMinutiaStage({b, n, coherence, g, work[kW]}, record, record.InvertedSubRecord, params,
                                 options(invert)));
    if (arguments.extractMinutiaType != 0) {
      N_CHECK(NfePairInvertedSets(record.SubRecord, record.InvertedSubRecord, arguments.extractMinutiaType, n, true,
                                  NfeBadMinutiaeSettings(params, record, options(false)), arguments.maxMinutiae));
    }
  }
  // Whitening changes P, so it waits until the edge share has been measured on it.
  return NfeWhitenBackground(p, n);
}

}  // namespace nfe
