// Whole extractions of a developer print: the record a default extractor
// makes, the masks of each template size, the derived light and small
// records, the update of a record, palm records from any non-zero palm
// flag, and the same record from two threads.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "NFExtractor.h"
#include "biorecords/NFRecordLayout.h"

#include "extractors/finger/FingerRecords.h"
#include "extractors/finger/FingerTestSupport.h"
#include "extractors/finger/PrintImages.h"
#include "support/SharedData.h"

namespace fingertest {
namespace {

struct Extraction {
  NfeExtractionStatus status{};
  nfeatures::ObjectOwner record;
};

Extraction Extract(const ObjectPtr& extractor, HNImage hImage) {
  Extraction result;
  HNObject hRecord = nullptr;
  EXPECT_EQ(NfeExtract(extractor.get(), hImage, 1, 0, &result.status, &hRecord), N_OK);
  result.record.reset(hRecord);
  return result;
}

const NFRecord& Fields(const nfeatures::ObjectOwner& record) {
  return *reinterpret_cast<const NFRecord*>(record.get());
}

class RealExtraction : public testing::Test {
 protected:
  void SetUp() override {
    SKIP_WITHOUT_SHARED_DATA(kRealPrint);
    print_ = LoadPrint(testsupport::SharedDataPath(kRealPrint), 500);
    ASSERT_NE(print_, nullptr);
  }

