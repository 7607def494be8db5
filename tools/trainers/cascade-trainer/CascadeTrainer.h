// Trains one cascade base stage by stage: discrete boosting of interval weak
// classifiers over random pools of candidate features, a fresh pool every few
// rounds so that a large stage sees many more features than one pool, stage
// sizes forced, each stage's leaves scaled to its share of the score budget
// and its threshold set to keep a fixed share of the faces, and fresh hard
// negatives before every stage: misframed faces, non-face windows and windows
// of photographs that the stages so far accept.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "cascade-trainer/TrainedCascade.h"

namespace cascadetrain {

struct PinnedWeak {
  std::size_t stage;
  NleCalcFeature calc;
  IntervalSplit split;
  // The stored leaf; for a pinned stage, the whole stage is given.
  NUInt leaf;
  bool wholeStage;
  NUInt threshold;
};

struct TrainerSettings {
  std::vector<NUInt> stageSizes;
  // The sum of all stages' largest sums is ScoreDivisor x 102400.
  NUInt scoreDivisor = 0;
  std::vector<PinnedWeak> pinned;
  std::uint64_t seed = 1;
  unsigned threads = 1;
  // Candidates per pool, and the weak classifiers chosen from one pool.
  std::size_t candidatesPerPool = 12000;
  std::size_t poolRounds = 32;
  std::size_t negativesPerStage = 1;
  // At most this share of a stage's negatives come from the window negatives.
  double windowShare = 0;
  double minHitRate = 0.996;
  std::string checkpointPath;
  std::string baseName;
};

// How the finished stages were weighted in the score: the faces and non-faces
// the weights were fitted on and the weights of the stages from the first
// free one (none when the stages stay as trained).
struct StageWeighting {
  std::size_t faces = 0;
  std::size_t nonFaces = 0;
  std::size_t firstFree = 0;
  std::vector<double> weights;
};

struct StageReport {
  std::size_t stage;
  std::size_t positives;
  std::size_t negatives;
  double acceptedNegativeRate;
  double hitRate;
  double rejectedNegatives;
};

class CascadeTrainer {
 public:
  // heldOut: face windows kept out of training, only counted after each
  // stage, so that the log shows how far training and held-out faces part;
  // windowNegatives: windows of the training faces off centre or at the
  // wrong scale and given non-face windows, negatives for the stages that
  // still accept them.
  CascadeTrainer(TrainerSettings settings, std::vector<TrainingWindow> positives,
                 std::vector<TrainingWindow> heldOut, std::vector<TrainingWindow> windowNegatives,
                 std::vector<std::string> photographs);

  // Trains the stages the checkpoint does not hold yet; log receives one
  // line per event.
  TrainedCascade Train(const std::function<void(const std::string&)>& log);
  const StageWeighting& Weighting() const { return weighting_; }

 private:
  void TrainStage(std::size_t s, const std::vector<TrainingWindow>& negatives,
                  const std::function<void(const std::string&)>& log);
  // The share of the faces that no weak classifier of stage s votes for.
  double ShareWithoutVote(std::size_t s) const;
  void FinishStage(std::size_t s);
  TrainedCascade Weighted(const std::function<void(const std::string&)>& log);
  void FilterPositives(const std::function<void(const std::string&)>& log);
  std::vector<TrainingWindow> StageNegatives(std::size_t s,
                                             const std::function<void(const std::string&)>& log);
  NULong StageBudget(std::size_t s) const;
  const PinnedWeak* PinnedAt(std::size_t stage, std::size_t index) const;
  void Save() const;

  TrainerSettings settings_;
  std::vector<TrainingWindow> positives_;
  std::vector<TrainingWindow> heldOut_;
  std::vector<TrainingWindow> windowNegatives_;
  std::vector<std::string> photographs_;
  TrainedCascade cascade_;
  StageWeighting weighting_;
};

}  // namespace cascadetrain
