// The parts of the WSQ coder below the file: the decomposition trees, the
// filter bank, scaled numbers, the symbol alphabet and the quantiser.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "formats/wsq/WsqFilterBank.h"
#include "formats/wsq/WsqQuantizer.h"
#include "formats/wsq/WsqScaledNumber.h"
#include "formats/wsq/WsqSymbols.h"
#include "formats/wsq/WsqTrees.h"

namespace {

using nraster::WsqSubband;
using nraster::WsqTransformNode;

// The tests write EXPECT_TRUE(a == b) because this operator lives here and not in nraster:
// EXPECT_EQ compares inside a googletest template, where argument-dependent lookup searches the
// namespace of the types and would not find it.
bool operator==(const WsqTransformNode& a, const WsqTransformNode& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height &&
         a.swapX == b.swapX && a.swapY == b.swapY;
}

bool operator==(const WsqSubband& a, const WsqSubband& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

TEST(WsqTreesTest, NodesAndSubbandsOfA500By500Image) {
  const nraster::WsqTrees trees = nraster::BuildWsqTrees(500, 500);
  // Sides halve as 500, 250, 125, 63 + 62, 32. A set swap flag puts the high-pass half first: node
  // 14, unswapped, splits its 125 columns into 63 then 62 (nodes 15 and 16), while node 4, with
  // swapX 1, splits its own into 62 then 63 (nodes 6 and 7).
  const WsqTransformNode nodes[] = {
      {0, 0, 500, 500, 0, 0},   {0, 0, 250, 250, 0, 0},   {250, 0, 250, 250, 1, 0},
      {0, 250, 250, 250, 0, 1}, {125, 0, 125, 125, 1, 0}, {0, 125, 125, 125, 0, 1},
      {125, 0, 62, 63, 0, 0},   {187, 0, 63, 63, 1, 0},   {125, 63, 62, 62, 0, 1},
      {187, 63, 63, 62, 1, 1},  {0, 125, 63, 62, 0, 0},   {63, 125, 62, 62, 1, 0},
      {0, 187, 63, 63, 0, 1},   {63, 187, 62, 63, 1, 1},  {0, 0, 125, 125, 0, 0},
      {0, 0, 63, 63, 0, 0},     {63, 0, 62, 63, 1, 0},    {0, 63, 63, 62, 0, 1},
      {63, 63, 62, 62, 1, 1},   {0, 0, 32, 32, 0, 0}};
  // The bound is the library's constant and not the table's size, so the table needs a row for
  // each node if that count grows.
  for (int i = 0; i < nraster::kWsqTransformNodeCount; ++i) {
    EXPECT_TRUE(trees.nodes[i] == nodes[i]) << "node " << i;
  }
  // A sample of the subbands, keyed by index: mostly the first and last of a group that shares a
  // parent node. The last entries pin the uncoded indices 60 and 63 to empty rectangles.
  const std::pair<int, WsqSubband> subbands[] = {
      {0, {0, 0, 16, 16}},        {3, {16, 16, 16, 16}},      {4, {32, 0, 31, 32}},
      {6, {32, 32, 31, 31}},      {7, {63, 0, 31, 32}},       {18, {94, 94, 31, 31}},
      {19, {125, 0, 31, 32}},     {24, {218, 0, 32, 32}},     {34, {218, 94, 32, 31}},
      {35, {0, 125, 32, 31}},     {50, {94, 218, 31, 32}},    {51, {125, 125, 125, 125}},
      {52, {250, 0, 125, 125}},   {55, {375, 125, 125, 125}}, {56, {0, 250, 125, 125}},
      {59, {125, 375, 125, 125}}, {60, {0, 0, 0, 0}},         {63, {0, 0, 0, 0}}};
  for (const auto& [k, subband] : subbands) {
    EXPECT_TRUE(trees.subbands[k] == subband) << "subband " << k;
  }
}

// Follows the rounding down the tree: 501 columns split into 251 + 250, and 251 into 126 + 125;
// 499 rows split into 250 + 249, and 250 into 125 + 125. From there both 126 and 125 reach 32 by
// way of 63, which is why node 19 is square.
TEST(WsqTreesTest, OddSidesGiveTheLongerHalfToTheLowPassPart) {
  const nraster::WsqTrees trees = nraster::BuildWsqTrees(501, 499);
  EXPECT_TRUE(trees.nodes[1] == (WsqTransformNode{0, 0, 251, 250, 0, 0}));
  EXPECT_TRUE(trees.nodes[2] == (WsqTransformNode{251, 0, 250, 250, 1, 0}));
  EXPECT_TRUE(trees.nodes[3] == (WsqTransformNode{0, 250, 251, 249, 0, 1}));
  EXPECT_TRUE(trees.nodes[4] == (WsqTransformNode{126, 0, 125, 125, 1, 0}));
  EXPECT_TRUE(trees.nodes[5] == (WsqTransformNode{0, 125, 126, 125, 0, 1}));
  EXPECT_TRUE(trees.nodes[14] == (WsqTransformNode{0, 0, 126, 125, 0, 0}));
  EXPECT_EQ(trees.nodes[19].width, 32);
  EXPECT_EQ(trees.nodes[19].height, 32);
}

// Subbands 0 to 59 and the never-coded high/high quadrant cover every
// sample exactly once.
TEST(WsqTreesTest, SubbandsTileTheImage) {
  // Sides of 1 to 3 run out of samples before the last level, so many subbands are empty there;
  // mark does nothing for a zero width or height.
  for (const auto& [width, height] :
       {std::pair{1, 1}, {2, 3}, {16, 16}, {67, 61}, {125, 97}, {96, 129}, {800, 750}}) {
    const nraster::WsqTrees trees = nraster::BuildWsqTrees(width, height);
    std::vector<int> cover(static_cast<std::size_t>(width) * height);
    const auto mark = [&](int x0, int y0, int w, int h) {
      for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x) ++cover[static_cast<std::size_t>(y) * width + x];
      }
    };
    for (int k = 0; k < nraster::kWsqCodedSubbandCount; ++k) {
      const WsqSubband& band = trees.subbands[k];
      mark(band.x, band.y, band.width, band.height);
    }
    // Node 1 is the low/low quadrant, so its size is also the corner where the high/high quadrant
    // begins. At 67 x 61 it is 34 x 31, which leaves 33 x 30 samples from (34, 31).
    const WsqTransformNode& top = trees.nodes[1];
    mark(top.width, top.height, width - top.width, height - top.height);
    // Counting the cells that hold exactly 1 catches gaps and overlaps alike, which a sum of the
    // areas could let cancel out.
    EXPECT_EQ(std::count(cover.begin(), cover.end(), 1), static_cast<long>(cover.size()))
        << width << " x " << height;
  }
}

