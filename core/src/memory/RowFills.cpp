// Fills of rows of 32-bit integers, floats and doubles (histograms, score
// tables and work rows).
#include <algorithm>

#include "nbase/NCheck.h"
#include "NMemory.h"

namespace {

template <typename T>
NResult FillRow(void* pBlock, T value, NSizeType count) {
  if (count == 0) return N_OK;
  N_CHECK_NOT_NULL(pBlock);
  std::fill_n(static_cast<T*>(pBlock), count, value);
  return N_OK;
}

}  // namespace

NResult NFillIntRow(void* pBlock, NInt value, NSizeType count) {
  return FillRow(pBlock, value, count);
}

NResult NFillFloatRow(void* pBlock, float value, NSizeType count) {
  return FillRow(pBlock, value, count);
}

NResult NFillDoubleRow(void* pBlock, double value, NSizeType count) {
  return FillRow(pBlock, value, count);
}
