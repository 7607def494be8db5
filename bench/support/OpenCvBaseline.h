// OpenCV chooses wider vector code at run time (AVX2, AVX-512) where the
// processor has it, while our libraries keep to the x86-64 baseline (SSE2).
// A peer run that holds this guard runs OpenCV's own baseline code instead,
// so that both sides use the same instructions; comparisons list it beside
// the peer's default run, never in its place.
#pragma once

#include <opencv2/core/utility.hpp>

namespace bench {

class OpenCvAtBaseline {
 public:
  OpenCvAtBaseline() : wasOptimized_(cv::useOptimized()) { cv::setUseOptimized(false); }
  ~OpenCvAtBaseline() { cv::setUseOptimized(wasOptimized_); }
  OpenCvAtBaseline(const OpenCvAtBaseline&) = delete;
  OpenCvAtBaseline& operator=(const OpenCvAtBaseline&) = delete;

 private:
  bool wasOptimized_;
};

}  // namespace bench
