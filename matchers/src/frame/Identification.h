// The identification state that every matcher keeps: busy from a successful
// IdentifyStart until IdentifyEnd, and the details record that IdentifyStart
// handed out. IdentifyNext writes into that record only: it is sized for the
// probe, so any other record could be overrun.
#pragma once

#include "NDefs.h"

namespace nmatch {

struct IdentificationState {
  NBool busy;
  const void* handedOutDetails;
};

// The details type of a matcher that keeps none.
struct NoDetails {};

}  // namespace nmatch
