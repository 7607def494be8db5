/*
 * Supplies built-in palettes for index widths of 1, 2, 4 and 8 bits, one gray ramp and one colour
 * table per width. The tables are compile-time constants, so a lookup only picks one and returns a
 * pointer to its bytes with its entry count. That pointer refers to static storage: it stays valid
 * for the whole run, and callers must neither free it nor write through it.
 */
#include "pixels/DefaultPalettes.h"

#include <array>

namespace {

struct Rgb {
  NByte red, green, blue;
};
static_assert(sizeof(Rgb) == 3, "entries are read as R, G, B bytes");

template <NUInt kEntries>
using RgbTable = std::array<Rgb, kEntries>;

// Entry i of an n-entry ramp is 255 i / (n - 1): 0, 255; 0, 85, 170, 255; 17 i; i.
template <NUInt kEntries>
constexpr RgbTable<kEntries> GrayRamp() {
  RgbTable<kEntries> table{};
  for (NUInt i = 0; i < kEntries; ++i) {
    // The division is exact for the sizes used, as 1, 3, 15 and 255 all divide 255: entry 5 of 16
    // is 1275 / 15 = 85. A one-entry ramp would divide by zero.
    const auto level = static_cast<NByte>(255 * i / (kEntries - 1));
    table[i] = {level, level, level};
  }
  return table;
}

// Same entries as the two-level gray ramp, so the choice of ramp makes no difference at 1 bit.
constexpr RgbTable<2> kColors2 = {{{0, 0, 0}, {255, 255, 255}}};

constexpr RgbTable<4> kColors4 = {{{0, 0, 0}, {128, 128, 0}, {0, 128, 128}, {255, 255, 255}}};

constexpr RgbTable<16> kColors16 = {{{0, 0, 0},
                                     {128, 0, 0},
                                     {0, 128, 0},
                                     {128, 128, 0},
                                     {0, 0, 128},
                                     {128, 0, 128},
                                     {0, 128, 128},
                                     {128, 128, 128},
                                     {192, 192, 192},
                                     {255, 0, 0},
                                     {0, 255, 0},
                                     {255, 255, 0},
                                     {0, 0, 255},
                                     {255, 0, 255},
                                     {0, 255, 255},
                                     {255, 255, 255}}};

// Ten fixed entries at each end; between them entry k is
// (32 (k mod 8), 32 ((k div 8) mod 8), 64 (k div 64)).
constexpr RgbTable<256> MakeColors256() {
  constexpr Rgb kFirst[10] = {{0, 0, 0},       {128, 0, 0},    {0, 128, 0},   {128, 128, 0},
                              {0, 0, 128},     {128, 0, 128},  {0, 128, 128}, {192, 192, 192},
                              {192, 220, 192}, {166, 202, 240}};
  constexpr Rgb kLast[10] = {{255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},
                             {0, 255, 0},     {255, 255, 0},   {0, 0, 255},     {255, 0, 255},
                             {0, 255, 255},   {255, 255, 255}};
  RgbTable<256> table{};
  for (NUInt i = 0; i < 10; ++i) {
    table[i] = kFirst[i];
    // Fills 246 to 255, leaving exactly 10 to 245 for the loop below.
    table[246 + i] = kLast[i];
  }
  for (NUInt k = 10; k <= 245; ++k) {
    // Entry 100 gives (32 * 4, 32 * 4, 64 * 1) = (128, 128, 64). The largest values are 224, 224
    // and 192, so the casts lose nothing.
    table[k] = {static_cast<NByte>(32 * (k % 8)), static_cast<NByte>(32 * ((k / 8) % 8)),
                static_cast<NByte>(64 * (k / 64))};
  }
  return table;
}

constexpr RgbTable<2> kGrays2 = GrayRamp<2>();
constexpr RgbTable<4> kGrays4 = GrayRamp<4>();
constexpr RgbTable<16> kGrays16 = GrayRamp<16>();
constexpr RgbTable<256> kGrays256 = GrayRamp<256>();
constexpr RgbTable<256> kColors256 = MakeColors256();

// The size parameter is std::size_t because deduction from std::array needs its exact type.
template <std::size_t kEntries>
nraster::DefaultPalette PaletteOf(const std::array<Rgb, kEntries>& table) {
  return {reinterpret_cast<const NByte*>(table.data()), static_cast<NUInt>(kEntries)};
}

}  // namespace

namespace nraster {

DefaultPalette DefaultPaletteFor(NUInt indexBits, bool grayRamp) {
  switch (indexBits) {
    case 1:
      // Both arms are lvalues of one type, so the reference binds to the static table and not to a
      // temporary copy.
      return PaletteOf(grayRamp ? kGrays2 : kColors2);
    case 2:
      return PaletteOf(grayRamp ? kGrays4 : kColors4);
    case 4:
      return PaletteOf(grayRamp ? kGrays16 : kColors16);
    case 8:
      return PaletteOf(grayRamp ? kGrays256 : kColors256);
    default:
      return {nullptr, 0};
  }
}

}  // namespace nraster
