/*
 * Measures how well a list of matched pairs fits one common shift and rotation. The tolerances
 * first become integer weights per unit of closeness; then every two pairs are compared by the
 * vectors between their minutiae. A combination within tolerance adds to the returned totals and,
 * on request, to a support matrix that the pipelines pair on afterwards.
 */
#include "finger/pairing/Consistency.h"

#include "finger/pairing/GeometryTables.h"
#include "finger/similarity/SimilaritySettings.h"

namespace nmatch::finger {

namespace {

// The vector between two minutiae of one subrecord, as the table measures
// it; far is set when it is too long to be measured.
struct Span {
  NInt length;
  NInt direction;
  bool far;
};

Span SpanBetween(const NFMinutia& from, const NFMinutia& to, const GeometryTables& tables) {
  const NInt dx = NInt{to.X} - from.X;
  const NInt dy = NInt{to.Y} - from.Y;
  const NInt absDx = dx < 0 ? -dx : dx;
  const NInt absDy = dy < 0 ? -dy : dy;
  // Tested before the lookup, since the tables have only 256 rows and columns. The length test
  // below catches diagonals such as 200 by 200, which measure 283 and are stored as 255.
  if (absDx >= GeometryTables::kTooFar || absDy >= GeometryTables::kTooFar) return {0, 0, true};
  const NInt length = tables.Distance(absDy, absDx);
  if (length >= GeometryTables::kTooFar) return {0, 0, true};
  return {length, GeometryTables::Direction(dx, dy, tables.Angle(absDy, absDx)), false};
}

}  // namespace

// One unit of closeness weighs 320 / (tolerance + 1), rounded, so a wider tolerance makes each
// unit count less. Angle 13 gives 1308 / 56 = 23, distance 14 gives 655 / 30 = 21.
ConsistencySettings MakeConsistencySettings(const EngineParameters& parameters) {
  const std::int64_t a = parameters.maxAngleDiff;
  const std::int64_t c = parameters.maxDistDiff;
  return {parameters.maxAngleDiff, parameters.maxDistDiff, (2 * a + 1282) / (4 * a + 4),
          (c + 641) / (2 * c + 2)};
}

Consistency CheckConsistency(const MinutiaPair* pairs, NInt pairCount, const NFMinutia* probe,
                             const NFMinutia* gallery, const ConsistencySettings& settings,
                             const MatrixView* support) {
  const GeometryTables& tables = GeometryTables::Get();
  const std::int64_t angleSpan = std::int64_t{settings.maxAngleDiff} + 1;
  const std::int64_t distanceSpan = std::int64_t{settings.maxDistDiff} + 1;
  Consistency result{};
  for (NInt i = 0; i < pairCount; ++i) {
    const NFMinutia& probeI = probe[pairs[i].probe];
    const NFMinutia& galleryI = gallery[pairs[i].gallery];
    for (NInt j = i + 1; j < pairCount; ++j) {
      const NFMinutia& probeJ = probe[pairs[j].probe];
      const NFMinutia& galleryJ = gallery[pairs[j].gallery];
      const Span probeSpan = SpanBetween(probeI, probeJ, tables);
      const Span gallerySpan = SpanBetween(galleryI, galleryJ, tables);
      if (probeSpan.far || gallerySpan.far) continue;
      const NInt lengthDifference = probeSpan.length > gallerySpan.length
                                        ? probeSpan.length - gallerySpan.length
                                        : gallerySpan.length - probeSpan.length;
      if (lengthDifference > settings.maxDistDiff) continue;
      // The angle at which the vector leaves each minutia, compared between
      // probe and gallery.
      const NInt angleAtI = FoldedDirection((probeSpan.direction - probeI.Angle) -
                                            (gallerySpan.direction - galleryI.Angle));
      // Turning a whole subrecord turns its vectors and its minutia angles alike, so the turn
      // cancels out here.
      const NInt angleAtJ = FoldedDirection((probeSpan.direction - probeJ.Angle) -
                                            (gallerySpan.direction - galleryJ.Angle));
      if (angleAtI > settings.maxAngleDiff || angleAtJ > settings.maxAngleDiff) continue;
      std::int64_t weight =
          settings.anglePerUnit * ((angleSpan - angleAtI) + (angleSpan - angleAtJ)) +
          settings.distancePerUnit * (distanceSpan - lengthDifference);
      // A weight up to 15 would shift down to 0, so it is not counted. With unit weights 23 and
      // 21, a perfect fit gives 23 * 28 + 21 * 15 = 959, which becomes 59.
      if (weight <= 15) continue;
      weight >>= 4;
      result.support += weight * (std::int64_t{pairs[i].weight} + pairs[j].weight);
      ++result.combinations;
      if (support != nullptr) {
        // Entries gather over several calls when parts are compared one by one, so the caller must
        // clear the matrix before the first.
        support->At(pairs[i].gallery, pairs[i].probe) += static_cast<NInt>(weight);
        support->At(pairs[j].gallery, pairs[j].probe) += static_cast<NInt>(weight);
      }
    }
  }
  return result;
}

}  // namespace nmatch::finger