// Analysis then synthesis gives the image back, up to float rounding, for
// even and odd sides down to a single sample.
TEST(WsqFilterBankTest, SynthesisUndoesAnalysis) {
  // The fixed seed makes a failing image come up again on the next run.
  std::mt19937 random(3);
  std::uniform_real_distribution<float> sample(-128, 128);
  const nraster::WsqFilters filters = nraster::WsqEncoderFilters();
  for (const auto& [width, height] :
       {std::pair{1, 1}, {1, 7}, {2, 3}, {16, 16}, {67, 61}, {125, 97}, {96, 129}}) {
    const nraster::WsqTrees trees = nraster::BuildWsqTrees(width, height);
    std::vector<float> image(static_cast<std::size_t>(width) * height);
    for (float& value : image) value = sample(random);
    // Both transforms work in place, so the original is kept apart for the comparison.
    std::vector<float> transformed = image;
    ASSERT_EQ(nraster::WsqAnalyse(transformed, width, trees, filters), nraster::CoderStatus::kOk);
    // Guards against a pair of transforms that do nothing, which would pass the round trip. Even
    // the 1 by 1 image has to change.
    EXPECT_NE(transformed, image);
    ASSERT_EQ(nraster::WsqSynthesise(transformed, width, trees, filters),
              nraster::CoderStatus::kOk);
    float worst = 0;
    for (std::size_t i = 0; i < image.size(); ++i) {
      worst = std::max(worst, std::abs(transformed[i] - image[i]));
    }
    EXPECT_LT(worst, 1e-3f) << width << " x " << height;
  }
}

// The low-pass filter passes a constant with gain sqrt(2) per axis and the
// high-pass filter removes it, so a flat image leaves only its lowest
// subband non-zero.
TEST(WsqFilterBankTest, AFlatImageEndsInTheLowestSubband) {
  const int side = 64;
  const nraster::WsqTrees trees = nraster::BuildWsqTrees(side, side);
  std::vector<float> image(side * side, 1.0f);
  ASSERT_EQ(nraster::WsqAnalyse(image, side, trees, nraster::WsqEncoderFilters()),
            nraster::CoderStatus::kOk);
  // Five halvings take 64 down to 2, so this subband is 2 x 2. It starts at the origin, which lets
  // the test below compare x and y with its size alone.
  const WsqSubband& lowest = trees.subbands[0];
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const bool inLowest = x < lowest.width && y < lowest.height;
      // Five levels of sqrt(2) along each axis.
      EXPECT_NEAR(image[y * side + x], inLowest ? 32.0f : 0.0f, 1e-3f) << x << ", " << y;
    }
  }
}

