#include "face/stream/LivenessScore.h"

#include "face/stream/DistanceMatrixCheck.h"

namespace nle {

double NleLivenessScore(const SimilarityMatrix& matrix, NInt motion) {
  // A single frame has no pair and so no template change to score.
  const double change = matrix.count > 1 ? (1.0 - matrix.mean) * 1000.0 : 0.0;
  const double score = ((change + 10.0 * motion) * 0.5 - 250.0) * 0.5;
  if (score < 0.0) return 0.0;
  if (matrix.count > 10 && !NleDistanceMatrixTest(matrix)) return 0.0;
  return score;
}

}  // namespace nle
