/*
 * Trains a cascade one stage after another and saves it to a checkpoint as it goes, so that an
 * interrupted run can resume. For each stage not pinned whole, Train gathers negatives the cascade
 * still accepts, boosts weak classifiers on them and the remaining faces, and retrains with
 * heavier faces if too many get no vote. FinishStage then turns alphas into integer leaves and
 * sets the threshold, after which FilterPositives drops the faces the cascade rejects. The stages
 * therefore have to run in order, since each depends on the shrunken positives_ and the score
 * already spent. Weighted finally rescales a copy.
 */
#include "cascade-trainer/CascadeTrainer.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

#include "cascade-trainer/Checkpoint.h"
#include "cascade-trainer/NegativeMining.h"
#include "cascade-trainer/Parallel.h"
#include "cascade-trainer/StageWeights.h"

namespace cascadetrain {

namespace {

constexpr NULong kScoreUnit = 102400;
// Separate stream numbers keep the pool draws and the window picks apart although both start from
// the same seed.
constexpr std::uint64_t kPoolStream = 4;
constexpr std::uint64_t kWindowPickStream = 6;
constexpr double kSmallestError = 1e-10;

// The three vectors run in parallel, faces first. The windows are borrowed pointers, so the
// vectors they came from must neither be resized nor destroyed while the set is in use.
struct SampleSet {
  std::vector<const TrainingWindow*> windows;
  std::vector<std::uint8_t> isFace;
  std::vector<double> weights;
};

SampleSet MakeSampleSet(const std::vector<TrainingWindow>& positives,
                        const std::vector<TrainingWindow>& negatives, double faceShare) {
  SampleSet set;
  for (const auto& w : positives) set.windows.push_back(&w);
  for (const auto& w : negatives) set.windows.push_back(&w);
  set.isFace.assign(set.windows.size(), 0);
  std::fill_n(set.isFace.begin(), positives.size(), 1);
  set.weights.resize(set.windows.size());
  for (std::size_t i = 0; i < set.weights.size(); ++i) {
    // Each class shares out its own part, so the weights sum to 1 whatever the counts. With
    // faceShare 0.5, 1000 faces get 0.0005 each and 4000 negatives 0.000125 each.
    set.weights[i] = set.isFace[i] ? faceShare / static_cast<double>(positives.size())
                                   : (1 - faceShare) / static_cast<double>(negatives.size());
  }
  return set;
}

std::vector<std::int16_t> ValuesOf(const Candidate& candidate, const SampleSet& set) {
  std::vector<std::int16_t> values(set.windows.size());
  for (std::size_t i = 0; i < values.size(); ++i) {
    values[i] = static_cast<std::int16_t>(FeatureValue(candidate, *set.windows[i]));
  }
  return values;
}

// The values of every candidate of a pool on every sample. The samples are
// taken in tiles whose integral images stay in cache while every candidate
// reads them; candidate by candidate over all samples, each read would miss.
std::vector<std::vector<std::int16_t>> PoolValues(const std::vector<Candidate>& pool,
                                                  const SampleSet& set, unsigned threads) {
  constexpr std::size_t kTile = 48;
  const std::size_t samples = set.windows.size();
  std::vector<std::vector<std::int16_t>> values(pool.size(), std::vector<std::int16_t>(samples));
  // 100 samples make three tiles: 0 to 47, 48 to 95 and 96 to 99. Tiles write disjoint sample
  // indices, so the threads need no lock.
  ParallelFor(threads, (samples + kTile - 1) / kTile, [&](std::size_t tile) {
    const std::size_t end = std::min(samples, (tile + 1) * kTile);
    for (std::size_t c = 0; c < pool.size(); ++c) {
      for (std::size_t i = tile * kTile; i < end; ++i) {
        values[c][i] = static_cast<std::int16_t>(FeatureValue(pool[c], *set.windows[i]));
      }
    }
  });
  return values;
}

// Discrete boosting: the samples the weak classifier gets wrong gain weight
// e^alpha, the others lose it.
void Reweight(SampleSet& set, const IntervalSplit& split, std::span<const std::int16_t> values,
              double alpha) {
  double total = 0;
  for (std::size_t i = 0; i < values.size(); ++i) {
    const bool wrong = Votes(split, values[i]) != static_cast<bool>(set.isFace[i]);
    set.weights[i] *= std::exp(wrong ? alpha : -alpha);
    total += set.weights[i];
  }
  // Scaling back to a sum of 1 keeps the next error a share of the total weight, as AlphaOf
  // expects. At error 0.2 alpha is 0.693, so wrong samples double and right ones halve: both
  // groups then weigh 0.4, and after scaling 0.5 each.
  for (double& w : set.weights) w /= total;
}

double AlphaOf(double error) {
  // An error of 0 would make alpha infinite, and one of 0.5 or more would make it zero or
  // negative. Clamped, alpha lies between about 2e-10 and 11.5.
  error = std::clamp(error, kSmallestError, 0.5 - kSmallestError);
  return 0.5 * std::log((1 - error) / error);
}

std::string Describe(const TrainedWeak& weak) {
  std::ostringstream text;
  // The unary plus promotes a byte to int, so the stream prints a number and not a character.
  text << "type " << +weak.calc.Type << " at (" << +weak.calc.X << ", " << +weak.calc.Y
       << ") sizes";
  for (const NByte size : weak.calc.Sizes) text << ' ' << +size;
  text << ", " << (weak.split.votesInside ? "inside " : "outside ") << weak.split.low << " .. "
       << weak.split.low + static_cast<NLong>(weak.split.width);
  return text.str();
}

}  // namespace

CascadeTrainer::CascadeTrainer(TrainerSettings settings, std::vector<TrainingWindow> positives,
                               std::vector<TrainingWindow> heldOut,
                               std::vector<TrainingWindow> windowNegatives,
                               std::vector<std::string> photographs)
    : settings_(std::move(settings)),
      positives_(std::move(positives)),
      heldOut_(std::move(heldOut)),
      windowNegatives_(std::move(windowNegatives)),
      photographs_(std::move(photographs)) {
  CheckpointHeader header;
  // A checkpoint from another base or seed would not match the pools and negatives this run draws,
  // so the run stops instead of continuing it.
  if (LoadCheckpoint(settings_.checkpointPath, header, cascade_) &&
      (header.base != settings_.baseName || header.seed != settings_.seed)) {
    throw std::runtime_error("the checkpoint belongs to another base or seed");
  }
  if (cascade_.stages.size() > settings_.stageSizes.size()) {
    throw std::runtime_error("the checkpoint holds more stages than the base");
  }
}

const PinnedWeak* CascadeTrainer::PinnedAt(std::size_t stage, std::size_t index) const {
  for (const PinnedWeak& pin : settings_.pinned) {
    // A pin that is not for a whole stage fixes just the first weak classifier; later indices
    // return null and are boosted. If several pins match, the first in the list wins.
    if (pin.stage == stage && (index == 0 || pin.wholeStage)) return &pin;
  }
  return nullptr;
}

void CascadeTrainer::Save() const {
  SaveCheckpoint(settings_.checkpointPath, {settings_.baseName, settings_.seed}, cascade_);
}

// Stages without a pinned leaf share what earlier stages left of the score
// budget in proportion to their sizes; the last stage takes the rest.
NULong CascadeTrainer::StageBudget(std::size_t s) const {
  NULong used = 0;
  for (std::size_t r = 0; r < s; ++r) used += cascade_.stages[r].totalError;
  const NULong budget = NULong{settings_.scoreDivisor} * kScoreUnit - used;
  NULong remainingSize = 0;
  for (std::size_t r = s; r < settings_.stageSizes.size(); ++r)
    remainingSize += settings_.stageSizes[r];
  // With a budget of 102400 and sizes 10, 20 and 70, the stages get 10240, then 92160 * 20 / 90 =
  // 20480, then the remaining 71680. What the division truncates stays in the budget of later
  // stages.
  return budget * settings_.stageSizes[s] / remainingSize;
}

void CascadeTrainer::FilterPositives(const std::function<void(const std::string&)>& log) {
  if (cascade_.CompleteStages() == 0) return;
  const ModelArrays model = BuildModelArrays(cascade_);
  const WindowCascade ours(model);
  // Bytes are used because the threads write neighbouring elements at once; vector<bool> packs its
  // elements into shared words, where such writes would race.
  std::vector<std::uint8_t> keep(positives_.size());
  std::vector<std::uint8_t> disagree(positives_.size());
  ParallelFor(settings_.threads, positives_.size(), [&](std::size_t i) {
    // The detector's own classifier must reach the same decision and score.
    LibraryCascade library(model);
    NUInt ourTotal = 0;
    NUInt libraryTotal = 0;
    keep[i] = ours.Passes(positives_[i], ourTotal);
    const bool libraryKeeps = library.Passes(positives_[i], libraryTotal);
    disagree[i] = libraryKeeps != static_cast<bool>(keep[i]) || libraryTotal != ourTotal;
  });
  if (std::count(disagree.begin(), disagree.end(), 1) != 0) {
    throw std::runtime_error("the trainer and the detector disagree on a window");
  }
  // Dropped faces do not come back, so the next stage trains on the survivors alone. The held-out
  // faces are counted but not thinned, which keeps their total constant in the log.
  std::vector<TrainingWindow> kept;
  for (std::size_t i = 0; i < positives_.size(); ++i) {
    if (keep[i]) kept.push_back(positives_[i]);
  }
  std::vector<std::uint8_t> heldOutPasses(heldOut_.size());
  ParallelFor(settings_.threads, heldOut_.size(), [&](std::size_t i) {
    NUInt total = 0;
    heldOutPasses[i] = ours.Passes(heldOut_[i], total);
  });
  log("positives passing " + std::to_string(cascade_.CompleteStages()) +
      " stages: " + std::to_string(kept.size()) + " of " + std::to_string(positives_.size()) +
      "; held out: " + std::to_string(std::count(heldOutPasses.begin(), heldOutPasses.end(), 1)) +
      " of " + std::to_string(heldOut_.size()));
  positives_ = std::move(kept);
}

void CascadeTrainer::TrainStage(std::size_t s, const std::vector<TrainingWindow>& negatives,
                                const std::function<void(const std::string&)>& log) {
  TrainedStage& stage = cascade_.stages[s];
  SampleSet set = MakeSampleSet(positives_, negatives, stage.faceShare);
  // Replay the weak classifiers a checkpoint holds: the weights follow.
  for (const TrainedWeak& weak : stage.weaks) {
    Candidate candidate;
    // The stored alphas are applied in their original order to the same starting weights, so
    // boosting continues where it stopped. This needs the same faces and negatives as before,
    // which is why the negatives are drawn from the seed and stage.
    MakeCandidate(weak.calc, candidate);
    Reweight(set, weak.split, ValuesOf(candidate, set), weak.alpha);
  }
  std::vector<Candidate> pool;
  std::vector<std::vector<std::int16_t>> values;
  // No real block has this number, so the first unpinned round draws a pool.
  std::size_t poolBlock = SIZE_MAX;

  while (stage.weaks.size() < settings_.stageSizes[s]) {
    TrainedWeak weak{};
    std::vector<std::int16_t> chosenValues;
    if (const PinnedWeak* pin = PinnedAt(s, stage.weaks.size())) {
      Candidate candidate;
      MakeCandidate(pin->calc, candidate);
      weak.calc = pin->calc;
      weak.split = pin->split;
      chosenValues = ValuesOf(candidate, set);
      // The pinned interval is kept, but its error has to be measured on the current weights
      // because alpha follows from it.
      weak.split.error = IntervalError(weak.split, chosenValues, set.isFace, set.weights);
    } else {
      // The pool follows from the seed, the stage and the block of rounds,
      // so a resumed run draws the same one.
      const std::size_t block = stage.weaks.size() / settings_.poolRounds;
      if (block != poolBlock) {
        // The stage fills the upper 32 bits and the block the lower, so stage 2, block 1 and stage
        // 1, block 2 get different generators.
        SeededRandom poolRandom(settings_.seed, kPoolStream, (std::uint64_t{s} << 32) | block);
        pool = RandomCandidates(poolRandom, settings_.candidatesPerPool);
        values = PoolValues(pool, set, settings_.threads);
        poolBlock = block;
      }
      std::vector<IntervalSplit> splits(pool.size());
      ParallelFor(settings_.threads, pool.size(), [&](std::size_t c) {
        // The weights change after each round, so the best intervals are searched again, while the
        // feature values are reused for the whole block.
        splits[c] = BestInterval(values[c], set.isFace, set.weights);
      });
      std::size_t best = 0;
      for (std::size_t c = 1; c < splits.size(); ++c) {
        // The strict comparison gives ties to the lowest index, and the choice is made after the
        // threads are done, so the thread count does not affect it.
        if (splits[c].error < splits[best].error) best = c;
      }
      weak.calc = pool[best].calc;
      weak.split = splits[best];
      chosenValues = values[best];
    }
    weak.alpha = AlphaOf(weak.split.error);
    Reweight(set, weak.split, chosenValues, weak.alpha);
    stage.weaks.push_back(weak);
    // Saving after each round limits the loss from an interruption to the round in progress.
    Save();
    std::ostringstream line;
    line << "stage " << s << " weak " << stage.weaks.size() << "/" << settings_.stageSizes[s]
         << ": " << Describe(weak) << ", error " << weak.split.error;
    log(line.str());
  }
}

double CascadeTrainer::ShareWithoutVote(std::size_t s) const {
  const TrainedStage& stage = cascade_.stages[s];
  std::vector<Candidate> candidates(stage.weaks.size());
  for (std::size_t k = 0; k < candidates.size(); ++k)
    MakeCandidate(stage.weaks[k].calc, candidates[k]);
  std::size_t silent = 0;
  for (const TrainingWindow& face : positives_) {
    std::size_t k = 0;
    // The scan stops at the first vote. A face that reaches the end has a sum of 0 in this stage,
    // whatever leaves FinishStage assigns.
    while (k < candidates.size() &&
           !Votes(stage.weaks[k].split, FeatureValue(candidates[k], face))) {
      ++k;
    }
    silent += k == candidates.size();
  }
  return positives_.empty() ? 0.0 : static_cast<double>(silent) / positives_.size();
}

void CascadeTrainer::FinishStage(std::size_t s) {
  TrainedStage& stage = cascade_.stages[s];
  const PinnedWeak* first = PinnedAt(s, 0);
  if (first != nullptr && first->wholeStage) {
    // A stage pinned whole has one weak classifier, so its leaf is also its largest sum. Leaf and
    // threshold are taken as given, without looking at the faces.
    stage.weaks[0].leaf = first->leaf;
    stage.threshold = first->threshold;
    stage.totalError = first->leaf;
    stage.complete = true;
    Save();
    return;
  }
  double alphaSum = 0;
  for (const TrainedWeak& weak : stage.weaks) alphaSum += weak.alpha;
  // A pinned first leaf fixes the stage's scale; otherwise the stage's share
  // of the budget does.
  const double unit = first != nullptr ? first->leaf / stage.weaks[0].alpha
                                       : static_cast<double>(StageBudget(s)) / alphaSum;
  NULong total = 0;
  for (TrainedWeak& weak : stage.weaks) {
    weak.leaf = static_cast<NUInt>(std::llround(weak.alpha * unit));
    total += weak.leaf;
  }
  if (first != nullptr) {
    // Dividing by alpha and multiplying back may miss the pinned leaf by rounding, so it is
    // restored exactly. totalError is therefore summed afresh below and not taken from total.
    stage.weaks[0].leaf = first->leaf;
  } else {
    // Rounding remainders go to the largest leaf, so the stage's largest sum
    // is its budget exactly.
    auto largest = std::max_element(stage.weaks.begin(), stage.weaks.end(),
                                    [](const auto& a, const auto& b) { return a.leaf < b.leaf; });
    // The difference is signed because rounding goes both ways. A budget of 100 over three equal
    // alphas gives 33 each and a remainder of 1; a budget of 101 over two gives 51 each and a
    // remainder of -1.
    const NLong remainder = static_cast<NLong>(StageBudget(s)) - static_cast<NLong>(total);
    largest->leaf = static_cast<NUInt>(largest->leaf + remainder);
  }
  stage.totalError = 0;
  for (const TrainedWeak& weak : stage.weaks) stage.totalError += weak.leaf;

  // The threshold keeps minHitRate of the faces that reached the stage.
  std::vector<NUInt> sums(positives_.size(), 0);
  for (const TrainedWeak& weak : stage.weaks) {
    Candidate candidate;
    MakeCandidate(weak.calc, candidate);
    for (std::size_t i = 0; i < positives_.size(); ++i) {
      if (Votes(weak.split, FeatureValue(candidate, positives_[i]))) sums[i] += weak.leaf;
    }
  }
  std::sort(sums.begin(), sums.end());
  // With minHitRate 0.996 and 1100 faces, missed is 4, so sums[4] is the lowest sum to keep. The
  // min keeps the index in range when minHitRate is 0.
  const auto missed = static_cast<std::size_t>((1 - settings_.minHitRate) * sums.size());
  const NUInt kept = sums.empty() ? 1 : sums[std::min(missed, sums.size() - 1)];
  // One less than the kept sum puts that sum, and any equal to it, above the threshold. The test
  // for 0 keeps the unsigned value from wrapping. Without faces the threshold is 0.
  stage.threshold = kept > 0 ? kept - 1 : 0;
  stage.complete = true;
  Save();
}

// The window negatives (misframed faces, non-face windows) the stages so far
// accept, up to their share, drawn from the seed and the stage; photographs
// give the rest.
std::vector<TrainingWindow> CascadeTrainer::StageNegatives(
    std::size_t s, const std::function<void(const std::string&)>& log) {
  const ModelArrays model = BuildModelArrays(cascade_);
  const WindowCascade ours(model);
  std::vector<std::uint8_t> accepted(windowNegatives_.size());
  ParallelFor(settings_.threads, windowNegatives_.size(), [&](std::size_t i) {
    NUInt total = 0;
    accepted[i] = ours.Passes(windowNegatives_[i], total);
  });
  std::vector<std::size_t> hard;
  for (std::size_t i = 0; i < windowNegatives_.size(); ++i) {
    if (accepted[i]) hard.push_back(i);
  }
  SeededRandom pick(settings_.seed, kWindowPickStream, s);
  // Shuffling the indices before the cut makes the kept ones a random sample and not the front of
  // the list, and the seeded generator repeats it on a resumed run.
  for (std::size_t i = hard.size(); i > 1; --i) std::swap(hard[i - 1], hard[pick.Below(i)]);
  const auto most = static_cast<std::size_t>(settings_.windowShare *
                                             static_cast<double>(settings_.negativesPerStage));
  hard.resize(std::min(hard.size(), most));

  // The photographs are asked for whatever the window negatives leave open. With negativesPerStage
  // 4000, windowShare 0.25 and 600 accepted windows, that is 3400.
  MiningResult mined = MineNegatives(model, photographs_, settings_.negativesPerStage - hard.size(),
                                     settings_.seed, s, settings_.threads);
  std::ostringstream line;
  line << "stage " << s << ": " << hard.size() << " window negatives of "
       << std::count(accepted.begin(), accepted.end(), 1) << " accepted, "
       << mined.windows.size() << " negatives from " << mined.photographsScanned
       << " photographs, accepted rate "
       << mined.windowsAccepted / std::max(1.0, mined.windowsScanned);
  log(line.str());
  for (const std::size_t i : hard) mined.windows.push_back(windowNegatives_[i]);
  if (mined.windows.empty()) throw std::runtime_error("no negative window left to train on");
  // A member of a local object is not moved implicitly on return, so without the move the windows
  // would be copied.
  return std::move(mined.windows);
}

TrainedCascade CascadeTrainer::Train(const std::function<void(const std::string&)>& log) {
  log("resuming with " + std::to_string(cascade_.CompleteStages()) + " finished stages");
  FilterPositives(log);
  for (std::size_t s = cascade_.CompleteStages(); s < settings_.stageSizes.size(); ++s) {
    // A stage the checkpoint holds half trained is already in the list and keeps its weak
    // classifiers for TrainStage to replay; only a new one is appended.
    if (cascade_.stages.size() <= s) cascade_.stages.emplace_back();
    const PinnedWeak* pin = PinnedAt(s, 0);
    if (pin != nullptr && pin->wholeStage) {
      cascade_.stages[s].weaks = {TrainedWeak{pin->calc, pin->split, 0, pin->leaf}};
    } else {
      const std::vector<TrainingWindow> negatives = StageNegatives(s, log);
      TrainStage(s, negatives, log);
      // Each retry quarters the non-faces' share.
      constexpr double kLargestFaceShare = 0.9999;
      TrainedStage& stage = cascade_.stages[s];
      // The loop ends when enough faces have a vote or the share reaches its cap. Starting from
      // 0.5, the share goes to 0.875, 0.96875 and so on, until 0.9999 stops it.
      while (ShareWithoutVote(s) > 1 - settings_.minHitRate &&
             stage.faceShare < kLargestFaceShare) {
        stage.faceShare = std::min(kLargestFaceShare, 1 - (1 - stage.faceShare) / 4);
        // TrainStage would replay these classifiers and find the stage full, so they must go
        // before it starts over with the new share. The negatives stay the same.
        stage.weaks.clear();
        log("stage " + std::to_string(s) + " leaves too many faces without a vote: face share " +
            std::to_string(stage.faceShare));
        TrainStage(s, negatives, log);
      }
    }
    // The threshold has to be set on the faces that reached this stage, so this comes before the
    // filter that removes the ones it rejects.
    FinishStage(s);
    std::ostringstream line;
    line << "stage " << s << " finished: threshold " << cascade_.stages[s].threshold
         << ", largest sum " << cascade_.stages[s].totalError;
    log(line.str());
    FilterPositives(log);
  }
  return Weighted(log);
}

// The finished cascade with its stages weighted in the score; the checkpoint
// keeps the stages as trained, so a rerun weighs them again the same way.
TrainedCascade CascadeTrainer::Weighted(const std::function<void(const std::string&)>& log) {
  std::size_t firstFree = 0;
  // Stages up to the last pinned one keep their leaves: pins in stages 0 and 2 give 3, and no pins
  // give 0.
  for (const PinnedWeak& pin : settings_.pinned) firstFree = std::max(firstFree, pin.stage + 1);
  if (firstFree >= cascade_.stages.size()) return cascade_;
  const ModelArrays model = BuildModelArrays(cascade_);
  const WindowCascade ours(model);
  // These negatives are mined against the finished cascade, with a stage number one past the last
  // that StageNegatives used.
  const MiningResult mined = MineNegatives(model, photographs_, settings_.negativesPerStage,
                                           settings_.seed, cascade_.stages.size(), settings_.threads);
  auto sharesOf = [&](const std::vector<TrainingWindow>& windows) {
    std::vector<StageShares> shares(windows.size());
    ParallelFor(settings_.threads, windows.size(), [&](std::size_t i) {
      const std::vector<NUInt> sums = ours.StageSums(windows[i]);
      shares[i].resize(sums.size());
      for (std::size_t s = 0; s < sums.size(); ++s) {
        // Dividing by the stage's largest sum puts stages of different size on one scale: 7680 of
        // 10240 becomes 0.75.
        shares[i][s] = static_cast<double>(sums[s]) / model.totalErrors[s];
      }
    });
    return shares;
  };
  // The last FilterPositives call in Train left just the faces that pass every stage, so both
  // groups are compared on windows the cascade accepts.
  weighting_ = {positives_.size(), mined.windows.size(), firstFree,
                FitStageWeights(sharesOf(positives_), sharesOf(mined.windows), firstFree)};
  std::ostringstream line;
  line << "stage weights from " << weighting_.faces << " faces and " << weighting_.nonFaces
       << " non-faces that pass every stage:";
  for (const double w : weighting_.weights) line << ' ' << w;
  if (weighting_.weights.empty()) line << " too few non-faces, stages kept as trained";
  log(line.str());
  TrainedCascade weighted = cascade_;
  if (!weighting_.weights.empty()) ApplyStageWeights(weighted, firstFree, weighting_.weights);
  return weighted;
}

}  // namespace cascadetrain
