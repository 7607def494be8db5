/*
 * Describes how the matched gallery minutiae lie relative to the probe's. FillDetailsBlock first
 * writes the pairs, then the gallery centre, then the mean rotation, and last the translation. The
 * order matters, because the translation is what remains after the gallery has been turned by the
 * already rounded rotation about the already rounded centre. Sums are kept in 64 bits and rounded
 * once at the end.
 */
#include "finger/score/DetailsBlock.h"

#include <algorithm>
#include <cstdint>

#include "finger/pairing/GeometryTables.h"

namespace nmatch::finger {

namespace {

// sum / count rounded half away from zero; count above 0.
NInt RoundedMean(std::int64_t sum, std::int64_t count) {
  // Integer division drops the fraction towards zero, so each sign needs its own half: 7 over 2
  // gives 16 / 4 = 4, and -7 over 2 gives -16 / 4 = -4.
  return static_cast<NInt>(sum >= 0 ? (2 * sum + count) / (2 * count)
                                    : (2 * sum - count) / (2 * count));
}

std::int64_t Absolute(std::int64_t value) { return value < 0 ? -value : value; }

// The mean direction difference probe minus gallery, from the sums of its
// sines and cosines.
NByte MeanRotation(const MinutiaPair* pairs, NInt pairCount, const NFMinutia* probe,
                   const NFMinutia* gallery, const GeometryTables& tables) {
  // Summing sines and cosines avoids the wrap of plain averaging: differences of 2 and 254 cancel
  // in the sines and give 0, not 128.
  std::int64_t sinSum = 0;
  std::int64_t cosSum = 0;
  for (NInt i = 0; i < pairCount; ++i) {
    const NInt difference = probe[pairs[i].probe].Angle - gallery[pairs[i].gallery].Angle;
    sinSum += tables.Sin(difference);
    cosSum += tables.Cos(difference);
  }
  std::int64_t absSin = Absolute(sinSum);
  std::int64_t absCos = Absolute(cosSum);
  // Scaled into the table: the larger becomes 255.
  const std::int64_t larger = std::max(absSin, absCos);
  // Smaller sums index the table as they are. Larger ones keep their ratio: 1000 and 2000 become
  // 128 and 255.
  if (larger >= GeometryTables::kSide) {
    absSin = (absSin * 510 + larger) / (2 * larger);
    absCos = (absCos * 510 + larger) / (2 * larger);
  }
  const NInt angle = tables.Angle(static_cast<NInt>(absSin), static_cast<NInt>(absCos));
  // Only the signs of the sums choose the quadrant.
  const NInt cosSign = (cosSum > 0) - (cosSum < 0);
  const NInt sinSign = (sinSum > 0) - (sinSum < 0);
  return static_cast<NByte>(GeometryTables::Direction(cosSign, sinSign, angle));
}

}  // namespace

void FillDetailsBlock(const MinutiaPair* pairs, NInt pairCount, const PreparedSubRecord& probe,
                      const PreparedSubRecord& gallery, NfmSubRecordMatch& block) {
  block.PairCount = pairCount;
  for (NInt i = 0; i < pairCount; ++i) {
    // The probe index points into the sorted minutiae and is mapped back to the stored order; the
    // gallery index is passed on unchanged. The geometry below reads the prepared minutiae, so it
    // uses the unmapped indexes.
    block.Pairs[i] = {probe.storedIndexes.Data[pairs[i].probe], pairs[i].gallery};
  }
  // The means below divide by the pair count. Without pairs, the centre, rotation and translation
  // keep what the block held before.
  if (pairCount == 0) return;
  const NFMinutia* probeMinutiae = probe.subRecord->Minutiae.Items;
  const NFMinutia* galleryMinutiae = gallery.subRecord->Minutiae.Items;
  const GeometryTables& tables = GeometryTables::Get();

  std::int64_t sumX = 0;
  std::int64_t sumY = 0;
  for (NInt i = 0; i < pairCount; ++i) {
    sumX += galleryMinutiae[pairs[i].gallery].X;
    sumY += galleryMinutiae[pairs[i].gallery].Y;
  }
  block.CenterX = RoundedMean(sumX, pairCount);
  block.CenterY = RoundedMean(sumY, pairCount);
  block.Rotation = MeanRotation(pairs, pairCount, probeMinutiae, galleryMinutiae, tables);

  // The gallery rotated about the centre in fixed point at 2^14.
  const std::int64_t sin = tables.Sin(block.Rotation);
  const std::int64_t cos = tables.Cos(block.Rotation);
  constexpr std::int64_t kHalf = std::int64_t{1} << (GeometryTables::kTrigShift - 1);
  std::int64_t shiftX = 0;
  std::int64_t shiftY = 0;
  for (NInt i = 0; i < pairCount; ++i) {
    const NFMinutia& g = galleryMinutiae[pairs[i].gallery];
    const NFMinutia& p = probeMinutiae[pairs[i].probe];
    const std::int64_t x = g.X - block.CenterX;
    const std::int64_t y = g.Y - block.CenterY;
    // Adding kHalf before the shift rounds to the nearest whole unit instead of always down.
    const std::int64_t rotatedX = (x * cos - y * sin + kHalf) >> GeometryTables::kTrigShift;
    const std::int64_t rotatedY = (x * sin + y * cos + kHalf) >> GeometryTables::kTrigShift;
    // The offset left for this pair: with no rotation, centre 100, gallery X 110 and probe X 115,
    // it is 115 - 10 - 100 = 5.
    shiftX += p.X - rotatedX - block.CenterX;
    shiftY += p.Y - rotatedY - block.CenterY;
  }
  block.TranslationX = RoundedMean(shiftX, pairCount);
  block.TranslationY = RoundedMean(shiftY, pairCount);
}

}  // namespace nmatch::finger