TEST(WsqScaledNumberTest, KeepsTheMostDigitsTheFieldHolds) {
  struct Case {
    float value;
    int scale;
    std::uint32_t integer;
  };
  // The scale is the number of decimal places kept. 127.3 stops at 12730 because 127300 no longer
  // fits 16 bits, and 1 stops at 10000 for the same reason. Zero takes scale 0, as more digits
  // would add nothing.
  const Case cases[] = {
      {127.3f, 2, 12730}, {0.0f, 0, 0}, {1.0f, 4, 10000}, {65534.0f, 0, 65534}, {0.44f, 5, 44000}};
  for (const Case& c : cases) {
    const std::optional<nraster::WsqScaledNumber> scaled =
        nraster::WsqScale(c.value, nraster::kWsqScaledBound16);
    ASSERT_TRUE(scaled.has_value()) << c.value;
    EXPECT_EQ(scaled->scale, c.scale) << c.value;
    EXPECT_EQ(scaled->value, c.integer) << c.value;
  }
  EXPECT_DOUBLE_EQ((nraster::WsqScaledNumber{2, 12730}.ToDouble()), 127.3);
  // 65534 is accepted above and 65535 is refused here, so the bound itself is excluded. Negative
  // and non-finite values have no scaled form either.
  for (const float unstorable : {65535.0f, 70000.0f, -1.0f, NAN, INFINITY}) {
    EXPECT_FALSE(nraster::WsqScale(unstorable, nraster::kWsqScaledBound16)) << unstorable;
  }
}

// The encoder's taps are 32-bit floats and their digits are found in float
// arithmetic, so the stored integers carry the float's rounding.
TEST(WsqScaledNumberTest, FilterTapsAsTheEncoderStoresThem) {
  const nraster::WsqFilters filters = nraster::WsqEncoderFilters();
  ASSERT_EQ(filters.lowPass.Length(), 9);
  ASSERT_EQ(filters.highPass.Length(), 7);
  // The filters are symmetric, so 9 and 7 taps need just five and four entries, from the centre
  // outwards. The first reads 0.852698560; a tenth decimal would give 8526985600, beyond 32 bits.
  const std::pair<int, std::uint32_t> lowPass[] = {
      {9, 852698560}, {10, 3774028288}, {10, 1106243968}, {11, 2384946432}, {11, 3782845440}};
  const std::pair<int, std::uint32_t> highPass[] = {
      {9, 788485632}, {10, 4180923392}, {11, 4068942080}, {10, 645388864}};
  const auto expectTaps = [](const nraster::WsqHalfFilter& filter, const auto& expected) {
    for (int k = 0; k < filter.count; ++k) {
      // WsqScale refuses negative values, so the magnitude is scaled and the tap's sign is not
      // checked here.
      const auto scaled = nraster::WsqScale(std::abs(filter.taps[k]), nraster::kWsqScaledBound32);
      ASSERT_TRUE(scaled.has_value()) << k;
      EXPECT_EQ(scaled->scale, expected[k].first) << k;
      EXPECT_EQ(scaled->value, expected[k].second) << k;
    }
  };
  expectTaps(filters.lowPass, lowPass);
  expectTaps(filters.highPass, highPass);
}

// One call of the symbol callback: the symbol, then the value of the extra bits that follow it and
// how many there are, 0 when the symbol says it all.
struct Symbol {
  int symbol;
  unsigned extra;
  int extraLength;
  bool operator==(const Symbol&) const = default;
};

std::vector<Symbol> SymbolsOf(const std::vector<std::int16_t>& values) {
  std::vector<Symbol> symbols;
  nraster::wsqsymbol::ForEachSymbol(values, [&](int symbol, unsigned extra, int length) {
    symbols.push_back({symbol, extra, length});
  });
  return symbols;
}

TEST(WsqSymbolsTest, RunsAndIndicesTakeTheShortestSymbol) {
  std::vector<std::int16_t> values = {0, 0, 0, 5, -80};
  values.insert(values.end(), 300, 0);
  // These sit on the edges between symbol classes. From -73 to 74 an index v has its own symbol,
  // 180 + v, so -73 gives 107 and 74 gives 254. Beyond that the magnitude follows in 8 bits up to
  // 255 and in 16 bits from 256, with separate symbols for the two signs.
  values.insert(values.end(), {1000, -2, 74, 75, -73, -74, -256, 255, 256});
  values.insert(values.end(), 101, 0);
  // A short run of zeros is its own symbol, so three zeros give 3. The run of 101 needs symbol 105
  // with an 8-bit count, and the run of 300 needs 106 with a 16-bit one.
  const std::vector<Symbol> expected = {
      {3, 0, 0},      {185, 0, 0},   {102, 80, 8},   {106, 300, 16}, {103, 1000, 16},
      {178, 0, 0},    {254, 0, 0},   {101, 75, 8},   {107, 0, 0},    {102, 74, 8},
      {104, 256, 16}, {101, 255, 8}, {103, 256, 16}, {105, 101, 8}};
  EXPECT_EQ(SymbolsOf(values), expected);
}

