/*
 * Runs one extraction or update and decides whether a new record is good enough. The record is
 * built first; a new one is then checked for its minutia count, matched against itself if a
 * quality is wanted, and held against the quality threshold. A rejection is reported through the
 * status while the result is still N_OK, so a caller has to read both.
 */
#include "finger/extract/ExtractInternal.h"

#include "biorecords/NFRecordLayout.h"
#include "nbase/NObjectHelpers.h"
#include "finger/api/ExtractArguments.h"
#include "finger/instance/NFExtractorObject.h"
#include "finger/quality/SelfMatchQuality.h"
#include "finger/templates/RecordBuilding.h"

namespace nfe {
namespace {

constexpr NInt kLargeTemplate = 256;

void SetSubRecordQualities(NFRecord& record, NByte quality) {
  for (NFSubRecord* set : {&record.SubRecord, &record.InvertedSubRecord, &record.AuxSubRecord,
                           &record.AuxInvertedSubRecord, &record.LightSubRecord, &record.LightInvertedSubRecord})
    set->G = quality;
}

}  // namespace

NResult NfeExtractInternal(HNImage hImage, HNFExtractor hExtractor, HNObject hRecord, bool update,
                           NfeExtractionStatus* pStatus) {
  N_CHECK_HANDLE(hExtractor, NFExtractorTypeOf());
  N_CHECK_HANDLE(hRecord, NFRecordTypeOf());
  if (!update) N_CHECK_NOT_NULL(pStatus);
  const NFExtractor& extractor = NfeExtractorOf(hExtractor);
  NFRecord& record = *reinterpret_cast<NFRecord*>(hRecord);

  const bool selfMatch = !update && (extractor.UseQuality != 0 || extractor.UseSubRecordQualities != 0);
  NInt templateSize = update ? 0 : extractor.TemplateSize;
  // Self-matching compares the sub-records with each other, so it needs
  // them all, whatever size the record is finally cut to.
  if (selfMatch && templateSize == 0) templateSize = kLargeTemplate;
  N_CHECK(NfeBuildRecord(extractor, NfeBuildImageOf(hImage), templateSize, update, record));

  if (!update) {
    *pStatus = nfeesTemplateCreated;
    // Checked ahead of the self-match, so a record with too few minutiae returns before its mask,
    // qualities and ridge-count type are settled.
    if (record.SubRecord.Minutiae.Count < extractor.MinMinutiaCount) {
      *pStatus = nfeesTooFewMinutiae;
      return N_OK;
    }
  }
  if (selfMatch) {
    N_CHECK(NfeSelfMatchQuality(extractor, hRecord));
    // A configured size of 0 was built as 256 for the self-match, so the mask is set back to the
    // one for the configured size.
    record.SubRecordMask = NfeSubRecordMaskOf(extractor.TemplateSize);
  } else if (update) {
    record.SubRecordMask = 0;
  }
  if (extractor.UseSubRecordQualities == 0 || update) SetSubRecordQualities(record, 255);
  // Must come before the threshold check: with quality unused the byte is 255, which no threshold
  // up to 255 can reject.
  if (extractor.UseQuality == 0 || update) record.Quality = 255;
  if (!update && record.Quality < extractor.QualityThreshold) {
    *pStatus = nfeesQualityCheckFailed;
    return N_OK;
  }
  return NFRecordSetRidgeCountsType(hRecord, extractor.ExtractedRidgeCounts);
}

}  // namespace nfe
