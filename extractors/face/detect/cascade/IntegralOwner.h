// An integral image of one call, freed with NleFreeIntegralImage on every
// path out of the scope that computed it.
#pragma once

#include <memory>

#include "face/detect/cascade/IntegralImage.h"

namespace nle {

struct IntegralFree {
  void operator()(NleIntegralEntry* integral) const { NleFreeIntegralImage(integral); }
};
using IntegralOwner = std::unique_ptr<NleIntegralEntry, IntegralFree>;

}  // namespace nle
