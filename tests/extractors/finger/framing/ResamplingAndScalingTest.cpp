// Resampling of a box at every ratio kind, the mapping of feature lists
// between record and processing pixels, and the returned image's frame.
#include <gtest/gtest.h>

#include <cmath>

#include "extractors/finger/TestImages.h"
#include "extractors/finger/drawing/MinutiaSets.h"
#include "extractors/finger/framing/FramingTestSupport.h"
#include "finger/framing/FeatureScaling.h"
#include "finger/framing/Resampling.h"
#include "finger/framing/ReturnedImage.h"
#include "nbase/NList.h"
#include "finger/minutiae/MinutiaLists.h"

namespace fingertest {
namespace {

// The bilinear formula with its weights taken in floating point.
NInt BilinearAt(const TestImage& source, nfe::FrameBox box, NInt i, NInt j, NInt dw, NInt dh) {
  // Finds the two source places for output index k and the weight of the second, out of 256.
  // Shrinking 40 to 17, k = 1 lies at 2.353, which gives places 2 and 3 and weight 90.
  const auto tap = [](NInt k, NInt s, NInt d, NInt& index, NInt& next) {
    const double position = static_cast<double>(k) * s / d;
    index = static_cast<NInt>(std::floor(position));
    // Held at the last place, so the final output pixels don't read outside the box.
    next = std::min(index + 1, s - 1);
    const auto weight = static_cast<NInt>(std::lround(256.0 * (position - index)));
    // When the lengths differ, a position that falls exactly on a source pixel weighs both places
    // equally. Output 0 therefore mixes places 0 and 1, and halving one side averages pairs. With
    // equal lengths the weight stays 0 and the line is copied.
    return weight == 0 && s != d ? 128 : weight;
  };
  NInt e = 0, e1 = 0, p = 0, p1 = 0;
  const NInt f = tap(i, box.height, dh, e, e1);
  const NInt g = tap(j, box.width, dw, p, p1);
  const auto s = [&](NInt r, NInt c) { return static_cast<NInt>(source.At(box.x + c, box.y + r)); };
  // The weights of each direction add up to 256, so the four products add up to 65536, and 32768
  // rounds half up.
  return (f * (g * s(e1, p1) + (256 - g) * s(e1, p)) + (256 - f) * ((256 - g) * s(e, p) + g * s(e, p1)) + 32768) /
         65536;
}

TEST(Resampling, EachRatioUsesItsKernel) {
  const TestImage source = RandomImage(70, 60, 21);
  // The box lies away from the image's origin and edges, so a kernel that ignores its offset reads
  // other pixels and fails.
  const nfe::FrameBox box{6, 4, 40, 48};
  const auto at = [&](NInt r, NInt c) { return static_cast<NInt>(source.At(box.x + c, box.y + r)); };
  struct Case {
    NUInt width, height;
    std::function<NInt(NInt i, NInt j)> expected;
  };
  const Case cases[] = {
      {40, 48, [&](NInt i, NInt j) { return at(i, j); }},
      {20, 24,
       [&](NInt i, NInt j) {
         return (at(2 * i, 2 * j) + at(2 * i, 2 * j + 1) + at(2 * i + 1, 2 * j) + at(2 * i + 1, 2 * j + 1) + 2) / 4;
       }},
      {10, 12,
       [&](NInt i, NInt j) {
         // Starting at 8, half of 16, rounds the mean of the block half up.
         NInt sum = 8;
         for (NInt dy = 0; dy < 4; ++dy) {
           for (NInt dx = 0; dx < 4; ++dx) sum += at(4 * i + dy, 4 * j + dx);
         }
         return sum / 16;
       }},
      {80, 96,
       [&](NInt i, NInt j) {
         const NInt si = i / 2, sj = j / 2;
         // The outer ring of source pixels is copied, because the block above and to the left, or
         // its mirror, isn't complete there. Rows 1 to 46 of 48 and columns 1 to 38 of 40 are
         // interpolated.
         if (si < 1 || si > 46 || sj < 1 || sj > 38) return at(si, sj);
         // The source pixel at the output pixel's own corner of the block
         // above and to the left weighs 9, its neighbours in the block 3,
         // the opposite one 1.
         const NInt r = si - 1 + i % 2, c = sj - 1 + j % 2;
         // The two rows of the block are si - 1 and si, so subtracting r from their sum gives the
         // other one. For i = 3, si is 1, r is 1 and rOther is 0; columns work the same way.
         const NInt rOther = 2 * si - 1 - r, cOther = 2 * sj - 1 - c;
         return (9 * at(r, c) + 3 * at(r, cOther) + 3 * at(rOther, c) + at(rOther, cOther) + 8) / 16;
       }},
      {33, 17, [&](NInt i, NInt j) { return BilinearAt(source, box, i, j, 33, 17); }},
      {55, 70, [&](NInt i, NInt j) { return BilinearAt(source, box, i, j, 55, 70); }},
      {20, 48, [&](NInt i, NInt j) { return BilinearAt(source, box, i, j, 20, 48); }},
  };
  for (const Case& c : cases) {
    TestImage destination(c.width, c.height);
    ASSERT_EQ(nfe::NfeResample(SourceOf(source), box, destination.Image()), N_OK);
    for (NUInt i = 0; i < c.height; ++i) {
      for (NUInt j = 0; j < c.width; ++j) {
        // At takes the column first, while the expected formulas take the row first. The assertion
        // stops at the first wrong pixel instead of reporting thousands.
        ASSERT_EQ(destination.At(j, i), c.expected(static_cast<NInt>(i), static_cast<NInt>(j)))
            << c.width << " x " << c.height << " at " << j << ", " << i;
      }
    }
  }
  TestImage destination(4, 4);
  // A box without width is refused, not treated as an empty success.
  EXPECT_EQ(nfe::NfeResample(SourceOf(source), {0, 0, 0, 5}, destination.Image()), N_E_ARGUMENT);
}

// Puts a feature in each of three minutia lists and one core, all at different coordinates, so a
// list that is skipped or given the wrong scale can be told from the others. The minutia at (0, 0)
// tests the lower limit.
ObjectPtr RecordWithFeatures() {
  ObjectPtr record = EmptyRecord(800, 800);
  NFRecord& fields = RecordFields(record);
  EXPECT_EQ(nfe::AppendMinutia(&fields.SubRecord, MinutiaAt(0, 0, 1, 0)), N_OK);
  EXPECT_EQ(nfe::AppendMinutia(&fields.AuxInvertedSubRecord, MinutiaAt(301, 77, 2, 0)), N_OK);
  EXPECT_EQ(nfe::AppendMinutia(&fields.LightSubRecord, MinutiaAt(120, 41, 1, 0)), N_OK);
  const NFCore core{400, 13, 0};
  EXPECT_EQ(N_LIST_ADD(fields.Cores, core), N_OK);
  return record;
}

TEST(FeatureScaling, ListsMoveWithTheirOwnScaleAndComeBack) {
  const ObjectPtr record = RecordWithFeatures();
  NFRecord& fields = RecordFields(record);
  // A 1000 pixels per inch image cropped at (10, 4), processed at 500; the
  // light lists at 250 from (5, 2).
  nfe::NfeScaleToProcessing(fields, {1000, 1000, 10, 4}, {500, 500, 5, 2});
  EXPECT_EQ(fields.SubRecord.Minutiae.Items[0].X, 0);  // clamped: it lay left of the box
  // The record is at 500 pixels per inch, so 1000 doubles a coordinate before the crop offset is
  // taken off: 301 * 2 - 10 = 592. The light list has scale 1 and loses only its own offset.
  EXPECT_EQ(fields.AuxInvertedSubRecord.Minutiae.Items[0].X, 602 - 10);
  EXPECT_EQ(fields.AuxInvertedSubRecord.Minutiae.Items[0].Y, 154 - 4);
  EXPECT_EQ(fields.LightSubRecord.Minutiae.Items[0].X, 120 - 5);
  EXPECT_EQ(fields.LightSubRecord.Minutiae.Items[0].Y, 41 - 2);
  EXPECT_EQ(fields.Cores.Items[0].X, 790);
  nfe::NfeScaleToRecord(fields, {1000, 1000, 10, 4}, {500, 500, 5, 2});
  // The way back adds the offset before it divides: (592 + 10) / 2 = 301. The minutia at the
  // origin isn't compared, since clamping lost its true position.
  EXPECT_EQ(fields.AuxInvertedSubRecord.Minutiae.Items[0].X, 301);
  EXPECT_EQ(fields.AuxInvertedSubRecord.Minutiae.Items[0].Y, 77);
  EXPECT_EQ(fields.LightSubRecord.Minutiae.Items[0].X, 120);
  EXPECT_EQ(fields.Cores.Items[0].Y, 13);

  const ObjectPtr origin = RecordWithFeatures();
  // Both directions run in turn on the same record. Without a crop offset, the origin must stay at
  // 0 at either scale.
  for (int pass = 0; pass < 2; ++pass) {
    if (pass == 0) nfe::NfeScaleToProcessing(RecordFields(origin), {500, 500, 0, 0}, {250, 250, 0, 0});
    else nfe::NfeScaleToRecord(RecordFields(origin), {500, 500, 0, 0}, {250, 250, 0, 0});
    EXPECT_EQ(RecordFields(origin).SubRecord.Minutiae.Items[0].X, 0);
    EXPECT_EQ(RecordFields(origin).SubRecord.Minutiae.Items[0].Y, 0);
  }
}

TEST(FeatureScaling, BoxGrowsToHoldEveryFeature) {
  const ObjectPtr record = RecordWithFeatures();
  nfe::FrameBox box{100, 20, 10, 10};
  // At 750 pixels per inch the core (400, 13) is at 600, 19.5 and the
  // minutia (0, 0) at the origin.
  nfe::NfeExtendBoxToFeatures(RecordFields(record), 750, 750, &box);
  EXPECT_EQ(box.x, 0);
  EXPECT_EQ(box.y, 0);
  // The box must contain the core's own pixel, so columns 0 to 600 make a width of 601. The box
  // also grows left and up to reach the origin while keeping its former area inside.
  EXPECT_EQ(box.width, 601);
  EXPECT_EQ(box.height, 117);  // minutia at y 77 -> 115.5, ceiling 116
}

TEST(ReturnedImage, PlacedBlockScalesTheProcessedImageInAWhiteFrame) {
  // Each value names its source pixel, tens for the row and units for the column, so a wrong
  // output value tells where it was read.
  const TestImage processed = MakeImage(4, 3, [](NInt x, NInt y) { return 10 * y + x; });
  TestImage output(20, 12, 7);
  const NSizeType stride = 20;
  ASSERT_EQ(nfe::NfeFrameReturnedImage(processed.Image(), {3, 2, 8, 9}, 18, 12, stride, &output.At(0, 0)), N_OK);
  for (NUInt y = 0; y < 12; ++y) {
    for (NUInt x = 0; x < 18; ++x) {
      const bool inside = x >= 3 && x < 11 && y >= 2 && y < 11;
      // Pixel (7, 6) takes row 4 * 3 / 9 = 1 and column 4 * 4 / 8 = 2 and so must be 12.
      // Everything outside the placed block is white.
      EXPECT_EQ(output.At(x, y), inside ? 10 * ((y - 2) * 3 / 9) + (x - 3) * 4 / 8 : 255) << x << ", " << y;
    }
    EXPECT_EQ(output.At(18, y), 7);  // the stride's padding stays
  }
  // A block from 12 with width 8 ends at 20, past the frame's width of 18, and is refused even
  // though the stride would have room for it.
  EXPECT_EQ(nfe::NfeFrameReturnedImage(processed.Image(), {12, 2, 8, 9}, 18, 12, stride, &output.At(0, 0)),
            N_E_ARGUMENT);
}

// Widths that do not divide each other, growing and shrinking: every placed
// column takes the processed column floor(x * processed / placed).
TEST(ReturnedImage, PlacedColumnsTakeTheFloorOfTheScaledColumn) {
  const NUInt placedWidths[] = {1, 3, 7, 11, 13, 29};
  for (const NUInt processedWidth : {1u, 5u, 7u, 13u}) {
    const TestImage processed = MakeImage(processedWidth, 1, [](NInt x, NInt) { return x; });
    for (const NUInt placedWidth : placedWidths) {
      TestImage output(placedWidth, 1, 7);
      const auto width = static_cast<NInt>(placedWidth);
      // One row with a stride equal to the width leaves the column mapping as the only thing that
      // varies.
      ASSERT_EQ(nfe::NfeFrameReturnedImage(processed.Image(), {0, 0, width, 1}, width, 1, placedWidth,
                                           &output.At(0, 0)),
                N_OK);
      for (NUInt x = 0; x < placedWidth; ++x) {
        // Multiplying before dividing keeps the fraction: for 5 onto 7, column 4 takes 20 / 7 = 2
        // and column 6 takes 30 / 7 = 4, the last one.
        EXPECT_EQ(output.At(x, 0), x * processedWidth / placedWidth)
            << processedWidth << " onto " << placedWidth << ", column " << x;
      }
    }
  }
}

}  // namespace
}  // namespace fingertest
