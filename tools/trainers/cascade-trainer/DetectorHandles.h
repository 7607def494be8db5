// Owners of the detector's C resources that the trainer and the evaluation
// use while scanning photographs.
#pragma once

#include <new>

#include "face/detect/cascade/CascadeClassifier.h"

namespace cascadetrain {

struct IntegralHandle {
  NleIntegralEntry* entries = nullptr;
  ~IntegralHandle() { NleFreeIntegralImage(entries); }
};

struct DetectionList {
  NList<NleDetection> list{};
  DetectionList() {
    if (nbase::ListInit(list) < 0) throw std::bad_alloc();
  }
  ~DetectionList() { nbase::ListFree(list); }
};

}  // namespace cascadetrain
