#include "face/detect/FaceDetector.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "common/AppendedFailure.h"
#include "common/GrayRaster.h"
#include "face/detect/DetectionList.h"
#include "face/detect/DetectionMerge.h"
#include "face/detect/cascade/CascadeClassifier.h"
#include "face/detect/cascade/IntegralOwner.h"
#include "face/frame/WorkingImage.h"

namespace {

// Zero borders of a third of each side let windows reach past the image.
constexpr double kBorderShare = 0.33;

// Window scores divided by a classifier's ScoreDivisor count 1024 per
// percent of its largest score, so a confidence threshold in percent is the
// raw score ScoreDivisor x threshold x 1024.
constexpr NUInt kScorePerPercent = 1024;

// Three confident windows at one scale make a face worth stopping for.
constexpr NInt kConfidentWindowsToStop = 3;

// The integral image of the working image and its geometry.
struct ScanGeometry {
  NUInt factor;
  NUInt bx;
  NUInt by;
  NUInt stride;
  NUInt rows;
  nle::IntegralOwner integral;
};

NResult ComputeGeometry(HNImage working, NUInt factor, ScanGeometry& geometry) {
  nfeatures::GrayRaster raster{};
  nfeatures::GrayRasterOf(working, &raster);
  geometry.factor = factor;
  geometry.bx = static_cast<NUInt>(std::floor(kBorderShare * raster.width + 0.5));
  geometry.by = static_cast<NUInt>(std::floor(kBorderShare * raster.height + 0.5));
  NleIntegralEntry* integral = nullptr;
  N_CHECK(NleComputeIntegralImage(working, geometry.bx, geometry.by, &integral));
  geometry.integral.reset(integral);
  NleIntegralGeometry(raster.width, raster.height, geometry.bx, geometry.by, &geometry.stride,
                      &geometry.rows);
  return N_OK;
}

// The scan's early stop. Per classifier, windows above the threshold are
// counted scale by scale; once a scale added three or more of them, the scan
// of that classifier ends at the next scale that adds no window. The first
// stop sets the stop scale, and every later classifier ends at its first
// empty scale at or below it.
class EarlyStop {
 public:
  void Begin(NUInt threshold) {
    threshold_ = threshold;
    seenCount_ = 0;
    found_ = false;
  }

  // After scale k was scanned into windows: whether the scan ends.
  bool After(NInt k, const NList<NleDetection>& windows) {
    if (windows.Count > seenCount_) {
      NInt confident = 0;
      for (NInt m = seenCount_; m < windows.Count; ++m) {
        confident += windows.Items[m].Score > threshold_;
      }
      if (confident >= kConfidentWindowsToStop) found_ = true;
      seenCount_ = windows.Count;
      return false;
    }
    if (!found_ && k > stopScale_) return false;
    if (stopScale_ == 0) stopScale_ = k;
    return true;
  }

 private:
  NUInt threshold_ = 0;
  NInt seenCount_ = 0;
  bool found_ = false;
  NInt stopScale_ = 0;
};

// The raw score of the confidence threshold c (stored form, percent) for a
// classifier, modulo 2^32 as the scores are.
NUInt ConfidentScore(const NleCascadeClassifier& classifier, double threshold) {
  const auto scaled = static_cast<NULong>(classifier.ScoreDivisor * threshold);
  return static_cast<NUInt>(scaled * kScorePerPercent);
}

// A window of the working image's integral image as a face box of the input
// image: the window's middle two thirds, with the classifier's roll and the
// score scaled to 1024 per percent.
NleDetection FaceBoxOf(NleDetection window, const ScanGeometry& geometry,
                       const NleCascadeClassifier& classifier) {
  const auto factor = static_cast<NInt>(geometry.factor);
  NleDetection box = window;
  box.X = (window.X - static_cast<NInt>(geometry.bx)) * factor;
  box.Y = (window.Y - static_cast<NInt>(geometry.by)) * factor;
  box.Width = window.Width * factor;
  box.Height = window.Height * factor;
  box.X += (box.Width + 3) / 6;
  box.Y += (box.Height + 3) / 6;
  box.Width -= (box.Width + 1) / 3;
  box.Height -= (box.Height + 1) / 3;
  box.Yaw = 0;
  box.Pitch = 0;
  box.Roll = classifier.Angle;
  const NULong divisor = classifier.ScoreDivisor;
  box.Score = static_cast<NUInt>((window.Score + divisor / 2) / divisor);
  return box;
}

// Detaches the integral image, which dies with the call, from a classifier
// once its scan is over, whatever the outcome: a classifier that kept it
// would point into freed memory. Its geometry and scale tables stay for the
// next call.
class IntegralDetacher {
 public:
  explicit IntegralDetacher(NleCascadeClassifier* classifier) : classifier_(classifier) {}
  ~IntegralDetacher() {
    if (classifier_ != nullptr) classifier_->Integral = nullptr;
  }
  IntegralDetacher(const IntegralDetacher&) = delete;
  IntegralDetacher& operator=(const IntegralDetacher&) = delete;

