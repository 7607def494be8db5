// The palette search with cells chooses the entry the search over every
// entry chooses, ties included: random palettes of 8-bit colours (with
// repeated entries, so that equal distances abound), the default palettes,
// colours on the 8-bit grid, on cell boundaries and at random.
#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <memory>
#include <random>
#include <vector>

#include "imaging/ImagingTestSupport.h"
#include "NErrors.h"
#include "pixels/DefaultPalettes.h"
#include "pixels/PaletteSearch.h"
#include "pixels/PixelConversion.h"

namespace {

using imagingtest::Bytes;

// The search as the engine defines it, written out once more.
NInt Reference(const std::array<std::vector<double>, kRowCount>& palette, double red, double green,
               double blue, double alpha) {
  // Starting from index 0 makes that the answer for an empty palette.
  double best = DBL_MAX;
  NInt bestIndex = 0;
  for (std::size_t i = 0; i < palette[kRedRow].size(); ++i) {
    const double distance = (red - palette[kRedRow][i]) * (red - palette[kRedRow][i]) +
                            (green - palette[kGreenRow][i]) * (green - palette[kGreenRow][i]) +
                            (blue - palette[kBlueRow][i]) * (blue - palette[kBlueRow][i]) +
                            (alpha - palette[kAlphaRow][i]) * (alpha - palette[kAlphaRow][i]);
    // The strict comparison keeps the earlier entry on equal distances. This is the tie rule that
    // the faster searches are held to.
    if (distance < best) {
      best = distance;
      bestIndex = static_cast<NInt>(i);
    }
  }
  return bestIndex;
}

// Spreads RGB bytes into one row of doubles per channel, scaled to 0..1, with the same alpha for
// all entries and gray left at 0. The pointers address this object's own rows, so a copy would
// still point into the original; the helpers take it by reference.
struct Palette {
  explicit Palette(const Bytes& rgb, double alpha = 1.0) {
    for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) {
      // Relies on the red, green and blue rows having consecutive numbers.
      for (int c = 0; c < 3; ++c) rows[kRedRow + c].push_back(rgb[i + c] / 255.0);
      rows[kGrayRow].push_back(0.0);
      rows[kAlphaRow].push_back(alpha);
    }
    // Taken only after the last push_back, since growing a vector may move its storage. Changing a
    // value in place later is fine, adding entries is not.
    for (std::size_t r = 0; r < kRowCount; ++r) pointers[r] = rows[r].data();
  }
  NUInt Length() const { return static_cast<NUInt>(rows[kRedRow].size()); }

  std::array<std::vector<double>, kRowCount> rows;
  double* pointers[kRowCount];
};

struct SearchDeleter {
  void operator()(nraster::PaletteSearch* search) const { nraster::PaletteSearchFree(search); }
};
using Search = std::unique_ptr<nraster::PaletteSearch, SearchDeleter>;

// A palette that gets no cells still reports N_OK and yields a null search, so callers must test
// the pointer. The returned owner frees the search when it goes out of scope.
Search Create(Palette& palette) {
  nraster::PaletteSearch* search = nullptr;
  EXPECT_EQ(nraster::PaletteSearchCreate(palette.pointers, palette.Length(), &search), N_OK);
  return Search(search);
}

// Colours of the 8-bit grid, on the cell boundaries (multiples of 1/16) and
// anywhere, with the palette's alpha and others.
std::vector<std::array<double, 4>> Colours(std::mt19937& random) {
  std::vector<std::array<double, 4>> colours;
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int i = 0; i < 20000; ++i) {
    const auto grid = [&] { return static_cast<double>(random() % 256) / 255.0; };
    // Seventeen values, 0/16 to 16/16, so both ends of the range are included.
    const auto boundary = [&] { return static_cast<double>(random() % 17) / 16.0; };
    // The alpha cycle of 4 and the colour cycle of 3 share no factor, so each kind of colour meets
    // both random and full alpha.
    const double alpha = i % 4 == 0 ? unit(random) : 1.0;
    switch (i % 3) {
      case 0: colours.push_back({grid(), grid(), grid(), alpha}); break;
      case 1: colours.push_back({boundary(), grid(), boundary(), alpha}); break;
      default: colours.push_back({unit(random), unit(random), unit(random), alpha});
    }
  }
  return colours;
}

