// The defaults of the finger matcher's parameters and the values derived
// from MatchingSpeed and Mode.
#pragma once

#include "finger/parameters/FingerParameters.h"

namespace nmatch::finger {

// Every default, derived values included.
FingerParameters DefaultParameters(bool isPalm);

// Takes the ridge-count factors and K of the speed in force: K is the
// speed's K for a palm matcher and the speed's K scaled by the scanner
// mode's factor for a finger matcher. A speed without a name takes 1000 for
// all four.
void DeriveSpeedFactors(FingerParameters& parameters, bool isPalm);

// High becomes Medium unless EnableBlockedParams is on. Low, Medium and
// High set UseFourNeighbors and MatchMinutiaeWithSameTypeOnly; other
// values leave them. Then the factors are derived.
void ApplyMatchingSpeed(FingerParameters& parameters, NInt speed, bool isPalm);

// Restores the neighbourhood and pairing tolerances to their defaults and
// derives the factors for the mode.
void ApplyMode(FingerParameters& parameters, NUInt mode, bool isPalm);

}  // namespace nmatch::finger
