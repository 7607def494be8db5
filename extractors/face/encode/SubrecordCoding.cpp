/*
 * Turns one pose variant's jets into code blocks at the end of a face record. The two public
 * functions unwrap their pointers, run a helper and, on failure, pass the result up under their
 * own name. Both helpers work through a RecordCoder, whose Begin must precede Append because it
 * sets the block size and allocates the code buffer. The shifted path first gathers each sub-grid
 * into one contiguous buffer, so the encoder gets the same layout as for a coarse grid.
 */
#include "face/encode/SubrecordCoding.h"

#include <algorithm>

#include "nbase/NCheck.h"
#include "biorecords/NRecordLayouts.h"
#include "common/AppendedFailure.h"
#include "common/ScratchBlock.h"
#include "face/encode/FeatureCoding.h"
#include "face/encode/GaborGrid.h"
#include "face/encode/SubgridShifts.h"
#include "face/templates/SubrecordAppend.h"

namespace {

// In doubles; the 1 is the value a jet holds besides its filter responses, so 5 scales and 8
// orientations give 41.
NInt JetLength(const NleExtractParams& params) {
  return 1 + params.FilterScaleCount * params.FilterOrientationCount;
}

// Codes the jets of one grid into code, then appends a copy of it to the
// record: a code that fails leaves the record as it was.
class RecordCoder {
 public:
  RecordCoder(const NleExtractParams& params, HNLRecord hRecord)
      : params_(params), record_(*reinterpret_cast<NLRecord*>(hRecord)) {}

  NResult Begin() {
    size_ = NleFeatureBlockSize(params_.CoarseGridPointCount, params_.FilterScaleCount,
                                params_.FilterOrientationCount);
    N_CHECK(nfeatures::AllocateScratch(size_, code_));
    // Set only once the buffer exists, so a failed allocation leaves the Tag untouched.
    record_.Tag = 1;
    return N_OK;
  }

  NResult Append(double* pJets, NBool useClusterNormalization) {
    N_CHECK(NleEncodeFeatures(pJets, params_.CoarseGridPointCount, params_.FilterScaleCount,
                              params_.FilterOrientationCount, useClusterNormalization,
                              code_.get()));
    record_.SubrecordSize = static_cast<NInt>(size_);
    NByte* block = nullptr;
    N_CHECK(nle::AppendSubrecord(&record_, &block));
    std::copy_n(code_.get(), size_, block);
    return N_OK;
  }

 private:
  const NleExtractParams& params_;
  NLRecord& record_;
  NSizeType size_ = 0;
  nfeatures::Scratch<NByte> code_;
};

NResult EncodeCoarse(const NleExtractParams& params, HNLRecord hRecord, double* pJets) {
  RecordCoder coder(params, hRecord);
  N_CHECK(coder.Begin());
  return coder.Append(pJets, 1);
}

NResult EncodeShifted(NInt translationType, const NleExtractParams& params, const double* pJets,
                      HNLRecord hRecord) {
  const NleGaborGrid* fine = params.FineGrid;
  // These sizes keep every read below inside pJets: the last point of the sub-grid starting at 90
  // is 90 + 8 x 87 + 8 x 3 = 810, under 841.
  if (fine == nullptr || fine->PointCountX != nle::kFineGridSide ||
      fine->PointCountY != nle::kFineGridSide ||
      params.CoarseGridPointCount != nle::kSubgridSide * nle::kSubgridSide ||
      NleGaborJetLength(*fine) != JetLength(params)) {
    return nbase::Fail(N_E_ARGUMENT, u"pParams->FineGrid is invalid", u"pParams");
  }
  const auto starts = nle::SubgridStarts(translationType);
  if (starts.empty()) return N_OK;
  RecordCoder coder(params, hRecord);
  N_CHECK(coder.Begin());
  const NInt jetLength = JetLength(params);
  nfeatures::Scratch<double> subgrid;
  constexpr NULong kSubgridPoints = NULong{nle::kSubgridSide} * nle::kSubgridSide;
  N_CHECK(nfeatures::AllocateScratch(kSubgridPoints * static_cast<NULong>(jetLength), subgrid));
  for (const NInt start : starts) {
    double* next = subgrid.get();
    for (NInt row = 0; row < nle::kSubgridSide; ++row) {
      // One sub-grid row is three fine rows, or 87 points: from start 60, row 1 begins at 147,
      // which is fine row 5, column 2.
      const NInt rowStart = start + row * nle::kSubgridStep * nle::kFineGridSide;
      for (NInt column = 0; column < nle::kSubgridSide; ++column) {
        const double* jet = pJets + (rowStart + column * nle::kSubgridStep) * jetLength;
        next = std::copy_n(jet, jetLength, next);
      }
    }
    // Encoding may change the jets in place, so it gets the gathered copy and pJets stays intact.
    N_CHECK(coder.Append(subgrid.get(), params.UseClusterNormalization));
  }
  return N_OK;
}

}  // namespace

NResult NleEncodeCoarse(const NleExtractParams* pParams, HNLRecord hRecord, double* pJets) {
  const NResult result = EncodeCoarse(*pParams, hRecord, pJets);
  return NFailed(result) ? nfeatures::PassUpFrom(__func__, result) : result;
}

NResult NleEncodeShifted(NInt translationType, const NleExtractParams* pParams, const double* pJets,
                         HNLRecord hRecord) {
  const NResult result = EncodeShifted(translationType, *pParams, pJets, hRecord);
  return NFailed(result) ? nfeatures::PassUpFrom(__func__, result) : result;
}
