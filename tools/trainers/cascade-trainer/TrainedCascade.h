// A cascade as training builds it, and the model arrays of its finished
// stages in the detector's format.
#pragma once

#include <vector>

#include "cascade-trainer/Candidates.h"
#include "cascade-trainer/WeakLearner.h"
#include "face/detect/cascade/CascadeClassifier.h"

namespace cascadetrain {

struct TrainedWeak {
  NleCalcFeature calc;
  IntervalSplit split;
  // The boosting weight; the stored leaf is it scaled to the stage's budget
  // once the stage is finished.
  double alpha = 0;
  NUInt leaf = 0;
};

struct TrainedStage {
  std::vector<TrainedWeak> weaks;
  // The faces' share of the sample weights when boosting starts. A window
  // whose stage sum is 0 never passes, so a stage of few weak classifiers
  // that leaves too many faces without a vote is trained again with a larger
  // share.
  double faceShare = 0.5;
  bool complete = false;
  NUInt threshold = 0;
  NUInt totalError = 0;
};

struct TrainedCascade {
  std::vector<TrainedStage> stages;

  std::size_t CompleteStages() const;
};

// The detector's arrays of the finished stages. Equal geometries share one Id,
// numbered in order of first use.
struct ModelArrays {
  std::vector<NUInt> featureCounts;
  std::vector<NUInt> thresholds;
  std::vector<NUInt> totalErrors;
  std::vector<NleCalcFeature> calcFeatures;
  std::vector<NleHiddenFeature> hiddenFeatures;
};

ModelArrays BuildModelArrays(const TrainedCascade& cascade);

// The finished stages evaluated on a training window in the detector's
// arithmetic: true when every stage passes; total is the sum of the sums of
// the stages passed.
class WindowCascade {
 public:
  explicit WindowCascade(const ModelArrays& model);
  bool Passes(const TrainingWindow& window, NUInt& total) const;
  // The sum of every stage, passed or not.
  std::vector<NUInt> StageSums(const TrainingWindow& window) const;

 private:
  NUInt StageSum(std::size_t stage, std::size_t first, const TrainingWindow& window) const;

  const ModelArrays& model_;
  std::vector<Candidate> candidates_;
};

// The detector's own classifier over the model, scoring one training window
// at scale 1 exactly as a scan would: the cross-check that training and
// detection agree.
class LibraryCascade {
 public:
  explicit LibraryCascade(const ModelArrays& model);
  ~LibraryCascade();
  LibraryCascade(const LibraryCascade&) = delete;
  LibraryCascade& operator=(const LibraryCascade&) = delete;

  bool Passes(const TrainingWindow& window, NUInt& total);

  // Scans every scale-1 window of an integral image of the given geometry,
  // appending the accepted ones to detected and counting the windows scanned.
  NResult ScanScaleOne(const NleIntegralEntry* integral, NUInt stride, NUInt rows, NUInt bx,
                       NUInt by, NList<NleDetection>& detected, double& scanned);

 private:
  NleCascadeClassifier* classifier_ = nullptr;
};

}  // namespace cascadetrain
