// The minutia-stage driver with the default parameters: the types a set
// from the inverted image stores, and bounded work on skeletons made from
// noise.
#include <gtest/gtest.h>

#include "extractors/finger/binarisation/BinaryTestImages.h"
#include "extractors/finger/drawing/MinutiaSets.h"
#include "finger/minutiae/MinutiaStage.h"

namespace fingertest {
namespace {

constexpr NInt kEightNeighborsWithIndexes = 6;

struct StageImages {
  TestImage binary;
  TestImage orientations;
  TestImage coherence;
  TestImage g;
  TestImage work;

  explicit StageImages(TestImage image)
      : binary(std::move(image)),
        orientations(binary.Width(), binary.Height(), 0),
        coherence(binary.Width(), binary.Height(), 200),
        g(binary.Width(), binary.Height(), 50),
        work(binary.Width(), binary.Height()) {}

  nfe::MinutiaStageImages Images() const {
    return {binary.Image(), orientations.Image(), coherence.Image(), g.Image(), work.Image()};
  }
};

// A stem of 40 pixels from the left forking into two diagonals of 25, or
// of the given lengths.
TestImage Fork(NInt stemLength = 40, NInt branchLength = 25) {
  return MakeImage(110, 80, [=](NInt x, NInt y) {
    const bool stem = y == 40 && x >= 60 - stemLength && x <= 60;
    const bool up = x > 60 && x <= 60 + branchLength && 40 - y == x - 60;
    const bool down = x > 60 && x <= 60 + branchLength && y - 40 == x - 60;
    return stem || up || down ? 0 : 255;
  });
}

std::vector<NInt> TypesAfterStage(bool invertTypes) {
  const ObjectPtr extractor = MakeExtractor();
  const ObjectPtr record = EmptyRecord(110, 80);
  StageImages images(Fork());
  const nfe::MinutiaStageOptions options{false, 100, 65535, 65535, invertTypes, false};
  EXPECT_EQ(nfe::NfeMinutiaStage(images.Images(), RecordFields(record), RecordFields(record).SubRecord,
                                 FieldsOf(extractor).Params, options),
            N_OK);
  std::vector<NInt> types;
  for (const Found& m : MinutiaeOf(RecordFields(record).SubRecord)) types.push_back(m.type);
  return types;
}

TEST(MinutiaStage, SetsOfTheInvertedImageStoreExchangedTypes) {
  // On the valley skeleton the same drawing is a valley bifurcation with
  // three valley endings: stored as a ridge ending and three bifurcations.
  const std::vector<NInt> ridge = TypesAfterStage(false);
  ASSERT_EQ(std::count(ridge.begin(), ridge.end(), 2), 1) << ::testing::PrintToString(ridge);
  ASSERT_EQ(std::count(ridge.begin(), ridge.end(), 1), 3) << ::testing::PrintToString(ridge);
  const std::vector<NInt> valley = TypesAfterStage(true);
  EXPECT_EQ(std::count(valley.begin(), valley.end(), 1), 1) << ::testing::PrintToString(valley);
  EXPECT_EQ(std::count(valley.begin(), valley.end(), 2), 3) << ::testing::PrintToString(valley);
}

TEST(MinutiaStage, TheLightVariantReadsTheLightParameters) {
  // A fork of 15 and 12 pixels: its endings are shorter than the full
  // EndMinLength (20) but not than the light one (9).
  const ObjectPtr extractor = MakeExtractor();
  const nfe::MinutiaStageOptions options{false, 100, 65535, 65535, false, false};
  const ObjectPtr full = EmptyRecord(110, 80);
  StageImages fullImages(Fork(15, 12));
  ASSERT_EQ(nfe::NfeMinutiaStage(fullImages.Images(), RecordFields(full), RecordFields(full).SubRecord,
                                 FieldsOf(extractor).Params, options),
            N_OK);
  const ObjectPtr light = EmptyRecord(110, 80);
  StageImages lightImages(Fork(15, 12));
  ASSERT_EQ(nfe::NfeLightMinutiaStage(lightImages.Images(), RecordFields(light), RecordFields(light).SubRecord,
                                      FieldsOf(extractor).LightParams, options),
            N_OK);
  const auto count = [](const ObjectPtr& record, NInt type) {
    const std::vector<Found> found = MinutiaeOf(RecordFields(record).SubRecord);
    return std::count_if(found.begin(), found.end(), [type](const Found& m) { return m.type == type; });
  };
  EXPECT_EQ(count(full, 1), 0);
  EXPECT_EQ(count(full, 2), 1);
  EXPECT_EQ(count(light, 1), 3);
  EXPECT_EQ(count(light, 2), 1);
}

TEST(MinutiaStage, AttributesFollowTheRecordsMinutiaFormat) {
  const ObjectPtr extractor = MakeExtractor();
  const ObjectPtr record = EmptyRecord(110, 80, kEightNeighborsWithIndexes);
  RecordFields(record).MinutiaFormat = NFMF_HAS_QUALITY | NFMF_HAS_G;
  StageImages images(Fork());
  const nfe::MinutiaStageOptions options{false, 100, 65535, 65535, false, true};
  ASSERT_EQ(nfe::NfeMinutiaStage(images.Images(), RecordFields(record), RecordFields(record).SubRecord,
                                 FieldsOf(extractor).Params, options),
            N_OK);
  const NFSubRecord& set = RecordFields(record).SubRecord;
  ASSERT_GT(set.Minutiae.Count, 0);
  for (NInt i = 0; i < set.Minutiae.Count; ++i) {
    EXPECT_EQ(set.Minutiae.Items[i].Quality, (200 * 200 + 255) / 510);
    EXPECT_EQ(set.Minutiae.Items[i].Curvature, 255);
    EXPECT_EQ(set.Minutiae.Items[i].G, 50);
    // Neighbours were selected and counted: every used slot names a
    // minutia or holds 255.
    const NFMinutiaNeighborList& r = set.MinutiaeNeighbors.Items[i];
    EXPECT_EQ(r.Count, 8);
    for (NInt s = 0; s < r.Count; ++s) {
      EXPECT_TRUE(r.Neighbors[s].Index == -1 ? r.Neighbors[s].RidgeCount == 255
                                             : r.Neighbors[s].Index < set.Minutiae.Count);
    }
  }
}

TEST(MinutiaStage, UntrustedSkeletonsEndWithBoundedLists) {
  // Noise, a checkerboard and an all-ridge image through every step, with
  // ridge counts of both kinds, and with the elimination here (the lists
  // never outgrow the largest count) or left to the pairing (every
  // detection gets its ridge counts).
  const ObjectPtr extractor = MakeExtractor();
  struct Case {
    const char* name;
    TestImage image;
  };
  Case cases[] = {{"noise", RandomBinary(160, 150, 0.5, 3)},
                  {"sparse noise", RandomBinary(160, 150, 0.2, 4)},
                  {"checkerboard", Checkerboard(160, 150)},
                  {"all ridge", TestImage(160, 150, 0)}};
  for (Case& c : cases) {
    for (const auto& [allPairs, eliminateHere] : {std::pair{false, true}, {true, true}, {false, false}}) {
      NfeParams params = FieldsOf(extractor).Params;
      params.RidgeCountsPWA = allPairs ? NTrue : NFalse;
      const ObjectPtr record = EmptyRecord(160, 150, kEightNeighborsWithIndexes);
      StageImages images{TestImage(c.image)};
      const nfe::MinutiaStageOptions options{false, 120, 65535, 65535, false, eliminateHere};
      ASSERT_EQ(nfe::NfeMinutiaStage(images.Images(), RecordFields(record), RecordFields(record).SubRecord, params,
                                     options),
                N_OK)
          << c.name;
      const NFSubRecord& set = RecordFields(record).SubRecord;
      if (eliminateHere) {
        EXPECT_LE(set.Minutiae.Count, 120) << c.name;
      }
      EXPECT_EQ(set.Minutiae.Count, set.MinutiaeNeighbors.Count) << c.name;
    }
  }
}

}  // namespace
}  // namespace fingertest
