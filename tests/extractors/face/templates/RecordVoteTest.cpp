/*
 * Checks the per-bit majority vote that merges several records into one. Random records go through
 * both NleVoteRecords and a slow bit-by-bit reference, and the two outputs must agree. Small
 * crafted records then pin down the order of ties, the fields set on the target and the refused
 * inputs. The target belongs to a template held by the test, which has to live until the target
 * has been read.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "extractors/face/TemplateTestSupport.h"
#include "face/templates/VoteRecords.h"

namespace nle {
namespace {

using test::RecordContent;
using test::Subrecords;
using test::TemplateHolder;

std::vector<const NLRecord*> RecordsOf(const TemplateHolder& holder) {
  std::vector<const NLRecord*> records;
  for (NInt i = 0; i < holder.RecordCount(); ++i) records.push_back(holder.Record(i));
  return records;
}

// The vote bit by bit in the order the ties alternate: byte position, then
// subrecord, then bit.
Subrecords NaiveVote(const std::vector<RecordContent>& contents) {
  const std::size_t n = contents.size();
  // The copy only gives the result its shape, as each byte is overwritten below. The other records
  // are indexed with the first one's sizes, so contents must be non-empty and equal in shape.
  Subrecords result = contents[0].subrecords;
  // One flag serves the whole vote and is not reset per byte or subrecord; starting false makes
  // the first tie set its bit.
  bool lastTieSet = false;
  for (std::size_t byte = 0; byte < result[0].size(); ++byte) {
    for (std::size_t s = 0; s < result.size(); ++s) {
      NByte voted = 0;
      for (int bit = 0; bit < 8; ++bit) {
        std::size_t count = 0;
        for (const RecordContent& content : contents)
          count += (content.subrecords[s][byte] >> bit) & 1;
        // Doubling the count avoids a fraction: 2 of 3 records are a majority, 2 of 4 are a tie.
        bool set = 2 * count > n;
        if (2 * count == n) set = lastTieSet = !lastTieSet;
        if (set) voted = static_cast<NByte>(voted | (1 << bit));
      }
      result[s][byte] = voted;
    }
  }
  return result;
}

// The caller passes output in so that the record behind *pTarget can still be read after the
// return.
Subrecords Vote(const std::vector<RecordContent>& contents, NLRecord** pTarget,
                TemplateHolder& output) {
  TemplateHolder input(contents);
  const std::vector<const NLRecord*> records = RecordsOf(input);
  HNLRecord hTarget = nullptr;
  EXPECT_EQ(NLTemplateAddRecord(output.get(), 0, &hTarget), N_OK);
  *pTarget = test::AsRecord(hTarget);
  EXPECT_EQ(NleVoteRecords(records.data(), static_cast<NInt>(records.size()), *pTarget), N_OK);
  return test::SubrecordsOf(*pTarget);
}

TEST(VoteRecords, SetsTheMajorityBitsOfAnyNumberOfRecords) {
  std::mt19937 random(7);
  // Odd counts cannot tie, so the even ones are what exercise the alternation on random data.
  for (std::size_t n = 1; n <= 19; ++n) {
    SCOPED_TRACE(n);
    std::vector<RecordContent> contents(n);
    for (RecordContent& content : contents) {
      content.subrecords.assign(3, std::vector<NByte>(5));
      for (auto& block : content.subrecords)
        for (NByte& byte : block) byte = static_cast<NByte>(random());
    }
    TemplateHolder output;
    NLRecord* target = nullptr;
    EXPECT_EQ(Vote(contents, &target, output), NaiveVote(contents));
  }
}

TEST(VoteRecords, TiesSetAndClearTheirBitsInTurnAcrossBytesAndSubrecords) {
  // Ties at bits 0, 1, 2 of subrecord 0 byte 0, bit 0 of subrecord 1 byte 0,
  // then bits 0 and 1 of subrecord 0 byte 1.
  const std::vector<RecordContent> contents = {{{{0x07, 0x03}, {0x01, 0x00}}},
                                               {{{0x00, 0x00}, {0x00, 0x00}}}};
  TemplateHolder output;
  NLRecord* target = nullptr;
  // The ties go set, clear, set (0x05), clear in subrecord 1, then set, clear (0x01).
  EXPECT_EQ(Vote(contents, &target, output), (Subrecords{{0x05, 0x01}, {0x00, 0x00}}));
}

TEST(VoteRecords, TakesTheRoundedMeanQualityAndTheGeneralizedProductType) {
  const std::vector<RecordContent> contents = {
      {{{1, 2}}, 100, 7}, {{{1, 2}}, 101, 7}, {{{1, 2}}, 200, 7}};
  TemplateHolder output;
  NLRecord* target = nullptr;
  EXPECT_EQ(Vote(contents, &target, output), (Subrecords{{1, 2}}));
  // 401 / 3 is 133.67, so truncating would give 133.
  EXPECT_EQ(target->Quality, 134);
  EXPECT_EQ(target->CbeffProductType, 0x0302);
  EXPECT_EQ(target->SubrecordSize, 2);
}

TEST(VoteRecords, RefusesRecordsOfAnotherShape) {
  TemplateHolder input({{{{1, 2}, {3, 4}}}, {{{1, 2}}}});
  const std::vector<const NLRecord*> records = RecordsOf(input);
  TemplateHolder output;
  HNLRecord hTarget = nullptr;
  ASSERT_EQ(NLTemplateAddRecord(output.get(), 0, &hTarget), N_OK);
  EXPECT_EQ(NleVoteRecords(records.data(), 2, test::AsRecord(hTarget)), N_E_ARGUMENT);
  EXPECT_EQ(test::LastErrorMessage(), u"ppRecords[i] is invalid");
  EXPECT_EQ(NleVoteRecords(records.data(), 0, test::AsRecord(hTarget)), N_E_ARGUMENT_OUT_OF_RANGE);
  EXPECT_EQ(NleVoteRecords(nullptr, 2, test::AsRecord(hTarget)), N_E_ARGUMENT_NULL);
}

}  // namespace
}  // namespace nle
