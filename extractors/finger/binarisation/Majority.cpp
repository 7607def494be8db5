/*
 * Smooths a binary image by neighbourhood votes, either in place with a ring of original rows or
 * from a source into a separate target.
 */
#include "finger/binarisation/Majority.h"

#include <algorithm>

#include "finger/binarisation/MajorityRows.h"
#include "finger/rows/ImageChecks.h"
#include "finger/rows/RowRing.h"

namespace nfe {

NResult NfeMajority3(const RowImage& binary) {
  N_CHECK(CheckImage(binary));
  const NULong width = binary.width;
  const NULong height = binary.height;
  RowRing originals;
  N_CHECK(originals.Allocate(binary.width, 3));
  if (height > 0) originals.Keep(0, binary.Row(0));
  for (NULong y = 0; y < height; ++y) {
    // Row y + 1 is saved before row y is written, and the ring still holds the original row y - 1,
    // which the image has already lost.
    if (y + 1 < height) originals.Keep(y + 1, binary.Row(static_cast<NUInt>(y + 1)));
    NByte* out = binary.Row(static_cast<NUInt>(y));
    if (y == 0 || y + 1 == height) {
      std::fill_n(out, width, NByte{255});
      continue;
    }
    MajorityRow(originals.Row(y - 1), originals.Row(y), originals.Row(y + 1), out, width);
  }
  return N_OK;
}

NResult NfeLightMajority(const RowImage& source, const RowImage& target) {
  N_CHECK(CheckSameSize(source, target));
  // Each border pixel reads one row or column inward, so both dimensions must be at least 2.
  if (source.width < 2 || source.height < 2) return nbase::Fail(N_E_ARGUMENT, kImageTooSmall);
  const NULong width = source.width;
  const NULong height = source.height;
  const auto at = [&](NULong y, NULong x) { return NUInt{source.Row(static_cast<NUInt>(y))[x]}; };
  for (NULong y = 0; y < height; ++y) {
    const NByte* row = source.Row(static_cast<NUInt>(y));
    NByte* out = target.Row(static_cast<NUInt>(y));
    const bool edgeRow = y == 0 || y + 1 == height;
    const NULong inwardRow = y == 0 ? 1 : y - 1;
    for (NULong x = 0; x < width; ++x) {
      const bool edgeColumn = x == 0 || x + 1 == width;
      const NULong inwardColumn = x == 0 ? 1 : x - 1;
      if (edgeRow && edgeColumn) {
        // Weights are 16, 4, 4 and 1. The pixel alone gives 4080 and the other three at most 2295,
        // so a corner of a binary source keeps its value.
        const NUInt sum = at(inwardRow, inwardColumn) +
                          4 * (at(y, inwardColumn) + at(inwardRow, x) + 4 * NUInt{row[x]});
        out[x] = sum >= 3200 ? 255 : 0;
      } else if (edgeRow) {
        // The pixel alone gives 2040 and its neighbours at most 1785, so 0 and 255 stay as they
        // are; the side columns below work out the same.
        const NUInt sum = (at(inwardRow, x - 1) + at(inwardRow, x + 1)) / 2 +
                          2 * (NUInt{row[x - 1]} + row[x + 1] + 4 * NUInt{row[x]} + at(inwardRow, x));
        out[x] = sum > 1919 ? 255 : 0;
      } else if (edgeColumn) {
        const NUInt sum = (at(y - 1, inwardColumn) + at(y + 1, inwardColumn)) / 2 +
                          2 * (at(y, inwardColumn) + 4 * NUInt{row[x]} + at(y - 1, x) + at(y + 1, x));
        out[x] = sum >= 1920 ? 255 : 0;
      } else {
        // A background pixel gives 1020 and needs one background side neighbour (1275) or three
        // diagonals (1211) to stay. A ridge pixel turns only when all four sides and at least
        // three diagonals are background.
        const NUInt sum = (at(y - 1, x - 1) + at(y - 1, x + 1) + at(y + 1, x - 1) + at(y + 1, x + 1)) / 4 +
                          4 * NUInt{row[x]} + at(y - 1, x) + at(y + 1, x) + row[x - 1] + row[x + 1];
        out[x] = sum >= 1152 ? 255 : 0;
      }
    }
  }
  return N_OK;
}

}  // namespace nfe
