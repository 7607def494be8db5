// Storage of one work image: its pixels in one block and the row pointers
// over them. Sizes come from untrusted images (up to 65535 a side), so the
// products are taken in 64 bits and checked before anything is allocated.
#pragma once

#include "common/ScratchBlock.h"
#include "finger/rows/RowImage.h"

namespace nfe {

class RowImageStore {
 public:
  // -10 for a zero side; -4 for a block that cannot exist.
  NResult Allocate(NUInt width, NUInt height);

  RowImage Image() const { return {width_, height_, rows_.get()}; }

 private:
  NUInt width_ = 0;
  NUInt height_ = 0;
  nfeatures::Scratch<NByte> pixels_;
  nfeatures::Scratch<NByte*> rows_;
};

}  // namespace nfe
