// A kernel set laid out for source rows a fixed stride apart, in the two
// forms the row kernels walk: per orientation (the scalar rows: each tap an
// offset from the pixel) and per sector (the vector rows).
//
// The vector rows take eight neighbouring pixels at once, and their
// orientations mostly differ (in noisy areas all eight may). The 128
// orientations therefore fall into sectors of 32 neighbouring ones whose
// taps, all orientations together, lie on few positions (23 of the long
// set, 8 of the short): one run over a sector's positions, each lane with
// the weights of its own orientation (0 where its kernel has no tap),
// gives every lane of the sector its kernel's sum. That sum is the scalar
// rows' to the bit: the same products (the other slots add 0), and no
// partial sum leaves 32 bits (pixels and their tap sums below 2^9 times
// weights below 2^15, whole sums at most 255 times the set's sum).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "NDefs.h"
#include "nbase/NCheck.h"
#include "finger/filtering/KernelSets.h"

namespace nfe {

// A kernel row with each tap as an offset from the pixel; both pixels of
// a tap have its weight.
struct KernelOffsets {
  static constexpr std::size_t kSlots = sizeof(LongKernelRow::taps) / sizeof(KernelTap);

  NInt centre;
  NInt count;
  std::ptrdiff_t offsets[kSlots];
  NInt weights[kSlots];
};

inline constexpr NInt kSectorShift = 5;
inline constexpr NInt kSectorOrientations = 1 << kSectorShift;
inline constexpr NInt kSectors = kKernelOrientations / kSectorOrientations;

// The positions of a sector in blocks of eight, as one load takes the
// weights: slot 0 is the centre pixel, each other slot a tap position and
// its mirror; slots no kernel uses have offset 0 and weight 0.
inline constexpr std::size_t kSlotBlock = 8;
inline constexpr std::size_t kSectorSlots = 3 * kSlotBlock;

struct SectorSlots {
  NInt blocks;  // blocks in use
  std::ptrdiff_t offsets[kSectorSlots];
};

struct StrideKernels {
  KernelOffsets byOrientation[kKernelOrientations];
  SectorSlots sectors[kSectors];
  // The weights of each orientation over its sector's slots: signed 16-bit
  // as _mm_madd_epi16 takes them (the tables' weights lie below 2^15).
  std::int16_t slotWeights[kKernelOrientations][kSectorSlots];
};

namespace stride_detail {

inline std::ptrdiff_t OffsetOf(const KernelTap& tap, NULong stride) {
  return static_cast<std::ptrdiff_t>(tap.dy) * static_cast<std::ptrdiff_t>(stride) + tap.dx;
}

template <typename Row>
KernelOffsets OffsetsOf(const Row& row, NULong stride) {
  KernelOffsets kernel{row.centre, row.count, {}, {}};
  for (NInt i = 0; i < row.count; ++i) {
    kernel.offsets[i] = OffsetOf(row.taps[i], stride);
    kernel.weights[i] = row.taps[i].weight;
  }
  return kernel;
}

// Adds weight to an orientation's slot, failing past 16 signed bits.
inline NResult AddWeight(std::int16_t& slot, NInt weight) {
  const NInt sum = slot + weight;
  if (weight < 0 || sum > INT16_MAX) return nbase::Fail(N_E_FAILED);
  slot = static_cast<std::int16_t>(sum);
  return N_OK;
}

// The slots of the sector of orientations first .. first + 31 in the
// order met, and their weights, failing if they need more slots than a
// sector holds.
template <typename Row>
NResult SectorOf(const Row* rows, NInt first, NULong stride, SectorSlots& slots,
                 std::int16_t (*weights)[kSectorSlots]) {
  slots = {};
  std::size_t used = 1;
  for (NInt o = first; o < first + kSectorOrientations; ++o) {
    const Row& row = rows[o];
    std::fill_n(weights[o], kSectorSlots, std::int16_t{0});
    N_CHECK(AddWeight(weights[o][0], row.centre));
    for (NInt i = 0; i < row.count; ++i) {
      const std::ptrdiff_t offset = OffsetOf(row.taps[i], stride);
      std::size_t slot = 1;
      while (slot < used && slots.offsets[slot] != offset) ++slot;
      if (slot == used) {
        if (used == kSectorSlots) return nbase::Fail(N_E_FAILED);
        slots.offsets[used++] = offset;
      }
      N_CHECK(AddWeight(weights[o][slot], row.taps[i].weight));
    }
  }
  slots.blocks = static_cast<NInt>((used + kSlotBlock - 1) / kSlotBlock);
  return N_OK;
}

}  // namespace stride_detail

// Both forms of the set's kernels for source rows stride apart (wider
// than the kernels, so that no two positions share an offset).
template <typename Row>
NResult KernelsOf(const OrientedKernelSet<Row>& set, NULong stride, StrideKernels& kernels) {
  using namespace stride_detail;
  for (NInt o = 0; o < kKernelOrientations; ++o) kernels.byOrientation[o] = OffsetsOf(set.rows[o], stride);
  for (NInt s = 0; s < kSectors; ++s)
    N_CHECK(SectorOf(set.rows, s * kSectorOrientations, stride, kernels.sectors[s], kernels.slotWeights));
  return N_OK;
}

}  // namespace nfe
