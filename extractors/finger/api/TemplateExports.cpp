// NfeIsTemplateSmall, NfeMakeLightTemplate and NfeMakeSmallTemplate: the
// smaller records a large one carries in its light sub-records.
#include <algorithm>

#include "biorecords/NFRecordLayout.h"
#include "nbase/NList.h"
#include "nbase/NObjectHelpers.h"
#include "common/AppendedFailure.h"
#include "common/ObjectOwner.h"
#include "finger/instance/NFExtractorObject.h"

namespace nfe {
namespace {

constexpr NInt kFullExtractorKind = 256;
constexpr NInt kLightExtractorKind = 512;
constexpr NInt kLargeMask = 31;

// What the derived record takes from its source.
struct Derivation {
  // Both exports fill this by position, so the order of the fields must match their initialisers.
  uint16_t extractorKind;
  NInt subRecordMask;
  bool copyRidgeCountsType;
  bool withNeighbors;
  bool withInverted;
};

// Appends to the target's lists and does not replace them, so the target must be a fresh record. G
// is copied in any case, the neighbours only on request.
NResult AppendSet(NFSubRecord& to, const NFSubRecord& from, bool withNeighbors) {
  to.G = from.G;
  N_CHECK(N_LIST_ADD_RANGE(to.Minutiae, from.Minutiae.Items, from.Minutiae.Count));
  if (!withNeighbors) return N_OK;
  return N_LIST_ADD_RANGE(to.MinutiaeNeighbors, from.MinutiaeNeighbors.Items, from.MinutiaeNeighbors.Count);
}

// Builds a new record whose main sub-record is the source's light one; the source is only read. On
// failure *pHRecord is not written, and the exports have already set it to null.
NResult Derive(const NFRecord& source, const Derivation& how, HNObject* pHRecord) {
  HNFRecord hRecord = nullptr;
  N_CHECK(NFRecordCreate(source.Width, source.Height, source.HorzResolution, source.VertResolution, 0, &hRecord));
  nfeatures::ObjectOwner owner(hRecord);
  NFRecord& record = *reinterpret_cast<NFRecord*>(hRecord);
  record.CbeffProductType = how.extractorKind;
  record.SubRecordMask = how.subRecordMask;
  record.Position = source.Position;
  record.ImpressionType = source.ImpressionType;
  record.PatternClass = source.PatternClass;
  record.Quality = source.Quality;
  record.G = source.G;
  record.MinutiaFormat = source.MinutiaFormat;
  if (how.copyRidgeCountsType) record.RidgeCountsType = source.RidgeCountsType;
  // The light set moves up a level: LightSubRecord becomes SubRecord, and below
  // LightInvertedSubRecord becomes InvertedSubRecord. The result's own light sub-records are not
  // filled here.
  N_CHECK(AppendSet(record.SubRecord, source.LightSubRecord, how.withNeighbors));
  if (how.withInverted) N_CHECK(AppendSet(record.InvertedSubRecord, source.LightInvertedSubRecord, how.withNeighbors));
  N_CHECK(N_LIST_ADD_RANGE(record.Cores, source.Cores.Items, source.Cores.Count));
  N_CHECK(N_LIST_ADD_RANGE(record.Deltas, source.Deltas.Items, source.Deltas.Count));
  N_CHECK(N_LIST_ADD_RANGE(record.DoubleCores, source.DoubleCores.Items, source.DoubleCores.Count));
  // Widened before multiplying, so that the product of the two sides is formed in NLong.
  const NLong blocks = static_cast<NLong>(source.BoWidth) * source.BoHeight;
  // Without a map in the source, the new record keeps the block fields that NFRecordCreate gave
  // it.
  if (blocks > 0 && source.BlockOrientations != nullptr) {
    void* pBlocks = nullptr;
    // The new block is allocated before the old one is freed, so a failed allocation leaves the
    // record with a valid pointer for its owner to release.
    N_CHECK(NAlloc(static_cast<NSizeType>(blocks), &pBlocks));
    std::copy_n(source.BlockOrientations, blocks, static_cast<NByte*>(pBlocks));
    NFree(record.BlockOrientations);
    record.BlockOrientations = static_cast<NByte*>(pBlocks);
    record.BoWidth = source.BoWidth;
    record.BoHeight = source.BoHeight;
  }
  *pHRecord = owner.release();
  return N_OK;
}

}  // namespace
}  // namespace nfe

// Small means a sub-record mask of exactly 0, the value both Make functions write for a small
// result.
NResult NfeIsTemplateSmall(HNObject hRecord, NBool* pValue) {
  NErrorReset();
  N_CHECK_HANDLE(hRecord, NFRecordTypeOf());
  N_CHECK_NOT_NULL(pValue);
  *pValue = reinterpret_cast<const NFRecord*>(hRecord)->SubRecordMask == 0 ? NTrue : NFalse;
  return N_OK;
}

// The source must carry the full extractor kind and the whole mask. A light record made here has
// kind 512 and so is refused as a source.
NResult NfeMakeLightTemplate(HNObject hRecord, NBool small, NBool withNeighbors, HNObject* pHLightRecord) {
  NErrorReset();
  N_CHECK_HANDLE(hRecord, NFRecordTypeOf());
  const NFRecord& source = *reinterpret_cast<const NFRecord*>(hRecord);
  if (source.CbeffProductType != nfe::kFullExtractorKind)
    return nbase::Fail(N_E_ARGUMENT, u"The specified hRecord is not generated with non-light extractor");
  if (source.SubRecordMask != nfe::kLargeMask) return nbase::Fail(N_E_ARGUMENT, u"The specified hRecord is not large");
  N_CHECK_NOT_NULL(pHLightRecord);
  *pHLightRecord = nullptr;
  // With small set, the mask is 0 and the inverted set is left out; otherwise the mask is 1 and
  // the inverted set is copied. withNeighbors decides both the neighbours and the ridge count
  // type, which therefore stay in step.
  const nfe::Derivation light{nfe::kLightExtractorKind, small ? 0 : 1, withNeighbors != 0, withNeighbors != 0,
                              small == 0};
  const NResult result = nfe::Derive(source, light, pHLightRecord);
  return NFailed(result) ? nfeatures::PassUpFrom(__func__, result) : N_OK;
}

NResult NfeMakeSmallTemplate(HNObject hRecord, HNObject* pHSmallRecord) {
  NErrorReset();
  N_CHECK_HANDLE(hRecord, NFRecordTypeOf());
  N_CHECK_NOT_NULL(pHSmallRecord);
  *pHSmallRecord = nullptr;
  const NFRecord& source = *reinterpret_cast<const NFRecord*>(hRecord);
  // The extractor kind is kept: a source of kind 256 gives a small record of kind 256. Neighbours
  // are always copied, the inverted set never.
  const nfe::Derivation small{source.CbeffProductType, 0, true, true, false};
  const NResult result = nfe::Derive(source, small, pHSmallRecord);
  return NFailed(result) ? nfeatures::PassUpFrom(__func__, result) : N_OK;
}