 private:
  NleCascadeClassifier* classifier_;
};

// Scans one classifier from its largest scale down, appending the accepted
// windows to windows and keeping the best partial window in best.
NResult ScanClassifier(NleCascadeClassifier& classifier, EarlyStop* stop,
                       NList<NleDetection>& windows, NleDetection& best) {
  for (NInt k = classifier.ScaleCount - 1; k >= 0; --k) {
    N_CHECK(classifier.Evaluate(&classifier, k, nullptr, &windows, &best));
    if (stop != nullptr && stop->After(k, windows)) break;
  }
  return N_OK;
}

// Merges the boxes of all classifiers with their rolls and replaces pFaces'
// items by the result.
NResult MergeAcrossClassifiers(NList<NleDetection>& faces) {
  nle::DetectionList merged;
  N_CHECK(merged.Init());
  N_CHECK(NleMergeDetections(&faces, merged.get(), NTrue));
  std::copy_n(merged->Items, merged->Count, faces.Items);
  faces.Count = merged->Count;
  return N_OK;
}

NResult Detect(HNImage image, const NleFaceParams& params, bool favorLargest,
               NList<NleDetection>& faces) {
  const NUInt factor = nle::DownscaleFactor(params.MinScale);
  nle::WorkingImage working;
  N_CHECK(working.Prepare(image, params, factor));
  ScanGeometry geometry{};
  N_CHECK(ComputeGeometry(working.Get(), factor, geometry));
  const auto scaleDivisor = static_cast<float>(factor);
  const float minScale = params.MinScale / scaleDivisor;
  const float maxScale = params.MaxScale / scaleDivisor;

  nle::DetectionList windows;
  N_CHECK(windows.Init());
  EarlyStop stop;
  // The best partial window of all classifiers, the first on ties.
  NleDetection fallback{};
  for (NInt i = 0; i < params.ClassifierCount; ++i) {
    NleCascadeClassifier* classifier = params.Classifiers[i];
    const IntegralDetacher detacher(classifier);
    N_CHECK(NleCascadeClassifierSetIntegral(classifier, geometry.integral.get(), geometry.stride,
                                            geometry.rows, geometry.bx, geometry.by, minScale,
                                            params.ImageRatioStep, maxScale));
    stop.Begin(ConfidentScore(*classifier, params.ConfidenceThreshold));
    windows->Count = 0;
    NleDetection best{};
    N_CHECK(ScanClassifier(*classifier, favorLargest ? &stop : nullptr, *windows.get(), best));
    for (NInt m = 0; m < windows->Count; ++m) {
      windows->Items[m] = FaceBoxOf(windows->Items[m], geometry, *classifier);
    }
    if (windows->Count > 0) N_CHECK(NleMergeDetections(windows.get(), &faces, NFalse));
    best = FaceBoxOf(best, geometry, *classifier);
    if (i == 0 || best.Score > fallback.Score) fallback = best;
  }
  if (faces.Count == 0) return N_LIST_ADD(faces, fallback);
  if (faces.Count >= 2) return MergeAcrossClassifiers(faces);
  return N_OK;
}

}  // namespace

NResult NleDetectFacesInternal(HNImage pImage, const NleFaceParams* pParams, NBool favorLargest,
                               NList<NleDetection>* pFaces) {
  N_CHECK_NOT_NULL(pImage);
  N_CHECK_NOT_NULL(pParams);
  // A negative count would scan nothing and leave no fallback to return.
  if (pParams->ClassifierCount <= 0) {
    return nbase::Fail(N_E_ARGUMENT_OUT_OF_RANGE, u"pParams->ClassifierCount is out of range",
                       u"pParams->ClassifierCount");
  }
  N_CHECK_NOT_NULL(pParams->Classifiers);
  N_CHECK_NOT_NULL(pFaces);
  const NResult result = Detect(pImage, *pParams, favorLargest != 0, *pFaces);
  if (NFailed(result)) return nfeatures::PassUpFrom(__func__, result);
  return N_OK;
}
