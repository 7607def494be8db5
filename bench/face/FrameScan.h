// Scanning the benchmark frame with a cascade classifier: the frame's
// integral image with the detector's borders, and a classifier bound to it at
// every scale that fits, scanned as the detector scans.
#pragma once

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "DetectionFrame.h"
#include "face/detect/cascade/CascadeClassifier.h"

namespace facebench {

// Set-up failures end the benchmark with the failing step.
inline void Check(NResult result, const char* step) {
  if (NFailed(result)) {
    std::fprintf(stderr, "%s failed with %d\n", step, result);
    std::exit(1);
  }
}

// A frame's integral image with the detector's borders.
struct Frame {
  NUInt bx = static_cast<NUInt>(std::floor(0.33 * kFrameWidth + 0.5));
  NUInt by = static_cast<NUInt>(std::floor(0.33 * kFrameHeight + 0.5));
  NleIntegralEntry* integral = nullptr;

  Frame() {
    const auto image = MakeFrameImage(MakeFramePixels(640480));
    Check(NleComputeIntegralImage(image.get(), bx, by, &integral), "NleComputeIntegralImage");
  }
  ~Frame() { NleFreeIntegralImage(integral); }
  Frame(const Frame&) = delete;
  Frame& operator=(const Frame&) = delete;
};

// A classifier attached to the frame at every scale that fits, its model set
// by bind(classifier); the model must outlive it.
struct Scanner {
  NleCascadeClassifier* classifier = nullptr;
  NList<NleDetection> detected{};
  NleDetection best{};

  template <typename Bind>
  Scanner(const Frame& frame, Bind bind) {
    Check(NleCascadeClassifierCreate(&classifier, kFrameWidth, kFrameHeight),
          "NleCascadeClassifierCreate");
    Check(bind(classifier), "NleCascadeClassifierSetModel");
    const float step = static_cast<float>(std::pow(2.0, 1.0 / 3.0));
    Check(NleCascadeClassifierSetIntegral(
              classifier, frame.integral, kFrameWidth + 2 * frame.bx + 1,
              kFrameHeight + 2 * frame.by + 1, frame.bx, frame.by, 1.0f, step, 1000.0f),
          "NleCascadeClassifierSetIntegral");
    Check(nbase::ListInit(detected), "ListInit");
  }
  ~Scanner() {
    nbase::ListFree(detected);
    NleCascadeClassifierFree(classifier);
  }
  Scanner(const Scanner&) = delete;
  Scanner& operator=(const Scanner&) = delete;

  // Largest windows first, as the detector scans.
  void ScanAll() {
    detected.Count = 0;
    best = NleDetection{};
    for (NInt k = classifier->ScaleCount - 1; k >= 0; --k) {
      Check(classifier->Evaluate(classifier, k, nullptr, &detected, &best), "Evaluate");
    }
    benchmark::DoNotOptimize(best);
  }

  double WindowsPerScan() const {
    double windows = 0;
    for (NInt k = 0; k < classifier->ScaleCount; ++k) {
      const NleScaleInfo& scale = classifier->Scales[k];
      windows += std::ceil(double(scale.XEnd - scale.XMin) / scale.Step) *
                 std::ceil(double(scale.YEnd - scale.YMin) / scale.Step);
    }
    return windows;
  }
};

}  // namespace facebench
