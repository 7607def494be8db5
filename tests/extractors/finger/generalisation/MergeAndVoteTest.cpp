#include <gtest/gtest.h>

#include <vector>

#include "biorecords/NFRecordLayout.h"
#include "extractors/finger/FingerTestSupport.h"
#include "finger/generalisation/MergeMinutiae.h"
#include "finger/generalisation/RidgeCountVote.h"

namespace fingertest {
namespace {

NFRecord& RecordFields(const ObjectPtr& record) {
  return *reinterpret_cast<NFRecord*>(record.get());
}

// A 500 x 500 finger record at 500 ppi holding the minutiae.
ObjectPtr HandMadeRecord(const std::vector<NFMinutia>& minutiae) {
  HNFRecord hRecord = nullptr;
  EXPECT_EQ(NFRecordCreate(500, 500, 500, 500, 0, &hRecord), N_OK);
  ObjectPtr record(hRecord);
  EXPECT_EQ(NFRecordSetMinutiaFormat(hRecord, NFMF_HAS_QUALITY | NFMF_HAS_CURVATURE | NFMF_HAS_G),
            N_OK);
  for (const NFMinutia& minutia : minutiae) EXPECT_EQ(NFRecordAddMinutia(hRecord, &minutia), N_OK);
  EXPECT_EQ(NFSubRecordUpdate(&RecordFields(record).SubRecord.header), N_OK);
  return record;
}

NFMinutia At(uint16_t x, uint16_t y, NInt type, NByte angle, NByte quality) {
  return {x, y, type, angle, quality, 20, 30};
}

struct MemberList {
  NList<nfe::MemberArray> list{INT32_MAX, -2, 0, 0, 0, nullptr};
  ~MemberList() { nbase::ListFree(list); }
};

// Three records of three minutiae, aligned by identity: minutia 0 in all
// three, minutia 1 in all three with types 1, 2 and 0, minutia 2 in the
// base only.
class MergeOfThree : public testing::Test {
 protected:
  void SetUp() override {
    records_.push_back(
        HandMadeRecord({At(100, 100, 1, 10, 40), At(300, 300, 1, 100, 40), At(400, 50, 2, 0, 40)}));
    records_.push_back(HandMadeRecord({At(110, 100, 1, 250, 50), At(300, 300, 2, 100, 40)}));
    records_.push_back(HandMadeRecord({At(100, 110, 2, 20, 60), At(300, 300, 0, 100, 40)}));
    identity_ = {};
    identity_.PairCount = 2;
    identity_.Pairs = pairs_;
    inputs_.pairs.recordCount = 3;
    inputs_.pairs.blocks[0][1] = &identity_;
    inputs_.pairs.blocks[0][2] = &identity_;
    inputs_.base = 0;
    for (int i = 0; i < 3; ++i) inputs_.subRecords[i] = &RecordFields(records_[i]).SubRecord;
    inputs_.width = 500;
    inputs_.height = 500;
    inputs_.horzResolution = 500;
    inputs_.vertResolution = 500;
    result_ = HandMadeRecord({});
  }

