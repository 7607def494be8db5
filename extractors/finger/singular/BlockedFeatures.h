// The features found on the block grid that later stages read: here, the
// singular-point candidates of the block orientation field.
#pragma once

#include <cstdint>

#include "nbase/NList.h"

namespace nfe {

enum NfeSingularKind : NInt {
  nfeskOther = 0,
  nfeskCore = 1,
  nfeskDoubleCore = 2,
  nfeskDelta = 3,
};

struct NfeSingularPoint {
  // Block column and row.
  uint16_t x;
  uint16_t y;
  NInt kind;
};

struct NfeBlockedFeatures {
  NList<NfeSingularPoint> SingularPoints;
};

}  // namespace nfe
