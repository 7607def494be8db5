/*
 * Takes a print through the binary stages, then hands the resulting images to the minutia stage as
 * tables of row pointers over the vectors in the result. The stage fills a temporary record, and
 * the minutiae are copied from it into the result before its owner goes out of scope. The skeleton
 * starts as a copy of the binary image, so the binary itself stays in the result beside it.
 */
#include "finger-minutiae/MinutiaPipeline.h"

#include "NFRecordLayout.h"
#include "common/ObjectOwner.h"
#include "finger/minutiae/MinutiaStage.h"

namespace fingerminutiae {

namespace {

// A view of a pixel vector, which must hold width x height bytes and must neither be resized nor
// destroyed while the view is in use. Don't copy a Rows: the copy's image would still point at the
// row table of the first.
struct Rows {
  std::vector<NByte*> pointers;
  nfe::RowImage image;

  Rows(std::vector<NByte>& pixels, NUInt width, NUInt height) : pointers(height) {
    for (NUInt y = 0; y < height; ++y) pointers[y] = pixels.data() + std::size_t{y} * width;
    image = {width, height, pointers.data()};
  }
};

}  // namespace

// Reads the defaults from a short-lived extractor instead of repeating them here. If none can be
// made, value-initialised settings come back.
PipelineSettings DefaultSettings() {
  HNFExtractor hExtractor = nullptr;
  if (NFailed(NfeCreate(&hExtractor))) return {};
  const nfeatures::ObjectOwner owner(hExtractor);
  const NFExtractor& e = NfeExtractorOf(hExtractor);
  // One flag for each extra the extractor is set to extract: with qualities and G on and
  // curvatures off, the format is NFMF_HAS_QUALITY | NFMF_HAS_G.
  const NInt format = (e.ExtractQualities ? NFMF_HAS_QUALITY : 0) | (e.ExtractCurvatures ? NFMF_HAS_CURVATURE : 0) |
                      (e.ExtractGs ? NFMF_HAS_G : 0);
  return {e.Params, e.MaxMinutiaCount, e.ExtractedRidgeCounts, format};
}

NResult ComputePrintMinutiae(const NByte* gray, NUInt width, NUInt height, const PipelineSettings& settings,
                             PrintMinutiae* result) {
  N_CHECK(fingerbinary::ComputePrintBinary(gray, width, height, settings.params, nfe::KernelSetKind::kLong,
                                           &result->binary));
  fingerbinary::PrintBinary& b = result->binary;
  result->skeleton = b.binary;
  std::vector<NByte> work(std::size_t{width} * height);
  Rows skeleton(result->skeleton, width, height);
  Rows orientations(b.fields.orientations, width, height);
  Rows coherence(b.fields.coherences, width, height);
  Rows density(b.density, width, height);
  Rows workRows(work, width, height);

  HNFRecord hRecord = nullptr;
  // The record takes its size as 16-bit numbers, so neither side may exceed 65535.
  N_CHECK(NFRecordCreate(static_cast<uint16_t>(width), static_cast<uint16_t>(height), 500, 500, 0, &hRecord));
  const nfeatures::ObjectOwner owner(hRecord);
  NFRecord& record = *reinterpret_cast<NFRecord*>(hRecord);
  // Set before the stage runs, since it is handed this record to fill.
  record.RidgeCountsType = settings.ridgeCountsType;
  record.MinutiaFormat = settings.minutiaFormat;
  const nfe::MinutiaStageImages images{skeleton.image, orientations.image, coherence.image, density.image,
                                       workRows.image};
  // The two sizes are passed as the last valid column and row: 299 and 399 for a print of 300 x
  // 400.
  const nfe::MinutiaStageOptions options{false,
                                         settings.maxMinutiae,
                                         static_cast<NInt>(width) - 1,
                                         static_cast<NInt>(height) - 1,
                                         false,
                                         true};
  N_CHECK(nfe::NfeMinutiaStage(images, record, record.SubRecord, settings.params, options));
  result->minutiae.assign(record.SubRecord.Minutiae.Items,
                          record.SubRecord.Minutiae.Items + record.SubRecord.Minutiae.Count);
  return N_OK;
}

}  // namespace fingerminutiae
