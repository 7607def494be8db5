#include "pixels/PaletteSearch.h"

#include <algorithm>
#include <cfloat>
#include <iterator>
#include <new>

#include "nbase/NCheck.h"
#include "NMemory.h"

namespace nraster {
namespace {

constexpr NUInt kCellsPerAxis = 16;
constexpr NUInt kCellCount = kCellsPerAxis * kCellsPerAxis * kCellsPerAxis;
// A cell keeps at most this many entries; one that would keep more is
// searched in full.
constexpr NUInt kMaxCandidates = 48;
// Palettes this short are searched in full.
constexpr NUInt kShortPalette = 16;

// Cell states besides 1 + the number of candidates.
constexpr NByte kUnbuilt = 0;
constexpr NByte kSearchedInFull = 0xFF;
static_assert(kMaxCandidates + 1 < kSearchedInFull);

double SquaredDistance(double a, double b) { return (a - b) * (a - b); }

double DistanceToEntry(double* const* rows, NUInt i, double red, double green, double blue,
                       double alpha) {
  return SquaredDistance(red, rows[kRedRow][i]) + SquaredDistance(green, rows[kGreenRow][i]) +
         SquaredDistance(blue, rows[kBlueRow][i]) + SquaredDistance(alpha, rows[kAlphaRow][i]);
}

bool IsUnit(double value) { return value >= 0.0 && value <= 1.0; }

// The nearest entry over the given indices, in their (ascending) order.
template <typename Indices>
NInt NearestOf(double* const* rows, const Indices& indices, NUInt count, double red, double green,
               double blue, double alpha) {
  double best = DBL_MAX;
  NInt bestIndex = 0;
  for (NUInt k = 0; k < count; ++k) {
    const NUInt i = indices(k);
    const double distance = DistanceToEntry(rows, i, red, green, blue, alpha);
    if (distance < best) {
      best = distance;
      bestIndex = static_cast<NInt>(i);
    }
  }
  return bestIndex;
}

NUInt CellOf(double value) {
  return std::min(static_cast<NUInt>(value * kCellsPerAxis), kCellsPerAxis - 1);
}

}  // namespace

// A cell is unbuilt until a colour falls into it.
struct PaletteSearch {
  NInt Find(double red, double green, double blue, double alpha);
  void BuildCell(NUInt cell, const NUInt (&axes)[3]);

  double* rows[kRowCount];
  NUInt length;
  NByte states[kCellCount];
  NByte candidates[kCellCount][kMaxCandidates];
};

// An entry can be the nearest to a colour of the cell only when its least
// distance to the cell is no larger than the greatest distance of the
// entry that is nearest to all of the cell (M). The doubles' rounding of
// the distances (a few units in the 16th digit, alpha's equal share
// included) moves no entry across this bound widened by 10^-9 of M: every
// entry that can win, ties included, stays a candidate.
void PaletteSearch::BuildCell(NUInt cell, const NUInt (&axes)[3]) {
  constexpr double kMargin = 1e-9;
  constexpr double kCellSide = 1.0 / kCellsPerAxis;
  const double* const colors[3] = {rows[kRedRow], rows[kGreenRow], rows[kBlueRow]};
  double lo[3];
  double hi[3];
  for (int c = 0; c < 3; ++c) {
    lo[c] = axes[c] * kCellSide;
    hi[c] = (axes[c] + 1) * kCellSide;
  }
  double nearestFarthest = DBL_MAX;
  for (NUInt i = 0; i < length; ++i) {
    double farthest = 0;
    for (int c = 0; c < 3; ++c) {
      farthest += std::max(SquaredDistance(colors[c][i], lo[c]), SquaredDistance(colors[c][i], hi[c]));
    }
    nearestFarthest = std::min(nearestFarthest, farthest);
  }
  const double bound = nearestFarthest * (1 + kMargin);
  NUInt count = 0;
  for (NUInt i = 0; i < length; ++i) {
    double nearest = 0;
    for (int c = 0; c < 3; ++c) {
      const double v = colors[c][i];
      nearest += v < lo[c] ? SquaredDistance(v, lo[c]) : v > hi[c] ? SquaredDistance(v, hi[c]) : 0.0;
    }
    if (nearest > bound) continue;
    if (count == kMaxCandidates) {
      states[cell] = kSearchedInFull;
      return;
    }
    candidates[cell][count++] = static_cast<NByte>(i);
  }
  states[cell] = static_cast<NByte>(count + 1);
}

NInt PaletteSearch::Find(double red, double green, double blue, double alpha) {
  if (!IsUnit(red) || !IsUnit(green) || !IsUnit(blue) || !IsUnit(alpha)) {
    return NearestPaletteEntry(rows, length, red, green, blue, alpha);
  }
  const NUInt axes[3] = {CellOf(red), CellOf(green), CellOf(blue)};
  const NUInt cell = (axes[0] * kCellsPerAxis + axes[1]) * kCellsPerAxis + axes[2];
  if (states[cell] == kUnbuilt) BuildCell(cell, axes);
  if (states[cell] == kSearchedInFull) {
    return NearestPaletteEntry(rows, length, red, green, blue, alpha);
  }
  const NByte* kept = candidates[cell];
  return NearestOf(
      rows, [kept](NUInt k) { return NUInt{kept[k]}; }, states[cell] - 1u, red, green, blue,
      alpha);
}

NInt NearestPaletteEntry(double* const* paletteRows, NUInt paletteLength, double red, double green,
                         double blue, double alpha) {
  return NearestOf(
      paletteRows, [](NUInt k) { return k; }, paletteLength, red, green, blue, alpha);
}

// The cells hold colours of the unit cube and keep entries by their colour
// alone, which needs every entry inside the cube and of one alpha: the
// alpha term then adds the same to every distance.
NResult PaletteSearchCreate(double* const* paletteRows, NUInt paletteLength,
                            PaletteSearch** ppSearch) {
  *ppSearch = nullptr;
  // Candidates are kept as byte indices; no palette is longer.
  if (paletteLength <= kShortPalette || paletteLength > 256) return N_OK;
  for (NUInt i = 0; i < paletteLength; ++i) {
    const bool inCube = IsUnit(paletteRows[kRedRow][i]) && IsUnit(paletteRows[kGreenRow][i]) &&
                        IsUnit(paletteRows[kBlueRow][i]);
    if (!inCube || paletteRows[kAlphaRow][i] != paletteRows[kAlphaRow][0] ||
        !IsUnit(paletteRows[kAlphaRow][i])) {
      return N_OK;
    }
  }
  void* block = nullptr;
  N_CHECK(NAlloc(sizeof(PaletteSearch), &block));
  auto* search = new (block) PaletteSearch;
  std::fill(std::begin(search->states), std::end(search->states), kUnbuilt);
  std::copy_n(paletteRows, kRowCount, search->rows);
  search->length = paletteLength;
  *ppSearch = search;
  return N_OK;
}

void PaletteSearchFree(PaletteSearch* search) { NFree(search); }

NInt PaletteSearchFind(PaletteSearch& search, double red, double green, double blue,
                       double alpha) {
  return search.Find(red, green, blue, alpha);
}

}  // namespace nraster
