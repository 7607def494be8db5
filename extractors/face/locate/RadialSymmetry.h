// The radial symmetry transform that finds the centre of a dark round blob,
// such as an iris, in a small patch.
#pragma once

#include "NDefs.h"
#include "NImage.h"

// Every near-vertical edge of pPatch (8 bits per pixel) votes, with its
// squared gradient, for the points minRadius..maxRadius pixels towards its
// darker side; *pX, *pY and *pValue are the first maximum in row order of the
// votes' 5 x 5 box mean, (0, 0) and 0 without votes. Pixels above 220 are
// clipped to 220 in place first, so that glints do not vote.
NResult NleRadialSymmetry(HNImage pPatch, NInt minRadius, NInt maxRadius, NInt* pX, NInt* pY,
                          NLong* pValue);