  nfeatures::ObjectOwner print_;
};

TEST_F(RealExtraction, EachTemplateSizeKeepsItsSubRecords) {
  struct Case {
    NInt templateSize;
    NInt mask;
  };
  for (const Case& c : {Case{0, 0}, Case{64, 1}, Case{128, 7}, Case{256, 31}}) {
    const ObjectPtr extractor = MakeExtractor();
    ASSERT_EQ(Set(extractor, NFE_PARAMETER_TEMPLATE_SIZE, c.templateSize), N_OK);
    const Extraction e = Extract(extractor, print_.get());
    ASSERT_EQ(e.status, nfeesTemplateCreated) << c.templateSize;
    const NFRecord& record = Fields(e.record);
    EXPECT_EQ(record.SubRecordMask, c.mask) << c.templateSize;
    EXPECT_EQ(record.CbeffProductType, 256);
    EXPECT_GE(record.SubRecord.Minutiae.Count, 20);
    EXPECT_EQ(record.SubRecord.Minutiae.Count, record.SubRecord.MinutiaeNeighbors.Count);
    // Self-matching needs every sub-record, so a small template is built
    // large and cut afterwards; 128 runs no light pipeline.
    EXPECT_EQ(record.LightSubRecord.Minutiae.Count > 0, c.templateSize == 0 || c.templateSize == 256)
        << c.templateSize;
    for (NInt i = 0; i < record.SubRecord.Minutiae.Count; ++i) {
      EXPECT_LT(record.SubRecord.Minutiae.Items[i].X, record.Width);
      EXPECT_LT(record.SubRecord.Minutiae.Items[i].Y, record.Height);
    }
  }
}

TEST_F(RealExtraction, TooFewMinutiaeGivesStatus90AndNoRecord) {
  const ObjectPtr extractor = MakeExtractor();
  ASSERT_EQ(Set(extractor, NFE_PARAMETER_MAX_MINUTIA_COUNT, 20), N_OK);
  ASSERT_EQ(Set(extractor, NFE_PARAMETER_MIN_MINUTIA_COUNT, 21), N_OK);
  const Extraction e = Extract(extractor, print_.get());
  EXPECT_EQ(e.status, nfeesTooFewMinutiae);
  EXPECT_EQ(e.record, nullptr);
}

TEST_F(RealExtraction, LightAndSmallTemplatesCarryTheLightSet) {
  const ObjectPtr extractor = MakeExtractor();
  const Extraction e = Extract(extractor, print_.get());
  ASSERT_EQ(e.status, nfeesTemplateCreated);
  const NFRecord& large = Fields(e.record);
  NBool small = NTrue;
  ASSERT_EQ(NfeIsTemplateSmall(e.record.get(), &small), N_OK);
  EXPECT_EQ(small, NFalse);
  for (const NBool makeSmall : {NFalse, NTrue}) {
    HNObject hLight = nullptr;
    ASSERT_EQ(NfeMakeLightTemplate(e.record.get(), makeSmall, NTrue, &hLight), N_OK);
    const nfeatures::ObjectOwner light(hLight);
    const NFRecord& fields = Fields(light);
    EXPECT_EQ(fields.CbeffProductType, 512);
    EXPECT_EQ(fields.SubRecord.Minutiae.Count, large.LightSubRecord.Minutiae.Count);
    EXPECT_EQ(fields.InvertedSubRecord.Minutiae.Count, makeSmall ? 0 : large.LightInvertedSubRecord.Minutiae.Count);
    ASSERT_EQ(NfeIsTemplateSmall(hLight, &small), N_OK);
    EXPECT_EQ(small, makeSmall);
  }
  HNObject hSmall = nullptr;
  ASSERT_EQ(NfeMakeSmallTemplate(e.record.get(), &hSmall), N_OK);
  const nfeatures::ObjectOwner smallRecord(hSmall);
  EXPECT_EQ(Fields(smallRecord).SubRecord.Minutiae.Count, large.LightSubRecord.Minutiae.Count);
  EXPECT_EQ(Fields(smallRecord).CbeffProductType, 256);
  ASSERT_EQ(NfeIsTemplateSmall(hSmall, &small), N_OK);
  EXPECT_EQ(small, NTrue);
  // A light record cannot be made from a record that is not large.
  HNObject hLight = nullptr;
  EXPECT_EQ(NfeMakeLightTemplate(hSmall, NFalse, NTrue, &hLight), N_E_ARGUMENT);
}

TEST_F(RealExtraction, UpdateKeepsSingularPointsAndReportsSmall) {
  const ObjectPtr extractor = MakeExtractor();
  const Extraction e = Extract(extractor, print_.get());
  ASSERT_EQ(e.status, nfeesTemplateCreated);
  NFRecord& record = *reinterpret_cast<NFRecord*>(e.record.get());
  const std::vector<NFCore> cores(record.Cores.Items, record.Cores.Items + record.Cores.Count);
  const NInt minutiae = record.SubRecord.Minutiae.Count;
  ASSERT_EQ(NfeUpdateTemplate(extractor.get(), print_.get(), e.record.get()), N_OK);
  ASSERT_EQ(record.Cores.Count, static_cast<NInt>(cores.size()));
  for (std::size_t i = 0; i < cores.size(); ++i) {
    EXPECT_EQ(record.Cores.Items[i].X, cores[i].X);
    EXPECT_EQ(record.Cores.Items[i].Y, cores[i].Y);
  }
  EXPECT_EQ(record.SubRecord.Minutiae.Count, minutiae);
  NBool small = NFalse;
  ASSERT_EQ(NfeIsTemplateSmall(e.record.get(), &small), N_OK);
  EXPECT_EQ(small, NTrue);
  EXPECT_EQ(record.Quality, 255);
  for (const NFSubRecord* set : {&record.SubRecord, &record.InvertedSubRecord, &record.AuxSubRecord,
                                 &record.AuxInvertedSubRecord, &record.LightSubRecord, &record.LightInvertedSubRecord})
    EXPECT_EQ(set->G, 255);
}

// The palm flag is a truth value, whatever non-zero value it is given: an
// extractor made with 5 extracts, updates and generalises palm records as
// one made with 1 does, to the byte.
TEST_F(RealExtraction, AnyNonZeroPalmFlagServesPalmRecordsAsOne) {
  constexpr NInt kPalmPosition = 21;
  constexpr NInt kPalmImpression = 10;
  // Extraction writes the returned image into the caller's pixels, so each
  // call takes a copy of the print.
  const auto copyOfPrint = [&] {
    HNImage hCopy = nullptr;
    EXPECT_EQ(NImageClone(print_.get(), &hCopy), N_OK);
    return nfeatures::ObjectOwner(hCopy);
  };
  std::vector<synthetic::Bytes> stored[2];
  const NBool flags[] = {1, 5};
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(flags[k]);
    HNFExtractor hExtractor = nullptr;
    ASSERT_EQ(NfeCreateEx(flags[k], &hExtractor), N_OK);
    const ObjectPtr extractor(hExtractor);
    // A finger print holds fewer minutiae than the palm defaults ask for.
    ASSERT_EQ(Set(extractor, NFE_PARAMETER_MIN_MINUTIA_COUNT, 1), N_OK);
    ASSERT_EQ(Set(extractor, NFE_PARAMETER_GENERALIZATION_MIN_MINUTIA_COUNT, 1), N_OK);
    std::vector<ObjectPtr> records;
    std::vector<HNObject> handles;
    for (int i = 0; i < 3; ++i) {
      NfeExtractionStatus status{};
      HNObject hRecord = nullptr;
      ASSERT_EQ(NfeExtract(hExtractor, copyOfPrint().get(), kPalmPosition, kPalmImpression, &status, &hRecord),
                N_OK);
      ASSERT_EQ(status, nfeesTemplateCreated);
      records.emplace_back(hRecord);
      handles.push_back(hRecord);
    }
    NfeExtractionStatus status{};
    NInt base = -1;
    HNObject hGeneralized = nullptr;
    ASSERT_EQ(NfeGeneralizeEx(hExtractor, 3, handles.data(), &status, &base, &hGeneralized), N_OK);
    ASSERT_EQ(status, nfeesTemplateCreated);
    const ObjectPtr generalized(hGeneralized);
    stored[k].push_back(Saved(records[0]));
    stored[k].push_back(Saved(generalized));
    ASSERT_EQ(NfeUpdateTemplate(hExtractor, copyOfPrint().get(), records[0].get()), N_OK);
    stored[k].push_back(Saved(records[0]));
  }
  EXPECT_EQ(stored[0], stored[1]);
}

TEST_F(RealExtraction, TwoThreadsMakeTheSameRecord) {
  const ObjectPtr extractor = MakeExtractor();
  std::vector<NByte> stored[2];
  const auto run = [&](int k) {
    // Each thread extracts from its own copy: extraction writes the
    // returned image into the caller's pixels.
    HNImage hCopy = nullptr;
    EXPECT_EQ(NImageClone(print_.get(), &hCopy), N_OK);
    const nfeatures::ObjectOwner copy(hCopy);
    const Extraction e = Extract(extractor, hCopy);
    if (e.record == nullptr) return;
    NSizeType size = 0;
    EXPECT_EQ(NFRecordGetSize(e.record.get(), 0, &size), N_OK);
    stored[k].resize(size);
    EXPECT_EQ(NFRecordSaveToMemory(e.record.get(), stored[k].data(), size, 0, &size), N_OK);
  };
  std::thread first(run, 0);
  std::thread second(run, 1);
  first.join();
  second.join();
  EXPECT_FALSE(stored[0].empty());
  EXPECT_EQ(stored[0], stored[1]);
}

}  // namespace
}  // namespace fingertest