  std::vector<ObjectPtr> records_;
  NfmMinutiaPair pairs_[2] = {{0, 0}, {1, 1}};
  NfmSubRecordMatch identity_;
  nfe::MergeInputs inputs_{};
  ObjectPtr result_;
};

TEST_F(MergeOfThree, KeepsWhatTwoThirdsAgreeOnWithRoundedMeans) {
  MemberList members;
  NFSubRecord& merged = RecordFields(result_).SubRecord;
  RecordFields(records_[0]).SubRecord.G = 77;
  ASSERT_EQ(nfe::NfeMergeMinutiae(inputs_, &merged, &members.list), N_OK);
  EXPECT_EQ(merged.G, 77);
  // Minutia 2 has one member of three and is dropped.
  ASSERT_EQ(merged.Minutiae.Count, 2);
  ASSERT_EQ(merged.MinutiaeNeighbors.Count, 2);
  ASSERT_EQ(members.list.Count, 2);
  const NFMinutia& first = merged.Minutiae.Items[0];
  // (3 + 2 x 310) / 6 = 103 both ways; directions 10, 250 and 20 average 8.
  EXPECT_EQ(first.X, 103);
  EXPECT_EQ(first.Y, 103);
  EXPECT_EQ(first.Angle, 8);
  // Types 1, 1, 2 give 1; qualities 40, 50, 60 give 50.
  EXPECT_EQ(first.Type, 1);
  EXPECT_EQ(first.Quality, 50);
  EXPECT_EQ(first.Curvature, 20);
  // Types 1, 2 and 0 (one each): the other types tie the largest count.
  EXPECT_EQ(merged.Minutiae.Items[1].Type, 0);
  EXPECT_EQ(merged.MinutiaeNeighbors.Items[1].Count, 0);
  EXPECT_EQ(merged.MinutiaeNeighbors.Items[1].Neighbors[15].Index, -1);
  EXPECT_EQ(merged.MinutiaeNeighbors.Items[1].Neighbors[15].RidgeCount, 255);
  EXPECT_EQ(members.list.Items[1].index[2], 1);
}

TEST_F(MergeOfThree, MembersAreTurnedIntoTheBaseFrame) {
  // The base's alignment with record 2: a quarter turn and a shift.
  NfmSubRecordMatch quarter{};
  quarter.Rotation = 64;
  quarter.TranslationX = 200;
  quarter.PairCount = 2;
  quarter.Pairs = pairs_;
  NFSubRecord& turned = RecordFields(records_[2]).SubRecord;
  // x' = 200 - y, y' = x: record 2's second minutia, moved to (50, 150),
  // lands at (50, 50).
  turned.Minutiae.Items[1].X = 50;
  turned.Minutiae.Items[1].Y = 150;
  turned.Minutiae.Items[1].Angle = 36;
  inputs_.pairs.blocks[0][2] = &quarter;
  MemberList members;
  NFSubRecord& merged = RecordFields(result_).SubRecord;
  ASSERT_EQ(nfe::NfeMergeMinutiae(inputs_, &merged, &members.list), N_OK);
  ASSERT_EQ(merged.Minutiae.Count, 2);
  // (300 + 300 + 50) / 3 and (300 + 300 + 50) / 3, rounded: 217.
  EXPECT_EQ(merged.Minutiae.Items[1].X, 217);
  EXPECT_EQ(merged.Minutiae.Items[1].Y, 217);
  // 36 + 64 = 100 like the others.
  EXPECT_EQ(merged.Minutiae.Items[1].Angle, 100);
}

TEST_F(MergeOfThree, RidgeCountsAreVotedSmallestOfTheMostVoted) {
  MemberList members;
  NFSubRecord& merged = RecordFields(result_).SubRecord;
  ASSERT_EQ(nfe::NfeMergeMinutiae(inputs_, &merged, &members.list), N_OK);
  ASSERT_EQ(merged.Minutiae.Count, 2);
  // Slot 0 of each merged minutia names the other.
  for (NInt u = 0; u < 2; ++u) {
    merged.MinutiaeNeighbors.Items[u].Count = 1;
    merged.MinutiaeNeighbors.Items[u].Neighbors[0] = {1 - u, 255};
  }
  // The records' own lists: minutia 0 counts 4, 6, 4 to minutia 1; minutia
  // 1 counts 5, 3 and unknown to minutia 0.
  constexpr NInt kCounts[3][2] = {{4, 5}, {6, 3}, {4, 255}};
  for (int r = 0; r < 3; ++r) {
    NFSubRecord& input = RecordFields(records_[r]).SubRecord;
    ASSERT_GE(input.MinutiaeNeighbors.Count, 2);
    for (NInt f = 0; f < 2; ++f)
      input.MinutiaeNeighbors.Items[f].Neighbors[0] = {1 - f, kCounts[r][f]};
  }
  const NFSubRecord* inputs[] = {inputs_.subRecords[0], inputs_.subRecords[1],
                                 inputs_.subRecords[2]};
  nfe::NfeVoteRidgeCounts(merged, 3, inputs, members.list);
  EXPECT_EQ(merged.MinutiaeNeighbors.Items[0].Neighbors[0].RidgeCount, 4);
  EXPECT_EQ(merged.MinutiaeNeighbors.Items[1].Neighbors[0].RidgeCount, 3);
}

}  // namespace
}  // namespace fingertest
