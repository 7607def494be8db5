/*
 * Runs the generalisation of several finger records into one through its public calls and checks
 * the merged record, the status and the reported errors. A fixture turns one synthetic print into
 * three records that differ by a known turn, shift and minutia, and passes their raw handles to
 * the calls. The tests swap a handle or change an extractor parameter first, then look at what the
 * call wrote to its outputs. Handles in the array are borrowed, so the owning records must outlive
 * each call.
 */
#include <gtest/gtest.h>

#include <vector>

#include "biorecords/NFRecordLayout.h"
#include "extractors/finger/FingerRecords.h"
#include "support/ErrorTestSupport.h"

namespace fingertest {
namespace {

using synthetic::Minutia;

// Also the exact count expected after merging, since the dropped and the added minutia must both
// cancel out.
constexpr NInt kMasterMinutiae = 40;

// The last argument is the same for each impression, so those of one master differ only by the
// turn and shift given here.
std::vector<Minutia> Rigid(const synthetic::Master& master, double turn, double dx, double dy) {
  return synthetic::Impress(master, synthetic::RigidImpression(turn, dx, dy), 1);
}

// Reads the handle's memory directly as a record, so it must be a non-null finger record handle.
NInt MinutiaCount(HNObject hRecord) {
  return reinterpret_cast<const NFRecord*>(hRecord)->SubRecord.Minutiae.Count;
}

// Three impressions of one print by known rigid transforms; the third lost
// one minutia (present in 2 of 3) and the first has one the others lack
// (1 of 3).
class ThreeImpressions : public testing::Test {
 protected:
  void SetUp() override {
    const synthetic::Master master =
        synthetic::MakeMaster(11, kMasterMinutiae, synthetic::kFingerArea);
    std::vector<Minutia> first = Rigid(master, 0, 0, 0);
    // The three records end up with 41, 40 and 39 minutiae, so the merged count of 40 can't be had
    // by simply copying the first or the third.
    first.push_back({150, 40, 17, 1, 255, 255});
    std::vector<Minutia> third = Rigid(master, -6, -8, 5);
    third.erase(third.begin() + 5);
    records_.push_back(RecordOf(first, master.ridgePeriod));
    records_.push_back(RecordOf(Rigid(master, 8, 10, -6), master.ridgePeriod));
    records_.push_back(RecordOf(third, master.ridgePeriod));
    for (const ObjectPtr& record : records_) handles_.push_back(record.get());
  }

