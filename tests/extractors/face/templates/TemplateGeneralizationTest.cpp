/*
 * Checks how the records of several templates are reduced to at most a wanted number. When they
 * fit they are copied; otherwise they are grouped by Hamming distance and each group is voted into
 * one record. The crafted records are small enough to work out the groups and votes by hand. The
 * remaining tests cover the product type rule, refused inputs, failing allocations and the
 * distance count itself.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "extractors/face/TemplateTestSupport.h"
#include "face/templates/Generalization.h"
#include "support/AllocationFaults.h"

namespace nle {
namespace {

using test::RecordContent;
using test::Subrecords;
using test::TemplateHolder;

// One template per record content.
class InputTemplates {
 public:
  // Each holder sits behind a unique_ptr and stays in holders_ as long as its raw handle is in
  // handles_; the two vectors run in parallel.
  explicit InputTemplates(const std::vector<RecordContent>& contents) {
    for (const RecordContent& content : contents) {
      holders_.push_back(std::make_unique<TemplateHolder>(std::vector<RecordContent>{content}));
      handles_.push_back(holders_.back()->get());
    }
  }

  // Const and repeatable, so the allocation test can build its inputs once and run just this call
  // under failing allocations.
  NResult GeneralizeInto(NInt maxRecords, HNLTemplate* pResult) const {
    return GeneralizeTemplates(maxRecords, static_cast<NInt>(handles_.size()), handles_.data(),
                               pResult);
  }

 private:
  std::vector<std::unique_ptr<TemplateHolder>> holders_;
  std::vector<HNLTemplate> handles_;
};

NResult Generalize(NInt maxRecords, const std::vector<RecordContent>& contents,
                   HNLTemplate* pResult) {
  // The input templates are destroyed on return, so a test reads its result after the sources are
  // gone.
  return InputTemplates(contents).GeneralizeInto(maxRecords, pResult);
}

TEST(Generalization, CopiesEveryRecordWhenTheyFit) {
  const std::vector<RecordContent> contents = {{{{1, 2}}, 10}, {{{3, 4}}, 20}, {{{5, 6}}, 30}};
  HNLTemplate hResult = nullptr;
  ASSERT_EQ(Generalize(4, contents, &hResult), N_OK);
  TemplateHolder result(hResult);
  ASSERT_EQ(result.RecordCount(), 3);
  for (NInt i = 0; i < 3; ++i) {
    EXPECT_EQ(test::SubrecordsOf(result.Record(i)), contents[i].subrecords);
    EXPECT_EQ(result.Record(i)->Quality, contents[i].quality);
  }
}

TEST(Generalization, GroupsThePairScannedLastAmongEqualDistances) {
  // Pairwise Hamming distances all 2: the second and third records merge
  // first, so the first stays alone and the other two are voted together.
  const std::vector<RecordContent> contents = {{{{0x01, 0}}}, {{{0x02, 0}}}, {{{0x04, 0}}}};
  HNLTemplate hResult = nullptr;
  ASSERT_EQ(Generalize(2, contents, &hResult), N_OK);
  TemplateHolder result(hResult);
  ASSERT_EQ(result.RecordCount(), 2);
  // The groups come out in the order of their first records. In the vote of 0x02 and 0x04 both
  // bits tie: bit 1 comes first and is set, bit 2 is cleared, which leaves 0x02.
  EXPECT_EQ(test::SubrecordsOf(result.Record(0)), (Subrecords{{0x01, 0}}));
  EXPECT_EQ(test::SubrecordsOf(result.Record(1)), (Subrecords{{0x02, 0}}));
}

TEST(Generalization, VotesAllRecordsIntoOneWhenOneIsWanted) {
  const std::vector<RecordContent> contents = {
      {{{0x0F, 0xF0}}}, {{{0x0E, 0xF0}}}, {{{0x07, 0x00}}}};
  HNLTemplate hResult = nullptr;
  ASSERT_EQ(Generalize(1, contents, &hResult), N_OK);
  TemplateHolder result(hResult);
  ASSERT_EQ(result.RecordCount(), 1);
  // Bits 0 and 3 of the first byte are each set in two of the three records, and the high half of
  // the second byte is too, so all of them survive.
  EXPECT_EQ(test::SubrecordsOf(result.Record(0)), (Subrecords{{0x0F, 0xF0}}));
}

TEST(Generalization, AcceptsProductTypesThatStartUnsetAndStayTheSame) {
  struct Case {
    std::vector<uint16_t> types;
    NResult expected;
  };
  // A zero type is accepted ahead of the first set one, but not after it: {0, 0x0302, 0x0302}
  // passes and {0x0302, 0} fails. With a limit of 4 the records would simply be copied, so the
  // rule holds without any vote.
  for (const Case& c : {Case{{0, 0x0302, 0x0302}, N_OK}, Case{{0x0302, 0}, N_E_ARGUMENT},
                        Case{{0x0302, 0x0303}, N_E_ARGUMENT}}) {
    std::vector<RecordContent> contents;
    for (const uint16_t type : c.types) contents.push_back({{{1, 2}}, 0, type});
    HNLTemplate hResult = nullptr;
    EXPECT_EQ(Generalize(4, contents, &hResult), c.expected);
    if (c.expected == N_OK) {
      NObjectFree(hResult);
    } else {
      EXPECT_EQ(hResult, nullptr);
      EXPECT_EQ(test::LastErrorMessage(), u"Inconsistent CbeffProductType field in the records");
    }
  }
}

TEST(Generalization, RefusesEmptyAndMissingTemplatesAndUnequalRecords) {
  TemplateHolder empty;
  HNLTemplate handles[] = {empty.get(), nullptr};
  HNLTemplate hResult = nullptr;
  EXPECT_EQ(GeneralizeTemplates(2, 1, handles, &hResult), N_E_ARGUMENT);
  EXPECT_EQ(test::LastErrorMessage(), u"arHTemplates[i] is invalid");
  // Starting at the second handle makes the single input a null one.
  EXPECT_EQ(GeneralizeTemplates(2, 1, handles + 1, &hResult), N_E_ARGUMENT_NULL);
  EXPECT_EQ(Generalize(1, {{{{1, 2}, {3, 4}}}, {{{1, 2}}}}, &hResult), N_E_ARGUMENT);
  EXPECT_EQ(test::LastErrorMessage(), u"ppRecords[i] is invalid");
  // Here the first record itself has no subrecords, so the message names index 0 instead of a
  // mismatch with a later record.
  EXPECT_EQ(Generalize(1, {{{}}}, &hResult), N_E_ARGUMENT);
  EXPECT_EQ(test::LastErrorMessage(), u"ppRecords[0] is invalid");
  EXPECT_EQ(hResult, nullptr);
}

TEST(Generalization, LeavesNothingBehindWhenAnAllocationFails) {
  const std::vector<RecordContent> contents = {
      {{{0x01, 0}, {3, 4}}}, {{{0x02, 0}, {3, 4}}}, {{{0x04, 0}, {3, 4}}}};
  // With three records, the limits 1, 2 and 3 take the three routes: one vote over all, grouping,
  // and plain copying.
  for (const NInt maxRecords : {1, 2, 3}) {
    SCOPED_TRACE(maxRecords);
    const InputTemplates inputs(contents);
    HNLTemplate hResult = nullptr;
    testsupport::EveryAllocationFails([&] { return inputs.GeneralizeInto(maxRecords, &hResult); },
                                      [&] { EXPECT_EQ(hResult, nullptr); });
    NObjectFree(hResult);
  }
}

TEST(Generalization, DistancesCountDifferingBitsOfWholeWords) {
  // 8 + 2 differing bits in the compared words; the odd trailing byte of each
  // subrecord is not compared and so counts as 8 differing bits, the same for
  // every pair.
  TemplateHolder input(
      {{{{0xFF, 0x00, 0xFF}, {0x01, 0x00, 0x00}}}, {{{0x00, 0x00, 0x00}, {0x00, 0x80, 0x00}}}});
  const NLRecord* records[] = {input.Record(0), input.Record(1)};
  // Two records form one pair, so a single float holds the whole output.
  float distance = 0;
  RecordDistances(records, 2, &distance);
  // 10 bits from the words plus 8 for each of the two trailing bytes, although those of the second
  // subrecord are equal.
  EXPECT_EQ(distance, 26.0f);
}

}  // namespace
}  // namespace nle
