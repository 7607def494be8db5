// NfeExtract and NfeUpdateTemplate: the argument checks in their order,
// the record, and the extraction core.
#include "biorecords/NFRecordLayout.h"
#include "NGrayscaleImage.h"
#include "nbase/NObjectHelpers.h"
#include "common/AppendedFailure.h"
#include "common/GrayImageArgument.h"
#include "common/ObjectOwner.h"
#include "finger/api/ExtractArguments.h"
#include "finger/extract/ExtractInternal.h"
#include "finger/instance/NFExtractorObject.h"

namespace nfe {
namespace {

// Reads but never writes the two outputs, so a rejected call leaves the caller's variables as they
// were. The handle test comes first because the last line reads IsPalm through hExtractor.
NResult CheckExtract(HNFExtractor hExtractor, HNImage hImage, NInt position, NInt impressionType,
                     const NfeExtractionStatus* pExtractionStatus, const HNObject* pHRecord) {
  N_CHECK_HANDLE(hExtractor, NFExtractorTypeOf());
  N_CHECK(nfeatures::CheckGrayImage(hImage));
  N_CHECK(NfeCheckExtractionImage(hImage));
  N_CHECK_NOT_NULL(pExtractionStatus);
  N_CHECK_NOT_NULL(pHRecord);
  return NfeCheckImpression(NfeExtractorOf(hExtractor).IsPalm != 0, position, impressionType);
}

// There is no position or impression argument to check, since the record brings its own; only its
// impression type is compared with the extractor's kind.
NResult CheckUpdate(HNFExtractor hExtractor, HNImage hImage, HNObject hRecord) {
  N_CHECK_HANDLE(hExtractor, NFExtractorTypeOf());
  N_CHECK(nfeatures::CheckGrayImage(hImage));
  N_CHECK_HANDLE(hRecord, NFRecordTypeOf());
  N_CHECK(NfeCheckExtractionImage(hImage));
  // The cast relies on the handle test of hRecord above. Only the lower bound is tested, so a type
  // at or above the first palm type counts as palm.
  const bool palmRecord = reinterpret_cast<const NFRecord*>(hRecord)->ImpressionType >= kNfeFirstPalmImpressionType;
  if (palmRecord != (NfeExtractorOf(hExtractor).IsPalm != 0)) {
    return nbase::Fail(N_E_ARGUMENT,
                       u"The specified hRecord is non-palm and the specified hExtractor is palm or vice versa");
  }
  return N_OK;
}

// Creates a record, has the core fill it and hands it over only when a template was created.
// Expects arguments that CheckExtract accepted. Any other status still returns N_OK, with a null
// record and the status telling why.
NResult Extract(HNFExtractor hExtractor, HNImage hImage, NInt position, NInt impressionType,
                NfeExtractionStatus* pExtractionStatus, HNObject* pHRecord) {
  const BuildImage image = NfeBuildImageOf(hImage);
  HNFRecord hRecord = nullptr;
  // The casts to 16 bits keep the values, because the checks limit sides to 65535 and resolutions
  // to 5000.
  N_CHECK(NFRecordCreate(static_cast<uint16_t>(image.width), static_cast<uint16_t>(image.height),
                         static_cast<uint16_t>(image.horzResolution), static_cast<uint16_t>(image.vertResolution), 0,
                         &hRecord));
  // From here the owner holds the record, so the early returns need no cleanup of their own;
  // release() ends that ownership on success.
  nfeatures::ObjectOwner record(hRecord);
  NFRecord& fields = *reinterpret_cast<NFRecord*>(hRecord);
  fields.Position = position;
  fields.ImpressionType = impressionType;
  // A local status keeps the caller's variable untouched when the core fails.
  NfeExtractionStatus status = nfeesTemplateCreated;
  N_CHECK(NfeExtractInternal(hImage, hExtractor, hRecord, false, &status));
  *pExtractionStatus = status;
  *pHRecord = status == nfeesTemplateCreated ? record.release() : nullptr;
  return N_OK;
}

}  // namespace
}  // namespace nfe

NResult NfeExtract(HNFExtractor hExtractor, HNImage hImage, NInt position, NInt impressionType,
                   NfeExtractionStatus* pExtractionStatus, HNObject* pHRecord) {
  NErrorReset();
  const NResult checked = nfe::CheckExtract(hExtractor, hImage, position, impressionType, pExtractionStatus, pHRecord);
  // Argument failures go back as they are; only failures from the extraction itself are passed up
  // under this function's name.
  if (NFailed(checked)) return checked;
  const NResult result = nfe::Extract(hExtractor, hImage, position, impressionType, pExtractionStatus, pHRecord);
  return NFailed(result) ? nfeatures::PassUpFrom(__func__, result) : N_OK;
}

NResult NfeUpdateTemplate(HNFExtractor hExtractor, HNImage hImage, HNObject hRecord) {
  NErrorReset();
  const NResult checked = nfe::CheckUpdate(hExtractor, hImage, hRecord);
  if (NFailed(checked)) return checked;
  // The core works on the caller's own record, so no owner is involved. The flag is true here and
  // false in Extract, and the null pointer means that no extraction status reaches the caller.
  const NResult result = nfe::NfeExtractInternal(hImage, hExtractor, hRecord, true, nullptr);
  return NFailed(result) ? nfeatures::PassUpFrom(__func__, result) : N_OK;
}
