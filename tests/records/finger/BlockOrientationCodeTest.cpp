// The block-orientation grid code through its two exports: the documented
// example byte for byte, the skip codes, round trips of grids of every
// shape, and the decoder's refusal of codes that overrun their row or grid.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "records/RecordTestSupport.h"
#include "support/ErrorTestSupport.h"

namespace {

using Grid = std::vector<NByte>;

struct Packed {
  NResult result;
  std::vector<std::uint8_t> bytes;
};

Packed Pack(NInt width, NInt height, const Grid& grid) {
  std::vector<std::uint8_t> buffer(static_cast<std::size_t>(width * height + 2), 0xEE);
  uint16_t size = 0;
  const NResult result = NFRecordV1PackBO(width, height, grid.data(), buffer.data(), &size);
  buffer.resize(size);
  return {result, buffer};
}

// Decodes the codes of a packed grid from an exact-size copy.
Grid Unpack(NInt width, NInt height, const std::vector<std::uint8_t>& codes, uint16_t& consumed) {
  const recordtest::ExactCopy buffer(codes);
  Grid grid(static_cast<std::size_t>(width * height), 0xEE);
  EXPECT_EQ(NFRecordV1UnpackBO(buffer.Data(), buffer.Size(), width, height, grid.data(), &consumed),
            0);
  return grid;
}

std::vector<std::uint8_t> CodesOf(const Packed& packed) {
  return {packed.bytes.begin() + 2, packed.bytes.end()};
}

// What a grid decodes to: cells that hold no direction but are not empty
// come back as 127.
Grid Decoded(Grid grid) {
  for (NByte& cell : grid) {
    if (cell >= 120 && cell != 255) cell = 127;
  }
  return grid;
}

void ExpectRoundTrip(NInt width, NInt height, const Grid& grid) {
  SCOPED_TRACE(testing::Message() << width << " x " << height);
  const Packed packed = Pack(width, height, grid);
  ASSERT_EQ(packed.result, 0);
  ASSERT_GE(packed.bytes.size(), 3u);
  EXPECT_LE(packed.bytes.size(), grid.size() + 2);
  EXPECT_EQ(packed.bytes[0], width - 1);
  EXPECT_EQ(packed.bytes[1], height - 1);
  uint16_t consumed = 0;
  EXPECT_EQ(Unpack(width, height, CodesOf(packed), consumed), Decoded(grid));
  EXPECT_EQ(consumed, packed.bytes.size() - 2);
  // Measuring only gives the same length.
  uint16_t measured = 0;
  const std::vector<std::uint8_t> codes = CodesOf(packed);
  EXPECT_EQ(NFRecordV1UnpackBO(codes.data(), codes.size(), width, height, nullptr, &measured), 0);
  EXPECT_EQ(measured, consumed);
}

// A smooth field: directions drift slowly over the grid, with empty borders
// and a few noisy cells.
Grid SmoothGrid(NInt width, NInt height, std::mt19937& random) {
  Grid grid(static_cast<std::size_t>(width * height));
  std::uniform_int_distribution<int> noise(0, 99);
  const double phase = std::uniform_real_distribution<double>(0, 120)(random);
  for (NInt y = 0; y < height; ++y) {
    for (NInt x = 0; x < width; ++x) {
      const int value = static_cast<int>(phase + 0.7 * x + 0.4 * y + 0.01 * x * y) % 120;
      const int roll = noise(random);
      NByte& cell = grid[static_cast<std::size_t>(y * width + x)];
      cell = static_cast<NByte>(roll < 3 ? 255 : roll < 5 ? roll * 23 : value);
      if (x < width / 8 || y >= height - height / 6) cell = 255;
    }
  }
  return grid;
}

TEST(BlockOrientationCode, PackingExampleIsByteExact) {
  const Grid row = {10, 13, 16, 19, 20, 10, 10};
  const Packed packed = Pack(7, 1, row);
  ASSERT_EQ(packed.result, 0);
  EXPECT_EQ(packed.bytes, (std::vector<std::uint8_t>{6, 0, 10, 0xA1, 0xBB, 0xB9, 10, 10}));
  uint16_t consumed = 0;
  EXPECT_EQ(Unpack(7, 1, CodesOf(packed), consumed), row);
  EXPECT_EQ(consumed, 6);
}

TEST(BlockOrientationCode, EmptyRowsCollapseIntoSkipCodes) {
  // Rows 0 and 1 of 3 x 4 filled: the empty second half is one 0xE0.
  Grid half(12, 255);
  std::fill_n(half.begin(), 6, 40);
  EXPECT_EQ(Pack(3, 4, half).bytes, (std::vector<std::uint8_t>{2, 3, 40, 0x81, 40, 0x81, 0xE0}));
  // Rows 0 and 40 of 2 x 41: the 39 empty rows between go in two codes,
  // each covering the row it begins in and up to 31 more.
  Grid gap(82, 255);
  gap[0] = gap[1] = gap[80] = gap[81] = 7;
  const Packed packed = Pack(2, 41, gap);
  EXPECT_EQ(packed.bytes, (std::vector<std::uint8_t>{1, 40, 7, 7, 0xFF, 0xE6, 7, 7}));
  uint16_t consumed = 0;
  EXPECT_EQ(Unpack(2, 41, CodesOf(packed), consumed), gap);
  // Empty cells inside a row: one becomes the literal 126, more a skip.
  const Grid cells = {255, 5, 255, 255, 255, 6, 6};
  EXPECT_EQ(Pack(7, 1, cells).bytes, (std::vector<std::uint8_t>{6, 0, 126, 5, 0xC2, 6, 6}));
}

TEST(BlockOrientationCode, GridsOfEveryShapeComeBack) {
  ExpectRoundTrip(1, 1, {255});
  ExpectRoundTrip(1, 1, {119});
  ExpectRoundTrip(128, 128, Grid(128 * 128, 255));
  ExpectRoundTrip(128, 128, Grid(128 * 128, 3));  // runs longer than 32
  ExpectRoundTrip(5, 1, {0, 119, 0, 119, 1});     // differences across the wrap
  ExpectRoundTrip(6, 2, {120, 200, 254, 126, 127, 0, 255, 255, 130, 1, 2, 3});
  // Differences of every step: -8 to 7 fit a nibble, -9 and 8 do not.
  for (int step = -9; step <= 8; ++step) {
    Grid ramp(70);
    for (std::size_t i = 0; i < ramp.size(); ++i) {
      ramp[i] = static_cast<NByte>((600 + step * static_cast<int>(i)) % 120);
    }
    ExpectRoundTrip(70, 1, ramp);
  }
  std::mt19937 random(20261212);
  std::uniform_int_distribution<NInt> side(1, 128);
  for (int i = 0; i < 60; ++i) {
    const NInt width = side(random);
    const NInt height = side(random);
    ExpectRoundTrip(width, height, SmoothGrid(width, height, random));
  }
}

struct DecodeCase {
  const char* name;
  NInt width;
  NInt height;
  std::vector<std::uint8_t> codes;
  NResult result;
  uint16_t consumed;
};

TEST(BlockOrientationCode, DecoderBoundsEveryCode) {
  const DecodeCase cases[] = {
      {"run past the row end", 2, 2, {5, 0x81}, -13, 0},
      {"differences past the row end", 3, 1, {0xA1, 0x88, 0x88}, -13, 0},
      {"cell skip past the row end", 3, 1, {5, 0xC2}, -13, 0},
      {"row skip past the grid", 2, 2, {0xE2}, -13, 0},
      {"codes end inside the grid", 2, 2, {5, 6, 7}, -15, 0},
      {"difference bytes missing", 4, 1, {0xA1, 0x88}, -15, 0},
      {"row skip to the grid's end", 2, 3, {5, 6, 0xE1}, 0, 3},
      {"rest of the grid empty", 2, 3, {0xE0, 0x99}, 0, 1},
      {"bytes after the last row", 1, 1, {5, 6}, 0, 1},
  };
  for (const DecodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const recordtest::ExactCopy buffer(c.codes);
    Grid grid(static_cast<std::size_t>(c.width * c.height));
    uint16_t consumed = 0xEEEE;
    EXPECT_EQ(
        NFRecordV1UnpackBO(buffer.Data(), buffer.Size(), c.width, c.height, grid.data(), &consumed),
        c.result);
    EXPECT_EQ(consumed, c.result == 0 ? c.consumed : 0xEEEE);
  }
}

TEST(BlockOrientationCode, ExportsCheckTheirArguments) {
  const Grid grid(4, 1);
  std::vector<std::uint8_t> buffer(20);
  uint16_t size = 0;
  for (NInt side : {0, -1, 129}) {
    EXPECT_EQ(NFRecordV1PackBO(side, 2, grid.data(), buffer.data(), &size), -12);
    EXPECT_EQ(NFRecordV1PackBO(2, side, grid.data(), buffer.data(), &size), -12);
    EXPECT_EQ(NFRecordV1UnpackBO(buffer.data(), buffer.size(), side, 2, nullptr, &size), -12);
    EXPECT_EQ(NFRecordV1UnpackBO(buffer.data(), buffer.size(), 2, side, nullptr, &size), -12);
  }
  EXPECT_EQ(NFRecordV1PackBO(2, 2, nullptr, buffer.data(), &size), -11);
  EXPECT_LAST_ERROR(-11, u"pBlockOrientations is NULL", u"pBlockOrientations");
  EXPECT_EQ(NFRecordV1PackBO(2, 2, grid.data(), nullptr, &size), -11);
  EXPECT_EQ(NFRecordV1PackBO(2, 2, grid.data(), buffer.data(), nullptr), -11);
  EXPECT_EQ(NFRecordV1UnpackBO(nullptr, 4, 2, 2, nullptr, &size), -11);
  EXPECT_LAST_ERROR(-11, u"pBuffer is NULL", u"pBuffer");
  EXPECT_EQ(NFRecordV1UnpackBO(buffer.data(), 4, 2, 2, nullptr, nullptr), -11);
}

}  // namespace
