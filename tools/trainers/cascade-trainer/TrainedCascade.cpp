/*
 * Flattens a trained cascade into the parallel arrays the detector loads, and judges windows with
 * them in two ways. WindowCascade sums the weak votes itself on a prepared training window, while
 * LibraryCascade hands the same arrays to the detector's classifier, for a single window or a
 * whole integral image. Weak classifiers of all stages lie in one run, so a stage is found by
 * adding up the feature counts before it.
 */
#include "cascade-trainer/TrainedCascade.h"

#include <map>
#include <stdexcept>
#include <tuple>

#include "NImage.h"
#include "NObject.h"

namespace cascadetrain {

namespace {

// Borders that let one scale-1 window sit on the patch itself.
constexpr NUInt kCheckBorder = kWindowSize / 3;

void Require(NResult result, const char* what) {
  if (result < 0) throw std::runtime_error(std::string("the detector refused: ") + what);
}

}  // namespace

// Counts the leading finished stages only: the first unfinished one ends the count, even if a
// complete stage follows it.
std::size_t TrainedCascade::CompleteStages() const {
  std::size_t count = 0;
  while (count < stages.size() && stages[count].complete) ++count;
  return count;
}

ModelArrays BuildModelArrays(const TrainedCascade& cascade) {
  ModelArrays model;
  std::map<std::tuple<NByte, NByte, NByte, std::array<NByte, 6>>, NUInt> ids;
  for (std::size_t s = 0; s < cascade.CompleteStages(); ++s) {
    const TrainedStage& stage = cascade.stages[s];
    model.featureCounts.push_back(static_cast<NUInt>(stage.weaks.size()));
    model.thresholds.push_back(stage.threshold);
    model.totalErrors.push_back(stage.totalError);
    for (const TrainedWeak& weak : stage.weaks) {
      NleCalcFeature calc = weak.calc;
      std::array<NByte, 6> sizes;
      std::copy_n(calc.Sizes, 6, sizes.begin());
      const auto key = std::make_tuple(calc.Type, calc.X, calc.Y, sizes);
      // The map's size is read before the insertion, so new features get 0, 1, 2 and so on in
      // order of first use, while a repeated one keeps its first id: features A, B, A give 0, 1,
      // 0.
      calc.Id = ids.emplace(key, static_cast<NUInt>(ids.size())).first->second;
      model.calcFeatures.push_back(calc);
      Candidate candidate;
      if (!MakeCandidate(calc, candidate)) throw std::runtime_error("a weak feature does not fit");
      NleHiddenFeature hidden{};
      hidden.Type = calc.Type;
      hidden.CornerCount = candidate.cornerCount;
      hidden.Low = weak.split.low;
      hidden.Width = weak.split.width;
      // The leaf is paid on one side of the interval and the other side pays 0, so a stage's sum
      // cannot exceed the sum of its leaves.
      hidden.InsideValue = weak.split.votesInside ? weak.leaf : 0;
      hidden.OutsideValue = weak.split.votesInside ? 0 : weak.leaf;
      model.hiddenFeatures.push_back(hidden);
    }
  }
  return model;
}

WindowCascade::WindowCascade(const ModelArrays& model) : model_(model) {
  candidates_.resize(model.calcFeatures.size());
  for (std::size_t i = 0; i < candidates_.size(); ++i) {
    MakeCandidate(model.calcFeatures[i], candidates_[i]);
  }
}

// first must be the index of the stage's first weak classifier in the flat arrays; the callers
// carry it from stage to stage.
NUInt WindowCascade::StageSum(std::size_t stage, std::size_t first,
                              const TrainingWindow& window) const {
  NUInt sum = 0;
  for (std::size_t i = first; i < first + model_.featureCounts[stage]; ++i) {
    const NleHiddenFeature& hidden = model_.hiddenFeatures[i];
    const NInt value = FeatureValue(candidates_[i], window);
    // One unsigned comparison tests both ends of the interval, which are inclusive. With low -92
    // and width 90, the value -50 gives 42 and is inside; -100 wraps round to a huge number and is
    // outside.
    const bool inside = static_cast<NUInt>(value) - static_cast<NUInt>(hidden.Low) <= hidden.Width;
    sum += inside ? hidden.InsideValue : hidden.OutsideValue;
  }
  return sum;
}

bool WindowCascade::Passes(const TrainingWindow& window, NUInt& total) const {
  total = 0;
  std::size_t first = 0;
  for (std::size_t s = 0; s < model_.featureCounts.size(); ++s) {
    const NUInt sum = StageSum(s, first, window);
    // A sum equal to the threshold is rejected. On rejection total holds only the stages passed
    // before, so it is a full score only when the result is true.
    if (sum <= model_.thresholds[s]) return false;
    total += sum;
    first += model_.featureCounts[s];
  }
  return true;
}

// Unlike Passes, this evaluates every stage whatever the thresholds say, so the sums mean a
// passing window only if Passes accepted it.
std::vector<NUInt> WindowCascade::StageSums(const TrainingWindow& window) const {
  std::vector<NUInt> sums(model_.featureCounts.size());
  std::size_t first = 0;
  for (std::size_t s = 0; s < sums.size(); ++s) {
    sums[s] = StageSum(s, first, window);
    first += model_.featureCounts[s];
  }
  return sums;
}

LibraryCascade::LibraryCascade(const ModelArrays& model) {
  Require(NleCascadeClassifierCreate(&classifier_, kWindowSize, kWindowSize), "create");
  // Before the first stage every window is accepted: one stage whose only
  // weak classifier's interval holds every value.
  static const ModelArrays kAcceptAll = [] {
    // Measured from the lowest integer, every value lies within the largest width. Both sides also
    // vote 1, against a threshold of 0.
    ModelArrays all{{1}, {0}, {102400}, {NleCalcFeature{0, 20, 0, 0, {1, 1, 1, 0, 0, 0}, {}}},
                    {NleHiddenFeature{20, 8, INT32_MIN, UINT32_MAX, 1, 1}}};
    return all;
  }();
  const ModelArrays& used = model.featureCounts.empty() ? kAcceptAll : model;
  Require(NleCascadeClassifierSetModel(
              classifier_, 0, kWindowSize, kWindowSize,
              static_cast<NUInt>(used.calcFeatures.size()),
              static_cast<NUInt>(used.featureCounts.size()), used.featureCounts.data(),
              used.thresholds.data(), used.totalErrors.data(), used.calcFeatures.data(),
              used.hiddenFeatures.data(), nullptr),
          "set model");
}

LibraryCascade::~LibraryCascade() { NleCascadeClassifierFree(classifier_); }

bool LibraryCascade::Passes(const TrainingWindow& window, NUInt& total) {
  HNImage image = nullptr;
  Require(NImageCreateWrapper(NPF_GRAY8, kWindowSize, kWindowSize, kWindowSize, 0, 0,
                              const_cast<std::uint8_t*>(window.pixels.data()), NFalse, &image),
          "wrap");
  NleIntegralEntry* integral = nullptr;
  // The status is kept until the image wrapper is freed, so that a failure does not leak it.
  const NResult computed = NleComputeIntegralImage(image, kCheckBorder, kCheckBorder, &integral);
  NObjectFree(image);
  Require(computed, "integral");
  constexpr NUInt kSide = kWindowSize + 2 * kCheckBorder + 1;
  NList<NleDetection> detected{};
  NleDetection best{};
  NResult result = NleCascadeClassifierSetIntegral(classifier_, integral, kSide, kSide,
                                                   kCheckBorder, kCheckBorder, 1, 1.25f, 1);
  // From here on each step runs only if the one before succeeded, and the first failure is kept in
  // result. Nothing throws until the list and the integral image have been freed.
  if (result >= 0) result = nbase::ListInit(detected);
  // A region of one position, offset by the borders, so only the window lying exactly on the patch
  // is evaluated.
  const NleRegion region{static_cast<NInt>(kCheckBorder), static_cast<NInt>(kCheckBorder), 1, 1};
  if (result >= 0) result = classifier_->Evaluate(classifier_, 0, &region, &detected, &best);
  const bool passed = detected.Count == 1;
  nbase::ListFree(detected);
  NleFreeIntegralImage(integral);
  Require(result, "evaluate");
  total = best.Score;
  return passed;
}

// Appends the accepted windows of one integral image to detected and adds the number of positions
// to scanned, which the caller can carry across calls. If the classifier has no scale for the
// image, it returns success with both unchanged.
NResult LibraryCascade::ScanScaleOne(const NleIntegralEntry* integral, NUInt stride, NUInt rows,
                                     NUInt bx, NUInt by, NList<NleDetection>& detected,
                                     double& scanned) {
  N_CHECK(NleCascadeClassifierSetIntegral(classifier_, integral, stride, rows, bx, by, 1, 1.25f, 1));
  if (classifier_->ScaleCount < 1) return N_OK;
  const NleScaleInfo& scale = classifier_->Scales[0];
  // The end is exclusive: x from 10 to 110 and y from 10 to 60 add 100 * 50 = 5000 positions. An
  // empty range adds none.
  if (scale.XEnd > scale.XMin && scale.YEnd > scale.YMin) {
    scanned += double(scale.XEnd - scale.XMin) * double(scale.YEnd - scale.YMin);
  }
  return classifier_->Evaluate(classifier_, 0, nullptr, &detected, nullptr);
}

}  // namespace cascadetrain