// 65535 is the largest count 16 bits hold. The first symbol takes that many zeros and the 101 left
// over are coded as a run of their own.
TEST(WsqSymbolsTest, ARunOfMoreThan65535ZerosIsSplit) {
  const std::vector<std::int16_t> values(65535 + 101, 0);
  EXPECT_EQ(SymbolsOf(values), (std::vector<Symbol>{{106, 65535, 16}, {105, 101, 8}}));
}

// Q = 2, Z = 2.4, C = 0.44: 3.7 falls in bin 2, -1 in the zero bin, -5 in
// bin -2; bins come back at (|p| - C) Q + Z / 2.
TEST(WsqQuantizerTest, IndicesAndReconstructedValues) {
  // Zeroed trees leave the other subbands without area, so the coded count below is the 3 samples
  // of subband 5.
  nraster::WsqTrees trees{};
  trees.subbands[5] = {0, 0, 3, 1};
  nraster::WsqQuantization widths;
  widths.binCentre = 0.44f;
  widths.binWidth[5] = 2;
  widths.zeroBinWidth[5] = 2.4f;
  ASSERT_EQ(nraster::WsqCodedCount(widths, trees, 0, nraster::kWsqCodedSubbandCount), 3u);
  const std::vector<float> image = {3.7f, -1.0f, -5.0f};
  // Sized to the coded count, since the quantiser writes its indices into existing elements.
  std::vector<std::int16_t> values(3);
  // The zero bin reaches 1.2 to either side and bins of width 2 follow, so bin 2 spans 3.2 to 5.2.
  // That takes in 3.7 and, by magnitude, 5, whose sign then goes to the index.
  nraster::WsqQuantize(image, 3, trees, widths, values);
  EXPECT_EQ(values, (std::vector<std::int16_t>{2, 0, -2}));
  const auto reconstructed = [&](std::int16_t index) {
    // The function takes half the zero bin's width, not the whole.
    return nraster::WsqReconstructed(index, widths.binWidth[5], widths.zeroBinWidth[5] / 2,
                                     widths.binCentre);
  };
  // (2 - 0.44) * 2 + 1.2 = 4.32. The value depends on the bin alone, so 3.7 and -5 come back with
  // the same magnitude.
  EXPECT_NEAR(reconstructed(values[0]), 4.32f, 1e-5f);
  EXPECT_EQ(reconstructed(values[1]), 0.0f);
  EXPECT_NEAR(reconstructed(values[2]), -4.32f, 1e-5f);
}

// Subbands of too little variance are not coded; a higher rate narrows
// every bin of the others.
TEST(WsqQuantizerTest, BinWidthsFollowTheVariancesAndTheRate) {
  nraster::WsqVariances variances{};
  // Variances cycle from 2 to 302 in steps of 50, so even the smallest has to be coded. Subband 10
  // is then lowered to 1, which puts the cutoff between these two values.
  for (int k = 0; k < nraster::kWsqCodedSubbandCount; ++k) variances[k] = 2.0 + 50.0 * (k % 7);
  variances[10] = 1.0;
  const nraster::WsqQuantization low = nraster::WsqBinWidths(variances, 0.75f);
  const nraster::WsqQuantization high = nraster::WsqBinWidths(variances, 2.25f);
  // A bin width of 0 marks a subband as not coded, so the loop below skips it: its strict
  // comparisons need positive widths.
  EXPECT_EQ(low.binWidth[10], 0.0f);
  for (int k = 0; k < nraster::kWsqCodedSubbandCount; ++k) {
    if (k == 10) continue;
    EXPECT_GT(low.binWidth[k], high.binWidth[k]) << k;
    EXPECT_GT(high.binWidth[k], 0.0f) << k;
    EXPECT_FLOAT_EQ(low.zeroBinWidth[k], 1.2f * low.binWidth[k]) << k;
  }
  const nraster::WsqQuantization flat = nraster::WsqBinWidths(nraster::WsqVariances{}, 0.75f);
  // Counts over the whole array, so the entries past the coded subbands must be 0 as well.
  EXPECT_EQ(std::count(flat.binWidth.begin(), flat.binWidth.end(), 0.0f),
            nraster::kWsqSubbandCount);
}

}  // namespace
