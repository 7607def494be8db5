/*
 * Checks the ring index on hand-made rings, and then the search for singular points on orientation
 * fields computed from poles at known places. A field is built twice, per pixel and per block. The
 * block version feeds the search, which fills the candidate list in features_; grouping reads that
 * list with the pixel version and writes cores, deltas and double cores to the record. Some tests
 * put their own candidates into the list in place of the search, to reach groups that a model
 * field would not give reliably.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <numbers>
#include <vector>

#include "NFRecord.h"
#include "biorecords/NFRecordLayout.h"
#include "extractors/finger/FingerTestSupport.h"
#include "extractors/finger/TestImages.h"
#include "finger/singular/Candidates.h"
#include "finger/singular/CoreDirection.h"
#include "finger/singular/Grouping.h"
#include "finger/singular/RingIndex.h"

namespace fingertest {
namespace {

// Side of a block in pixels. Dividing a pixel position by it gives the block: the pole at (120,
// 110) lies in block (7, 6).
constexpr NInt kBlock = 16;

// Orientations use 128 units for a half turn, and the ring closes from its last entry to its
// first. Eight steps of 16 add up to 128, which is index 1; eight steps of 32 give 256 and index
// 2. In the last case the step from 16 to 80 is 64 units, a right angle, and the result is 0.
TEST(RingIndex, CountsHalfTurnsOfTheOrientation) {
  struct Case {
    std::vector<NByte> ring;
    NInt index;
  };
  const Case cases[] = {
      {{0, 16, 32, 48, 64, 80, 96, 112}, 1},
      {{112, 96, 80, 64, 48, 32, 16, 0}, -1},
      {{0, 32, 64, 96, 0, 32, 64, 96}, 2},
      {{40, 40, 41, 39, 40, 40, 40, 40}, 0},
      // A right angle between neighbours is ambiguous.
      {{0, 16, 80, 96, 112, 0, 10, 5}, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(nfe::NfeRingIndex(c.ring.data(), static_cast<NInt>(c.ring.size())), c.index);
  }
}

// The zero-pole model: the orientation turns by half of the angle around a
// core and back by half of it around a delta (y downwards).
struct Pole {
  double x;
  double y;
  // 1 for a core and -1 for a delta.
  double sign;
};

// Adds up the half angles of the poles and scales them to 128 units for a half turn. Straight
// below a single core atan2 gives a quarter turn, half of that is 45 degrees, and the result is
// 32.
NByte ModelOrientation(double x, double y, const std::vector<Pole>& poles) {
  double angle = 0;
  for (const Pole& pole : poles) angle += pole.sign * 0.5 * std::atan2(y - pole.y, x - pole.x);
  const double units = angle / std::numbers::pi * 128.0;
  // The remainder of a negative number is negative in C++, so 128 is added before the second
  // remainder: -32 becomes 96. A sum of exactly 128 becomes 0.
  return static_cast<NByte>(((std::lround(units) % 128) + 128) % 128);
}

struct ModelFields {
  TestImage pixels;
  TestImage blocks;
};

ModelFields ModelFieldsOf(NUInt width, NUInt height, const std::vector<Pole>& poles) {
  return {MakeImage(width, height, [&](NInt x, NInt y) { return ModelOrientation(x, y, poles); }),
          MakeImage(width / kBlock, height / kBlock, [&](NInt x, NInt y) {
            // Samples the field at the centre of the block; block 7 is taken at pixel 120.
            return ModelOrientation(x * kBlock + kBlock / 2.0, y * kBlock + kBlock / 2.0, poles);
          })};
}

class SingularPoints : public ::testing::Test {
 protected:
  // ASSERT macros contain a return and cannot be used in a constructor, so failures here are
  // reported with EXPECT.
  SingularPoints() {
    HNFRecord hRecord = nullptr;
    EXPECT_EQ(NFRecordCreate(500, 500, 500, 500, 0, &hRecord), N_OK);
    record_ = ObjectPtr(hRecord);
    EXPECT_EQ(nbase::ListInit(features_.SingularPoints), N_OK);
  }
  ~SingularPoints() override { nbase::ListFree(features_.SingularPoints); }

  NFRecord& Record() { return *reinterpret_cast<NFRecord*>(record_.get()); }

  // A failed ASSERT leaves only this helper, not the test that called it; the same holds for the
  // next two helpers.
  void Find(const ModelFields& fields) {
    ASSERT_EQ(nfe::NfeFindSingularCandidates(fields.blocks.Image(), &features_), N_OK);
  }
  void SetCandidates(const std::vector<nfe::NfeSingularPoint>& points) {
    // Drops what an earlier search or case left, so that the list holds just the given points.
    features_.SingularPoints.Count = 0;
    for (const auto& point : points) ASSERT_EQ(N_LIST_ADD(features_.SingularPoints, point), N_OK);
  }
  void Group(const ModelFields& fields, nfe::SingularPointSettings settings = kSettings) {
    ASSERT_EQ(nfe::NfeGroupSingularPoints(fields.pixels.Image(), &features_, &Record(), settings),
              N_OK);
  }

  // In order: block size, smoothing window, direction radius, and the largest x and y that may be
  // stored, here the last pixel of the 500 by 500 record.
  static constexpr nfe::SingularPointSettings kSettings{kBlock, 8, 20, 499, 499};
  nfe::NfeBlockedFeatures features_{};
  ObjectPtr record_;
};

TEST_F(SingularPoints, ZeroPoleFieldGivesItsCoreAndDeltaInTheirBlocks) {
  const ModelFields fields = ModelFieldsOf(320, 320, {{120, 110, 1}, {210, 230, -1}});
  Find(fields);
  ASSERT_GT(features_.SingularPoints.Count, 0);
  for (NInt i = 0; i < features_.SingularPoints.Count; ++i) {
    const nfe::NfeSingularPoint& point = features_.SingularPoints.Items[i];
    const bool nearCore =
        std::abs(point.x - 120 / kBlock) <= 1 && std::abs(point.y - 110 / kBlock) <= 1;
    const bool nearDelta =
        std::abs(point.x - 210 / kBlock) <= 1 && std::abs(point.y - 230 / kBlock) <= 1;
    // Several candidates may surround one pole, but each must lie within a block of a pole and
    // have that pole's kind.
    EXPECT_TRUE(nearCore ? point.kind == nfe::nfeskCore
                         : nearDelta && point.kind == nfe::nfeskDelta)
        << "candidate " << point.x << "," << point.y << " kind " << point.kind;
  }
  Group(fields);
  ASSERT_EQ(Record().Cores.Count, 1);
  ASSERT_EQ(Record().Deltas.Count, 1);
  EXPECT_EQ(Record().DoubleCores.Count, 0);
  const NFCore core = Record().Cores.Items[0];
  const NFDelta delta = Record().Deltas.Items[0];
  EXPECT_EQ(core.X / kBlock, 120 / kBlock);
  EXPECT_EQ(core.Y / kBlock, 110 / kBlock);
  EXPECT_EQ(delta.X / kBlock, 210 / kBlock);
  EXPECT_EQ(delta.Y / kBlock, 230 / kBlock);
  // The loop opens along the ray whose own orientation runs along it: with
  // the delta turning the field near the core by c, the ray at angle 2c.
  const double turn = -0.5 * std::atan2(110.0 - 230.0, 120.0 - 210.0);
  const NInt opening = static_cast<NInt>(std::lround(2 * turn / (2 * std::numbers::pi) * 256));
  // Wraps the difference into -128 to 127, so that angles on both sides of 0 compare as close: 250
  // becomes -6.
  const NInt difference = ((core.Angle - opening) % 256 + 384) % 256 - 128;
  EXPECT_LE(std::abs(difference), 8) << core.Angle << " against " << opening;
  EXPECT_EQ(delta.Angle1, -1);
  EXPECT_EQ(delta.Angle2, -1);
  EXPECT_EQ(delta.Angle3, -1);
}

// The poles are 12 pixels apart and share block (9, 10), so a ring around them sees two half
// turns. The result is expected within a block of their midpoint, (152, 168).
TEST_F(SingularPoints, DoubleCoreOfTwoNearbyCores) {
  const ModelFields fields = ModelFieldsOf(320, 320, {{146, 168, 1}, {158, 168, 1}});
  Find(fields);
  Group(fields);
  EXPECT_EQ(Record().Cores.Count, 0);
  ASSERT_EQ(Record().DoubleCores.Count, 1);
  EXPECT_NEAR(Record().DoubleCores.Items[0].X, 152, kBlock);
  EXPECT_NEAR(Record().DoubleCores.Items[0].Y, 168, kBlock);
}

TEST_F(SingularPoints, SmallBlockFieldsHaveNoCandidates) {
  const ModelFields fields = ModelFieldsOf(4 * kBlock, 9 * kBlock, {{40, 70, 1}});
  // A stale count that the search must clear even when the field, four blocks wide, is too small
  // to give candidates.
  features_.SingularPoints.Count = 3;
  Find(fields);
  EXPECT_EQ(features_.SingularPoints.Count, 0);
}

// Candidates are given as block x, block y and kind, with 1 for a core and 3 for a delta. Blocks
// that touch, also at a corner, form one group. In the third case the touching core and delta are
// both dropped, and only the delta at (12, 12) remains.
TEST_F(SingularPoints, GroupsOfCandidates) {
  const ModelFields fields = ModelFieldsOf(320, 320, {{120, 110, 1}});
  struct Case {
    const char* name;
    std::vector<nfe::NfeSingularPoint> candidates;
    NInt cores;
    NInt deltas;
  };
  const Case cases[] = {
      {"diagonal cores merge", {{7, 6, 1}, {8, 7, 1}}, 1, 0},
      {"apart they do not", {{7, 6, 1}, {9, 6, 1}}, 2, 0},
      {"a mixed group is dropped", {{7, 6, 1}, {8, 6, 3}, {12, 12, 3}}, 0, 1},
      {"kind 0 is never written", {{7, 6, 0}, {8, 6, 1}}, 0, 0},
  };
  // The cases share one record, so the counts also show that grouping replaces earlier results
  // instead of adding to them.
  for (const Case& c : cases) {
    SetCandidates(c.candidates);
    Group(fields);
    EXPECT_EQ(Record().Cores.Count, c.cores) << c.name;
    EXPECT_EQ(Record().Deltas.Count, c.deltas) << c.name;
  }
}

TEST_F(SingularPoints, StorableRangeDirectionRadiusAndLargestWindow) {
  const ModelFields fields = ModelFieldsOf(320, 320, {{120, 110, 1}});
  SetCandidates({{7, 6, 1}});
  // Block 7 starts at pixel 112, which is already past the limit of 100, so the core is left out.
  Group(fields, {kBlock, 8, 20, 100, 499});
  EXPECT_EQ(Record().Cores.Count, 0) << "beyond the largest storable x";
  Group(fields, {kBlock, 8, 0, 499, 499});
  ASSERT_EQ(Record().Cores.Count, 1);
  EXPECT_EQ(Record().Cores.Items[0].Angle, -1) << "radius 0 has no circle";

  // The largest storable window is taken as the block size, which keeps
  // every read inside the image (the sanitizer build checks it).
  Group(fields, {kBlock, kBlock, 20, 499, 499});
  // Copied by value, because the next grouping rewrites the list.
  const NFCore atBlockSize = Record().Cores.Items[0];
  Group(fields, {kBlock, INT_MAX, INT_MAX, 499, 499});
  ASSERT_EQ(Record().Cores.Count, 1);
  EXPECT_EQ(Record().Cores.Items[0].X, atBlockSize.X);
  EXPECT_EQ(Record().Cores.Items[0].Y, atBlockSize.Y);

  // A candidate in block column 1 is too close to the border and is refused with an error. The
  // function is called directly because Group expects N_OK.
  SetCandidates({{1, 6, 1}});
  EXPECT_EQ(nfe::NfeGroupSingularPoints(fields.pixels.Image(), &features_, &Record(), kSettings),
            N_E_ARGUMENT);
}

}  // namespace
}  // namespace fingertest