void ExpectSameChoices(Palette& palette, std::mt19937& random, const std::string& name) {
  const Search search = Create(palette);
  // The search is dereferenced below, so a null one must end the helper here.
  ASSERT_NE(search, nullptr) << name;
  std::size_t mismatches = 0;
  for (const auto& [red, green, blue, alpha] : Colours(random)) {
    const NInt expected = Reference(palette.rows, red, green, blue, alpha);
    // Both library searches are compared with the reference, so one colour can add up to 2 to the
    // count.
    mismatches += nraster::PaletteSearchFind(*search, red, green, blue, alpha) != expected;
    mismatches += nraster::NearestPaletteEntry(palette.pointers, palette.Length(), red, green,
                                               blue, alpha) != expected;
  }
  EXPECT_EQ(mismatches, 0u) << name;
}

TEST(PaletteSearch, ChoosesTheEntryOfTheFullSearch) {
  // One generator runs through all the palettes, so each is tried with different colours while the
  // seed keeps the run repeatable.
  std::mt19937 random(7);
  for (bool grayRamp : {false, true}) {
    const nraster::DefaultPalette defaults = nraster::DefaultPaletteFor(8, grayRamp);
    const auto* entries = static_cast<const NByte*>(defaults.entries);
    Palette palette(Bytes(entries, entries + 3 * defaults.length));
    ExpectSameChoices(palette, random, grayRamp ? "gray ramp" : "colour table");
  }
  for (NUInt length : {17u, 40u, 100u, 256u}) {
    // Every entry twice, the copies far apart in the palette: ties between
    // equal entries must go to the first.
    Bytes rgb(3 * length);
    // Entry i is repeated at i + length / 2. For 17 entries that pairs 0 with 8 up to 7 with 15,
    // and the unpaired entry 16 stays black.
    for (NUInt i = 0; i < length / 2; ++i) {
      for (int c = 0; c < 3; ++c) rgb[3 * i + c] = rgb[3 * (i + length / 2) + c] = random() % 256;
    }
    // Alpha 0.5 differs from the 1.0 of most colours. It adds the same 0.25 to each distance,
    // which must not change the choice.
    Palette palette(rgb, 0.5);
    ExpectSameChoices(palette, random, "random of " + std::to_string(length));
  }
}

// The engine searches a long destination palette by cells.
TEST(PaletteSearch, ConversionsToALongPaletteChooseTheEntriesOfTheFullSearch) {
  const nraster::DefaultPalette defaults = nraster::DefaultPaletteFor(8, false);
  Palette palette(Bytes(defaults.entries, defaults.entries + 3 * defaults.length));
  constexpr NUInt kWidth = 4096;
  std::mt19937 random(11);
  Bytes src(3 * kWidth);
  for (NByte& sample : src) sample = static_cast<NByte>(random());
  Bytes dst(kWidth);
  void* dstPlanes[1] = {dst.data()};
  const void* srcPlanes[1] = {src.data()};
  NPixelConversion* conversion = nullptr;
  ASSERT_EQ(NPixelConversionCreate(NPF_INDEXED8, nullptr, nullptr, defaults.entries,
                                   defaults.length, dstPlanes, 0, NPF_RGB24, nullptr, nullptr,
                                   nullptr, 0, srcPlanes, 0, kWidth, NFalse, &conversion),
            N_OK);
  // Without this check the test would also pass if the conversion had fallen back to the full
  // search, as both choose the same entries.
  EXPECT_NE(conversion->paletteSearch, nullptr);
  EXPECT_EQ(NPixelConversionRun(conversion), N_OK);
  // Freed before the pixel checks, because a failing ASSERT returns from the test at once. The
  // output lives in dst, which the test owns.
  NPixelConversionFree(conversion);
  for (NUInt x = 0; x < kWidth; ++x) {
    // Samples are divided by 255 just as Palette does with its entries, and alpha is 1.0 on both
    // sides, so it adds nothing to the distance.
    ASSERT_EQ(dst[x], Reference(palette.rows, src[3 * x] / 255.0, src[3 * x + 1] / 255.0,
                                src[3 * x + 2] / 255.0, 1.0))
        << x;
  }
}

// Sixteen entries are too few for cells, while the test above gets them from 17 on. The 64 entries
// are long enough, so there the single differing alpha is what rules cells out.
TEST(PaletteSearch, ShortPalettesAndPalettesOfSeveralAlphasAreSearchedInFull) {
  Palette shortPalette(Bytes(3 * 16, 0x40));
  EXPECT_EQ(Create(shortPalette), nullptr);
  Palette alphas(Bytes(3 * 64, 0x40));
  // Overwrites a value in place, so the pointers taken by the constructor stay valid.
  alphas.rows[kAlphaRow][3] = 0.25;
  EXPECT_EQ(Create(alphas), nullptr);
}

}  // namespace
