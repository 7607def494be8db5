/*
 * Turns engine settings into loader flags, and loads a record by parsing it, checking its kind and
 * converting its neighbour lists, stopping at the first failure.
 */
#include "finger/preparation/RecordLoading.h"

#include "nbase/NCheck.h"
#include "NRecordFlags.h"
#include "frame/MatcherTexts.h"

namespace nmatch::finger {

namespace {
constexpr NInt kFirstPalmImpressionType = 10;
}  // namespace

NUInt ProbeLoadFlags(const EngineParameters& parameters) {
  NUInt flags = NFR_SKIP_SINGULAR_POINTS | NFR_SKIP_BLOCKED_ORIENTS;
  if (!parameters.useCurvatures) flags |= NFR_SKIP_CURVATURES;
  if (!parameters.useGs) flags |= NFR_SKIP_GS;
  if (parameters.usedSubRecords == 0) flags |= NFR_MAIN_SUBRECORD_ONLY;
  return flags;
}

NUInt GalleryLoadFlags(const EngineParameters& parameters) {
  return ProbeLoadFlags(parameters) | N_FLAG_REFERENCE_BUFFER;
}

NInt MatchedRidgeCountsType(const EngineParameters& parameters) {
  return static_cast<NInt>(parameters.useFourNeighbors
                               ? NFRidgeCountsType::FourNeighborsWithIndexes
                               : NFRidgeCountsType::EightNeighborsWithIndexes);
}

NResult LoadRecord(HNObject hRecord, const void* pBuffer, NSizeType bufferSize, NUInt flags,
                   NBool isPalm, NInt ridgeCountsType, NInt* pStoredType) {
  N_CHECK(NFRecordLoadFromMemory(hRecord, pBuffer, bufferSize, flags, nullptr));
  const NFRecord& record = *reinterpret_cast<const NFRecord*>(hRecord);
  // The kind is known only once the record is parsed, so a refusal comes after hRecord has been
  // loaded, with *pStoredType still unwritten.
  if ((record.ImpressionType >= kFirstPalmImpressionType) != (isPalm != 0)) {
    return nbase::Fail(N_E_ARGUMENT, texts::kFingerRecordOfOtherKind);
  }
  *pStoredType = record.RidgeCountsType;
  // The stored type has to be read before this conversion, because RidgeCountsFactor judges a
  // record by the type it was stored with.
  N_CHECK(NFRecordSetRidgeCountsType(hRecord, ridgeCountsType));
  return N_OK;
}

}  // namespace nmatch::finger
