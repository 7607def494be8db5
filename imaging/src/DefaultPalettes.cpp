/*
 * Supplies the built-in palettes for indexed pixels of 1, 2, 4 and 8 bits, each as a gray ramp and
 * as a colour table. The tables are constant arrays of R, G, B byte triples, listed here or worked
 * out at compile time. DefaultPaletteFor picks one by index width and returns a pointer into it,
 * so nothing is allocated and the caller has nothing to free.
 */
#include "DefaultPalettes.h"

#include <array>

namespace {

template <NUInt kEntries>
using RgbTable = std::array<NByte, 3 * kEntries>;

// Entry i of an n-entry ramp is 255 i / (n - 1): 0, 255; 0, 85, 170, 255; 17 i; i.
template <NUInt kEntries>
constexpr RgbTable<kEntries> GrayRamp() {
  RgbTable<kEntries> table{};
  for (NUInt i = 0; i < kEntries; ++i) {
    // Multiplying first keeps the division exact, since n - 1 is 1, 3, 15 or 255 here and each
    // divides 255: entry 5 of 16 is 1275 / 15 = 85.
    const auto level = static_cast<NByte>(255 * i / (kEntries - 1));
    table[3 * i] = table[3 * i + 1] = table[3 * i + 2] = level;
  }
  return table;
}

constexpr RgbTable<2> kColors2 = {0, 0, 0, 255, 255, 255};

constexpr RgbTable<4> kColors4 = {0, 0, 0, 128, 128, 0, 0, 128, 128, 255, 255, 255};

constexpr RgbTable<16> kColors16 = {
    0,   0,   0,   128, 0,   0,   0,   128, 0,   128, 128, 0,   0,   0,   128, 128,
    0,   128, 0,   128, 128, 128, 128, 128, 192, 192, 192, 255, 0,   0,   0,   255,
    0,   255, 255, 0,   0,   0,   255, 255, 0,   255, 0,   255, 255, 255, 255, 255};

// Ten fixed entries at each end; between them entry k is
// (32 (k mod 8), 32 ((k div 8) mod 8), 64 (k div 64)).
constexpr RgbTable<256> MakeColors256() {
  constexpr NByte kFirst[30] = {0,   0,   0,   128, 0,   0,   0,   128, 0,   128,
                                128, 0,   0,   0,   128, 128, 0,   128, 0,   128,
                                128, 192, 192, 192, 192, 220, 192, 166, 202, 240};
  constexpr NByte kLast[30] = {255, 251, 240, 160, 160, 164, 128, 128, 128, 255,
                               0,   0,   0,   255, 0,   255, 255, 0,   0,   0,
                               255, 255, 0,   255, 0,   255, 255, 255, 255, 255};
  RgbTable<256> table{};
  for (NUInt i = 0; i < 30; ++i) {
    table[i] = kFirst[i];
    table[3 * 246 + i] = kLast[i];
  }
  for (NUInt k = 10; k <= 245; ++k) {
    // k = 10 gives (64, 32, 0) and k = 245 gives (160, 192, 192); no value exceeds 224, so each
    // fits a byte.
    table[3 * k] = static_cast<NByte>(32 * (k % 8));
    table[3 * k + 1] = static_cast<NByte>(32 * ((k / 8) % 8));
    table[3 * k + 2] = static_cast<NByte>(64 * (k / 64));
  }
  return table;
}

constexpr RgbTable<2> kGrays2 = GrayRamp<2>();
constexpr RgbTable<4> kGrays4 = GrayRamp<4>();
constexpr RgbTable<16> kGrays16 = GrayRamp<16>();
constexpr RgbTable<256> kGrays256 = GrayRamp<256>();
constexpr RgbTable<256> kColors256 = MakeColors256();

}  // namespace

namespace nraster {

// The count returned is in entries, not bytes. A width other than 1, 2, 4 or 8 gives a null
// pointer with 0 entries.
DefaultPalette DefaultPaletteFor(NUInt indexBits, bool grayRamp) {
  switch (indexBits) {
    case 1:
      return {grayRamp ? kGrays2.data() : kColors2.data(), 2};
    case 2:
      return {grayRamp ? kGrays4.data() : kColors4.data(), 4};
    case 4:
      return {grayRamp ? kGrays16.data() : kColors16.data(), 16};
    case 8:
      return {grayRamp ? kGrays256.data() : kColors256.data(), 256};
    default:
      return {nullptr, 0};
  }
}

}  // namespace nraster
