// Removing the lighting from a normalised face: a contrast stretch between
// the 1% darkest and brightest pixels, then up to three local normalisations
// (self-quotient image with global histogram equalisation, local histogram
// equalisation, local normalisation), chained or averaged.
#pragma once

#include "NDefs.h"
#include "NImage.h"
#include "face/settings/NleExtractParams.h"

// pImageDst := the normalisation of pImageSrc as pParams selects (the
// UsePhn*, SumPhotometricNormalizations and Phn*Radius settings). Both
// images are 8 bits per pixel, of one size, with rows of exactly their
// width; the destination is overwritten.
NResult NleNormalizePhotometric(HNImage pImageSrc, const NleExtractParams* pParams,
                                HNImage pImageDst);

// The single steps over byte rasters whose rows follow each other without
// padding. Each reads only pSrc and writes pDst; given no pDst, the stretch
// works in place and the others compute into a block of their own and copy
// the result over pSrc. The window of radius r around a pixel is the
// (2r + 1) x (2r + 1) square centred on it, cut at the raster's border; a
// negative radius is refused with -12.

// Maps the levels between the 1% darkest and 1% brightest pixels onto 0..255;
// a raster with no such spread is copied unchanged.
NResult NlePhnStretchContrast(NUInt width, NUInt height, NByte* pSrc, NByte* pDst);

// The quotient of each pixel by the mean of its window, equalised over the
// raster.
NResult NlePhnSqiGlobalHistEq(NUInt width, NUInt height, NByte* pSrc, NByte* pDst,
                              NInt blurRadius);

// The rank of each pixel among the pixels of its window.
NResult NlePhnLocalHistEq(NUInt width, NUInt height, NByte* pSrc, NByte* pDst, NInt radius);

// Each pixel's distance from the mean of its window, scaled by the window's
// standard deviation, around 128.
NResult NlePhnLocalNormalization(NUInt width, NUInt height, NByte* pSrc, NByte* pDst,
                                 NInt radius);
