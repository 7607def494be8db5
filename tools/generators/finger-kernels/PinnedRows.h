// The kernel rows the extractor's definition lists (orientations 0, 1, 8,
// 16 and 32 of each set). The tables store them exactly as listed; the
// construction is measured against them.
#pragma once

#include <vector>

#include "KernelConstruction.h"

namespace finger_kernels {

struct PinnedRow {
  int orientation;
  Row row;
};

const std::vector<PinnedRow>& PinnedRows(const SetSettings& set);

}  // namespace finger_kernels
