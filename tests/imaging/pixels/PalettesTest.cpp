/*
 * Checks how a palette is chosen for an image and how the nearest entry to a colour is found. For
 * the first, Prepare calls the library and copies its results into a plain struct, from which the
 * tests read the code, the entries, the length and the match flag. The cases run from palettes
 * given by the caller, through those borrowed from the source, to the default ramps and tables,
 * then to failures. For the second, the searches cover ties, alpha, sample types and rejected
 * arguments, and are finally compared with sums written out in the test.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "imaging/ImagingTestSupport.h"
#include "pixels/Palettes.h"
#include "support/AllocationFaults.h"
#include "support/ErrorTestSupport.h"

namespace {

using imagingtest::Bytes;
using imagingtest::BytesOf;
using imagingtest::BytesOfBlock;
using imagingtest::FreedBlock;

struct Prepared {
  NResult result;
  Bytes palette;
  NUInt length;
  NBool matchPalette;
};

// Null palettes are passed on as null pointers while the lengths are passed separately, so a test
// can make pointer and length disagree.
Prepared Prepare(NPixelFormat format, const Bytes* palette, NUInt paletteLength,
                 NPixelFormat srcFormat, const Bytes* srcPalette = nullptr,
                 NUInt srcPaletteLength = 0) {
  FreedBlock block;
  // 0xFFFF and 7 are values no test expects from a successful write, so finding them afterwards
  // shows that the library left that output alone.
  Prepared prepared{0, {}, 0xFFFF, 7};
  prepared.result = NImagePreparePalette(
      format, nullptr, nullptr, palette != nullptr ? palette->data() : nullptr, paletteLength,
      srcFormat, nullptr, nullptr, srcPalette != nullptr ? srcPalette->data() : nullptr,
      srcPaletteLength, &block.block, &prepared.length, &prepared.matchPalette);
  // The block is read only after success; on failure the returned palette stays empty.
  if (prepared.result == 0 && block.block != nullptr) {
    // A nonzero digit under the mask 0xF00 means entries with alpha, four bytes instead of three.
    // The byte count to copy depends on it.
    const std::size_t entrySize = (format & 0x00000F00u) != 0 ? 4 : 3;
    prepared.palette = BytesOfBlock(block.block, prepared.length * entrySize);
  }
  return prepared;
}

// The index is not checked, so it must lie below the palette's length. entrySize has to be 4 for
// palettes with alpha; entry 7 of a plain one is bytes 21 to 23.
Bytes Entry(const Prepared& prepared, std::size_t index, std::size_t entrySize = 3) {
  const auto first = prepared.palette.begin() + static_cast<std::ptrdiff_t>(index * entrySize);
  return Bytes(first, first + static_cast<std::ptrdiff_t>(entrySize));
}

TEST(PreparePalette, FormatsWithoutIndicesHaveNone) {
  const Prepared prepared = Prepare(NPF_RGB24, nullptr, 0, NPF_GRAY8);
  EXPECT_EQ(prepared.result, 0);
  EXPECT_TRUE(prepared.palette.empty());
  EXPECT_EQ(prepared.length, 0u);
  EXPECT_EQ(prepared.matchPalette, 7);  // left as it was
}

TEST(PreparePalette, GivenPalettesAreCopiedAndMatched) {
  const Bytes palette = {1, 2, 3, 4, 5, 6};
  // Two entries are allowed in a format with room for sixteen, and the result keeps the length 2
  // instead of being padded.
  const Prepared prepared = Prepare(NPF_INDEXED4, &palette, 2, NPF_RGB24);
  EXPECT_EQ(prepared.result, 0);
  EXPECT_EQ(prepared.palette, palette);
  EXPECT_TRUE(prepared.matchPalette);
  // Without entries to copy the palette is left for the caller, zero-filled.
  const Prepared empty = Prepare(NPF_INDEXED4, nullptr, 2, NPF_RGB24);
  EXPECT_EQ(empty.palette, Bytes(6, 0));
  EXPECT_TRUE(empty.matchPalette);
}

TEST(PreparePalette, GraySourcesGetAGrayRamp) {
  const Prepared ramp16 = Prepare(NPF_INDEXED4, nullptr, 0, NPF_GRAY8);
  ASSERT_EQ(ramp16.result, 0);
  ASSERT_EQ(ramp16.length, 16u);
  for (NByte i = 0; i < 16; ++i) {
    // Sixteen levels spread evenly over the byte range: entry 15 is 17 * 15 = 255.
    EXPECT_EQ(Entry(ramp16, i), Bytes(3, static_cast<NByte>(17 * i)));
  }
  // The match flag is set for a palette length given by the caller, but not for a generated ramp.
  EXPECT_FALSE(ramp16.matchPalette);
  // Four entries, hence steps of 255 / 3 = 85.
  EXPECT_EQ(Prepare(0x02303003, nullptr, 0, NPF_GRAY1).palette,
            (Bytes{0, 0, 0, 85, 85, 85, 170, 170, 170, 255, 255, 255}));
  // With 256 entries the level equals the index.
  const Prepared ramp256 = Prepare(NPF_INDEXED8, nullptr, 0, 0x00401001);
  EXPECT_EQ(Entry(ramp256, 200), Bytes(3, 200));
}

// A source format of 0 takes this path as well as RGB; only gray sources get the ramp.
TEST(PreparePalette, OtherSourcesGetAColourTable) {
  EXPECT_EQ(Prepare(NPF_INDEXED1, nullptr, 0, 0).palette, (Bytes{0, 0, 0, 255, 255, 255}));
  EXPECT_EQ(Prepare(0x02303003, nullptr, 0, NPF_RGB24).palette,
            (Bytes{0, 0, 0, 128, 128, 0, 0, 128, 128, 255, 255, 255}));
  const Prepared colors16 = Prepare(NPF_INDEXED4, nullptr, 0, 0);
  EXPECT_EQ(colors16.length, 16u);
  EXPECT_EQ(Entry(colors16, 7), (Bytes{128, 128, 128}));
  EXPECT_EQ(Entry(colors16, 8), (Bytes{192, 192, 192}));
  EXPECT_EQ(Entry(colors16, 13), (Bytes{255, 0, 255}));

  const Prepared colors256 = Prepare(NPF_INDEXED8, nullptr, 0, NPF_RGB24);
  EXPECT_EQ(Entry(colors256, 8), (Bytes{192, 220, 192}));
  EXPECT_EQ(Entry(colors256, 9), (Bytes{166, 202, 240}));
  EXPECT_EQ(Entry(colors256, 10), (Bytes{64, 32, 0}));
  // The values at 10, 100 and 245 fit one pattern: the low three index bits times 32 are red, the
  // next three times 32 green, the top two times 64 blue. Index 100 splits into 4, 4 and 1, giving
  // (128, 128, 64). The entries checked at 8, 9, 246, 247 and 255 do not follow it.
  EXPECT_EQ(Entry(colors256, 100), (Bytes{128, 128, 64}));
  EXPECT_EQ(Entry(colors256, 245), (Bytes{160, 192, 192}));
  EXPECT_EQ(Entry(colors256, 246), (Bytes{255, 251, 240}));
  EXPECT_EQ(Entry(colors256, 247), (Bytes{160, 160, 164}));
  EXPECT_EQ(Entry(colors256, 255), (Bytes{255, 255, 255}));
}

// Alpha is added as 255 to each entry, so black becomes 0, 0, 0, 255.
TEST(PreparePalette, EntriesWithAlphaAreOpaque) {
  const Prepared prepared = Prepare(NPF_INDEXED1_ALPHA, nullptr, 0, NPF_GRAY8);
  EXPECT_EQ(prepared.palette, (Bytes{0, 0, 0, 255, 255, 255, 255, 255}));
}

TEST(PreparePalette, IndexedSourcesLendTheirPalette) {
  const Bytes srcPalette = {9, 8, 7, 6, 5, 4, 3, 2, 1};
  const Prepared prepared = Prepare(NPF_INDEXED4_ALPHA, nullptr, 0, NPF_INDEXED8, &srcPalette, 3);
  EXPECT_EQ(prepared.result, 0);
  // The source's length is taken over too: three entries, not the sixteen the format could index.
  EXPECT_EQ(prepared.length, 3u);
  EXPECT_EQ(prepared.palette, (Bytes{9, 8, 7, 255, 6, 5, 4, 255, 3, 2, 1, 255}));
  EXPECT_FALSE(prepared.matchPalette);
  // A source palette larger than the image's index range: the default table.
  const Bytes large(3 * 20, 1);
  const Prepared fallback = Prepare(NPF_INDEXED4, nullptr, 0, NPF_INDEXED8, &large, 20);
  EXPECT_EQ(fallback.length, 16u);
  // The borrowed palette would have given (1, 1, 1) here, so this value shows that the default
  // table was used.
  EXPECT_EQ(Entry(fallback, 1), (Bytes{128, 0, 0}));
}

// A failed conversion of the source palette frees the new one (the leak
// checker watches).
TEST(PreparePalette, AllocationFailuresLeaveNothingBehind) {
  const Bytes srcPalette = {9, 8, 7, 6, 5, 4};
  NResult result = -4;
  // Each round makes a later allocation fail, and -4 means the failure was hit. The loop ends when
  // k lies beyond the allocations the call makes and it succeeds. Any other code also ends it and
  // is caught by the check below.
  for (NInt k = 1; result == -4; ++k) {
    testsupport::FailCoreAllocationAt(k);
    result = Prepare(NPF_INDEXED4_ALPHA, nullptr, 0, NPF_INDEXED8, &srcPalette, 2).result;
  }
  // The last k was never reached, so the pending failure has to be cancelled before other code
  // allocates.
  testsupport::StopFailingCoreAllocations();
  EXPECT_EQ(result, 0);
}

// Pointers and lengths are set independently, because several cases are about one being present
// without the other.
struct LengthErrorCase {
  const char* what;
  NPixelFormat format;
  bool givePalette;
  NUInt paletteLength;
  NPixelFormat srcFormat;
  bool giveSrcPalette;
  NUInt srcPaletteLength;
  NResult code;
};

// Lengths out of range give -12, a source palette missing where one is needed gives -10, and a
// format for which no default palette exists gives -5. A 4-bit index reaches 16 entries, so 17 is
// the first length refused.
const LengthErrorCase kLengthErrorCases[] = {
    {"palette of no entries", NPF_INDEXED4, true, 0, NPF_RGB24, false, 0, -12},
    {"more entries than indices", NPF_INDEXED4, false, 17, NPF_RGB24, false, 0, -12},
    {"entries for a direct format", NPF_RGB24, false, 1, NPF_RGB24, false, 0, -12},
    {"source palette of no entries", NPF_INDEXED8, false, 0, NPF_INDEXED8, true, 0, -12},
    {"source palette beyond its indices", NPF_INDEXED8, false, 0, NPF_INDEXED1, true, 3, -12},
    {"source palette of a direct format", NPF_INDEXED8, false, 0, NPF_RGB24, true, 1, -12},
    {"indexed source without palette", NPF_INDEXED8, false, 0, NPF_INDEXED8, false, 0, -10},
    {"source length without palette", NPF_INDEXED8, false, 0, NPF_RGB24, false, 2, -10},
    {"index width without default palette", 0x05303003, false, 0, NPF_RGB24, false, 0, -5},
};

TEST(PreparePalette, LengthsAreChecked) {
  const Bytes palette(3 * 256);
  for (const LengthErrorCase& c : kLengthErrorCases) {
    const Prepared prepared =
        Prepare(c.format, c.givePalette ? &palette : nullptr, c.paletteLength, c.srcFormat,
                c.giveSrcPalette ? &palette : nullptr, c.srcPaletteLength);
    EXPECT_EQ(prepared.result, c.code) << c.what;
    // A refused call must leave the length output untouched, so it still holds the preset value.
    EXPECT_EQ(prepared.length, 0xFFFFu) << c.what;
  }
}

// Entries 1, 2 and 3 all lie at squared distance 1 from (11, 20, 30), the last from the other
// side.
TEST(NearestEntry, LowestIndexWinsATie) {
  const Bytes palette = {0, 0, 0, 10, 20, 30, 10, 20, 30, 12, 20, 30};
  const Bytes color = {11, 20, 30};
  NInt index = -1;
  ASSERT_EQ(NPaletteFindNearestEntry(palette.data(), NPF_RGB24, color.data(), 4, &index), 0);
  EXPECT_EQ(index, 1);
}

// A null palette is accepted as long as the length is 0, and the index is still written.
TEST(NearestEntry, EmptyPaletteAnswersZero) {
  const Bytes color = {11, 20, 30};
  NInt index = -1;
  ASSERT_EQ(NPaletteFindNearestEntry(nullptr, NPF_RGB24, color.data(), 0, &index), 0);
  EXPECT_EQ(index, 0);
}

// The colours are equal, so alpha decides: 200 squared is 40000 against 55 squared, 3025, for
// entry 1.
TEST(NearestEntry, AlphaCountsWhenEntriesHaveIt) {
  const Bytes palette = {10, 10, 10, 0, 10, 10, 10, 255};
  const Bytes color = {10, 10, 10, 200};
  NInt index = -1;
  ASSERT_EQ(NPaletteFindNearestEntry(palette.data(), NPF_RGB32_ALPHA, color.data(), 2, &index), 0);
  EXPECT_EQ(index, 1);
  // Read as RGB entries, the same bytes hold (10, 10, 10) first: an exact match.
  ASSERT_EQ(NPaletteFindNearestEntry(palette.data(), NPF_RGB24, color.data(), 2, &index), 0);
  EXPECT_EQ(index, 0);
}

TEST(NearestEntry, SamplesAreComparedAsPlainNumbers) {
  // 64-bit samples: squared differences near 2^128 still order correctly.
  const Bytes palette = BytesOf<std::uint64_t>({0, 0, 0, UINT64_MAX, UINT64_MAX, UINT64_MAX - 1});
  const Bytes color = BytesOf<std::uint64_t>({UINT64_MAX, UINT64_MAX, UINT64_MAX});
  NInt index = -1;
  ASSERT_EQ(NPaletteFindNearestEntry(palette.data(), 0x00603003, color.data(), 2, &index), 0);
  EXPECT_EQ(index, 1);
  // Distances 2^60 + 2^31 + 1 and 2^60 + 2^31 are equal in double precision
  // and apart in extended precision.
  const Bytes widePalette =
      BytesOf<std::uint32_t>({(1u << 30) + 1, 0, 0, 1u << 30, 1u << 15, 1u << 15});
  const Bytes black = BytesOf<std::uint32_t>({0, 0, 0});
  // Rounded to double the two distances would tie and entry 0 would win, so the answer 1 depends
  // on the wider sum.
  ASSERT_EQ(NPaletteFindNearestEntry(widePalette.data(), 0x00503003, black.data(), 2, &index), 0);
  EXPECT_EQ(index, 1);
  const Bytes signedPalette = BytesOf<std::int8_t>({-100, 0, 0, 100, 0, 0});
  const Bytes signedColor = BytesOf<std::int8_t>({-60, 0, 0});
  ASSERT_EQ(
      NPaletteFindNearestEntry(signedPalette.data(), 0x00313003, signedColor.data(), 2, &index), 0);
  // From -60 the squared distances are 1600 to -100 and 25600 to 100.
  EXPECT_EQ(index, 0);
  const Bytes floatPalette = BytesOf<float>({0.5f, 0.5f, 0.5f, 0.25f, 0.5f, 0.5f});
  const Bytes floatColor = BytesOf<float>({0.3f, 0.5f, 0.5f});
  ASSERT_EQ(NPaletteFindNearestEntry(floatPalette.data(), 0x00523003, floatColor.data(), 2, &index),
            0);
  // 0.3 lies 0.05 from entry 1 and 0.2 from entry 0. Cut down to integers, both entries would be 0
  // and the tie would go to entry 0.
  EXPECT_EQ(index, 1);
}

// Samples of up to 16 bits are compared in integers: the same entry as the
// sum in extended precision, over random palettes of few levels (so that
// equal distances are common) with and without alpha.
template <typename T>
void ExpectIntegerSearchMatchesExtendedSums(NPixelFormat entryFormat, NUInt samples,
                                            std::mt19937& random) {
  // Nine levels from 0 upwards. For 8-bit samples the step is 255 / 8 = 31 and the top level 248;
  // signed types get no negative levels.
  const auto level = [&] {
    return static_cast<T>(static_cast<long>(random() % 9) * (std::numeric_limits<T>::max() / 8));
  };
  for (int round = 0; round < 200; ++round) {
    std::vector<T> palette(256 * samples);
    std::vector<T> color(samples);
    for (T& sample : palette) sample = level();
    for (T& sample : color) sample = level();
    long double best = DBL_MAX;
    NInt expected = 0;
    for (NUInt i = 0; i < 256; ++i) {
      long double distance = 0;
      for (NUInt c = 0; c < samples; ++c) {
        const long double d = static_cast<long double>(palette[i * samples + c]) - color[c];
        distance += d * d;
      }
      // Strictly less, so the lowest index among equal distances is the expected one, matching the
      // rule of the library search.
      if (distance < best) {
        best = distance;
        expected = static_cast<NInt>(i);
      }
    }
    NInt index = -1;
    ASSERT_EQ(NPaletteFindNearestEntry(palette.data(), entryFormat, color.data(), 256, &index), 0);
    ASSERT_EQ(index, expected) << entryFormat << " round " << round;
  }
}

TEST(NearestEntry, IntegerSamplesChooseTheEntryOfTheExtendedSums) {
  std::mt19937 random(3);
  ExpectIntegerSearchMatchesExtendedSums<std::uint8_t>(NPF_RGB24, 3, random);
  ExpectIntegerSearchMatchesExtendedSums<std::uint8_t>(NPF_RGB32_ALPHA, 4, random);
  // Four 16-bit differences can reach 65528 each, and their squares then sum to more than 32 bits
  // hold, so this case needs a wider accumulator.
  ExpectIntegerSearchMatchesExtendedSums<std::uint16_t>(NPF_RGB64_ALPHA, 4, random);
  ExpectIntegerSearchMatchesExtendedSums<std::int16_t>(0x00414103, 4, random);
}

TEST(NearestEntry, OnlyRgbEntriesOfKnownSamples) {
  // The same zero bytes serve as palette and colour, since these calls are all meant to be
  // refused.
  const Bytes value(8);
  NInt index = -1;
  EXPECT_EQ(NPaletteFindNearestEntry(value.data(), NPF_GRAY8, value.data(), 1, &index), -5);
  EXPECT_EQ(NPaletteFindNearestEntry(value.data(), 0x00203003, value.data(), 1, &index), -5);
  EXPECT_EQ(NPaletteFindNearestEntry(value.data(), 0x00423003, value.data(), 1, &index), -5);
  // The refused formats must not have written an index.
  EXPECT_EQ(index, -1);
  // With a length of 1 the null palette is an error, unlike the empty palette above. The message
  // and parameter name are checked directly after the call that sets them.
  EXPECT_EQ(NPaletteFindNearestEntry(nullptr, NPF_RGB24, value.data(), 1, &index), -11);
  EXPECT_LAST_ERROR(-11, u"pPalette is NULL", u"pPalette");
  EXPECT_EQ(NPaletteFindNearestEntry(value.data(), NPF_RGB24, value.data(), 1, nullptr), -11);
}

}  // namespace
