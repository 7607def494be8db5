// The argument checks of NfeExtract and NfeUpdateTemplate, in the order
// callers observe them, with their codes, messages and parameter names.
#include <gtest/gtest.h>

#include <string>

#include "NFExtractor.h"
#include "biorecords/NFRecordLayout.h"
#include "common/ExtractorTexts.h"
#include "extractors/finger/FingerTestSupport.h"
#include "extractors/finger/PrintImages.h"
#include "extractors/finger/drawing/MinutiaSets.h"
#include "support/ErrorTestSupport.h"

namespace fingertest {
namespace {

// One grey value everywhere, so the image has no ridges and yields no minutiae.
NInt Flat(NInt, NInt) { return 128; }

// What a refused call must leave behind: its result code, and the message and parameter name of
// the last error. The name is empty for checks that report none.
struct Refusal {
  const char* what;
  NResult code;
  std::u16string message;
  std::u16string paramName;
};

// Each case gets past the checks before its own and fails there, while arguments checked later are
// mostly left bad as well. With no image, for example, position is 99 and the status pointer null,
// yet the error must name hImage. A check moved ahead of its place would therefore report a
// different error.
TEST(ExtractArguments, NfeExtractChecksInOrder) {
  const ObjectPtr finger = MakeExtractor();
  const ObjectPtr palm = MakeExtractor(true);
  const nfeatures::ObjectOwner image = GrayImage(40, 40, 500, Flat);
  // Just under the lower limit of 50; the next image, at 5000.5, is just over the upper limit of
  // 5000.
  const nfeatures::ObjectOwner at499 = GrayImage(40, 40, 49.9f, Flat);
  const nfeatures::ObjectOwner above = GrayImage(40, 40, 5000.5f, Flat);
  // One more than the largest 16-bit value, 65535; the height of 2 keeps the image small.
  const nfeatures::ObjectOwner wide = GrayImage(65536, 2, 500, Flat);
  HNImage hColour = nullptr;
  ASSERT_EQ(NImageCreate(NPF_RGB24, 40, 40, 0, 500, 500, &hColour), N_OK);
  const nfeatures::ObjectOwner colour(hColour);
  const NByte one = 1;
  HNImage hRanged = nullptr;
  // The same size, format and resolution as the accepted image, so only the minimum value of 1 can
  // cause the refusal.
  ASSERT_EQ(NImageCreateEx(NPF_GRAY8, &one, nullptr, nullptr, 0, 40, 40, 0, 500, 500, &hRanged), N_OK);
  const nfeatures::ObjectOwner ranged(hRanged);
  NfeExtractionStatus status{};
  HNObject hRecord = nullptr;
  // The handles are borrowed from the owners above, which must outlive the table.
  struct Case {
    Refusal refusal;
    HNObject hExtractor;
    HNObject hImage;
    NInt position;
    NInt impressionType;
    NfeExtractionStatus* pStatus;
    HNObject* pHRecord;
  };
  // The order of the rows is the order of the checks. Position 25 is refused for a finger in a
  // later row, so the row pairing it with impression 10 on a finger extractor also shows that the
  // impression type is checked before the position.
  const Case cases[] = {
      {{"no extractor", N_E_ARGUMENT_NULL, u"hExtractor is NULL", u"hExtractor"}, nullptr, nullptr, 99, 99, nullptr, nullptr},
      {{"extractor of another type", N_E_ARGUMENT, u"hExtractor type is not the one that is expected", u"hExtractor"},
       image.get(), nullptr, 99, 99, nullptr, nullptr},
      {{"no image", N_E_ARGUMENT_NULL, u"hImage is NULL", u"hImage"}, finger.get(), nullptr, 99, 99, nullptr, nullptr},
      {{"image of another type", N_E_ARGUMENT, u"hImage type is not the one that is expected", u"hImage"},
       finger.get(), palm.get(), 99, 99, nullptr, nullptr},
      {{"colour image", N_E_ARGUMENT, nfeatures::texts::kImageNotGray8, u"hImage"}, finger.get(),
       colour.get(), 99, 99, nullptr, nullptr},
      {{"minimum 1", N_E_ARGUMENT, u"The specified hImage has non-default min or max value", u""}, finger.get(),
       ranged.get(), 99, 99, nullptr, nullptr},
      {{"65536 wide", N_E_ARGUMENT, u"The specified hImage width or height is greater than N_USHORT_MAX", u""},
       finger.get(), wide.get(), 99, 99, nullptr, nullptr},
      {{"49.9 ppi", N_E_ARGUMENT,
        u"The specified hImage horz or vert resolution is less than minimal acceptable value", u""},
       finger.get(), at499.get(), 99, 99, nullptr, nullptr},
      {{"5000.5 ppi", N_E_ARGUMENT,
        u"The specified hImage horz or vert resolution is greater than maximal acceptable value", u""},
       finger.get(), above.get(), 99, 99, nullptr, nullptr},
      {{"no status", N_E_ARGUMENT_NULL, u"pExtractionStatus is NULL", u"pExtractionStatus"}, finger.get(),
       image.get(), 99, 99, nullptr, nullptr},
      {{"no record pointer", N_E_ARGUMENT_NULL, u"pHRecord is NULL", u"pHRecord"}, finger.get(), image.get(), 99,
       99, &status, nullptr},
      {{"palm impression on a finger extractor", N_E_ARGUMENT,
        u"The specified impressionType is non-palm and the specified hExtractor is palm or vice versa", u""},
       finger.get(), image.get(), 25, 10, &status, &hRecord},
      {{"finger impression on a palm extractor", N_E_ARGUMENT,
        u"The specified impressionType is non-palm and the specified hExtractor is palm or vice versa", u""},
       palm.get(), image.get(), 25, 3, &status, &hRecord},
      {{"palm position for a finger", N_E_ARGUMENT, u"position is invalid", u"position"}, finger.get(), image.get(),
       25, 3, &status, &hRecord},
      {{"finger position for a palm", N_E_ARGUMENT, u"position is invalid", u"position"}, palm.get(), image.get(), 3,
       12, &status, &hRecord},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.refusal.what);
    EXPECT_EQ(NfeExtract(c.hExtractor, c.hImage, c.position, c.impressionType, c.pStatus, c.pHRecord),
              c.refusal.code);
    EXPECT_LAST_ERROR(c.refusal.code, c.refusal.message, c.refusal.paramName);
    // hRecord is shared by the cases that pass a record pointer, so a record made by any of them
    // would show here.
    EXPECT_EQ(hRecord, nullptr);
  }
}

// Both limits are inclusive. The flat image then ends as too few minutiae, which is a status and
// not an error: the call returns N_OK and makes no record.
TEST(ExtractArguments, ResolutionsFrom50To5000AreAccepted) {
  const ObjectPtr finger = MakeExtractor();
  for (const float ppi : {50.0f, 5000.0f}) {
    const nfeatures::ObjectOwner image = GrayImage(40, 40, ppi, Flat);
    NfeExtractionStatus status{};
    HNObject hRecord = nullptr;
    EXPECT_EQ(NfeExtract(finger.get(), image.get(), 1, 0, &status, &hRecord), N_OK) << ppi;
    EXPECT_EQ(status, nfeesTooFewMinutiae);
    EXPECT_EQ(hRecord, nullptr);
  }
}

TEST(ExtractArguments, ABlankImageAllowedNoMinutiaeFailsTheQualityCheck) {
  // Nothing to process leaves Quality 0, and self-matching an empty record
  // finds nothing to raise it.
  const ObjectPtr finger = MakeExtractor();
  // With a minimum of 0, an empty set passes the minutia count check and the extraction goes on to
  // the quality check. Under the default minimum the same image would stop earlier with
  // nfeesTooFewMinutiae.
  ASSERT_EQ(Set(finger, NFE_PARAMETER_MIN_MINUTIA_COUNT, 0), N_OK);
  const nfeatures::ObjectOwner image = GrayImage(40, 40, 500, Flat);
  NfeExtractionStatus status{};
  HNObject hRecord = nullptr;
  EXPECT_EQ(NfeExtract(finger.get(), image.get(), 1, 0, &status, &hRecord), N_OK);
  EXPECT_EQ(status, nfeesQualityCheckFailed);
  EXPECT_EQ(hRecord, nullptr);
}

// Follows the same scheme as the NfeExtract test: each case fails at one check while later
// arguments may still be bad. NfeUpdateTemplate takes no position, impression type or output
// pointers, so the record's own checks take their place.
TEST(ExtractArguments, NfeUpdateTemplateChecksInOrder) {
  const ObjectPtr finger = MakeExtractor();
  const ObjectPtr palm = MakeExtractor(true);
  const nfeatures::ObjectOwner image = GrayImage(40, 40, 500, Flat);
  const nfeatures::ObjectOwner at499 = GrayImage(40, 40, 49.9f, Flat);
  // A finger record of the image's size, good enough to reach the checks that come after the
  // record's type.
  const ObjectPtr record = EmptyRecord(40, 40);
  struct Case {
    Refusal refusal;
    HNObject hExtractor;
    HNObject hImage;
    HNObject hRecord;
  };
  // The row with a record as image passes no record either, and the error must still name hImage.
  // The 49.9 ppi image appears in three rows: twice the record is refused first, and only with a
  // proper record does the resolution get reported. The palm check comes last and needs a good
  // image and record to be reached.
  const Case cases[] = {
      {{"no extractor", N_E_ARGUMENT_NULL, u"hExtractor is NULL", u"hExtractor"}, nullptr, nullptr, nullptr},
      {{"no image", N_E_ARGUMENT_NULL, u"hImage is NULL", u"hImage"}, finger.get(), nullptr, nullptr},
      {{"record as image", N_E_ARGUMENT, u"hImage type is not the one that is expected", u"hImage"}, finger.get(),
       record.get(), nullptr},
      // The record is checked before the image's resolution.
      {{"no record", N_E_ARGUMENT_NULL, u"hRecord is NULL", u"hRecord"}, finger.get(), at499.get(), nullptr},
      {{"record of another type", N_E_ARGUMENT, u"hRecord type is not the one that is expected", u"hRecord"},
       finger.get(), at499.get(), image.get()},
      {{"49.9 ppi", N_E_ARGUMENT,
        u"The specified hImage horz or vert resolution is less than minimal acceptable value", u""},
       finger.get(), at499.get(), record.get()},
      {{"finger record for a palm extractor", N_E_ARGUMENT,
        u"The specified hRecord is non-palm and the specified hExtractor is palm or vice versa", u""},
       palm.get(), image.get(), record.get()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.refusal.what);
    // The extractor, image and record are reused between rows, which works because each call is
    // refused.
    EXPECT_EQ(NfeUpdateTemplate(c.hExtractor, c.hImage, c.hRecord), c.refusal.code);
    EXPECT_LAST_ERROR(c.refusal.code, c.refusal.message, c.refusal.paramName);
  }
  // A record the full extractor did not make cannot be updated.
  EXPECT_EQ(NfeUpdateTemplate(finger.get(), GrayImage(64, 64, 500, Flat).get(), record.get()), N_E_ARGUMENT);
}

}  // namespace
}  // namespace fingertest