  // Each test gets its own extractor, so a limit or threshold set in one doesn't carry over to
  // another.
  ObjectPtr extractor_ = MakeExtractor();
  std::vector<ObjectPtr> records_;
  std::vector<HNObject> handles_;
};

TEST_F(ThreeImpressions, KeepTheMinutiaeTwoThirdsAgreeOn) {
  // The outputs start with values that a successful call has to replace.
  NfeExtractionStatus status = nfeesNoGeneralizedRecord;
  NInt base = -2;
  HNObject hRecord = nullptr;
  ASSERT_EQ(NfeGeneralizeEx(extractor_.get(), 3, handles_.data(), &status, &base, &hRecord), N_OK);
  ASSERT_EQ(status, nfeesTemplateCreated);
  ASSERT_NE(hRecord, nullptr);
  // Takes ownership of the new record at once, so it is released even if a later check fails.
  const ObjectPtr result(hRecord);
  EXPECT_GE(base, 0);
  EXPECT_LT(base, 3);
  // Every minutia of the print, the lost one included; not the extra one.
  EXPECT_EQ(MinutiaCount(hRecord), kMasterMinutiae);
  const NFRecord& fields = *reinterpret_cast<const NFRecord*>(hRecord);
  const NFRecord& baseFields = *reinterpret_cast<const NFRecord*>(handles_[base]);
  // The merged record takes these properties from whichever input was chosen as base, so they are
  // compared through the returned index and not with a fixed record.
  EXPECT_EQ(fields.Width, baseFields.Width);
  EXPECT_EQ(fields.RidgeCountsType, baseFields.RidgeCountsType);
  // The merged record is a valid stored record.
  EXPECT_FALSE(Saved(result).empty());
}

TEST_F(ThreeImpressions, TooFewMergedMinutiaeGiveStatus90) {
  // The limit of 255 is far above the 40 minutiae the merge can yield.
  NInt limit = 255;
  ASSERT_EQ(NObjectSetParameterW(extractor_.get(), NFE_PARAMETER_GENERALIZATION_MIN_MINUTIA_COUNT,
                                 &limit),
            N_OK);
  NfeExtractionStatus status = nfeesTemplateCreated;
  NInt base = -2;
  // Starts as a live input handle to show that the call clears it. It is still owned by the
  // fixture and must not be released here.
  HNObject hRecord = handles_[0];
  ASSERT_EQ(NfeGeneralizeEx(extractor_.get(), 3, handles_.data(), &status, &base, &hRecord), N_OK);
  EXPECT_EQ(status, nfeesTooFewMinutiae);
  EXPECT_EQ(hRecord, nullptr);
  // This variant has no status output: it returns N_OK, and only the base of -1 and the null
  // record tell that nothing was made.
  ASSERT_EQ(NfeGeneralize(extractor_.get(), 3, handles_.data(), &hRecord, &base), N_OK);
  EXPECT_EQ(base, -1);
  EXPECT_EQ(hRecord, nullptr);
}

TEST_F(ThreeImpressions, ARecordThatMatchesNothingGivesStatus200) {
  const synthetic::Master other =
      synthetic::MakeMaster(99, kMasterMinutiae, synthetic::kFingerArea);
  const ObjectPtr stranger = RecordOf(Rigid(other, 0, 0, 0), other.ridgePeriod);
  // Records 0 and 2 still come from the same print, so replacing the middle one isn't enough; the
  // threshold is raised as well.
  NInt threshold = 1000000;
  ASSERT_EQ(
      NObjectSetParameterW(extractor_.get(), NFE_PARAMETER_GENERALIZATION_THRESHOLD, &threshold),
      N_OK);
  handles_[1] = stranger.get();
  NfeExtractionStatus status = nfeesTemplateCreated;
  NInt base = 7;
  // A stale handle is cleared.
  HNObject hRecord = handles_[0];
  ASSERT_EQ(NfeGeneralizeEx(extractor_.get(), 3, handles_.data(), &status, &base, &hRecord), N_OK);
  EXPECT_EQ(status, nfeesNoGeneralizedRecord);
  EXPECT_EQ(base, -1);
  EXPECT_EQ(hRecord, nullptr);
  // Set again so that the second call has to write -1 itself.
  base = 7;
  ASSERT_EQ(NfeGeneralize(extractor_.get(), 3, handles_.data(), &hRecord, &base), N_OK);
  EXPECT_EQ(base, -1);
}

TEST_F(ThreeImpressions, ArgumentsAreCheckedInOrder) {
  NfeExtractionStatus status{};
  NInt base = 0;
  HNObject hRecord = nullptr;
  HNObject* records = handles_.data();
  // Each call in this test has one bad argument and valid others, so the error and parameter name
  // can be tied to it.
  EXPECT_EQ(NfeGeneralizeEx(nullptr, 3, records, &status, &base, &hRecord), N_E_ARGUMENT_NULL);
  EXPECT_LAST_ERROR(N_E_ARGUMENT_NULL, u"hExtractor is NULL", u"hExtractor");
  // A record is a live object of the wrong type, so this reaches the type check and not the null
  // check.
  EXPECT_EQ(NfeGeneralizeEx(records[0], 3, records, &status, &base, &hRecord), N_E_ARGUMENT);
  EXPECT_LAST_ERROR(N_E_ARGUMENT, u"hExtractor type is not the one that is expected",
                    u"hExtractor");
  const HNObject hExtractor = extractor_.get();
  EXPECT_EQ(NfeGeneralizeEx(hExtractor, 3, nullptr, &status, &base, &hRecord), N_E_ARGUMENT_NULL);
  EXPECT_LAST_ERROR(N_E_ARGUMENT_NULL, u"arHRecords is NULL", u"arHRecords");
  EXPECT_EQ(NfeGeneralizeEx(hExtractor, 3, records, &status, &base, nullptr), N_E_ARGUMENT_NULL);
  EXPECT_LAST_ERROR(N_E_ARGUMENT_NULL, u"pHRecord is NULL", u"pHRecord");
  EXPECT_EQ(NfeGeneralizeEx(hExtractor, 3, records, &status, nullptr, &hRecord), N_E_ARGUMENT_NULL);
  EXPECT_LAST_ERROR(N_E_ARGUMENT_NULL, u"pBaseTemplateIndex is NULL", u"pBaseTemplateIndex");
  // Refused, where it would have been written through.
  EXPECT_EQ(NfeGeneralizeEx(hExtractor, 3, records, nullptr, &base, &hRecord), N_E_ARGUMENT_NULL);
  EXPECT_LAST_ERROR(N_E_ARGUMENT_NULL, u"pStatus is NULL", u"pStatus");
  // Three records are accepted above, so 2 lies just under the range. With 11 the array holds only
  // 3 handles, so the count must be refused before the elements are read.
  for (const NInt count : {2, 11}) {
    EXPECT_EQ(NfeGeneralizeEx(hExtractor, count, records, &status, &base, &hRecord),
              N_E_ARGUMENT_OUT_OF_RANGE);
    EXPECT_LAST_ERROR(N_E_ARGUMENT_OUT_OF_RANGE, u"recordCount is out of range", u"recordCount");
  }
  // Elements are checked before any is read.
  std::vector<HNObject> withNull = handles_;
  // The null stands last, so the check has to go through the whole array.
  withNull[2] = nullptr;
  EXPECT_EQ(NfeGeneralizeEx(hExtractor, 3, withNull.data(), &status, &base, &hRecord),
            N_E_ARGUMENT_NULL);
  EXPECT_EQ(testsupport::LastParamName(), u"arHRecords");
  std::vector<HNObject> withExtractor = handles_;
  withExtractor[1] = hExtractor;
  EXPECT_EQ(NfeGeneralizeEx(hExtractor, 3, withExtractor.data(), &status, &base, &hRecord),
            N_E_ARGUMENT);
  EXPECT_EQ(testsupport::LastParamName(), u"arHRecords");
  // Finger records for a palm extractor.
  const ObjectPtr palm = MakeExtractor(true);
  EXPECT_EQ(NfeGeneralizeEx(palm.get(), 3, records, &status, &base, &hRecord), N_E_ARGUMENT);
  // The parameter name is empty because the conflict lies between two arguments and not in one.
  EXPECT_LAST_ERROR(N_E_ARGUMENT,
                    u"One of elements in arHRecords is non-palm and the specified hExtractor is "
                    u"palm or vice versa",
                    u"");
}

}  // namespace
}  // namespace fingertest
