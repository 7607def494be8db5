// The light and small records derived from a hand-made large record: what
// each takes from the light sub-records and the header, and the sources
// the light derivation refuses.
#include <gtest/gtest.h>

#include <vector>

#include "NFExtractor.h"
#include "biorecords/NFRecordLayout.h"
#include "nbase/NList.h"
#include "extractors/finger/FingerTestSupport.h"
#include "extractors/finger/drawing/MinutiaSets.h"
#include "support/ErrorTestSupport.h"

namespace fingertest {
namespace {

// Given to the source record and expected back in derived records that take its neighbours.
constexpr NInt kSourceRidgeCountsType = 132;

// Places count minutiae 10 pixels apart from x on the row y = 40; count 3 and x 20 give 20, 30 and
// 40. Each minutia gets an empty neighbour list, so both lists stay equally long and a test can
// tell from the neighbour count whether the lists were copied.
void AddMinutiae(NFSubRecord& set, NInt count, NInt x) {
  for (NInt i = 0; i < count; ++i) {
    ASSERT_EQ(nbase::ListAdd(set.Minutiae, MinutiaAt(x + 10 * i, 40, 1, 16 * i), N_LIST_EXPRESSION(set.Minutiae.Count)),
              N_OK);
    ASSERT_EQ(nbase::ListAdd(set.MinutiaeNeighbors, NFMinutiaNeighborList{},
                             N_LIST_EXPRESSION(set.MinutiaeNeighbors.Count)),
              N_OK);
  }
}

// A record as the full extractor leaves a large template: three main
// minutiae, two light and one light inverted, each set with its quality,
// and one core.
ObjectPtr LargeRecord(NInt extractorKind = 256, NInt mask = 31) {
  ObjectPtr record = EmptyRecord(200, 160, kSourceRidgeCountsType);
  NFRecord& fields = RecordFields(record);
  fields.CbeffProductType = static_cast<uint16_t>(extractorKind);
  fields.SubRecordMask = mask;
  fields.Position = 3;
  fields.Quality = 55;
  fields.G = 44;
  fields.MinutiaFormat = NFMF_HAS_QUALITY | NFMF_HAS_G;
  // The three sets differ in size and in x (from 20, 60 and 100), so a derived record that copied
  // the wrong set fails the comparison.
  AddMinutiae(fields.SubRecord, 3, 20);
  AddMinutiae(fields.LightSubRecord, 2, 60);
  AddMinutiae(fields.LightInvertedSubRecord, 1, 100);
  // Both values differ from the header's G of 44, which shows whether a derived set took its own G
  // or the record's.
  fields.LightSubRecord.G = 77;
  fields.LightInvertedSubRecord.G = 66;
  EXPECT_EQ(nbase::ListAdd(fields.Cores, NFCore{50, 60, 10}, N_LIST_EXPRESSION(fields.Cores.Count)), N_OK);
  return record;
}

// Reads the default from a newly created record, so the test doesn't fix the library's value
// itself.
NInt NewRecordRidgeCountsType() {
  HNFRecord hRecord = nullptr;
  EXPECT_EQ(NFRecordCreate(10, 10, 500, 500, 0, &hRecord), N_OK);
  const ObjectPtr record(hRecord);
  return RecordFields(record).RidgeCountsType;
}

// Runs all four combinations of small and withNeighbors on one source. The header fields and the
// core must come through in each of them; only the inverted set, the neighbour lists and the ridge
// count type depend on the flags.
TEST(DerivedTemplates, LightRecordsTakeTheLightSetsAsAsked) {
  struct Case {
    NBool small;
    NBool withNeighbors;
  };
  const ObjectPtr source = LargeRecord();
  const NFRecord& large = RecordFields(source);
  for (const Case c : {Case{NFalse, NTrue}, Case{NFalse, NFalse}, Case{NTrue, NTrue}, Case{NTrue, NFalse}}) {
    SCOPED_TRACE(testing::Message() << "small " << c.small << ", neighbours " << c.withNeighbors);
    HNObject hLight = nullptr;
    ASSERT_EQ(NfeMakeLightTemplate(source.get(), c.small, c.withNeighbors, &hLight), N_OK);
    const ObjectPtr light(hLight);
    const NFRecord& fields = RecordFields(light);
    EXPECT_EQ(fields.CbeffProductType, 512);
    // Bit 0 stands for the inverted subrecord, which a small record lacks.
    EXPECT_EQ(fields.SubRecordMask, c.small ? 0 : 1);
    EXPECT_EQ(fields.Position, large.Position);
    EXPECT_EQ(fields.Quality, large.Quality);
    EXPECT_EQ(fields.G, large.G);
    EXPECT_EQ(fields.MinutiaFormat, large.MinutiaFormat);
    // Without neighbours the source's type is not taken over, and the new record keeps the
    // default.
    EXPECT_EQ(fields.RidgeCountsType, c.withNeighbors ? kSourceRidgeCountsType : NewRecordRidgeCountsType());
    EXPECT_EQ(MinutiaeOf(fields.SubRecord), MinutiaeOf(large.LightSubRecord));
    EXPECT_EQ(fields.SubRecord.G, 77);
    // The light set has two minutiae, hence two neighbour lists or none.
    EXPECT_EQ(fields.SubRecord.MinutiaeNeighbors.Count, c.withNeighbors ? 2 : 0);
    EXPECT_EQ(MinutiaeOf(fields.InvertedSubRecord), c.small ? std::vector<Found>{} : MinutiaeOf(large.LightInvertedSubRecord));
    // The inverted neighbours need both conditions: a record that isn't small, and neighbours
    // asked for.
    EXPECT_EQ(fields.InvertedSubRecord.MinutiaeNeighbors.Count, !c.small && c.withNeighbors ? 1 : 0);
    ASSERT_EQ(fields.Cores.Count, 1);
    EXPECT_EQ(fields.Cores.Items[0].X, 50);
  }
}

// Unlike the light derivation, this one accepts a source of kind 512 and one whose mask is 7. The
// third source has no light minutiae at all, and the call still succeeds with an empty main set.
TEST(DerivedTemplates, SmallRecordsCheckNothingAndKeepTheExtractorKind) {
  struct Case {
    NInt extractorKind;
    NInt mask;
    bool withLightSet;
  };
  for (const Case c : {Case{256, 31, true}, Case{512, 1, true}, Case{256, 7, false}}) {
    SCOPED_TRACE(testing::Message() << "kind " << c.extractorKind << ", mask " << c.mask);
    const ObjectPtr source = c.withLightSet ? LargeRecord(c.extractorKind, c.mask) : EmptyRecord(200, 160, 2);
    // EmptyRecord takes neither the kind nor the mask, so both are set here; for LargeRecord this
    // repeats the same values.
    RecordFields(source).CbeffProductType = static_cast<uint16_t>(c.extractorKind);
    RecordFields(source).SubRecordMask = c.mask;
    HNObject hSmall = nullptr;
    ASSERT_EQ(NfeMakeSmallTemplate(source.get(), &hSmall), N_OK);
    const ObjectPtr small(hSmall);
    const NFRecord& fields = RecordFields(small);
    EXPECT_EQ(fields.CbeffProductType, c.extractorKind);
    EXPECT_EQ(fields.SubRecordMask, 0);
    EXPECT_EQ(fields.RidgeCountsType, RecordFields(source).RidgeCountsType);
    EXPECT_EQ(MinutiaeOf(fields.SubRecord), MinutiaeOf(RecordFields(source).LightSubRecord));
    EXPECT_EQ(fields.SubRecord.MinutiaeNeighbors.Count, RecordFields(source).LightSubRecord.MinutiaeNeighbors.Count);
    EXPECT_EQ(fields.InvertedSubRecord.Minutiae.Count, 0);
    // Starts as the opposite of the expected answer, so a call that wrote nothing would fail the
    // check.
    NBool isSmall = NFalse;
    ASSERT_EQ(NfeIsTemplateSmall(hSmall, &isSmall), N_OK);
    EXPECT_EQ(isSmall, NTrue);
  }
}

// Each case spoils one condition and keeps the other: kind 512 with the full mask 31, then kind
// 256 with mask 7. The message tells which check refused, since both return the same code.
TEST(DerivedTemplates, LightRecordsComeOnlyFromLargeFullRecords) {
  struct Case {
    NInt extractorKind;
    NInt mask;
    const char16_t* message;
  };
  for (const Case c : {Case{512, 31, u"The specified hRecord is not generated with non-light extractor"},
                       Case{256, 7, u"The specified hRecord is not large"}}) {
    const ObjectPtr source = LargeRecord(c.extractorKind, c.mask);
    HNObject hLight = nullptr;
    EXPECT_EQ(NfeMakeLightTemplate(source.get(), NFalse, NTrue, &hLight), N_E_ARGUMENT);
    EXPECT_EQ(testsupport::LastMessage(), c.message);
  }
}

}  // namespace
}  // namespace fingertest
