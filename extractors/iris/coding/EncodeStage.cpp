// The iris code stage: from the strip and its mask to the record's two
// features.
#include <cstdint>

#include "common/ScratchBlock.h"
#include "iris/coding/IrisCode.h"
#include "iris/coding/MaskedBits.h"
#include "iris/edges/EdgeMap.h"

namespace nee {

namespace {

// The mask is widened so that bits next to an unusable sample, which the
// filters saw partly through it, are not trusted either.
constexpr NInt kMaskGrowth = 2;

// A drawn number above this becomes a set bit: half of 0..32767.
constexpr std::uint32_t kSetBitAbove = 0x3FFF;

NByte DrawnByte() { return nee::DrawMaskedBits() > kSetBitAbove ? 0xFF : 0; }

std::uint32_t StripSum(const NByte* strip, NULong cells) {
  std::uint32_t sum = 0;
  for (NULong k = 0; k < cells; ++k) sum += strip[k];
  return sum;
}

}  // namespace

NResult NeeEncodeStage(const NByte* strip, NByte* stripMask, NInt width, NInt height,
                       NERecord* record) {
  const NULong cells = NULong{static_cast<NUInt>(width)} * static_cast<NUInt>(height);
  const NInt halfWidth = width / 2;
  const NInt halfHeight = height / 2;
  nfeatures::Scratch<NByte> code;
  nfeatures::Scratch<NByte> halfCode;
  N_CHECK(nfeatures::AllocateScratch(2 * cells, code));
  N_CHECK(nfeatures::AllocateScratch(
      NULong{static_cast<NUInt>(halfWidth)} * static_cast<NUInt>(halfHeight), halfCode));
  N_CHECK(NeeCodeFilter(width, kNeeNarrowCodeKernel, height, strip, stripMask, code.get(),
                        nullptr));
  N_CHECK(NeeCodeFilter(width, kNeeWideCodeKernel, height, strip, stripMask, code.get() + 1,
                        halfCode.get()));
  // Seeded from the strip, the masked bits depend on the image alone.
  nee::SeedMaskedBits(StripSum(strip, cells));
  N_CHECK(NeeDilateMask(width, height, stripMask, kMaskGrowth));
  for (NInt j = 0; j < height; ++j) {
    for (NInt i = 0; i < width; ++i) {
      const std::size_t cell = static_cast<std::size_t>(j) * width + i;
      if (stripMask[cell] == 0) continue;
      code[2 * cell] = DrawnByte();
      code[2 * cell + 1] = DrawnByte();
      // A cell of an odd last row or column has no half-code block; its
      // third number is drawn all the same so that every later cell draws
      // the numbers it would draw in an even strip.
      const NByte halfBit = DrawnByte();
      if (j / 2 < halfHeight && i / 2 < halfWidth) {
        halfCode[static_cast<std::size_t>(j / 2) * halfWidth + i / 2] = halfBit;
      }
    }
  }
  N_CHECK(NeePackFeature(2 * width, code.get(), height, record));
  N_CHECK(NeePackFeature(halfWidth, halfCode.get(), halfHeight, record));
  return N_OK;
}

}  // namespace nee
