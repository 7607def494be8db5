// The work images of one pipeline run, all of the processing image's size,
// allocated together before the first stage.
#pragma once

#include <array>

#include "finger/rows/RowImageStore.h"

namespace nfe {

template <std::size_t kCount>
class WorkImages {
 public:
  NResult Allocate(NUInt width, NUInt height) {
    for (RowImageStore& store : stores_) N_CHECK(store.Allocate(width, height));
    return N_OK;
  }
  RowImage operator[](std::size_t index) const { return stores_[index].Image(); }

 private:
  std::array<RowImageStore, kCount> stores_;
};

}  // namespace nfe
