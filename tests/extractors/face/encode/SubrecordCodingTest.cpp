/*
 * Checks how jets become feature blocks that are appended to an NLRecord as subrecords.
 * NleEncodeShifted picks 9 x 9 sub-grids out of the 29 x 29 fine jets, while NleEncodeCoarse takes
 * 81 jets as they are. The expected blocks come from NleEncodeFeatures on jets gathered here, so
 * the tests check which jets are taken, their order and the record's fields, not the coding of the
 * bits.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "NLRecord.h"
#include "NObject.h"
#include "biorecords/NRecordLayouts.h"
#include "extractors/face/ExtractionTestSupport.h"
#include "extractors/face/TemplateTestSupport.h"
#include "face/encode/FeatureCoding.h"
#include "face/encode/SubrecordCoding.h"

namespace {

using facetest::kBlockSize;
using facetest::kJetLength;
// 2 * 14 + 1 points per axis, which has to match the MakeGrid(14, 5, 5) of the fixture.
constexpr int kFineSide = 29;

using Block = std::vector<NByte>;

std::vector<double> RandomJets(std::mt19937& rng, int points) {
  std::uniform_real_distribution<double> magnitude(0.5, 40.0);
  std::vector<double> jets(std::size_t(points) * kJetLength);
  for (int p = 0; p < points; ++p) {
    double squares = 0;
    for (int k = 1; k < kJetLength; ++k) {
      const double m = magnitude(rng);
      jets[p * kJetLength + k] = m;
      squares += m * m;
    }
    jets[p * kJetLength] = std::sqrt(squares);
  }
  return jets;
}

// The code of the 81 jets of the sub-grid starting at fine point `start`.
Block SubgridCode(const std::vector<double>& fine, int start, bool cluster) {
  std::vector<double> jets;
  for (int r = 0; r < 9; ++r) {
    for (int c = 0; c < 9; ++c) {
      // Every third fine point is 15 pixels on, the coarse step. Start 90 (row 3, column 3) ends
      // at row 27, column 27, still inside the 29 x 29 points. The jets are copied because coding
      // with the centres divides them in place.
      const auto first = fine.begin() + (start + 3 * r * kFineSide + 3 * c) * kJetLength;
      jets.insert(jets.end(), first, first + kJetLength);
    }
  }
  Block block(kBlockSize);
  EXPECT_EQ(NleEncodeFeatures(jets.data(), 81, 8, 16, cluster, block.data()), N_OK);
  return block;
}

class SubrecordCoding : public ::testing::Test {
 protected:
  SubrecordCoding() : fineGrid_(facetest::MakeGrid(14, 5, 5)), rng_(38) {
    // A borrowed pointer: fineGrid_ keeps the ownership.
    params_.FineGrid = fineGrid_.get();
    EXPECT_EQ(NLRecordCreate(0, &record_), N_OK);
    fine_ = RandomJets(rng_, kFineSide * kFineSide);
  }
  ~SubrecordCoding() override { NObjectFree(record_); }

  const NLRecord& Record() const { return *reinterpret_cast<const NLRecord*>(record_); }

  NleExtractParams params_ = facetest::DefaultExtractParams();
  facetest::GridPtr fineGrid_;
  std::mt19937 rng_;
  HNLRecord record_ = nullptr;
  std::vector<double> fine_;
};

TEST_F(SubrecordCoding, TranslationTypesAppendTheirSubgridsInOrder) {
  struct Case {
    NInt type;
    std::vector<int> starts;
  };
  // A start is row * 29 + column. 60 is (2, 2), the unshifted coarse grid; 31, 61, 59 and 89 shift
  // it one fine step up, right, left and down, and 30, 32, 88 and 90 diagonally. Types outside
  // 0..3 succeed and append nothing.
  const Case cases[] = {
      {0, {60}},
      {1, {60, 31, 61, 59, 89}},
      {2, {60, 30, 32, 88, 90}},
      {3, {60, 30, 32, 88, 90, 31, 61, 59, 89}},
      {4, {}},
      {-1, {}},
  };
  for (const NBool cluster : {0, 1}) {
    params_.UseClusterNormalization = cluster;
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "type " << c.type << ", cluster " << cluster);
      HNLRecord hRecord = nullptr;
      ASSERT_EQ(NLRecordCreate(0, &hRecord), N_OK);
      ASSERT_EQ(NleEncodeShifted(c.type, &params_, fine_.data(), hRecord), N_OK);
      const NLRecord* record = reinterpret_cast<const NLRecord*>(hRecord);
      nle::test::Subrecords expected;
      // fine_ is read again after the call and shared by the cases, so the comparison relies on
      // NleEncodeShifted leaving it unchanged.
      for (const int start : c.starts) expected.push_back(SubgridCode(fine_, start, cluster));
      EXPECT_EQ(nle::test::SubrecordsOf(record), expected);
      if (!c.starts.empty()) {
        EXPECT_EQ(record->SubrecordSize, kBlockSize);
        EXPECT_EQ(record->Tag, 1);
      }
      NObjectFree(hRecord);
    }
  }
}

TEST_F(SubrecordCoding, CoarseGridIsAlwaysDividedByTheCentres) {
  // The flag is off, yet the expected block below is coded with the centres on.
  params_.UseClusterNormalization = 0;
  std::vector<double> coarse = RandomJets(rng_, 81);
  std::vector<double> copy = coarse;
  Block expected(kBlockSize);
  ASSERT_EQ(NleEncodeFeatures(copy.data(), 81, 8, 16, 1, expected.data()), N_OK);
  ASSERT_EQ(NleEncodeCoarse(&params_, record_, coarse.data()), N_OK);
  EXPECT_EQ(nle::test::SubrecordsOf(&Record()), nle::test::Subrecords{expected});
  EXPECT_EQ(Record().SubrecordSize, kBlockSize);
  EXPECT_EQ(Record().Tag, 1);
  // The jets were divided in place.
  EXPECT_EQ(coarse, copy);
}

TEST_F(SubrecordCoding, FineGridOfAnotherShapeIsRefused) {
  facetest::GridPtr small = facetest::MakeGrid(4, 15, 15);
  params_.FineGrid = small.get();
  EXPECT_EQ(NleEncodeShifted(1, &params_, fine_.data(), record_), N_E_ARGUMENT);
  EXPECT_LAST_ERROR(N_E_ARGUMENT, u"pParams->FineGrid is invalid", u"pParams");
  // The refusal has to come before anything is appended.
  EXPECT_EQ(Record().Subrecords.Count, 0);
}

}  // namespace
