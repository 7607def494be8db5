// A detection list that one call owns: made with room for 16 items, growing
// by doubling, and freed on every return path.
#pragma once

#include "nbase/NList.h"
#include "face/detect/cascade/Detection.h"

namespace nle {

class DetectionList {
 public:
  DetectionList() = default;
  ~DetectionList() { nbase::ListFree(list_); }
  DetectionList(const DetectionList&) = delete;
  DetectionList& operator=(const DetectionList&) = delete;

  NResult Init() { return nbase::ListInit(list_); }

  NList<NleDetection>* operator->() { return &list_; }
  NList<NleDetection>* get() { return &list_; }

 private:
  NList<NleDetection> list_{};
};

}  // namespace nle
