#include "finger/preparation/MinutiaeParts.h"

#include <algorithm>
#include <cstdint>

#include "finger/ContainerGrowth.h"

namespace nmatch::finger {

namespace {

// A radius of 1 over a palm's 16384 x 16384 coordinates would ask for 2^28
// parts; a million is far beyond what a useful radius gives.
constexpr NInt kMaxParts = 1 << 20;

struct Bounds {
  NInt minX = INT32_MAX;
  NInt minY = INT32_MAX;
  NInt maxX = 0;
  NInt maxY = 0;
};

Bounds BoundsOf(const NList<NFMinutia>& minutiae) {
  Bounds bounds;
  for (NInt i = 0; i < minutiae.Count; ++i) {
    bounds.minX = std::min<NInt>(bounds.minX, minutiae.Items[i].X);
    bounds.minY = std::min<NInt>(bounds.minY, minutiae.Items[i].Y);
    bounds.maxX = std::max<NInt>(bounds.maxX, minutiae.Items[i].X);
    bounds.maxY = std::max<NInt>(bounds.maxY, minutiae.Items[i].Y);
  }
  return bounds;
}

// Parts along one axis: the grid reaches at least one spacing beyond the
// last minutia, so the four corners of every cell exist.
std::int64_t PartsAlong(NInt minimum, NInt maximum, NInt radius) {
  return (2 * std::int64_t{radius} + maximum - minimum + 1) / radius;
}

// Room for a grid of gridSize parts, every list empty.
NResult ClearGrid(MinutiaeParts& grid, std::int64_t gridSize) {
  N_CHECK(nbase::ListEnsureCapacity(grid.parts, gridSize));
  while (grid.parts.Count < gridSize) {
    grid.parts.Items[grid.parts.Count++] = {{INT32_MAX, kGrowByHalf, 0, 0, 0, nullptr}};
  }
  for (NInt i = 0; i < gridSize; ++i) grid.parts.Items[i].MinutiaIndexes.Count = 0;
  grid.gridSize = static_cast<NInt>(gridSize);
  return N_OK;
}

bool IsWithin(const NFMinutia& minutia, std::int64_t pointX, std::int64_t pointY,
              std::int64_t radius) {
  const std::int64_t dx = minutia.X - pointX;
  const std::int64_t dy = minutia.Y - pointY;
  return dx * dx + dy * dy <= radius * radius;
}

// Each minutia joins the parts of the four corners of its grid cell that lie
// within the radius.
NResult Distribute(const NList<NFMinutia>& minutiae, const Bounds& bounds, NInt radius,
                   MinutiaeParts& grid) {
  MinutiaePart* arMinutiaeParts = grid.parts.Items;
  const NInt partsHorz = grid.partsHorz;
  for (NInt i = 0; i < minutiae.Count; ++i) {
    const NFMinutia& minutia = minutiae.Items[i];
    const NInt px = (minutia.X - bounds.minX) / radius;
    const NInt py = (minutia.Y - bounds.minY) / radius;
    const auto cornerX = [&](NInt column) { return bounds.minX + std::int64_t{column} * radius; };
    const auto cornerY = [&](NInt row) { return bounds.minY + std::int64_t{row} * radius; };
    if (IsWithin(minutia, cornerX(px), cornerY(py), radius)) {
      N_CHECK(N_LIST_ADD(arMinutiaeParts[py * partsHorz + px].MinutiaIndexes, i));
    }
    if (IsWithin(minutia, cornerX(px + 1), cornerY(py), radius)) {
      N_CHECK(N_LIST_ADD(arMinutiaeParts[py * partsHorz + px + 1].MinutiaIndexes, i));
    }
    if (IsWithin(minutia, cornerX(px + 1), cornerY(py + 1), radius)) {
      N_CHECK(N_LIST_ADD(arMinutiaeParts[(py + 1) * partsHorz + px + 1].MinutiaIndexes, i));
    }
    if (IsWithin(minutia, cornerX(px), cornerY(py + 1), radius)) {
      N_CHECK(N_LIST_ADD(arMinutiaeParts[(py + 1) * partsHorz + px].MinutiaIndexes, i));
    }
  }
  return N_OK;
}

NResult ListOccupied(MinutiaeParts& grid) {
  grid.occupiedCount = 0;
  for (NInt i = 0; i < grid.gridSize; ++i) {
    if (grid.parts.Items[i].MinutiaIndexes.Count < 2) continue;
    N_CHECK(nbase::BufferEnsureLength(grid.occupied, static_cast<NULong>(grid.occupiedCount), 1));
    grid.occupied.Data[grid.occupiedCount++] = i;
  }
  return N_OK;
}

}  // namespace

void InitMinutiaeParts(MinutiaeParts& parts) {
  parts = {};
  parts.parts = {kMaxParts, kGrowByHalf, 0, 0, 0, nullptr};
  parts.occupied = {static_cast<NUInt>(kMaxParts), kGrowByHalf, 0, 0, nullptr};
}

void FreeMinutiaeParts(MinutiaeParts& parts) {
  for (NInt i = 0; i < parts.parts.Count; ++i) nbase::ListFree(parts.parts.Items[i].MinutiaIndexes);
  nbase::ListFree(parts.parts);
  nbase::BufferFree(parts.occupied);
  InitMinutiaeParts(parts);
}

NResult BuildMinutiaeParts(const NFSubRecord& subRecord, NInt radius, MinutiaeParts& parts) {
  parts.partsHorz = 0;
  parts.partsVert = 0;
  parts.gridSize = 0;
  parts.occupiedCount = 0;
  const NList<NFMinutia>& minutiae = subRecord.Minutiae;
  if (minutiae.Count == 0) return N_OK;
  const Bounds bounds = BoundsOf(minutiae);
  const std::int64_t horz = PartsAlong(bounds.minX, bounds.maxX, radius);
  const std::int64_t vert = PartsAlong(bounds.minY, bounds.maxY, radius);
  // Both are at most 2^17, so the product cannot wrap; the list refuses
  // grids beyond its maximum.
  N_CHECK(ClearGrid(parts, horz * vert));
  parts.partsHorz = static_cast<NInt>(horz);
  parts.partsVert = static_cast<NInt>(vert);
  N_CHECK(Distribute(minutiae, bounds, radius, parts));
  N_CHECK(ListOccupied(parts));
  return N_OK;
}

}  // namespace nmatch::finger
