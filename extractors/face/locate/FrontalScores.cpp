// The classifier scans one scale over all candidates through one integral
// image of the strip, with borders of 3 columns and 4 rows.
#include "face/locate/FrontalScores.h"

#include "nbase/NCheck.h"
#include "nbase/NList.h"
#include "face/detect/cascade/IntegralOwner.h"
#include "face/locate/RollStrip.h"

namespace {

constexpr NUInt kBorderX = 3;
constexpr NUInt kBorderY = 4;
constexpr NUInt kIntegralStride = nle::kRollStripWidth + 2 * kBorderX + 1;
constexpr NUInt kIntegralRows = nle::kRollPatchSize + 2 * kBorderY + 1;
// The one scale: a window of 72 x 72 pixels.
constexpr float kScale = 3.0f;
// Window positions tried per candidate, in each direction.
constexpr NInt kPositions = 7;
constexpr double kScorePerPercent = 1024.0;

// The classifier reads the integral image during the scope and forgets it
// after, since the image is freed when the call returns.
class IntegralBinding {
 public:
  explicit IntegralBinding(NleCascadeClassifier* classifier) : classifier_(classifier) {}
  IntegralBinding(const IntegralBinding&) = delete;
  IntegralBinding& operator=(const IntegralBinding&) = delete;
  ~IntegralBinding() { classifier_->Integral = nullptr; }

 private:
  NleCascadeClassifier* classifier_;
};

struct DetectionList {
  NList<NleDetection> list{};
  ~DetectionList() { nbase::ListFree(list); }
};

}  // namespace

NResult nle::FrontalFaceScores(NleCascadeClassifier* classifier, HNImage hStrip, double* scores) {
  NleIntegralEntry* integral = nullptr;
  N_CHECK(NleComputeIntegralImage(hStrip, kBorderX, kBorderY, &integral));
  const IntegralOwner owner(integral);
  const IntegralBinding binding(classifier);
  N_CHECK(NleCascadeClassifierSetIntegral(classifier, integral, kIntegralStride, kIntegralRows,
                                          kBorderX, kBorderY, kScale, kScale, kScale));
  DetectionList passed;
  N_CHECK(nbase::ListInit(passed.list));
  const NUInt divisor = classifier->ScoreDivisor;
  for (NUInt k = 0; k < kRollCandidateCount; ++k) {
    const NleRegion region{static_cast<NInt>(k * kRollPatchSize), 1, kPositions, kPositions};
    NleDetection best{};
    N_CHECK(classifier->Evaluate(classifier, 0, &region, &passed.list, &best));
    // Only the best partial score counts, not which windows passed.
    passed.list.Count = 0;
    scores[k] = static_cast<double>((best.Score + divisor / 2) / divisor) / kScorePerPercent;
  }
  return N_OK;
}
