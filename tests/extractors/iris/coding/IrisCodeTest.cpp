/*
 * Encodes synthetic strips into a record and checks the two features that come out: their sizes,
 * their bits and that repeated or parallel runs agree. Encode runs the stage on a record of its
 * own and copies mask, bytes and shapes out before that record is freed, so the tests compare
 * plain values. Masked cells are followed through the widening of the mask and the pseudo-random
 * bits that replace them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <thread>
#include <vector>

#include "NERecord.h"
#include "NObject.h"
#include "iris/coding/IrisCode.h"

namespace {

// A record to append features to, freed with the test.
class ScopedRecord {
 public:
  // EXPECT, because the ASSERT macros return from the function and do not compile in a
  // constructor.
  ScopedRecord() { EXPECT_EQ(NERecordCreate(320, 280, 0, &handle_), N_OK); }
  ~ScopedRecord() { NObjectFree(handle_); }
  // A copy would free the same handle a second time.
  ScopedRecord(const ScopedRecord&) = delete;
  ScopedRecord& operator=(const ScopedRecord&) = delete;

  NERecord* get() const { return reinterpret_cast<NERecord*>(handle_); }
  // Copies SizeA bytes per row times SizeB rows, so the result stays valid after the record is
  // gone.
  std::vector<NByte> Feature(NInt index) const {
    const NEFeature& feature = get()->Features.Items[index];
    return {feature.Data, feature.Data + std::size_t{feature.SizeA} * feature.SizeB};
  }

 private:
  HNERecord handle_ = nullptr;
};

// Texture with no outliers: a wave around the strip whose phase drifts from
// row to row; it wraps seamlessly when the width is a multiple of 16.
std::vector<NByte> TexturedStrip(NInt width, NInt height) {
  std::vector<NByte> strip(static_cast<std::size_t>(width) * height);
  for (NInt j = 0; j < height; ++j) {
    for (NInt i = 0; i < width; ++i) {
      // Values run from 68 to 188, so the cast to a byte never overflows.
      const double value = 128 + 60 * std::sin(i * std::numbers::pi / 8 + j * 0.3);
      strip[static_cast<std::size_t>(j) * width + i] = static_cast<NByte>(value);
    }
  }
  return strip;
}

// The shapes are kept for SizeA and SizeB; the bytes to compare are in full and half, which do not
// depend on the record's lifetime.
struct Encoded {
  std::vector<NByte> mask;
  std::vector<NByte> full;
  std::vector<NByte> half;
  NEFeature fullShape;
  NEFeature halfShape;
};

// The mask comes by value because the stage widens it in place: the caller's mask stays as it was
// and the widened one is returned.
Encoded Encode(const std::vector<NByte>& strip, std::vector<NByte> mask, NInt width,
               NInt height) {
  ScopedRecord record;
  EXPECT_EQ(nee::NeeEncodeStage(strip.data(), mask.data(), width, height, record.get()), N_OK);
  // Feature 0 is the full code and feature 1 the half code; the return below relies on this order.
  EXPECT_EQ(record.get()->Features.Count, 2);
  return {mask, record.Feature(0), record.Feature(1), record.get()->Features.Items[0],
          record.get()->Features.Items[1]};
}

// Expected sizes: 2 * width / 8 bytes per full row, width / 2 / 8 bytes per half row and height /
// 2 half rows, each division rounding down. For 65 x 31 that is 130 bits in 16 bytes, 32 bits in 4
// bytes, and 15 rows.
struct SizeCase {
  NInt width;
  NInt height;
  NInt fullBytesPerRow;
  NInt halfBytesPerRow;
  NInt halfRows;
};

class FeatureSizeTest : public testing::TestWithParam<SizeCase> {};

// Bits beyond the last whole byte of a row are dropped: Width 100 gives 200
// full bits (25 bytes) and 50 half bits (6 bytes).
TEST_P(FeatureSizeTest, FeaturesHaveTheirRowsAndBytesPerRow) {
  const SizeCase& size = GetParam();
  std::vector<NByte> mask(static_cast<std::size_t>(size.width) * size.height);
  // A masked corner cell, so that odd sizes meet their half-code edge.
  mask.back() = 255;
  const Encoded encoded = Encode(TexturedStrip(size.width, size.height), mask, size.width,
                                 size.height);
  EXPECT_EQ(encoded.fullShape.SizeA, size.fullBytesPerRow);
  EXPECT_EQ(encoded.fullShape.SizeB, size.height);
  EXPECT_EQ(encoded.halfShape.SizeA, size.halfBytesPerRow);
  EXPECT_EQ(encoded.halfShape.SizeB, size.halfRows);
}

INSTANTIATE_TEST_SUITE_P(Strips, FeatureSizeTest,
                         testing::Values(SizeCase{256, 32, 64, 16, 16},
                                         SizeCase{100, 32, 25, 6, 16},
                                         SizeCase{65, 31, 16, 4, 15}));

TEST(IrisCodeTest, AStripWithoutOutliersKeepsAnEmptyMask) {
  const Encoded encoded = Encode(TexturedStrip(256, 32), std::vector<NByte>(256 * 32), 256, 32);
  EXPECT_EQ(encoded.mask, std::vector<NByte>(256 * 32));
}

// One unusable cell widens to 5 x 5, clipped at the strip's edges.
TEST(IrisCodeTest, AnUnusableCellBecomesAFiveByFiveBlock) {
  constexpr NInt kWidth = 64;
  constexpr NInt kHeight = 16;
  struct Case {
    NInt row, column, top, bottom, left, right;
  };
  // The block reaches two cells to each side: row 8, column 30 gives rows 6..10 and columns
  // 28..32. The two corner cells keep only the 3 x 3 part inside the strip.
  for (const Case& c : {Case{8, 30, 6, 10, 28, 32}, Case{0, 0, 0, 2, 0, 2},
                        Case{15, 63, 13, 15, 61, 63}}) {
    std::vector<NByte> mask(kWidth * kHeight);
    mask[c.row * kWidth + c.column] = 255;
    const Encoded encoded = Encode(TexturedStrip(kWidth, kHeight), mask, kWidth, kHeight);
    for (NInt j = 0; j < kHeight; ++j) {
      for (NInt i = 0; i < kWidth; ++i) {
        const bool inside = j >= c.top && j <= c.bottom && i >= c.left && i <= c.right;
        ASSERT_EQ(encoded.mask[j * kWidth + i], inside ? 255 : 0)
            << "cell (" << j << ", " << i << ") around (" << c.row << ", " << c.column << ")";
      }
    }
  }
}

// A flat strip has no response, so every unmasked bit is 0 and the masked
// bits are the generator's draws, seeded with the strip's sum.
TEST(IrisCodeTest, MaskedBitsComeFromTheStripSeededGenerator) {
  constexpr NInt kWidth = 64;
  constexpr NInt kHeight = 8;
  const std::vector<NByte> strip(kWidth * kHeight, 100);
  std::vector<NByte> mask(kWidth * kHeight);
  mask[0] = 255;  // widens to rows 0..2, columns 0..2
  const Encoded encoded = Encode(strip, mask, kWidth, kHeight);

  // The strip's sum, 100 * 64 * 8 = 51200, is the seed.
  std::uint32_t state = 100U * kWidth * kHeight;
  // Unsigned arithmetic wraps at 32 bits, which the sequence depends on. A draw is 1 when the 15
  // bits taken from the state lie in their upper half.
  auto draw = [&state] {
    state = state * 214013U + 2531011U;
    return ((state >> 16) & 0x7FFFU) > 0x3FFF ? 1 : 0;
  };
  std::vector<NByte> fullBits(2 * kWidth * kHeight);
  std::vector<NByte> halfBits((kWidth / 2) * (kHeight / 2));
  // The order of draws matters: row by row, two for a masked cell's full bits, then one for its
  // half bit. Up to four cells share a half bit and the last draw wins, so half bit 0 ends with
  // the draw made for cell (1, 1). The nine cells take 27 draws.
  for (NInt j = 0; j < 3; ++j) {
    for (NInt i = 0; i < 3; ++i) {
      fullBits[2 * (j * kWidth + i)] = static_cast<NByte>(draw());
      fullBits[2 * (j * kWidth + i) + 1] = static_cast<NByte>(draw());
      halfBits[(j / 2) * (kWidth / 2) + i / 2] = static_cast<NByte>(draw());
    }
  }
  // Rows hold 128 full or 32 half bits, whole bytes in both cases, so packing the bits without
  // regard to rows drops nothing.
  auto pack = [](const std::vector<NByte>& bits) {
    std::vector<NByte> bytes(bits.size() / 8);
    for (std::size_t b = 0; b < bits.size(); ++b) bytes[b / 8] |= bits[b] << (7 - b % 8);
    return bytes;
  };
  EXPECT_EQ(encoded.full, pack(fullBits));
  EXPECT_EQ(encoded.half, pack(halfBits));
}

TEST(IrisCodeTest, TheSameStripGivesTheSameFeaturesInAnyThread) {
  constexpr NInt kWidth = 256;
  constexpr NInt kHeight = 32;
  const std::vector<NByte> strip = TexturedStrip(kWidth, kHeight);
  std::vector<NByte> mask(kWidth * kHeight);
  // Masked cells bring the generator into play; without them a state shared between calls or
  // threads would go unnoticed.
  for (NInt i = 40; i < 90; ++i) mask[5 * kWidth + i] = 255;
  const Encoded first = Encode(strip, mask, kWidth, kHeight);
  const Encoded second = Encode(strip, mask, kWidth, kHeight);
  EXPECT_EQ(second.full, first.full);
  EXPECT_EQ(second.half, first.half);

  // Sized before the threads start, so the references they capture stay valid and no two threads
  // write the same element.
  std::vector<Encoded> fromThreads(4);
  std::vector<std::thread> threads;
  for (Encoded& result : fromThreads) {
    threads.emplace_back([&] {
      for (int round = 0; round < 5; ++round) result = Encode(strip, mask, kWidth, kHeight);
    });
  }
  // The results may be read only after the joins.
  for (std::thread& thread : threads) thread.join();
  for (const Encoded& result : fromThreads) {
    EXPECT_EQ(result.full, first.full);
    EXPECT_EQ(result.half, first.half);
  }
}

TEST(IrisCodeTest, PackingPutsTheFirstByteInTheHighestBit) {
  ScopedRecord record;
  // Two rows of ten code bytes: the last two of each row are dropped.
  std::vector<NByte> code{9, 0, 0, 0, 0, 0, 0, 0xFF, 1, 1,   //
                          0, 1, 0, 1, 0, 1, 0, 1,    1, 1};
  // Ten code bytes make one whole byte per row. A nonzero byte counts as 1, whatever its value: 9
  // and 0xFF are the outer bits of 0x81, and the alternating second row gives 0x55.
  ASSERT_EQ(nee::NeePackFeature(10, code.data(), 2, record.get()), N_OK);
  EXPECT_EQ(record.get()->Features.Items[0].SizeA, 1);
  EXPECT_EQ(record.get()->Features.Items[0].SizeB, 2);
  EXPECT_EQ(record.Feature(0), (std::vector<NByte>{0x81, 0x55}));
}

}  // namespace
