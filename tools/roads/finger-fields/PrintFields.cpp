/*
 * Computes a print's orientation field, usable area and singular points in one pass over three
 * working images. The print is normalised, singular point candidates are sought on a coarse block
 * grid, and orientations are then found for each pixel. Grouping the candidates and masking the
 * bad area come last, since both need the pixel orientations. One working image holds the local
 * means, the normalised print and the coherences in turn, so each result must be copied out before
 * the next stage overwrites it.
 */
#include "PrintFields.h"

#include <algorithm>

#include "NFRecordLayout.h"
#include "common/ObjectOwner.h"
#include "finger/normalisation/BoxMeans.h"
#include "finger/normalisation/Normalize.h"
#include "finger/orientation/BadArea.h"
#include "finger/orientation/BlockOrientations.h"
#include "finger/orientation/PixelOrientations.h"
#include "finger/rows/RowImageStore.h"
#include "finger/singular/Candidates.h"
#include "finger/singular/Grouping.h"

namespace fingerfields {

namespace {

constexpr NUInt kBlockSize = 16;

// Packs the image into width times height bytes without gaps, going through Row for each line so
// that the image's own row layout does not matter.
void CopyOut(const nfe::RowImage& image, std::vector<NByte>& pixels) {
  pixels.resize(std::size_t{image.width} * image.height);
  for (NUInt y = 0; y < image.height; ++y)
    std::copy_n(image.Row(y), image.width, pixels.data() + std::size_t{y} * image.width);
}

// The candidate list, freed on every path.
struct Candidates {
  // The list is initialised before any stage can fail, so the destructor can free it even when no
  // candidate was ever added.
  nfe::NfeBlockedFeatures features{};
  Candidates() { nbase::ListInit(features.SingularPoints); }
  ~Candidates() { nbase::ListFree(features.SingularPoints); }
};

}  // namespace

// Reads the defaults from a newly made extractor. The parameters are returned by value, so they
// outlive the extractor, which its owner releases here; if none can be made, the result is
// value-initialised.
NfeParams DefaultParams() {
  HNFExtractor hExtractor = nullptr;
  if (NFailed(NfeCreate(&hExtractor))) return {};
  const nfeatures::ObjectOwner extractor(hExtractor);
  return NfeExtractorOf(extractor.get()).Params;
}

// Fills fields as the stages finish, with width and height last. After a failure it may therefore
// hold only some of the results, and is to be used only on N_OK.
NResult ComputePrintFields(const NByte* gray, NUInt width, NUInt height, const NfeParams& params,
                           PrintFields* fields) {
  nfe::RowImageStore print;
  nfe::RowImageStore normalised;
  nfe::RowImageStore orientations;
  N_CHECK(print.Allocate(width, height));
  N_CHECK(normalised.Allocate(width, height));
  N_CHECK(orientations.Allocate(width, height));
  const nfe::RowImage p = print.Image();
  const nfe::RowImage n = normalised.Image();
  const nfe::RowImage o = orientations.Image();
  // The smoothing below works in place, so it runs on a copy and leaves the caller's print
  // unchanged.
  for (NUInt y = 0; y < height; ++y) std::copy_n(gray + std::size_t{y} * width, width, p.Row(y));

  N_CHECK(nfe::NfeBoxMean3InPlace(p));
  // n starts as the lightly smoothed print and becomes its local means; normalisation then takes p
  // together with these means and leaves its result in n.
  for (NUInt y = 0; y < height; ++y) std::copy_n(p.Row(y), width, n.Row(y));
  N_CHECK(nfe::NfeBoxMean(n, params.NormalizationSmoothingWindow));
  N_CHECK(nfe::NfeNormalize(p, n, params.NormalizationWindow));
  N_CHECK(nfe::NfeBoxMean3InPlace(n));
  CopyOut(n, fields->normalised);

  const nfe::OrientationSettings settings{params.OrientsMinModule, params.UseOldOrients != 0};
  Candidates candidates;
  const nfe::BlockGrid grid = nfe::BlockGridOf(width, height, kBlockSize);
  // A print too small for the block grid skips the search; the candidate list stays empty and the
  // later stages still run.
  if (grid.columns > 0 && grid.rows > 0) {
    nfe::RowImageStore blockOrientations;
    nfe::RowImageStore blockCoherences;
    N_CHECK(blockOrientations.Allocate(grid.columns, grid.rows));
    N_CHECK(blockCoherences.Allocate(grid.columns, grid.rows));
    N_CHECK(nfe::NfeBlockOrientations(n, kBlockSize, settings, blockOrientations.Image(),
                                      blockCoherences.Image()));
    // Bad blocks are marked before the search, which reads the same block orientations.
    N_CHECK(nfe::NfeMarkBadBlocks(blockOrientations.Image(), blockCoherences.Image(),
                                  params.BadAreaMinCoherence));
    N_CHECK(nfe::NfeFindSingularCandidates(blockOrientations.Image(), &candidates.features));
  }

  // From here n holds coherences instead of the normalised print, so the block stage above cannot
  // be moved below this call.
  N_CHECK(nfe::NfePixelOrientations(n, o, params.OrientsWindow, settings));
  CopyOut(n, fields->coherences);

  HNFRecord hRecord = nullptr;
  // The record takes 16-bit sizes, so a width of 70000 is passed as 65535 instead of wrapping
  // round to 4464.
  N_CHECK(NFRecordCreate(static_cast<uint16_t>(std::min<NUInt>(width, 65535)),
                         static_cast<uint16_t>(std::min<NUInt>(height, 65535)), 500, 500, 0,
                         &hRecord));
  const nfeatures::ObjectOwner record(hRecord);
  NFRecord& fieldsOfRecord = *reinterpret_cast<NFRecord*>(hRecord);
  // The last two values are the highest valid column and row, 299 for a width of 300.
  const nfe::SingularPointSettings singular{static_cast<NInt>(kBlockSize), params.SPCurvatureWindow,
                                            params.SPDirectionRadius, static_cast<NInt>(width) - 1,
                                            static_cast<NInt>(height) - 1};
  N_CHECK(nfe::NfeGroupSingularPoints(o, &candidates.features, &fieldsOfRecord, singular));
  // The mask takes the singular points from the record, so grouping comes first, and o is copied
  // out only once the mask is done.
  N_CHECK(nfe::NfeBadAreaMask(
      o, n, fieldsOfRecord,
      {params.BadAreaWindow, params.BadAreaMinCoherence, params.BadAreaSPDistance},
      &fields->quality));
  CopyOut(o, fields->orientations);
  // The record is released on return, so its points are copied into the vectors here.
  fields->cores.assign(fieldsOfRecord.Cores.Items,
                       fieldsOfRecord.Cores.Items + fieldsOfRecord.Cores.Count);
  fields->deltas.assign(fieldsOfRecord.Deltas.Items,
                        fieldsOfRecord.Deltas.Items + fieldsOfRecord.Deltas.Count);
  fields->doubleCores.assign(fieldsOfRecord.DoubleCores.Items,
                             fieldsOfRecord.DoubleCores.Items + fieldsOfRecord.DoubleCores.Count);
  fields->width = width;
  fields->height = height;
  return N_OK;
}

}  // namespace fingerfields
